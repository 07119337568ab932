// ROLLOVER: the new-season reset.
#include "common/program/program.h"
#include "rollover/new_season.h"

// The console parameter stays unnamed because the reset uses the data files alone.
int main() {
  return sideline::runProgram([](sideline::Console&, sideline::Files& files) {
    sideline::NewSeason(files).resetSeasonFiles();
  });
}
