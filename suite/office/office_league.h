// The office's league screens: the table beside the results of a week (paged through the
// season and the playoffs, any club's squad and line-up from it), and the scouting report on
// the coming opponent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/console/console.h"
#include "suite/league/call_tally.h"
#include "suite/league/league.h"

namespace sideline::suite {

class LeagueScreen {
 public:
  LeagueScreen(Console& screen, const League& shown, int firstWeek)
      : console(screen), league(shown), week(firstWeek) {}

  // Shows the table and the week's results until the manager goes back to the office.
  void run();
  void draw();
  // Carries out a key; false when it leaves the screen.
  bool press(const std::string& key);

  // S then a club's rank in the table and Enter: its squad (the office shows it).
  int askRank();

  Console& console;
  const League& league;
  int week = 1;
  std::function<void(int club)> showSquad;  // none: S does nothing
  std::function<void()> showLeaders;        // none: L does nothing
  std::function<void()> showAwards;         // none: A does nothing

 private:
  void drawTable();
  void drawResults();
};

// "GRIZZLIES 21  ORCAS 14" for a played match, "GRIZZLIES v ORCAS" before it.
std::string matchLine(const League& league, const LeagueMatch& match);

// The coming opponent: its strength, record, style, points, its last results, and how it has
// called against the club's calls this season (every club's calls when it has not met the
// club yet); until any key.
// leaders: the opponent's leading players ("QB SMITH 1,204"), shown when there are any.
void showScoutingReport(Console& console, const League& league, int week,
                        const std::vector<ScoutedClub>& scouted,
                        const std::function<std::string(int club)>& leaders = {});
// The report's table of calls: rows 16 to 23.
void drawScoutedCalls(Console& console, const League& league, int opponent,
                      const std::vector<ScoutedClub>& scouted);

}  // namespace sideline::suite
