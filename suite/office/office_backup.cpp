/*
 * Takes, lists, prunes and checks numbered copies of the data folder. A new copy is built under a
 * partial name, its sums are written beside it, and a rename then gives it its final name. That
 * order lets a later run tell a finished snapshot from the remains of a stopped one. The sums are
 * a small text that is parsed strictly on the way back, so damage shows as a difference or as a
 * text that does not parse. The week and draft entry points take an unflushed snapshot and tie its
 * folder and its sums to the rollback of the step that follows.
 */
#include "suite/office/office_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline::suite {

namespace fs = std::filesystem;

namespace {

// A snapshot is copied under this suffix and renamed when whole.
constexpr std::string_view PartialSuffix = ".part~";

bool partial(const std::string& name) {
  return name.ends_with(PartialSuffix);
}

// "0012-season-1-week-4" -> 12; 0 for a folder not named by us.
int sequenceOf(const std::string& name) {
  // The number is at least four digits because it is written with "%04d", and at most nine so that
  // it fits an int: 999999999 is still below the limit. A name without a dash gives npos, which is
  // above 9 and so yields 0 too.
  const std::size_t dash = name.find('-');
  if (dash < 4 || dash > 9 || dash == std::string::npos) return 0;
  int sequence = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    sequence = sequence * 10 + (name[i] - '0');
  }
  return sequence;
}

constexpr std::string_view SumsHead = "SIDELINE SUMS 1";

// "SIDELINE SUMS 1", a line "NAME,SIZE,CRC" a file (the CRC in eight hex digits), then
// "END,COUNT": a file cut short lacks its end.
std::string sumsText(const std::vector<CopiedFile>& files) {
  std::string text = std::string(SumsHead) + "\n";
  char line[64];
  for (const CopiedFile& file : files) {
    // The name is appended outside the buffer, so its length does not matter here. The rest needs
    // at most 31 characters even for a size of twenty digits.
    std::snprintf(line, sizeof line, ",%zu,%08x\n", file.size, static_cast<unsigned>(file.crc));
    text += file.name + line;
  }
  return text + "END," + std::to_string(files.size()) + "\n";
}

// The sums as written, or nothing when the text is not whole.
std::optional<std::vector<CopiedFile>> parseSums(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // every line ends
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() < 2 || lines.front() != SumsHead) return std::nullopt;
  std::vector<CopiedFile> files;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The line is split from its right end, so a comma inside a file name stays in the name:
    // "A,B.DAT,120,0012ab34" gives "A,B.DAT", 120 and 0012ab34. Testing second for 0 keeps second
    // - 1 from wrapping round.
    const std::size_t second = line.rfind(',');
    const std::size_t first = second == std::string::npos || second == 0
                                  ? std::string::npos
                                  : line.rfind(',', second - 1);
    if (first == std::string::npos || first == 0) return std::nullopt;
    CopiedFile file{line.substr(0, first)};
    const std::string size = line.substr(first + 1, second - first - 1);
    const std::string crc = line.substr(second + 1);
    // These checks come before the conversions because stoull and stoul throw on text without
    // digits or out of range. Twelve digits fit an unsigned long long, and the CRC must have the
    // eight lower-case digits that "%08x" writes.
    if (size.empty() || size.size() > 12 ||
        size.find_first_not_of("0123456789") != std::string::npos || crc.size() != 8 ||
        crc.find_first_not_of("0123456789abcdef") != std::string::npos) {
      return std::nullopt;
    }
    const unsigned long long bytes = std::stoull(size);
    // Where size_t has 32 bits, a size of twelve digits can exceed it and would be cut silently by
    // the cast.
    if (bytes > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    file.size = static_cast<std::size_t>(bytes);
    file.crc = static_cast<std::uint32_t>(std::stoul(crc, nullptr, 16));
    files.push_back(std::move(file));
  }
  // A text cut exactly between two lines still has whole lines, so the count is what exposes it:
  // after two files the last line must be "END,2".
  if (lines.back() != "END," + std::to_string(files.size())) return std::nullopt;
  return files;
}

// Writes the sums beside the snapshot's folder, flushed when flushed; the system's error
// number on a failure.
int writeSums(const fs::path& path, const std::string& text, bool flushed) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  // The first error is the one returned. The file is closed on every path past the open, and a
  // failure of close counts only when nothing failed before it.
  int error = writeWhole(fd, text);
  if (error == 0 && flushed && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

fs::path snapshotsOf(const fs::path& data) {
  return fs::absolute(data).parent_path() / SnapshotFolder;
}

std::vector<std::string> listSnapshots(const fs::path& data) {
  // When snapshots/ does not exist yet, the iterator reports an error, the loop does not run and
  // the list is empty.
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(snapshotsOf(data), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (it->is_directory(kind) && sequenceOf(name) > 0 && !partial(name)) names.push_back(name);
  }
  // Sorted by number, not by text: as text "10000-x" would come before "9999-x", and the newest
  // snapshot would be pruned as the oldest.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return sequenceOf(a) < sequenceOf(b);
  });
  return names;
}

