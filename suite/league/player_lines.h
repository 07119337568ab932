// What every player of the league did: a line of figures a player a match (the week's box
// score) and a season (the regular season and the playoffs apart), kept in data/PLAYERST.DAT
// (a text file of our own, comma style, CR LF) and keyed by the players' identities of
// SQUADS.DAT. MATCH keeps the lines of the club's match as its periods are played; the week's
// close adds them and the other clubs' matches' lines to the seasons' lines.
//   line 1   the format (1), the season, the last week added in (0: none), the first identity
//            of the season's rookies, then the counts of the three kinds of line below
//   then     the season lines: the kind (1 the regular season, 2 the playoffs), the club, the
//            identity, then the items of a line (LineItemNames, in order)
//   then     the box score of the last week added: the week, the match's home club and away
//            club, the player's club, the identity, the items
//   then     the lines of the club's match under way: the week, the club, the identity, the
//            items
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline::suite {

inline constexpr std::string_view PlayerLinesFile = "PLAYERST.DAT";
inline constexpr int PlayerLinesFormat = 1;

enum class LineItem {
  Games,  // matches played in the line-up
  Completions,
  PassAttempts,
  PassYards,
  PassTouchdowns,
  PassInterceptions,  // thrown
  Rushes,
  RushYards,
  RushTouchdowns,
  LongestRush,
  Catches,
  CatchYards,
  CatchTouchdowns,
  LongestCatch,
  HalfSacks,
  Interceptions,  // caught
  InterceptionYards,
  InterceptionTouchdowns,
  FumbleTouchdowns,  // fumbles returned all the way
  ExtraPoints,
  ExtraPointsTried,
  FieldGoals,
  FieldGoalsTried,
  LongestFieldGoal,
  Punts,
  PuntYards,
  LongestPunt,
  KickReturns,
  KickReturnYards,
  KickReturnTouchdowns,
  PuntReturns,
  PuntReturnYards,
  PuntReturnTouchdowns,
  // The team's own, on its line of identity 0: the points no player is credited with.
  TwoPointsMade,
  Safeties
};
inline constexpr int LineItemCount = static_cast<int>(LineItem::Safeties) + 1;
// The identity of a club's team line in a box score.
inline constexpr int TeamLineId = 0;

// The items' names, as the export's columns and docs/files.md give them.
extern const std::array<std::string_view, LineItemCount> LineItemNames;

struct PlayerLine {
  std::array<int, LineItemCount> items{};
  int& operator[](LineItem item) { return items[static_cast<int>(item)]; }
  int operator[](LineItem item) const { return items[static_cast<int>(item)]; }
  // add's figures counted in: the longest items the longer (of the lines with such a play),
  // every other summed.
  void add(const PlayerLine& add);
  bool empty() const;
  // Touchdowns scored by the player (a touchdown pass counts for its catcher).
  int touchdowns() const;
  // The points the line scored: touchdowns, extra points and field goals (a team line's
  // two-point tries and safeties).
  int points() const;
  bool operator==(const PlayerLine&) const = default;
};

struct SeasonLineKey {
  int kind = 1;  // 1 the regular season, 2 the playoffs
  int club = 0;
  int id = 0;
  auto operator<=>(const SeasonLineKey&) const = default;
};

struct BoxLineKey {
  int week = 0;
  int home = 0;
  int away = 0;
  int club = 0;
  int id = 0;
  auto operator<=>(const BoxLineKey&) const = default;
};

struct UnderWayKey {
  int week = 0;
  int club = 0;
  int id = 0;
  auto operator<=>(const UnderWayKey&) const = default;
};

inline constexpr int RegularLines = 1;
inline constexpr int PlayoffLines = 2;

// The box scores of the weeks a close plays, by week.
using WeekBoxes = std::map<int, std::map<BoxLineKey, PlayerLine>>;

struct PlayerBook {
  int season = 1;
  int lastWeek = 0;     // the last week whose box score is in the season lines
  int firstRookie = 1;  // the identities from this one on joined the league this season
  std::map<SeasonLineKey, PlayerLine> seasons;
  std::map<BoxLineKey, PlayerLine> box;  // the last week's
  std::map<UnderWayKey, PlayerLine> underWay;

  // A player's line of a kind of the season, all zero when he has none.
  PlayerLine seasonLine(int kind, int club, int id) const;
  // A week's box score in: its lines replace the box, and each adds to its player's season
  // line (a playoff week's to the playoffs'). Nothing when the week is in already.
  void addWeek(int week, bool playoffs, const std::map<BoxLineKey, PlayerLine>& lines);
  // The club's match under way of week, as its box lines (home and away as the league's match
  // has them), taken out of the lines under way.
  std::map<BoxLineKey, PlayerLine> takeUnderWay(int week, int home, int away);
};

// The lines of one match: a line a player, by club and identity.
struct MatchBox {
  int home = 0;
  int away = 0;
  std::map<std::pair<int, int>, PlayerLine> lines;  // (club, identity)
  // The points of the club's lines, its team line's among them: the club's score.
  int playerPoints(int club) const;
};

void addMatchBox(std::map<BoxLineKey, PlayerLine>& lines, int week, const MatchBox& box);

bool playerLinesFileExists(Files& files);
PlayerBook loadPlayerLines(Files& files);
// The file's lines, or a new season's book (a league from before the file).
PlayerBook loadOrNewPlayerLines(Files& files, int season, int firstRookie);
void storePlayerLines(Files& files, const PlayerBook& book);
std::string playerLinesText(const PlayerBook& book);

}  // namespace sideline::suite
