/*
 * Copies the data folder into a numbered folder beside it and drops the oldest copies beyond a set
 * number. takeSnapshot works out the next number from the folders on disk, copies under a
 * temporary suffix, renames the finished copy and prunes last, so older copies go only once the
 * new one has its name. Nothing is kept in memory between calls: numbering, listing and pruning
 * all read the order back from the folder names.
 */
#include "suite/office_backup.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline::suite {

namespace fs = std::filesystem;

namespace {

// A snapshot is copied under this suffix and renamed when whole.
constexpr std::string_view PartialSuffix = ".part~";

bool partial(const std::string& name) {
  return name.size() >= PartialSuffix.size() &&
         name.compare(name.size() - PartialSuffix.size(), PartialSuffix.size(), PartialSuffix) == 0;
}

// "0012-season-1-week-4" -> 12; 0 for a folder not named by us.
int sequenceOf(const std::string& name) {
  const std::size_t dash = name.find('-');
  // Four digits is the least the name is written with, and nine is the most that is sure to fit an
  // int. A name without a dash gives npos, which is above 9.
  if (dash < 4 || dash > 9 || dash == std::string::npos) return 0;
  int sequence = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    sequence = sequence * 10 + (name[i] - '0');
  }
  return sequence;
}

}  // namespace

fs::path snapshotsOf(const fs::path& data) {
  return fs::absolute(data).parent_path() / SnapshotFolder;
}

// A folder that does not exist yet, or cannot be read, gives an empty list rather than an
// exception.
std::vector<std::string> listSnapshots(const fs::path& data) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(snapshotsOf(data), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (it->is_directory(kind) && sequenceOf(name) > 0 && !partial(name)) names.push_back(name);
  }
  // Compared as numbers, because as text 10000 would sort before 9999.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return sequenceOf(a) < sequenceOf(b);
  });
  return names;
}

std::string takeSnapshot(const fs::path& data, std::string_view label, CopyFlush flush) {
  std::error_code error;
  const fs::path folder = snapshotsOf(data);
  const std::vector<std::string> existing = listSnapshots(data);
  const int sequence = existing.empty() ? 1 : sequenceOf(existing.back()) + 1;
  char number[16];
  std::snprintf(number, sizeof number, "%04d", sequence);
  const std::string name = std::string(number) + "-" + std::string(label);
  // Copied aside first, so a stop part-way never leaves a snapshot that looks whole; what such
  // a stop left goes now.
  std::vector<fs::path> left;
  // Gathered first and removed after the walk, so the folder does not change under the iterator.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (partial(it->path().filename().string())) left.push_back(it->path());
  }
  error.clear();
  for (const fs::path& path : left) fs::remove_all(path, error);
  error.clear();
  const fs::path staged = folder / (name + std::string(PartialSuffix));
  copyFolderFiles(data, staged, flush);
  // Both names are in the same folder, so this is a plain rename and not a second copy.
  fs::rename(staged, folder / name, error);
  if (error) throw Failure("cannot keep the snapshot " + name + ": " + error.message());
  syncFolder(folder);
  // Listed again so that the new snapshot counts: with 23 present and 20 kept, indexes 0 to 2, the
  // oldest, are removed.
  std::vector<std::string> kept = listSnapshots(data);
  // Pruning is best effort: a snapshot that cannot go now goes at a later one.
  for (std::size_t i = 0; i + KeptSnapshots < kept.size(); ++i) {
    std::error_code ignored;
    fs::remove_all(folder / kept[i], ignored);
  }
  return name;
}

void snapshotBeforeWeek(const Files& files, int season, int week) {
  takeSnapshot(files.folder(), "season-" + std::to_string(season) + "-week-" + std::to_string(week),
               CopyFlush::OneForAll);
}

void snapshotBeforeDraft(const Files& files, int season) {
  takeSnapshot(files.folder(), "season-" + std::to_string(season) + "-draft", CopyFlush::OneForAll);
}

}  // namespace sideline::suite
