// The log's bytes (docs/files.md): the header "SDLREDO3" with the mark and the stamps of the
// files it names, then one entry a commit ("RUN3", flushed) or a kept step ("STP3", not
// flushed): the tag, the body's length and a CRC-32 of those 8 bytes, the body, a CRC-32 of
// the whole entry. The body names each changed file with its new size, its size before, the
// CRC-32 of its new bytes and the byte ranges that changed; a commit's first names the log's
// flushed end. Applying every entry in order over the files, as they stand at any point after
// the last emptying, gives the files as the last commit or step left them; so the next start
// applies them all in memory, checks the result against the sums, and writes only where a
// file differs.
#include "common/files/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline {

namespace fs = std::filesystem;

namespace journal_detail {

// One changed file of an entry: its size after the commit and the ranges that changed; in
// this layer's entries also its size before the entry and the CRC-32 of its bytes after it.
struct FileChange {
  std::string name;
  std::size_t size = 0;
  std::size_t sizeBefore = 0;
  std::uint32_t crc = 0;
  std::vector<std::pair<std::size_t, std::string>> ranges;
};
struct LogEntry {
  bool flushed = false;
  bool pending = false;
  std::size_t at = 0;  // where it begins in the log
  // A flushed entry: where the log ended on the disk when it was written. Steps kept after
  // that point may be lost or torn by a power cut; the bytes before it may not.
  std::size_t durableEnd = 0;
  std::vector<FileChange> files;
};

}  // namespace journal_detail

using journal_detail::FileChange;
using journal_detail::LogEntry;

namespace {

// This layer's log; logs of the build before it ("SDLREDO2", whose entries carry no sums of
// the files) are still read and applied, then emptied.
constexpr char Magic[8] = {'S', 'D', 'L', 'R', 'E', 'D', 'O', '3'};
constexpr char OldMagic[8] = {'S', 'D', 'L', 'R', 'E', 'D', 'O', '2'};
// A commit flushed with its entry, and a step kept without a flush (see Journal::keep).
constexpr char CommitMagic[4] = {'R', 'U', 'N', '3'};
constexpr char StepMagic[4] = {'S', 'T', 'P', '3'};
// A hand-off's run, left for the program it hands off to (see Journal::pend).
constexpr char PendingMagic[4] = {'P', 'N', 'D', '3'};
constexpr char OldCommitMagic[4] = {'R', 'U', 'N', '2'};
constexpr char OldStepMagic[4] = {'S', 'T', 'E', 'P'};
// The header: the magic, then the mark of a log whose every change stands in the files: the
// boot it was written in (16 bytes), the log's size it covers (8), the files' stamps (2 for
// their number, then each: name length 2, name, stamp 8), a CRC-32 of all of it (4). The
// header has room for the stamps; the entries begin after it.
constexpr std::size_t HeaderSize = 4096;
constexpr std::size_t OldHeaderSize = 36;
constexpr std::size_t MostMarkSize = HeaderSize - 8;
using BootId = std::array<char, 16>;
// Each file the log names, with its stamp (stampOf) when the log was last marked settled.
using Stamps = std::vector<std::pair<std::string, std::uint64_t>>;
constexpr std::size_t EntryHeadSize = 12;
constexpr std::size_t MostNameLength = 255;
// Differing bytes closer than this are written as one range.
constexpr std::size_t RangeGap = 16;

// Eight tables: the CRC of a byte followed by 0 to 7 zero bytes, so that eight bytes are
// taken in one step (a match's step checks about a kilobyte a play).
constexpr std::array<std::array<std::uint32_t, 256>, 8> CrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t t = 1; t < 8; ++t) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      const std::uint32_t c = tables[t - 1][n];
      tables[t][n] = tables[0][c & 0xFF] ^ (c >> 8);
    }
  }
  return tables;
}();

std::uint32_t crcOf(const char* data, std::size_t size) {
  return crc32Of(std::string_view(data, size));
}

