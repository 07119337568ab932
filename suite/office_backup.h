// Snapshots of the data folder: plain copies in snapshots/ beside data/, one folder each,
// named "NNNN-label" in the order they were taken (0001-season-1-week-1, ...); the last
// KeptSnapshots are kept. OFFICE takes one before each match week and before the draft,
// always between runs: never while a run's journal is in the folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"

namespace sideline::suite {

inline constexpr std::string_view JournalFile = "SIDELINE.JNL";
inline constexpr std::string_view SnapshotFolder = "snapshots";
inline constexpr int KeptSnapshots = 20;

// snapshots/ of the game whose data folder is data.
std::filesystem::path snapshotsOf(const std::filesystem::path& data);

// Copies every file of data into a new snapshot and drops the oldest beyond KeptSnapshots;
// returns its name. Failure when a run's journal is in the folder or the copy fails (no
// partial snapshot is left).
std::string takeSnapshot(const std::filesystem::path& data, std::string_view label);

// The snapshots' names, oldest first.
std::vector<std::string> listSnapshots(const std::filesystem::path& data);

// Copies every regular file of from into to (made anew), byte for byte.
void copyFolderFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// OFFICE's two moments.
void snapshotBeforeWeek(const Files& files, int season, int week);
void snapshotBeforeDraft(const Files& files, int season);

}  // namespace sideline::suite
