/*
 * Sets up and replays games against the build folder's programs; tests call programsBuilt first
 * and skip if it fails, since makeGame throws without newleague yet links absent programs
 * unnoticed.
 */
#include "replay_fixture.h"

#include <cstdlib>
#include <sstream>

namespace sideline::testing {

namespace fs = std::filesystem;

bool programsBuilt() {
  for (const char* program : ReplayPrograms) {
    if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / program)) return false;
  }
  return fs::exists(fs::path(SIDELINE_BIN_DIR) / "newleague");
}

void makeGame(const ScratchFolder& folder, int seed) {
  const std::string command = std::string("'") + SIDELINE_BIN_DIR + "/newleague' --seed " +
                              std::to_string(seed) + " '" + folder.data().string() +
                              "' >/dev/null 2>&1";
  // Output is discarded, so a nonzero status is the only sign of failure.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("newleague failed");
  for (const char* program : ReplayPrograms) {
    // Throws if the link exists, so each folder takes one makeGame.
    fs::create_symlink(fs::path(SIDELINE_BIN_DIR) / program, folder.progs() / program);
  }
}

replay::ReplayResult replayIn(const ScratchFolder& scratch, const fs::path& recording,
                              replay::ReplayOptions options) {
  static int runs = 0;
  options.recording = recording;
  // The count spans the whole process: two default replays get replay1 and replay2, even in one
  // scratch folder.
  if (!options.game) options.game = scratch.root() / ("replay" + std::to_string(++runs));
  options.programs = SIDELINE_BIN_DIR;
  std::ostringstream progress;
  return replay::runReplay(options, progress);
}

}  // namespace sideline::testing