void putNumber(std::string& to, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t numberAt(const std::string& from, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(from[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

#ifdef __EMSCRIPTEN__
// In the page a flush stores the whole data folder at once, and a stored log is taken for a
// run that did not finish: there the log goes as soon as every change in it stands.
constexpr bool LogKeptBetweenRuns = false;
#else
constexpr bool LogKeptBetweenRuns = true;
#endif

int flush(int fd) {
  return syncWanted() ? fileCalls().fsync(fd) : 0;
}

// The log is written ahead with zeros and its entries then overwrite them: a commit changes no
// size and no block of the file system's own, so its flush writes the entry alone (fdatasync)
// and none of the file system's records. In the page the log goes after each run.
constexpr std::size_t LogWrittenAhead = LogKeptBetweenRuns ? JournalCheckpointSize + 64 * 1024 : 0;

int flushLog(int fd) {
  return syncWanted() ? fileCalls().fdatasync(fd) : 0;
}

[[noreturn]] void fail(int error) {
  throw Failure(ioFailureMessage(error));
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upperCase(a) == upperCase(b);
}

bool validName(std::string_view name) {
  return !name.empty() && name.size() <= MostNameLength && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

struct ParsedLog {
  bool damaged = false;
  bool old = false;     // written by the build before this layer: no sums of the files
  std::size_t end = 0;  // the end of the last whole entry; 0 when even the header is torn
  std::vector<LogEntry> entries;
};

// No file of a league comes near these: an entry that names a larger file is no entry of a
// run, and a log larger than this is read by no start (a sparse or crafted one would take the
// memory of its size).
constexpr std::size_t MostLoggedFileSize = 8 * 1024 * 1024;
constexpr std::size_t MostLogSize = 64 * 1024 * 1024;

// The body of an entry, false when it is not well formed; insane too when it names a file
// larger than any of a league.
bool parseBody(const std::string& log, std::size_t at, std::size_t size, bool old, LogEntry& entry,
               bool& insane) {
  const std::size_t end = at + size;
  auto need = [&](std::size_t n) { return end - at >= n; };
  if (entry.flushed) {
    if (!need(4)) return false;
    entry.durableEnd = numberAt(log, at, 4);
    at += 4;
  }
  if (!need(2)) return false;
  const std::uint32_t files = numberAt(log, at, 2);
  at += 2;
  const std::size_t sums = old ? 0 : 8;
  for (std::uint32_t f = 0; f < files; ++f) {
    if (!need(2)) return false;
    const std::uint32_t length = numberAt(log, at, 2);
    at += 2;
    if (!need(length + 8 + sums)) return false;
    FileChange change;
    change.name = log.substr(at, length);
    at += length;
    if (!validName(change.name)) return false;
    change.size = numberAt(log, at, 4);
    at += 4;
    if (!old) {
      change.sizeBefore = numberAt(log, at, 4);
      change.crc = numberAt(log, at + 4, 4);
      at += 8;
    }
    if (change.size > MostLoggedFileSize || change.sizeBefore > MostLoggedFileSize) {
      insane = true;
      return false;
    }
    const std::uint32_t ranges = numberAt(log, at, 4);
    at += 4;
    for (std::uint32_t r = 0; r < ranges; ++r) {
      if (!need(8)) return false;
      const std::size_t offset = numberAt(log, at, 4);
      const std::size_t count = numberAt(log, at + 4, 4);
      at += 8;
      if (!need(count) || offset + count > change.size) return false;
      change.ranges.emplace_back(offset, log.substr(at, count));
      at += count;
    }
    entry.files.push_back(std::move(change));
  }
  return at == end;
}

// The entry at at, when whole and sound; its end in next. insane: its checksums hold but it
// names a file no league has.
bool parseEntry(const std::string& log, std::size_t at, bool old, LogEntry& entry,
                std::size_t& next, bool& insane) {
  if (log.size() - at < EntryHeadSize + 4) return false;
  const char* commit = old ? OldCommitMagic : CommitMagic;
  const char* step = old ? OldStepMagic : StepMagic;
  entry.flushed = std::memcmp(log.data() + at, commit, 4) == 0;
  entry.pending = !old && std::memcmp(log.data() + at, PendingMagic, 4) == 0;
  if (!entry.flushed && !entry.pending && std::memcmp(log.data() + at, step, 4) != 0) return false;
  if (numberAt(log, at + 8, 4) != crcOf(log.data() + at, 8)) return false;
  const std::size_t size = numberAt(log, at + 4, 4);
  if (log.size() - at - EntryHeadSize - 4 < size) return false;
  const std::size_t crcAt = at + EntryHeadSize + size;
  if (numberAt(log, crcAt, 4) != crcOf(log.data() + at, crcAt - at)) return false;
  if (!parseBody(log, at + EntryHeadSize, size, old, entry, insane)) return false;
  next = crcAt + 4;
  return true;
}

// Whether log begins with this layer's header (true), the older one (false), or neither.
std::optional<bool> headerKind(const std::string& log) {
  const std::size_t n = std::min(log.size(), sizeof Magic);
  if (std::memcmp(log.data(), Magic, n) == 0) return true;
  if (std::memcmp(log.data(), OldMagic, n) == 0) return false;
  return std::nullopt;
}

// An entry that is not whole is a torn end, written when the power went, unless a whole
// flushed entry after it says the log was on the disk past its start: that is damage. (Steps
// are appended without a flush, so after a power cut any of them may be lost, torn, or gone
// while a later one stands; a flushed entry stands only if everything before it does.)
ParsedLog parseLog(const std::string& log) {
  ParsedLog parsed;
  const std::optional<bool> kind = headerKind(log);
  parsed.old = kind == false;
  const std::size_t header = parsed.old ? OldHeaderSize : HeaderSize;
  if (!kind || log.size() < header) {
    // Torn while it was made: a prefix of a header.
    parsed.damaged = !kind;
    return parsed;
  }
  std::size_t at = header;
  parsed.end = at;
  const char* commit = parsed.old ? OldCommitMagic : CommitMagic;
  while (at < log.size()) {
    LogEntry entry;
    std::size_t next = 0;
    bool insane = false;
    if (!parseEntry(log, at, parsed.old, entry, next, insane)) {
      if (insane) {
        parsed.damaged = true;
        return parsed;
      }
      for (std::size_t later = at + 1; later + EntryHeadSize <= log.size(); ++later) {
        LogEntry other;
        bool ignored = false;
        if (log[later] == commit[0] && parseEntry(log, later, parsed.old, other, next, ignored) &&
            other.flushed && other.durableEnd > at) {
          parsed.damaged = true;
          break;
        }
      }
      return parsed;
    }
    entry.at = at;
    parsed.entries.push_back(std::move(entry));
    at = next;
    parsed.end = at;
  }
  return parsed;
}

// The pending run of a hand-off at the log's end, for the program handed to; nullopt when the
// log ends otherwise.
const LogEntry* lastPending(const ParsedLog& parsed) {
  if (parsed.entries.empty() || !parsed.entries.back().pending) return nullptr;
  return &parsed.entries.back();
}

void applyChange(const FileChange& change, std::string& bytes) {
  for (const auto& [offset, range] : change.ranges) {
    if (bytes.size() < offset + range.size()) bytes.resize(offset + range.size(), '\0');
    range.copy(bytes.data() + offset, range.size());
  }
  bytes.resize(change.size, '\0');
}

// The files as the log leaves them (wanted), from the files as they stand (now: nullptr when
// missing). False when the files cannot be any state the log's own writes left, which the
// sums of this layer's entries tell: a file whose result is not the last sum the log holds
// for it, longer than any size the log gave it, holding a byte past its size before the log
// that no entry wrote, or an entry whose size before is not the size the one before left.
// (Applying every entry over any mix of the files' old and new writes gives exactly their
// last bytes, so a difference means they changed under the log: by hand, a snapshot copied
// in, another league's log.) An older log carries no sums and is applied unchecked.
bool replay(const ParsedLog& parsed,
            const std::function<const std::string*(const std::string&)>& now,
            std::map<std::string, std::string>& wanted) {
  struct Track {
    const std::string* start = nullptr;
    std::size_t size = 0;     // after the last entry so far
    std::size_t largest = 0;  // of the sizes the log gave the file, its first size before too
    std::uint32_t crc = 0;
    std::vector<bool> known;  // each byte as it stands: written by an entry, or before the log
  };
  static const std::string nothing;
  std::map<std::string, Track> tracks;
  for (const LogEntry& entry : parsed.entries) {
    // A hand-off's pending run is never applied: the program handed to takes it as its own
    // changes, which its commit then carries; any other start drops it.
    if (entry.pending) continue;
    for (const FileChange& change : entry.files) {
      auto it = wanted.find(change.name);
      Track* track = nullptr;
      if (it == wanted.end()) {
        const std::string* start = now(change.name);
        it = wanted.emplace(change.name, start ? *start : std::string()).first;
        track = &tracks[change.name];
        track->start = start ? start : &nothing;
        track->size = track->largest = change.sizeBefore;
        const std::string& bytes = *track->start;
        // Past the size before the log, only an entry's bytes or a zero the system grew.
        track->known.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          track->known[i] = i < change.sizeBefore || bytes[i] == '\0';
        }
      } else {
        track = &tracks[change.name];
      }
      if (!parsed.old) {
        if (change.sizeBefore != track->size) return false;
        const std::string& start = *track->start;
        for (const auto& [offset, range] : change.ranges) {
          for (std::size_t i = offset; i < std::min(offset + range.size(), start.size()); ++i) {
            if (start[i] == range[i - offset]) track->known[i] = true;
          }
        }
        track->size = change.size;
        track->largest = std::max(track->largest, change.size);
        track->crc = change.crc;
      }
      applyChange(change, it->second);
    }
  }
  if (parsed.old) return true;
  for (const auto& [name, track] : tracks) {
    if (track.start->size() > track.largest || crc32Of(wanted.at(name)) != track.crc ||
        std::find(track.known.begin(), track.known.end(), false) != track.known.end()) {
      return false;
    }
  }
  return true;
}

// Where to differs from from, as ranges of to.
std::vector<std::pair<std::size_t, std::size_t>> changedRanges(const std::string& from,
                                                               const std::string& to) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  // The first place from i on where to differs from from (to's size when none does): equal
  // stretches are passed eight bytes at a time.
  const std::size_t common = std::min(from.size(), to.size());
  const auto nextDifference = [&](std::size_t i) {
    while (i + 8 <= common && std::memcmp(from.data() + i, to.data() + i, 8) == 0) i += 8;
    while (i < common && from[i] == to[i]) ++i;
    return i;
  };
  for (std::size_t i = nextDifference(0); i < to.size();) {
    std::size_t end = i + 1;
    std::size_t same = 0;
    for (std::size_t j = end; j < to.size() && same < RangeGap; ++j) {
      if (j < from.size() && from[j] == to[j]) {
        ++same;
      } else {
        same = 0;
        end = j + 1;
      }
    }
    ranges.emplace_back(i, end - i);
    i = nextDifference(end);
  }
  return ranges;
}

bool writeAll(int fd, const char* bytes, std::size_t n, off_t at) {
  while (n > 0) {
    const ssize_t put = fileCalls().pwrite(fd, bytes, n, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    bytes += put;
    n -= static_cast<std::size_t>(put);
    at += put;
  }
  return true;
}

// Reads the whole of fd; false with errno on a failed read. Through a buffer on the stack, so
// that the string holds the file's size and no zeroed room the read never fills.
bool readAll(int fd, std::string& bytes) {
  bytes.clear();
  char chunk[16384];
  for (;;) {
    const ssize_t n = fileCalls().pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.append(chunk, static_cast<std::size_t>(n));
    // A regular file read short has no more bytes.
    if (static_cast<std::size_t>(n) < sizeof chunk) return true;
  }
}

// Writes the ranges of to that differ from from into the file name of folder, made when
// missing, and sets its size.
void writeInPlace(int folder, const std::string& name, const std::string* from,
                  const std::string& to) {
  static const std::string nothing;
  const std::string& old = from ? *from : nothing;
  const int fd = fileCalls().openat(folder, name.c_str(),
                                    O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (from ? 0 : O_CREAT), 0644);
  if (fd < 0) fail(errno);
  for (const auto& [offset, count] : changedRanges(old, to)) {
    if (!writeAll(fd, to.data() + offset, count, static_cast<off_t>(offset))) {
      const int error = errno;
      fileCalls().close(fd);
      fail(error);
    }
  }
  if (to.size() < old.size() && fileCalls().ftruncate(fd, static_cast<off_t>(to.size())) != 0) {
    const int error = errno;
    fileCalls().close(fd);
    fail(error);
  }
  if (fileCalls().close(fd) != 0) fail(errno);
}

// Signals wait while a commit is under way: it ends whole, either way, and the program ends
// by the signal after it.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

// A flushed entry with durableEnd, a kept step or a pending run without.
// sizesBefore: each file's size as the log left it before this entry.
std::string encodeEntry(const std::vector<std::pair<std::string, const std::string*>>& changed,
                        const std::vector<std::size_t>& sizesBefore,
                        const std::vector<std::vector<std::pair<std::size_t, std::size_t>>>& ranges,
                        std::optional<std::size_t> durableEnd, bool pending) {
  std::string body;
  if (durableEnd) putNumber(body, *durableEnd, 4);
  putNumber(body, changed.size(), 2);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    const auto& [name, bytes] = changed[i];
    putNumber(body, name.size(), 2);
    body += name;
    putNumber(body, bytes->size(), 4);
    putNumber(body, sizesBefore[i], 4);
    putNumber(body, crc32Of(*bytes), 4);
    putNumber(body, ranges[i].size(), 4);
    for (const auto& [offset, count] : ranges[i]) {
      putNumber(body, offset, 4);
      putNumber(body, count, 4);
      body.append(*bytes, offset, count);
    }
  }
  std::string entry(durableEnd ? CommitMagic
                    : pending  ? PendingMagic
                               : StepMagic,
                    sizeof CommitMagic);
  putNumber(entry, body.size(), 4);
  putNumber(entry, crcOf(entry.data(), 8), 4);
  entry += body;
  putNumber(entry, crcOf(entry.data(), entry.size()), 4);
  return entry;
}

// The boot the system runs in: a log marked settled in it has every change in the page
// cache of the files, however little of it is on the disk yet. All zero when unknown.
const BootId& currentBoot() {
  static const BootId boot = [] {
    BootId id{};
    char text[64] = {};
    ssize_t n = 0;
    // The states a power cut leaves are tested without restarting the system: the test names
    // the boot its starts take.
    if (const char* named = std::getenv(BootVariable); named != nullptr && *named != '\0') {
      n = static_cast<ssize_t>(std::strlen(named) < sizeof text ? std::strlen(named) : 0);
      std::memcpy(text, named, static_cast<std::size_t>(n));
    } else {
      const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
      if (fd < 0) return id;
      n = ::read(fd, text, sizeof text - 1);
      ::close(fd);
    }
    std::size_t digits = 0;
    for (ssize_t i = 0; i < n && digits < 2 * id.size(); ++i) {
      const char c = text[i];
      const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (value < 0) continue;
      id[digits / 2] = static_cast<char>(id[digits / 2] | (value << (digits % 2 ? 0 : 4)));
      ++digits;
    }
    if (digits < 2 * id.size()) id = BootId{};
    return id;
  }();
  return boot;
}

bool bootKnown(const BootId& boot) {
  return boot != BootId{};
}

// The mark of this layer's header (after the magic): boot, size, the files' stamps, CRC-32.
// Empty when the stamps do not fit in the header.
std::string markFor(const BootId& boot, std::size_t size, const Stamps& stamps = {}) {
  std::string mark(boot.data(), boot.size());
  putNumber(mark, size, 8);
  putNumber(mark, stamps.size(), 2);
  for (const auto& [name, stamp] : stamps) {
    putNumber(mark, name.size(), 2);
    mark += name;
    putNumber(mark, stamp, 8);
  }
  putNumber(mark, crcOf(mark.data(), mark.size()), 4);
  return mark.size() <= MostMarkSize && stamps.size() < 65536 ? mark : std::string();
}

// The boot, the size and the files' stamps of a log's mark; false when the header holds no
// sound mark. A mark of the older header has no stamps.
bool readMark(const std::string& header, BootId& boot, std::size_t& size,
              Stamps* stamps = nullptr) {
  const std::optional<bool> kind = headerKind(header);
  if (!kind || header.size() < (*kind ? HeaderSize : OldHeaderSize)) return false;
  std::size_t end = OldHeaderSize - 4;  // where the CRC is
  if (*kind) {
    std::size_t at = 8 + 24;
    const std::size_t count = numberAt(header, at, 2);
    at += 2;
    for (std::size_t i = 0; i < count; ++i) {
      if (at + 2 > HeaderSize - 4) return false;
      const std::size_t length = numberAt(header, at, 2);
      if (at + 2 + length + 8 > HeaderSize - 4) return false;
      if (stamps) {
        const std::uint64_t stamp = numberAt(header, at + 2 + length, 4) |
                                    static_cast<std::uint64_t>(numberAt(header, at + 6 + length, 4))
                                        << 32;
        stamps->emplace_back(header.substr(at + 2, length), stamp);
      }
      at += 2 + length + 8;
    }
    end = at;
  }
  if (numberAt(header, end, 4) != crcOf(header.data() + 8, end - 8)) {
    if (stamps) stamps->clear();
    return false;
  }
  std::copy(header.begin() + 8, header.begin() + 24, boot.begin());
  // 64 bits on the disk; in the page's 32-bit build a size past its own is no mark of a log.
  const std::uint64_t wide =
      numberAt(header, 24, 4) | (static_cast<std::uint64_t>(numberAt(header, 28, 4)) << 32);
  if (wide > std::numeric_limits<std::size_t>::max()) return false;
  size = static_cast<std::size_t>(wide);
  return true;
}

// A file as the system last saw it change: its identity, size and times, so that a change
// between runs (a hand edit, a copy over it) shows without reading it. 0 when missing.
std::uint64_t stampOf(int folder, const std::string& name) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  std::uint64_t stamp = 0xCBF29CE484222325u;
  for (const std::uint64_t part :
       {static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
        static_cast<std::uint64_t>(status.st_mtim.tv_sec),
        static_cast<std::uint64_t>(status.st_mtim.tv_nsec),
        static_cast<std::uint64_t>(status.st_ctim.tv_sec),
        static_cast<std::uint64_t>(status.st_ctim.tv_nsec)}) {
    stamp = (stamp ^ part) * 0x100000001B3u;
    stamp ^= stamp >> 29;
  }
  return stamp == 0 ? 1 : stamp;
}

// A log marked settled in this boot: the end of its entries, the size of its file, whether it
// is of the older kind, and the files' stamps when the mark was set.
struct Settled {
  std::size_t end = 0;
  std::size_t size = 0;
  bool old = false;
  Stamps stamps;
};

// Settled when the log open as fd is marked settled in this boot at an end with nothing but
// the zeros written ahead after it; nullopt otherwise.
std::optional<Settled> settledEnd(int fd) {
  std::string header(HeaderSize, '\0');
  struct stat status {};
  if (!bootKnown(currentBoot()) || ::fstat(fd, &status) != 0) return std::nullopt;
  const ssize_t n = fileCalls().pread(fd, header.data(), HeaderSize, 0);
  if (n < 0) return std::nullopt;
  header.resize(static_cast<std::size_t>(n));
  BootId boot{};
  std::size_t end = 0;
  Settled settled;
  const std::size_t size = static_cast<std::size_t>(status.st_size);
  const std::optional<bool> kind = headerKind(header);
  if (!kind || !readMark(header, boot, end, &settled.stamps) || boot != currentBoot() ||
      end < (*kind ? HeaderSize : OldHeaderSize) || end > size) {
    return std::nullopt;
  }
  settled.end = end;
  settled.size = size;
  settled.old = !*kind;
  if (end == size) return settled;
  // An entry appended after the mark begins with its magic: zeros there, and it has none.
  char next[EntryHeadSize] = {};
  const std::size_t count = std::min(EntryHeadSize, size - end);
  if (fileCalls().pread(fd, next, count, static_cast<off_t>(end)) != static_cast<ssize_t>(count)) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (next[i] != '\0') return std::nullopt;
  }
  return settled;
}

// The header of an empty log: the magic and a mark of no boot, padded to its size.
std::string emptyHeader() {
  std::string header = std::string(Magic, sizeof Magic) + markFor(BootId{}, 0);
  header.resize(HeaderSize, '\0');
  return header;
}

// A log whose entries end before its own mark of this boot lost bytes it had: no unfinished
// append ends so (in one boot the log is read as written, whatever reached the disk).
bool cutBelowMark(const std::string& log, std::size_t end) {
  BootId boot{};
  std::size_t size = 0;
  return readMark(log, boot, size) && bootKnown(boot) && boot == currentBoot() && end < size;
}

// Whether the bytes of log from at on are the zeros written ahead (or none).
bool zerosFrom(const std::string& log, std::size_t at) {
  return at >= log.size() || log.find_first_not_of('\0', at) == std::string::npos;
}

int openFolder(const fs::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The bytes of name in folder; nullopt when it does not exist.
std::optional<std::string> readAt(int folder, const std::string& name) {
  // A link is never followed: the league's files are the folder's own, not what a link names.
  const int fd = fileCalls().openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail(errno);
  }
  std::string bytes;
  if (!readAll(fd, bytes)) {
    const int error = errno == EISDIR ? EACCES : errno;
    fileCalls().close(fd);
    fail(error);
  }
  fileCalls().close(fd);
  return bytes;
}

}  // namespace

