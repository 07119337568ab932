// The replay tools: replaying a recorded session headless, its asciicast, and drawing a
// screen file as SVG; `sideline replay` and `sideline screenshot` offer them
// (tools/replay_commands.cpp).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "common/console/console.h"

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

}  // namespace sideline::replay