std::string takeSnapshot(const fs::path& data, std::string_view label, CopyFlush flush) {
#ifdef __EMSCRIPTEN__
  flush = CopyFlush::EachFile;  // the page's storage is written by flushes alone
#endif
  const bool flushed = flush == CopyFlush::EachFile;
  std::error_code error;
  const fs::path folder = snapshotsOf(data);
  const std::vector<std::string> existing = listSnapshots(data);
  // One more than the highest number, not the count of snapshots: with 0003 to 0022 kept, the next
  // is 0023. Numbers freed at the old end by pruning are thus not handed out again.
  const int sequence = existing.empty() ? 1 : sequenceOf(existing.back()) + 1;
  char number[16];
  std::snprintf(number, sizeof number, "%04d", sequence);
  const std::string name = std::string(number) + "-" + std::string(label);
  // Copied aside first, so a stop part-way never leaves a snapshot that looks whole; what such
  // a stop left goes now: a folder cut short, or sums whose folder never came.
  std::vector<fs::path> left;
  // The paths are gathered first and removed after the loop, because what an iterator shows of
  // entries removed during the walk is unspecified.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    std::error_code kind;
    // (A snapshot may itself be labelled "x.sum": only a file counts as sums.)
    if (partial(entry) ||
        (entry.ends_with(SumsSuffix) && it->is_regular_file(kind) &&
         !fs::is_directory(folder / entry.substr(0, entry.size() - SumsSuffix.size()), kind))) {
      left.push_back(it->path());
    }
  }
  error.clear();
  for (const fs::path& path : left) fs::remove_all(path, error);
  error.clear();
  const fs::path staged = folder / (name + std::string(PartialSuffix));
  const std::vector<CopiedFile> copied = copyFolderFiles(data, staged, flush);
  // The sums go first and the rename last, so a folder with its final name already has its sums
  // beside it. A stop between the two leaves a partial folder and lone sums, and the sweep above
  // removes both next time.
  if (const int failed = writeSums(folder / (name + std::string(SumsSuffix)), sumsText(copied),
                                   flushed && syncWanted())) {
    fs::remove_all(staged, error);
    throw Failure("cannot keep the snapshot " + name + ": " + std::strerror(failed));
  }
  fs::rename(staged, folder / name, error);
  if (error) throw Failure("cannot keep the snapshot " + name + ": " + error.message());
  // The rename changes an entry of snapshots/ itself, which flushing the copied files does not
  // cover.
  if (flushed) syncFolder(folder);
  std::vector<std::string> kept = listSnapshots(data);
  // Pruning is best effort: a snapshot that cannot go now goes at a later one.
  for (std::size_t i = 0; i + KeptSnapshots < kept.size(); ++i) {
    std::error_code ignored;
    fs::remove_all(folder / kept[i], ignored);
    fs::remove(folder / (kept[i] + std::string(SumsSuffix)), ignored);
  }
  return name;
}

std::string snapshotDamage(const fs::path& data, const std::string& name,
                           const std::vector<CopiedFile>& copied) {
  std::string text;
  if (!readWholeFile(snapshotsOf(data) / (name + std::string(SumsSuffix)), text)) return "";
  const std::optional<std::vector<CopiedFile>> sums = parseSums(text);
  if (!sums) return "its sums are cut short";
  for (const CopiedFile& sum : *sums) {
    const auto found = std::find_if(copied.begin(), copied.end(), [&sum](const CopiedFile& file) {
      return file.name == sum.name;
    });
    if (found == copied.end()) return sum.name + " is missing";
    if (!(*found == sum)) return sum.name + " is not as it was copied";
  }
  // The first pass finds files missing or changed; this one finds files the sums do not know,
  // which the first cannot see.
  for (const CopiedFile& file : copied) {
    const auto known = std::find_if(sums->begin(), sums->end(), [&file](const CopiedFile& sum) {
      return file.name == sum.name;
    });
    if (known == sums->end()) return file.name + " was not in it when it was taken";
  }
  return "";
}

std::string snapshotDamage(const fs::path& data, const std::string& name) {
  std::vector<CopiedFile> found;
  std::error_code error;
  for (fs::directory_iterator it(snapshotsOf(data) / name, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    std::string bytes;
    readWholeFile(it->path(), bytes);
    found.push_back({it->path().filename().string(), bytes.size(), crc32Of(bytes)});
  }
  // The loop also ends on an error, so this is asked before comparing; otherwise a folder that
  // cannot be walked would be reported as a missing file.
  if (error) return "its folder cannot be read: " + error.message();
  return snapshotDamage(data, name, found);
}

namespace {

// A snapshot for the step that follows it: gone again if the step fails.
void snapshotForStep(Files& files, const std::string& label) {
  const std::string name = takeSnapshot(files.folder(), label, CopyFlush::None);
  const fs::path folder = snapshotsOf(files.folder());
  // The folder and its sums are separate entries, so each is registered for itself. The name is
  // known only once takeSnapshot has returned; if it throws, nothing is registered.
  files.removeOnRollBack(folder / name);
  files.removeOnRollBack(folder / (name + std::string(SumsSuffix)));
}

}  // namespace

void snapshotBeforeWeek(Files& files, int season, int week) {
  snapshotForStep(files, "season-" + std::to_string(season) + "-week-" + std::to_string(week));
}

void snapshotBeforeDraft(Files& files, int season) {
  snapshotForStep(files, "season-" + std::to_string(season) + "-draft");
}

}  // namespace sideline::suite
