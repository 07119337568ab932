// The match-week hub `during`: its state is one object of fixed-size tables, loaded once at
// start-up; its operations are the member functions below, one file per screen or step.
// Every way out is a hand-off (thrown as HandOff by handOff) or a Failure.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/console/console.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

// The club's name for a centred title on a screen without a frame (the doctor's report, the
// vote), placed at titleColumn(k, name) with `others` characters of fixed text around it: cut
// only as far as the title needs to start in column 1 or later and end by column 80.
std::string unframedTitleName(double k, std::string_view name, std::size_t others);

class Hub {
 public:
  Hub(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  // Entry and season check (hub.cpp): never returns; ends by a hand-off.
  [[noreturn]] void run();
  // floor(randomUnit * x) + 1 from the hub's one sequence.
  Real randomRoll(Real x);
  // Table loading (hub.cpp).
  void loadHubTables();

  // Main menu and the H paths (main_menu.cpp).
  void drawMainMenu();
  [[noreturn]] void showMainMenu();
  [[noreturn]] void startOrContinueMatch();
  [[noreturn]] void finishMatch();
  bool beforeTheMatch() const { return header.matchStage == BeforeKickOff; }
  // The scoring lines loaded into scoringLines: scoringLineCount kept within 0..28.
  int scoringLinesHeld() const;

  // Statistics screens.
  void showScoreboard();                         // scoreboard.cpp
  void showMatchStatistics();                    // match_statistics.cpp
  void showOffensiveScreen();                    // leader_tables.cpp
  void showDefensiveScreen();                    // leader_tables.cpp
  void showLeaderTable(std::string_view title);  // leader_tables.cpp
  void showSackTable();                          // leader_tables.cpp
  void showPassingScreen();                      // passing_screens.cpp
  void showSpecialTeamsScreen();                 // passing_screens.cpp
  // Ranks scoreKeys[lo..hi] (1 descending, 0 ascending), moving scoreCompanions along.
  void rankScores(int lo, int hi, int direction);  // rank_scores.cpp

  // Team change (team_change.cpp).
  void teamChange();

  // Post-match processing.
  void doctorsReport();        // doctors_report.cpp
  void seasonUpdateAndVote();  // season_vote.cpp

  Console& console;
  Files& files;
  Random random;

  SeasonControl seasonControl;
  Int flagB = 0;
  ClubNames clubNames;
  std::array<std::string, 5> quarterNames{};
  MatchReportHeader header;
  ScoringLines scoringLines;
  TeamStats teamStats;
  LineUp lineUp;
  Squad squad;

  // The caller's lists of rankScores: leader tables use rows 1..n, the vote places 1..45.
  Table<Real, SquadSize> scoreKeys;
  Table<Int, SquadSize> scoreCompanions;
  Real screenRow = 0;                    // the real row cursor of the statistics screens
  Table<Int, SquadSize> quartersPlayed;  // left by the doctor's report for the vote
};

}  // namespace sideline
