// STATS: one of our stand-ins for the suite's programs (see README.md).
#include "common/program/program.h"
#include "suite/season/season_stats.h"

int main() {
  return sideline::runProgram([](sideline::Console& console, sideline::Files& files) {
    sideline::suite::SeasonStats program(console, files);
    program.run();
  });
}