bool syncWanted() {
  const char* value = std::getenv(NoSyncVariable);
  return value == nullptr || *value == '\0';
}

FileCalls systemFileCalls() {
  return FileCalls{[](int folder, const char* name, int flags, mode_t mode) {
                     return ::openat(folder, name, flags, mode);
                   },
                   ::pread,
                   ::pwrite,
                   ::ftruncate,
                   ::fsync,
                   ::fdatasync,
                   ::syncfs,
                   ::unlinkat,
                   ::close};
}

FileCalls& fileCalls() {
  static FileCalls calls = systemFileCalls();
  return calls;
}

std::uint32_t crc32Of(std::string_view bytes, std::uint32_t crc) {
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  const auto byte = [data](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i]));
  };
  crc = ~crc;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint32_t low =
        crc ^ (byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24);
    crc = CrcTables[7][low & 0xFF] ^ CrcTables[6][(low >> 8) & 0xFF] ^
          CrcTables[5][(low >> 16) & 0xFF] ^ CrcTables[4][low >> 24] ^ CrcTables[3][byte(i + 4)] ^
          CrcTables[2][byte(i + 5)] ^ CrcTables[1][byte(i + 6)] ^ CrcTables[0][byte(i + 7)];
  }
  for (; i < size; ++i) crc = CrcTables[0][(crc ^ byte(i)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool readWholeFile(const fs::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    fail(errno);
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Failure("Path/File access error");
  }
  std::string read;
  if (!readAll(fd, read)) {
    const int error = errno;
    ::close(fd);
    fail(error);
  }
  ::close(fd);
  bytes += read;
  return true;
}

bool journalIsHot(const fs::path& dataFolder) {
  return journalCondition(dataFolder) != LogCondition::Settled;
}

LogCondition journalCondition(const fs::path& dataFolder) {
  return previewJournal(dataFolder).condition;
}

JournalPreview previewJournal(const fs::path& dataFolder) {
  JournalPreview preview;
  const int folder = openFolder(dataFolder);
  if (folder < 0) return preview;
  bool hot = false;
  try {
    const int fd =
        fileCalls().openat(folder, JournalName.data(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    const bool settled = fd >= 0 && settledEnd(fd).has_value();
    struct stat status {};
    // Too large to be a run's: damaged, and never read into memory.
    const bool huge = fd >= 0 && !settled && ::fstat(fd, &status) == 0 &&
                      static_cast<std::uintmax_t>(status.st_size) > MostLogSize;
    if (fd >= 0) fileCalls().close(fd);
    if (huge) {
      ::close(folder);
      preview.condition = LogCondition::Damaged;
      preview.reason = "larger than any run's log";
      return preview;
    }
    const std::optional<std::string> log =
        settled ? std::nullopt : readAt(folder, std::string(JournalName));
    if (log) {
      ParsedLog parsed = parseLog(*log);
      if (parsed.damaged || cutBelowMark(*log, parsed.end)) {
        ::close(folder);
        preview.condition = LogCondition::Damaged;
        preview.reason = parsed.damaged ? "damaged, foreign or not whole"
                                        : "cut short below the end it was settled at";
        return preview;
      }
      std::map<std::string, std::optional<std::string>> files;
      const auto now = [&](const std::string& name) -> const std::string* {
        auto& file = files[name];
        file = readAt(folder, name);
        return file ? &*file : nullptr;
      };
      std::map<std::string, std::string> wanted;
      if (!replay(parsed, now, wanted)) {
        ::close(folder);
        preview.condition = LogCondition::Damaged;
        preview.reason =
            "the files changed under it (by hand, a snapshot copied in, or another "
            "league's log)";
        return preview;
      }
      for (const auto& [name, bytes] : wanted) {
        const std::optional<std::string>& file = files.at(name);
        if (file && *file == bytes) continue;
        hot = true;
        JournalPreview::Change change{name, file.has_value(), file ? file->size() : 0, bytes.size(),
                                      0};
        for (const auto& [offset, count] : changedRanges(file.value_or(""), bytes)) {
          (void)offset;
          change.bytes += count;
        }
        preview.changes.push_back(std::move(change));
      }
    }
  } catch (const Failure& failure) {
    hot = true;  // what cannot be read cannot be shown to stand
    preview.reason = failure.what();
  }
  ::close(folder);
  preview.condition = hot ? LogCondition::ChangesToApply : LogCondition::Settled;
  return preview;
}

int lockDataFolder(const fs::path& dataFolder, bool* inherited) {
  if (inherited) *inherited = false;
  struct stat folder {};
  if (::stat(dataFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return -1;
  // The lock of the program that handed off to this one.
  if (const char* passed = std::getenv(LockVariable)) {
    char* end = nullptr;
    const long fd = std::strtol(passed, &end, 10);
    struct stat held {};
    if (end != passed && *end == '\0' && fd >= 0 && fd < 65536 &&
        ::fstat(static_cast<int>(fd), &held) == 0 && held.st_dev == folder.st_dev &&
        held.st_ino == folder.st_ino && ::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0) {
      if (inherited) *inherited = true;
      return static_cast<int>(fd);
    }
  }
  // No O_CLOEXEC: the descriptor, and with it the lock, passes to the next program.
  const int fd = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) fail(errno);  // never a run without its lock
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw Failure("The league is in use by another program");
  }
  ::setenv(LockVariable, std::to_string(fd).c_str(), 1);
  return fd;
}

void makeFolder(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = fs::absolute(folder).lexically_normal(); !at.empty() && !fs::exists(at, error);
       at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // The system's own reason: a tool says it beside the folder's name.
    if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) throw Failure(std::strerror(errno));
    const int parent = openFolder(it->parent_path());
    if (parent < 0 || flush(parent) != 0) {
      const int failed = errno;
      if (parent >= 0) ::close(parent);
      throw Failure(std::strerror(failed));
    }
    ::close(parent);
  }
}

void recoverJournal(const fs::path& dataFolder) {
  Journal journal;
  journal.folder_ = dataFolder;
  journal.lock_ = openFolder(dataFolder);
  if (journal.lock_ >= 0) journal.recover();
}

Journal::~Journal() {
  if (log_ >= 0) fileCalls().close(log_);
  if (lock_ >= 0) ::close(lock_);
}

void Journal::begin(const fs::path& dataFolder) {
  folder_ = dataFolder;
  lock_ = lockDataFolder(dataFolder, &inherited_);
  if (lock_ >= 0) recover();
}

void Journal::recover() {
  std::optional<LogEntry> takenOver;  // a pending run, taken over once the log is applied
  images_.clear();
  listed_ = false;
  int fd = fileCalls().openat(lock_, JournalName.data(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  bool writable = true;
  // A folder that may only be read: still read the log, to refuse what it cannot apply.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    writable = false;
    fd = fileCalls().openat(lock_, JournalName.data(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
  }
  if (fd < 0) {
    if (errno == ENOENT) return;
    fail(errno);
  }
  log_ = fd;
  // The common start: the last run ended whole in this boot. Whether the files changed since
  // is asked at the run's first commit, so a start that only reads pays nothing for it.
  if (std::optional<Settled> settled = settledEnd(fd)) {
    logSize_ = durableEnd_ = settled->end;
    fileSize_ = settled->size;
    oldLog_ = settled->old;
    stamps_.clear();
    for (auto& [name, stamp] : settled->stamps) stamps_.emplace(std::move(name), stamp);
    stampsChecked_ = false;
    return;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) fail(errno);
  if (static_cast<std::uintmax_t>(status.st_size) > MostLogSize) throw Failure("Damaged journal");
  std::string log;
  if (!readAll(fd, log)) fail(errno);
  ParsedLog parsed = parseLog(log);
  if (parsed.damaged || cutBelowMark(log, parsed.end)) throw Failure("Damaged journal");
  fileSize_ = log.size();
  // The run of the program that handed off to this one, left pending: this run takes it as
  // its own when it holds that program's lock (the log's last entry then); it stays in the log,
  // never applied, until this run's commit carries it. Every other start leaves it unapplied.
  const LogEntry* pending = inherited_ ? lastPending(parsed) : nullptr;
  if (pending != nullptr) {
    BootId boot{};
    std::size_t size = 0;
    Stamps marked;
    if (readMark(log, boot, size, &marked) && boot == currentBoot() && bootKnown(boot) &&
        size == pending->at) {
      // Every entry before it stands in the files: the common hand-off, read as a settled log
      // whose flushed end is where the pending run begins.
      logSize_ = parsed.end;
      durableEnd_ = pending->at;
      oldLog_ = false;
      stamps_.clear();
      for (auto& [name, stamp] : marked) stamps_.emplace(std::move(name), stamp);
      stampsChecked_ = false;
      takeOver(*pending);
      return;
    }
    takenOver = *pending;
  }
  // The files as the last commit left them, all worked out, and checked against the log's
  // sums, before anything is written: a log is applied whole or not at all.
  std::map<std::string, std::string> wanted;
  const auto now = [this](const std::string& name) -> const std::string* {
    const Image& file = image(name);
    return file.existed ? &file.disk : nullptr;
  };
  if (!replay(parsed, now, wanted)) throw Failure("Damaged journal");
  // Steps kept without a flush go on the disk before any file is written from them: a file
  // must never hold a change the log could lose.
  if (writable && flushLog(fd) != 0) fail(errno);
  stamps_.clear();
  restamp_.clear();
  for (auto& [name, bytes] : wanted) {
    stamps_.emplace(name, 0);
    restamp_.insert(name);
    Image& file = images_.at(name);
    if (file.existed && file.disk == bytes) continue;
    writeInPlace(lock_, name, file.existed ? &file.disk : nullptr, bytes);
    file.disk = file.logged = file.bytes = bytes;
    file.existed = file.loggedExists = file.exists = true;
    listed_ = false;
  }
  stampsChecked_ = true;
  const std::size_t header = parsed.old ? OldHeaderSize : HeaderSize;
  if (!zerosFrom(log, parsed.end) || parsed.end == 0) {
    // An unfinished last entry goes before anything is appended after it.
    const std::string made = emptyHeader();
    if (fileCalls().ftruncate(fd, static_cast<off_t>(parsed.end)) != 0 ||
        (parsed.end == 0 && !writeAll(fd, made.data(), made.size(), 0)) || flushLog(fd) != 0) {
      fail(errno);
    }
    fileSize_ = parsed.end == 0 ? HeaderSize : parsed.end;
  }
  logSize_ = durableEnd_ = parsed.end == 0 ? HeaderSize : parsed.end;
  oldLog_ = parsed.old && parsed.end != 0;
  // Written in another boot: what it holds is now written again, so every change goes on the
  // disk and the log is emptied, and no later start writes it over the files once more. A
  // log of the older kind is emptied too, and goes on as one of this layer.
  BootId boot{};
  std::size_t size = 0;
  if (writable && ((readMark(log, boot, size) && bootKnown(boot) && boot != currentBoot() &&
                    logSize_ > header) ||
                   oldLog_)) {
    emptyLog();
  }
  if (writable) markSettled();
  if (writable && !LogKeptBetweenRuns) retire();
  if (takenOver) takeOver(*takenOver);
}

// The pending run's changes as this run's own, over the files as the log left them; a run
// that does not fit them (another size, another sum) is no run of this league.
void Journal::takeOver(const LogEntry& pending) {
  for (const FileChange& change : pending.files) {
    Image& file = image(change.name);
    std::string bytes = file.exists ? file.bytes : std::string();
    if (bytes.size() != change.sizeBefore) throw Failure("Damaged journal");
    applyChange(change, bytes);
    if (crc32Of(bytes) != change.crc) throw Failure("Damaged journal");
    file.bytes = std::move(bytes);
    file.exists = true;
    file.takenOver = true;
  }
  listed_ = false;
}

// Every change in place on the disk (one flush of the file system), then the log cut to its
// header, marked and flushed: no later start applies an entry before this point.
void Journal::emptyLog() {
  if (syncWanted() && fileCalls().syncfs(lock_) != 0) fail(errno);
  stamps_.clear();
  restamp_.clear();
  stampsChecked_ = true;
  oldLog_ = false;
  // Cut to nothing first: a stop before the header is written leaves a torn header, never
  // a part of the old entries.
  std::string header = std::string(Magic, sizeof Magic) + markFor(currentBoot(), HeaderSize);
  header.resize(HeaderSize, '\0');
  if (fileCalls().ftruncate(log_, 0) != 0 || !writeAll(log_, header.data(), header.size(), 0)) {
    fail(errno);
  }
  logSize_ = durableEnd_ = fileSize_ = HeaderSize;
  if (flushLog(log_) != 0) fail(errno);
}

// Whether a file the log names changed since its mark was set (once a run, at its first
// commit): a hand edit, a snapshot copied in, another league's log.
bool Journal::changedUnderLog() {
  if (stampsChecked_) return false;
  stampsChecked_ = true;
  for (const auto& [name, stamp] : stamps_) {
    if (stampOf(lock_, name) != stamp) return true;
  }
  return false;
}

// Every change on the disk, then the log removed and its folder flushed.
void Journal::retire() {
  if (log_ < 0) return;
  if ((syncWanted() && fileCalls().syncfs(lock_) != 0)) return;
  fileCalls().close(log_);
  log_ = -1;
  logSize_ = fileSize_ = 0;
  if (fileCalls().unlinkat(lock_, JournalName.data(), 0) == 0) flush(lock_);
}

namespace {

// Writes bytes at at in the log fd, the first written of them an entry and the rest zeros
// written ahead; a disk too full for the zeros takes the entry alone. The file's size after
// it, or nullopt on a failure (errno set).
std::optional<std::size_t> writeAhead(int fd, const std::string& bytes, std::size_t written,
                                      std::size_t at) {
  if (writeAll(fd, bytes.data(), bytes.size(), static_cast<off_t>(at))) return at + bytes.size();
  if (errno != ENOSPC || bytes.size() == written) return std::nullopt;
  if (fileCalls().ftruncate(fd, static_cast<off_t>(at)) != 0 ||
      !writeAll(fd, bytes.data(), written, static_cast<off_t>(at))) {
    return std::nullopt;
  }
  return at + written;
}

}  // namespace

// The entry after the log's last, in one write, with zeros written ahead when the file ends
// before it; on a failure the log is cut back to its last entry.
void Journal::append(const std::string& entry) {
  const std::size_t end = logSize_ + entry.size();
  std::string ahead;
  if (end > fileSize_) {
    ahead = entry;
    ahead.resize(std::max(end, HeaderSize + LogWrittenAhead) - logSize_, '\0');
  }
  const std::optional<std::size_t> size =
      writeAhead(log_, ahead.empty() ? entry : ahead, entry.size(), logSize_);
  if (!size) failCutTo(logSize_);
  fileSize_ = std::max(fileSize_, *size);
  logSize_ = end;
}

// A write or a flush of an entry after end failed: the log is cut back to end, and the failure
// stops the commit.
void Journal::failCutTo(std::size_t end) {
  const int error = errno;
  fileCalls().ftruncate(log_, static_cast<off_t>(end));
  fileSize_ = logSize_ = end;
  fail(error);
}

// Every change of the log stands in the files (in the page cache at least); no flush: after a
// restart of the system the mark is of another boot and counts for nothing.
void Journal::markSettled() {
  if (log_ < 0 || !bootKnown(currentBoot())) return;
  for (const std::string& name : restamp_) stamps_[name] = stampOf(lock_, name);
  restamp_.clear();
  const std::string mark = markFor(currentBoot(), logSize_, Stamps(stamps_.begin(), stamps_.end()));
  // More files than the header has room for: the log starts again instead.
  if (mark.empty()) return emptyLog();
  writeAll(log_, mark.data(), mark.size(), static_cast<off_t>(sizeof Magic));
}

void Journal::listFolder() {
  listing_.clear();
  const int fd = fileCalls().openat(active() ? lock_ : AT_FDCWD, active() ? "." : folder_.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    // A missing folder has no entries; one that cannot be read is no folder without the name:
    // taking the name as spelled could make a second file beside the one meant.
    if (errno == ENOENT || errno == ENOTDIR) {
      listed_ = true;
      return;
    }
    fail(errno);
  }
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    const int error = errno;
    ::close(fd);
    fail(error);
  }
  errno = 0;
  while (const dirent* it = ::readdir(folder)) {
    const std::string name = it->d_name;
    if (name == "." || name == "..") continue;
    Kind kind = Kind::Other;
    unsigned char type = it->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat status {};
      type = ::fstatat(::dirfd(folder), it->d_name, &status, 0) != 0 ? DT_UNKNOWN
             : S_ISREG(status.st_mode)                               ? DT_REG
             : S_ISDIR(status.st_mode)                               ? DT_DIR
                                                                     : DT_UNKNOWN;
    }
    if (type == DT_REG) kind = Kind::Regular;
    if (type == DT_DIR) kind = Kind::Folder;
    listing_.emplace_back(name, kind);
    errno = 0;
  }
  const int error = errno;
  ::closedir(folder);
  if (error != 0) fail(error);
  std::sort(listing_.begin(), listing_.end());
  listed_ = true;
}

Journal::Entry Journal::entry(std::string_view name) {
  if (!listed_) listFolder();
  Entry found{std::string(name), Kind::Missing};
  for (const auto& [entry, kind] : listing_) {
    if (sameName(entry, name)) {
      found = Entry{entry, kind};
      break;
    }
  }
  // Made by this run and not yet on the disk.
  if (found.kind == Kind::Missing) {
    for (const auto& [made, image] : images_) {
      if (image.exists && sameName(made, name)) return Entry{made, Kind::Regular};
    }
  }
  forgetUnlessActive();
  return found;
}

Journal::Image& Journal::image(const std::string& name) {
  auto it = images_.find(name);
  if (it != images_.end()) return it->second;
  Image image;
  const int folder = active() ? lock_ : openFolder(folder_);
  if (folder < 0) fail(errno);
  try {
    if (std::optional<std::string> bytes = readAt(folder, name)) {
      image.existed = image.loggedExists = image.exists = true;
      image.disk = std::move(*bytes);
      image.logged = image.bytes = image.disk;
    }
  } catch (const Failure&) {
    if (!active()) ::close(folder);
    throw;
  }
  if (!active()) ::close(folder);
  return images_.emplace(name, std::move(image)).first->second;
}

const std::string* Journal::contents(const std::string& name) {
  if (!active()) images_.erase(name);  // without the lock, nothing is kept between calls
  const Image& file = image(name);
  return file.exists ? &file.bytes : nullptr;
}

void Journal::replace(const std::string& name, std::string bytes) {
  Image& file = image(name);
  file.exists = true;
  file.bytes = std::move(bytes);
  forgetUnlessActive();
}

void Journal::write(const std::string& name, std::size_t at, std::string_view bytes) {
  Image& file = image(name);
  file.exists = true;
  if (file.bytes.size() < at + bytes.size()) file.bytes.resize(at + bytes.size(), '\0');
  bytes.copy(file.bytes.data() + at, bytes.size());
  forgetUnlessActive();
}

void Journal::create(const std::string& name) {
  Image& file = image(name);
  file.exists = true;
  forgetUnlessActive();
}

// Without a run (a tool, a test) a change goes to its file at once.
void Journal::forgetUnlessActive() {
  if (active()) return;
  if (!images_.empty()) {
    const int folder = openFolder(folder_);
    if (folder < 0) fail(errno);
    try {
      for (const auto& [name, file] : images_) {
        if (file.exists && !(file.existed && file.bytes == file.disk)) {
          writeInPlace(folder, name, file.existed ? &file.disk : nullptr, file.bytes);
        }
      }
    } catch (const Failure&) {
      ::close(folder);
      images_.clear();
      throw;
    }
    ::close(folder);
  }
  images_.clear();
  listed_ = false;
}

void Journal::commit() {
  commitChanges(EntryKind::Commit);
}

void Journal::keep() {
  commitChanges(EntryKind::Step);
}

void Journal::pend() {
  commitChanges(EntryKind::Pending);
}

void Journal::commitChanges(EntryKind kind) {
  if (!active()) return;
  bool flushed = kind == EntryKind::Commit;
  const bool pending = kind == EntryKind::Pending;
  // What the log does not hold yet, against the log's last entry; and what the files in
  // place do not, against the disk (a kept step is in the log, not yet in place).
  std::vector<std::pair<std::string, const std::string*>> changed;
  std::vector<std::size_t> sizesBefore;
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> ranges;
  std::vector<Image*> logged;
  std::vector<std::pair<std::string, Image*>> placed;
  for (auto& [name, file] : images_) {
    if (!file.exists) continue;
    if (kind == EntryKind::Step && file.takenOver) continue;
    if (!(file.loggedExists && file.bytes == file.logged)) {
      changed.emplace_back(name, &file.bytes);
      sizesBefore.push_back(file.loggedExists ? file.logged.size() : 0);
      ranges.push_back(changedRanges(file.loggedExists ? file.logged : std::string(), file.bytes));
      logged.push_back(&file);
    }
    if (!(file.existed && file.bytes == file.disk)) placed.emplace_back(name, &file);
  }
  // A run that changed nothing flushes nothing.
  if (changed.empty() && (!flushed || placed.empty())) return;
  for (const auto& [name, bytes] : changed) {
    if (!validName(name)) throw Failure("Path/File access error");
  }
  // The log is made by a flushed commit, with its folder; a pending run is written into a log
  // made for it, flushed empty.
  if (log_ < 0 && pending) makeLog("");
  if (log_ < 0) flushed = true;
  const std::string entry = encodeEntry(
      changed, sizesBefore, ranges, flushed ? std::optional(durableEnd_) : std::nullopt, pending);
  // A kept step is one write (stopped inside it, the next start drops the torn entry); a
  // commit writes on after its commit point, so signals wait for its end.
  std::optional<HeldSignals> held;
  if (flushed) held.emplace();

  // Now and then every change stands on the disk and the log starts again; the emptied log
  // is on the disk before anything is appended to it, so no old entry can follow a new one.
  // Not while kept steps wait to be written in place: only the log holds them. So too when
  // the files changed since the log was settled (by hand, a copy over them): the run's entry
  // is of the files as they stand, and no earlier entry may be applied over them again. A log
  // of the older kind goes so, to go on as one of this layer.
  const bool stale = log_ >= 0 && (oldLog_ || changedUnderLog());
  if (log_ >= 0 && durableEnd_ == logSize_ &&
      (stale || (flushed && logSize_ >= JournalCheckpointSize))) {
    emptyLog();
  } else if (stale) {
    emptyAfterCommit_ = true;
  }

  // The commit point: the entry whole on the disk (a step: in the page cache, which a kill
  // leaves). The folder is flushed only when the log is made; a file the run creates is made
  // again from the log until the log is emptied.
  const std::size_t before = logSize_;
  if (log_ < 0) {
    makeLog(entry);
  } else {
    append(entry);
    if (flushed && flushLog(log_) != 0) failCutTo(before);
  }
  // What the log now leaves; for a commit, once the files in place stand too.
  const auto loggedNow = [&logged] {
    for (Image* file : logged) {
      file->logged = file->bytes;
      file->loggedExists = true;
    }
  };
  // A pending run stays this run's changes: should the hand-off fail after all, the run
  // rolls back over it as over any change not committed, and the next start drops it.
  if (pending) return;
  if (!flushed) {
    // A step: the files in place wait for the next commit, and the log's mark stays below
    // its size, so a start after a kill applies the steps.
    loggedNow();
    for (const auto& [name, bytes] : changed) {
      stamps_.try_emplace(name, 0);
      restamp_.insert(name);
    }
    return;
  }
  durableEnd_ = logSize_;

  try {
    for (const auto& [name, file] : placed) {
      writeInPlace(lock_, name, file->existed ? &file->disk : nullptr, file->bytes);
    }
  } catch (const Failure&) {
    // Every file back as it was, then the entry taken off the log; should either fail, the
    // entry stays and the next start completes the commit instead. Kept steps before it stay
    // in the log, now flushed, and the next start applies them.
    try {
      for (const auto& [name, file] : placed) {
        if (file->existed) {
          writeInPlace(lock_, name, &file->bytes, file->disk);
        } else if (fileCalls().unlinkat(lock_, name.c_str(), 0) != 0 && errno != ENOENT) {
          fail(errno);
        }
      }
      const std::size_t kept = std::max(before, HeaderSize);
      if (fileCalls().ftruncate(log_, static_cast<off_t>(kept)) == 0) {
        fileSize_ = kept;
        if (flushLog(log_) == 0) logSize_ = durableEnd_ = kept;
      }
    } catch (const Failure&) {
    }
    throw;
  }
  for (const auto& [name, file] : placed) {
    file->disk = file->bytes;
    file->existed = true;
  }
  for (auto& [name, file] : images_) file.takenOver = false;
  // Every file of the entry, also one a kept step changed and the run put back as the disk
  // holds it (in the entry, but nothing to place).
  loggedNow();
  for (const auto& [name, bytes] : changed) {
    stamps_.try_emplace(name, 0);
    restamp_.insert(name);
  }
  for (const auto& [name, file] : placed) restamp_.insert(name);
  if (emptyAfterCommit_) {
    emptyAfterCommit_ = false;
    emptyLog();
  }
  markSettled();
  if (!LogKeptBetweenRuns) retire();
}

// The log made with its header and entry, flushed with its folder; on a failure no log.
void Journal::makeLog(const std::string& entry) {
  const int fd = fileCalls().openat(lock_, JournalName.data(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno);
  log_ = fd;
  logSize_ = fileSize_ = 0;
  try {
    append(emptyHeader() + entry);
    if (flushLog(fd) != 0 || flush(lock_) != 0) fail(errno);
  } catch (const Failure&) {
    fileCalls().close(fd);
    log_ = -1;
    logSize_ = fileSize_ = 0;
    fileCalls().unlinkat(lock_, JournalName.data(), 0);
    throw;
  }
  durableEnd_ = logSize_;
}

void Journal::passLockOn() {
  if (log_ >= 0) fileCalls().close(log_);
  log_ = -1;
  lock_ = -1;
  images_.clear();
  listed_ = false;
}

// The run's changes since its last commit or kept step go; a kept step stays (it is in the
// log), so the files read on as it left them.
void Journal::rollBack() {
  for (auto it = images_.begin(); it != images_.end();) {
    Image& file = it->second;
    if (file.loggedExists == file.existed && file.logged == file.disk) {
      it = images_.erase(it);
    } else {
      file.bytes = file.logged;
      file.exists = file.loggedExists;
      file.takenOver = false;
      ++it;
    }
  }
  listed_ = false;
}

}  // namespace sideline
