// ROUNDUP: one of our stand-ins for the suite's programs (see README.md).
#include "common/program/program.h"
#include "suite/season/roundup.h"

int main() {
  return sideline::runProgram([](sideline::Console& console, sideline::Files& files) {
    sideline::suite::Roundup program(console, files);
    program.run();
  });
}
