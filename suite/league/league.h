// The league around the club, kept in data/LEAGUE.DAT (a text file of our own, comma style,
// CR LF): every club of the built-in list with a strength and a style, and every match of the
// season, the club's own and the others', the playoffs included.
//   line 1       season, clubs (20), the club's index, seed, goal, matches (count of lines)
//   lines 2-21   club index, nickname, strength, offence (1 run-heavy, 2 balanced,
//                3 pass-heavy), defence (1 cautious, 2 aggressive)
//   then         week, home, away, played (0 or 1), home points, away points: the sixteen
//                weeks of ten matches, then each playoff round as it is drawn (weeks 17 on)
// The other clubs' matches are played in the run that closes the club's week
// (suite/week/league_week.h), by the match's model.
#pragma once

#include <string>
#include <string_view>

#include "common/data/match_report.h"
#include "common/data/squad.h"
#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "suite/league/season_book.h"

namespace sideline::suite {

inline constexpr std::string_view LeagueFile = "LEAGUE.DAT";
inline constexpr int LeagueSize = 20;
inline constexpr int MatchesPerWeek = LeagueSize / 2;
inline constexpr int RegularMatches = SeasonWeeks * MatchesPerWeek;
inline constexpr int PlayoffClubs = 8;
inline constexpr int PlayoffRounds = 3;  // quarter-finals, semi-finals, the final
inline constexpr int FinalWeek = SeasonWeeks + PlayoffRounds;
inline constexpr int MostLeagueMatches = RegularMatches + PlayoffClubs - 1;

enum class Offence : Int { RunHeavy = 1, Balanced = 2, PassHeavy = 3 };
enum class Defence : Int { Cautious = 1, Aggressive = 2 };

// The season's goal, set from the squad's strength against the league's.
enum class SeasonGoal : Int { SixWins = 1, WinningRecord = 2, Playoffs = 3, Title = 4 };

struct LeagueClubRow {
  std::string name;
  Int strength = 0;
  Int offence = static_cast<Int>(Offence::Balanced);
  Int defence = static_cast<Int>(Defence::Cautious);
};

struct LeagueMatch {
  Int week = 0;
  Int home = 0;
  Int away = 0;
  Int played = 0;
  Int homePoints = 0;
  Int awayPoints = 0;
  bool involves(int club) const { return home == club || away == club; }
  // The winner's index, 0 for a tie or a match not played.
  int winner() const;
};

// A club's line of the table.
struct Standing {
  int club = 0;
  int won = 0;
  int lost = 0;
  int tied = 0;
  int pointsFor = 0;
  int pointsAgainst = 0;
  std::string streak;  // "W3", "L1", "T1"; "" before the first match
  int played() const { return won + lost + tied; }
};

struct League {
  Int season = 1;
  Int club = 1;  // the index of the manager's club
  Int seed = 0;
  Int goal = static_cast<Int>(SeasonGoal::WinningRecord);
  Table<LeagueClubRow, LeagueSize> clubs;
  Table<LeagueMatch, MostLeagueMatches> matches;
  int matchCount = 0;

  std::string_view name(int index) const;
  // The club's match of a week, or null.
  const LeagueMatch* clubMatch(int week, int whose) const;
  LeagueMatch* clubMatch(int week, int whose);
  // Every match of the week is played (a week without matches counts as not played).
  bool weekComplete(int week) const;
  int matchesOf(int week) const;
  // The table of the regular season, by the tie-breaks of rankTable.
  Table<Standing, LeagueSize> table() const;
  // The clubs in the order of the table at the end of the regular season: seeds 1 to 8.
  int playoffSeed(int club) const;
  // The champion, 0 before the final is played.
  int champion() const;
  // The week of the club's next playoff match still to play, 0 when it has none.
  int clubPlayoffWeek() const;
  // Out of the playoffs (not among the eight, or beaten), once known.
  bool clubEliminated() const;
};

// The index of the club of NAME.DAT in the built-in list; the last club when it is none of
// them (the club then takes that place).
int leagueIndexOf(std::string_view clubName);
// A club's index within the league (1 to LeagueSize).
inline bool isLeagueClub(int index) {
  return index >= 1 && index <= LeagueSize;
}

// The club's strength: the average ability of the line-up's slots 1 to 22, rounded.
int squadStrength(const Squad& squad, const LineUp& lineUp);

SeasonGoal goalFor(const League& league);
std::string_view goalText(SeasonGoal goal);
// Whether the club met its goal, by the table and the playoffs.
bool goalMet(const League& league);
// How far the club went: "champion", "lost the final", "lost in the semi-final", "lost in the
// quarter-final", "missed the playoffs"; "" before it is known.
std::string clubFinish(const League& league);

// "QUARTER-FINAL", "SEMI-FINAL", "FINAL" for weeks 17 to 19, "" otherwise.
std::string_view roundName(int week);
std::string_view offenceName(Int offence);
std::string_view defenceName(Int defence);

// As the run sees it: one this run has written counts before its commit.
bool leagueFileExists(Files& files);
League loadLeague(Files& files);
void storeLeague(Files& files, const League& league);

// The opponent of a week, for the match: the book's for the sixteen weeks, the league's for a
// playoff week (its index and strength).
WeekRecord weekOpponent(const League& league, const SeasonBook& book, int week);

}  // namespace sideline::suite
