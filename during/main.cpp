// during: the match-week hub.
#include "common/program/program.h"
#include "during/hub.h"

// run never returns, so hand-offs and failures leave the lambda as exceptions.
int main() {
  return sideline::runProgram([](sideline::Console& console, sideline::Files& files) {
    sideline::Hub hub(console, files);
    hub.run();
  });
}
