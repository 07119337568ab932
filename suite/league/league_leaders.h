// The league's leaders and its awards, from the players' season lines: every player of the
// twenty clubs together, the manager's club's among them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/data/squad.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"

namespace sideline::suite {

// Who a player is: his club, name, position, age and ability as the squads hold them now
// (the manager's club's from MINI.DAT).
struct PlayerCard {
  int club = 0;
  int id = 0;
  std::string name;
  std::string position;
  int age = 0;
  int ability = 0;
};

// Every player of the league by identity.
class PlayerDirectory {
 public:
  PlayerDirectory(const LeagueSquads& squads, const Squad& clubSquad);
  // The player of identity id at club; nullptr when the squads no longer hold him.
  const PlayerCard* find(int club, int id) const;

 private:
  std::vector<PlayerCard> cards_;
};

// A category of the leaders: what is counted and how it is shown.
struct LeaderCategory {
  std::string_view title;  // "PASSING YARDS"
  LineItem item;
  std::string_view unit;  // "yds", "TD", ...
};
inline constexpr LeaderCategory LeaderCategories[] = {
    {"PASSING YARDS", LineItem::PassYards, "yds"},
    {"TOUCHDOWN PASSES", LineItem::PassTouchdowns, "TD"},
    {"RUSHING YARDS", LineItem::RushYards, "yds"},
    {"RECEIVING YARDS", LineItem::CatchYards, "yds"},
    {"CATCHES", LineItem::Catches, "catches"},
    {"SACKS", LineItem::HalfSacks, "sacks"},
    {"INTERCEPTIONS", LineItem::Interceptions, "int"},
    {"FIELD GOALS", LineItem::FieldGoals, "FG"}};

struct LeaderRow {
  int club = 0;
  int id = 0;
  int figure = 0;  // the item's sum (half sacks for the sacks)
  int games = 0;
};

// The first count players of kind's season lines by the item, the most first (ties: fewer
// games, then the lower identity); players with none left out.
std::vector<LeaderRow> leadersOf(const PlayerBook& book, int kind, LineItem item,
                                 std::size_t count);
// A figure as the screens show it: "1,204", a half sack "7.5".
std::string leaderFigureText(LineItem item, int figure);

// What a season's line is worth to an award: the offence's yards and touchdowns, the
// defence's sacks, interceptions and returns all the way.
int offenceValue(const PlayerLine& line);
int defenceValue(const PlayerLine& line);

struct Award {
  std::string title;  // "MOST VALUABLE PLAYER", "ALL-LEAGUE QB", ...
  int club = 0;
  int id = 0;
  std::string figures;  // what earned it: "4,210 passing yds, 31 TD"
  int value = 0;        // the value the choice took
};

// The awards of the regular season: the most valuable player (his value weighted by his
// club's share of wins), the best offensive and defensive players, the best rookie (an
// identity from book.firstRookie on, or in the league's first season a player of 22 or
// younger), and the all-league team of one player a line-up slot (the linemen by ability
// among those who played half the season). Empty before the regular season is over.
std::vector<Award> seasonAwards(const PlayerBook& book, const League& league,
                                const PlayerDirectory& players);
// The figures of a line as an award names them.
std::string awardFigures(const PlayerLine& line, std::string_view position);

}  // namespace sideline::suite
