// ROLLOVER, the new-season reset: clears every season statistics file and the season counters
// of SCORE.DAT, then hands off to STATS. It shows nothing and reads no key.
#pragma once

#include "common/files/files.h"

namespace sideline {

class NewSeason {
 public:
  explicit NewSeason(Files& dataFiles) : files(dataFiles) {}

  // The whole program, step by step; ends with the hand-off to STATS.
  [[noreturn]] void resetSeasonFiles();

  void clearLeaderFiles();
  void resetSeasonControl();
  void clearSackFile();
  void clearTeamStats();
  void clearPassingFile();

 private:
  Files& files;
};

}  // namespace sideline
