// The replay tools: replaying a recorded session headless, its asciicast, and drawing a
// screen file as SVG. Each verb is a function of its command line so that another command
// can offer it as a subcommand.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "common/console.h"

namespace sideline::replay {

struct ReplayOptions {
  std::filesystem::path recording;
  std::optional<std::filesystem::path> game;  // where the session runs; a fresh folder if none
  std::optional<std::filesystem::path>
      programs;   // the built programs; this program's folder if none
  int until = 0;  // stop after this event; 0 runs to the end
  bool step = false;
  std::optional<std::filesystem::path> cast;
};

struct ReplayResult {
  bool exact = false;  // every program as recorded, every file as recorded
  int status = 1;      // for the command: 0 exact, stopped as asked or cut cleanly; 1 otherwise
  std::string report;  // the lines said to the user
  std::filesystem::path game;
  std::filesystem::path screenFile;
};

// Throws Failure for a damaged recording or a game folder that cannot be used.
ReplayResult runReplay(const ReplayOptions& options, std::ostream& progress);

// The SVG picture of a screen, cell for cell.
std::string screenSvg(const Screen& screen);

// replay FILE [--game DIR] [--until N] [--step] [--cast OUT.cast] [--programs DIR]
// argv[0] is the verb's name.
int replayCommand(int argc, char** argv);
// screenshot SCREEN_FILE --svg OUT.svg
int screenshotCommand(int argc, char** argv);

}  // namespace sideline::replay
