// Snapshots of the data folder: plain copies in snapshots/ beside data/, one folder each,
// named "NNNN-label" in the order they were taken (0001-season-1-week-1, ...); the last
// KeptSnapshots are kept. OFFICE takes one before each match week and before the draft, at
// the start of the step, before it writes anything for it: the runs before it have ended.
// A run's journal is never copied: a snapshot brought back must not look like a stopped run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/files.h"
#include "common/files/journal.h"

namespace sideline::suite {

// A run's journal is never part of a snapshot.
inline constexpr std::string_view JournalFile = JournalName;
inline constexpr std::string_view SnapshotFolder = "snapshots";
inline constexpr int KeptSnapshots = 20;

// snapshots/ of the game whose data folder is data.
std::filesystem::path snapshotsOf(const std::filesystem::path& data);

// Copies every file of data but the journal into a new snapshot and drops the oldest beyond
// KeptSnapshots; returns its name. Failure when the copy fails (no partial snapshot is left).
// Outside a run, the caller makes sure no run is under way (tools/backup.cpp).
// The office's own snapshots of every week flush the file system once (flush); the one a
// person asks for flushes each file.
std::string takeSnapshot(const std::filesystem::path& data, std::string_view label,
                         CopyFlush flush = CopyFlush::EachFile);

// The snapshots' names, oldest first.
std::vector<std::string> listSnapshots(const std::filesystem::path& data);

// OFFICE's two moments.
void snapshotBeforeWeek(const Files& files, int season, int week);
void snapshotBeforeDraft(const Files& files, int season);

}  // namespace sideline::suite
