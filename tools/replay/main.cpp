// sideline-replay: replays a recorded session, or draws a screen file as SVG.
//   sideline-replay replay FILE [--game DIR] [--until N] [--step] [--cast OUT.cast]
//   sideline-replay screenshot SCREEN_FILE --svg OUT.svg
#include <iostream>
#include <string_view>

#include "tools/replay/replay.h"

int main(int argc, char** argv) {
  const std::string_view verb = argc > 1 ? argv[1] : "";
  if (verb == "replay") return sideline::replay::replayCommand(argc - 1, argv + 1);
  if (verb == "screenshot") return sideline::replay::screenshotCommand(argc - 1, argv + 1);
  std::cerr << "usage: sideline-replay replay FILE [--game DIR] [--until N] [--step] "
               "[--cast OUT.cast]\n"
               "       sideline-replay screenshot SCREEN_FILE --svg OUT.svg\n";
  return 2;
}
