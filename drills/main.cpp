// DRILLS, the pre-season training camp.
#include "common/program/program.h"
#include "drills/camp.h"

int main() {
  return sideline::runProgram([](sideline::Console& console, sideline::Files& files) {
    sideline::Camp camp(console, files);
    camp.run();
  });
}
