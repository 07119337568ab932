// Snapshots by hand and restores, between runs only.
#pragma once

#include <filesystem>
#include <string>

namespace sideline::tools {

// A snapshot now; its name.
std::string backupNow(const std::filesystem::path& data, const std::string& label);
// The newest snapshot of that name (with or without its number) or before that week number.
std::string findSnapshot(const std::filesystem::path& data, const std::string& weekOrName);
struct Restored {
  std::string snapshot;  // the one brought back
  std::string kept;      // the folder as it was before, kept as a snapshot
};
// The data folder made the snapshot's copy, byte for byte.
Restored restoreSnapshot(const std::filesystem::path& data, const std::string& weekOrName);

}  // namespace sideline::tools
