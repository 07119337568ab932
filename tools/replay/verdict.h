// The verdict of a replay, from the report its programs wrote (ReplayDevice): exact, stopped
// or cut cleanly, or where it left the recording; shared by `sideline replay` and the page.
#pragma once

#include <filesystem>
#include <string>

#include "common/devices/recording.h"

namespace sideline::replay {

struct Verdict {
  bool exact = false;  // every program as recorded, every file as recorded
  bool clean = false;  // exact, or stopped as asked, or cut cleanly
  std::string said;    // the lines said to the user
};

// screenFile and errorsLog are only named in what is said.
Verdict judgeReplay(const Recording& recording, const std::filesystem::path& report,
                    const std::filesystem::path& screenFile = "screen.txt",
                    const std::filesystem::path& errorsLog = "replay-errors.log");

}  // namespace sideline::replay
