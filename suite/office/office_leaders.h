// The office's screens of the league's players: the leaders of each category (the regular
// season or the playoffs, the manager's club's players in brown) and the season's awards.
#pragma once

#include "common/console/console.h"
#include "suite/league/league.h"
#include "suite/league/league_leaders.h"
#include "suite/league/player_lines.h"

namespace sideline::suite {

class LeadersScreen {
 public:
  LeadersScreen(Console& screen, const League& shown, const PlayerBook& lines,
                const PlayerDirectory& directory)
      : console(screen), league(shown), book(lines), players(directory) {}

  // N and B page through the categories, R turns between the regular season and the
  // playoffs; until Q or Esc.
  void run();
  void draw();
  bool press(const std::string& key);

  Console& console;
  const League& league;
  const PlayerBook& book;
  const PlayerDirectory& players;
  std::size_t category = 0;
  int kind = RegularLines;
};

// The regular season's awards and its all-league team, until any key.
void showAwards(Console& console, const League& league, const PlayerBook& book,
                const PlayerDirectory& players);

// "QB SMITH 1,204 yds": the leading player of the category at club, "" when none.
std::string clubLeaderText(const PlayerBook& book, const PlayerDirectory& players, int club,
                           const LeaderCategory& category);

}  // namespace sideline::suite
