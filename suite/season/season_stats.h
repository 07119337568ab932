// STATS, the stand-in statistics program: the club's season so far from the season halves of
// the statistics files, the team's figures beside the opponents' and the club's leaders. Any
// key hands off to OFFICE. After the draft it shows the finished season from the history.
#pragma once

#include <array>
#include <string>

#include "common/console/console.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/data/table.h"
#include "common/files/files.h"

namespace sideline::suite {

class SeasonStats {
 public:
  SeasonStats(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  [[noreturn]] void run();
  void loadStats();
  void showStats();

  Console& console;
  Files& files;
  ClubNames clubNames;
  Squad squad;
  LineUp lineUp;
  TeamStats teamStats;
  // Season halves, in the order of LeaderKinds.
  std::array<Table<LeaderHalf, SquadSize>, 5> leaders;
  Table<Real, SquadSize> sacks;
  Table<PassingHalf, PassingRecordCount> passing;
  // The season of the book; once the history holds it (from the draft on, when the reset
  // wipes the files), its figures come from there: the finished season, not the empty new one.
  int season = 0;
  bool fromHistory = false;
  std::string finish;

  // The squad place with the most of a leader kind (by Yds, by No for interceptions), 0 when
  // nobody has a play.
  int leaderOf(int kind) const;
  int sackLeader() const;
  int passingLeader() const;  // a squad place 3 to 5, or 0

 private:
  void showTeam();
  void showLeaders();
};

}  // namespace sideline::suite
