// Snapshots of the data folder: plain copies in snapshots/ beside data/, one folder each,
// named "NNNN-label" in the order they were taken (0001-season-1-week-1, ...); the last
// KeptSnapshots are kept. OFFICE takes one before each match week and before the draft, at
// the start of the step, before it writes anything for it: the runs before it have ended.
// A run's journal is never copied: a snapshot brought back must not look like a stopped run.
// Beside each folder, "NNNN-label.sum" holds the size and CRC-32 of every file copied into
// it. OFFICE's weekly snapshots are not flushed (the league itself is on the disk by its
// log): a power cut may leave one cut short, and its sums tell it, so it is never brought
// back. A folder without sums comes from before them and was flushed whole.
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
inline constexpr std::string_view SumsSuffix = ".sum";

// snapshots/ of the game whose data folder is data.
std::filesystem::path snapshotsOf(const std::filesystem::path& data);

// Copies every file of data but the journal into a new snapshot, with its sums, and drops the
// oldest beyond KeptSnapshots; returns its name. Failure when the copy fails (no partial
// snapshot is left). Outside a run, the caller makes sure no run is under way
// (tools/backup.cpp). The one a person asks for flushes each file (flush); the office's own
// of every week flushes nothing.
std::string takeSnapshot(const std::filesystem::path& data, std::string_view label,
                         CopyFlush flush = CopyFlush::EachFile);

// The snapshots' names, oldest first, whole or not.
std::vector<std::string> listSnapshots(const std::filesystem::path& data);

// What is wrong with snapshot name ("MINI.DAT is not as it was copied", ...), or "" when it
// is whole. copied: its files as just read (copyFolderFiles); without it they are read here.
std::string snapshotDamage(const std::filesystem::path& data, const std::string& name);
std::string snapshotDamage(const std::filesystem::path& data, const std::string& name,
                           const std::vector<CopiedFile>& copied);

// OFFICE's two moments: each snapshot goes again when its step is rolled back.
void snapshotBeforeWeek(Files& files, int season, int week);
void snapshotBeforeDraft(Files& files, int season);

}  // namespace sideline::suite
