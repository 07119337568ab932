// MATCH: one of our stand-ins for the suite's programs (see README.md).
#include "common/program/program.h"
#include "suite/match/match.h"

int main() {
  return sideline::runProgram([](sideline::Console& console, sideline::Files& files) {
    sideline::suite::Match program(console, files);
    program.run();
  });
}
