// The rollback itself uses only system calls and buffers on the stack, so that a signal
// handler can run it while the program is anywhere, even inside a journal write.
#include "common/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/failure.h"

namespace sideline {

namespace fs = std::filesystem;

namespace {

constexpr char Magic[8] = {'S', 'D', 'L', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t MostNameLength = 255;
constexpr unsigned char Absent = 0;
constexpr unsigned char Present = 1;

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// CRC-32 as zlib computes it, carried on over several pieces: start and end with ~0.
std::uint32_t crcOf(std::uint32_t crc, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

bool syncWanted() {
  const char* value = std::getenv(NoSyncVariable);
  return value == nullptr || *value == '\0';
}

// Read once at start, so the signal handler never calls getenv.
bool syncing = true;

int syncDescriptor(int fd) {
  return syncing ? ::fsync(fd) : 0;
}

// A reader over a descriptor with its buffer on the stack.
struct Reader {
  explicit Reader(int descriptor) : fd(descriptor) {}
  int fd;
  char buffer[8192];
  std::size_t place = 0;
  std::size_t filled = 0;
  int error = 0;

  // Fills out with n bytes; false at the end of the file or on an error.
  bool get(void* out, std::size_t n) {
    auto* to = static_cast<char*>(out);
    while (n > 0) {
      if (place == filled && !refill()) return false;
      const std::size_t take = n < filled - place ? n : filled - place;
      if (to != nullptr) {
        std::memcpy(to, buffer + place, take);
        to += take;
      }
      place += take;
      n -= take;
    }
    return true;
  }
  // Passes n bytes to sink(bytes, count); false at the end or on an error.
  template <class Sink>
  bool pass(std::uint32_t n, Sink&& sink) {
    while (n > 0) {
      if (place == filled && !refill()) return false;
      const std::size_t take = n < filled - place ? n : filled - place;
      if (!sink(buffer + place, take)) return false;
      place += take;
      n -= static_cast<std::uint32_t>(take);
    }
    return true;
  }
  bool atEnd() { return place == filled && !refill() && error == 0; }
  // Whether every byte left is zero (a tail the file system extended but never wrote).
  bool restIsZero() {
    for (;;) {
      if (place == filled && !refill()) return error == 0;
      for (; place < filled; ++place) {
        if (buffer[place] != 0) return false;
      }
    }
  }

 private:
  bool refill() {
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) return false;
      place = 0;
      filled = static_cast<std::size_t>(n);
      return true;
    }
  }
};

struct EntryHead {
  char name[MostNameLength + 1];
  unsigned char state;
  std::uint32_t size;
};

std::uint32_t littleEndian(const unsigned char* b, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

enum class Outcome { Done, Damaged, Failed };

// Reads one entry's head; false (with torn set when the file simply ends) when it is not whole.
bool readHead(Reader& in, EntryHead& head, std::uint32_t& crc, bool& torn) {
  torn = false;
  unsigned char length[2];
  if (!in.get(length, 2)) {
    torn = in.error == 0;
    return false;
  }
  const std::uint32_t n = littleEndian(length, 2);
  if (n == 0 || n > MostNameLength) {
    torn = n == 0 && in.restIsZero();
    return false;
  }
  unsigned char fields[5];
  if (!in.get(head.name, n) || !in.get(fields, 5)) {
    torn = in.error == 0;
    return false;
  }
  head.name[n] = '\0';
  head.state = fields[0];
  head.size = littleEndian(fields + 1, 4);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (head.name[i] == '/' || head.name[i] == '\0') return false;
  }
  if (std::strcmp(head.name, ".") == 0 || std::strcmp(head.name, "..") == 0) return false;
  if (head.state != Absent && head.state != Present) return false;
  if (head.state == Absent && head.size != 0) return false;
  crc = crcOf(~0u, length, 2);
  crc = crcOf(crc, head.name, n);
  crc = crcOf(crc, fields, 5);
  // The head's own check: a damaged size is never taken for a torn end.
  unsigned char stored[4];
  if (!in.get(stored, 4)) {
    torn = in.error == 0;
    return false;
  }
  if (littleEndian(stored, 4) != ~crc) return false;
  crc = crcOf(crc, stored, 4);
  return true;
}

bool sameCrc(Reader& in, std::uint32_t crc, bool& torn) {
  unsigned char stored[4];
  torn = false;
  if (!in.get(stored, 4)) {
    torn = in.error == 0;
    return false;
  }
  return littleEndian(stored, 4) == ~crc;
}

// Counts the whole entries of the journal open as fd; Damaged when it is not a journal of
// this layer or has a fault before its last entry.
Outcome countEntries(int fd, long& entries) {
  Reader in(fd);
  entries = 0;
  char magic[sizeof Magic];
  std::size_t got = 0;
  while (got < sizeof magic) {
    const ssize_t n = ::read(fd, magic + got, sizeof magic - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Outcome::Failed;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Torn while it was being made: no file was changed yet.
  if (got < sizeof magic) {
    return std::memcmp(magic, Magic, got) == 0 ? Outcome::Done : Outcome::Damaged;
  }
  if (std::memcmp(magic, Magic, sizeof Magic) != 0) return Outcome::Damaged;
  for (;;) {
    if (in.atEnd()) return Outcome::Done;
    if (in.error != 0) return Outcome::Failed;
    EntryHead head;
    std::uint32_t crc = 0;
    bool torn = false;
    if (!readHead(in, head, crc, torn)) {
      if (in.error != 0) return Outcome::Failed;
      return torn ? Outcome::Done : Outcome::Damaged;
    }
    if (!in.pass(head.size, [&](const char* b, std::size_t n) {
          crc = crcOf(crc, b, n);
          return true;
        })) {
      return in.error != 0 ? Outcome::Failed : Outcome::Done;
    }
    if (!sameCrc(in, crc, torn)) {
      if (in.error != 0) return Outcome::Failed;
      if (torn || in.atEnd()) return Outcome::Done;  // the last entry, never finished
      return Outcome::Damaged;
    }
    ++entries;
  }
}

bool writeAll(int fd, const char* bytes, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, bytes, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Puts back the first entries of the journal open as fd into the folder open as folder.
Outcome applyEntries(int folder, int fd, long entries) {
  if (entries == 0) return Outcome::Done;
  if (::lseek(fd, 0, SEEK_SET) != 0) return Outcome::Failed;
  Reader in(fd);
  if (!in.get(nullptr, sizeof Magic)) return Outcome::Failed;
  for (long e = 0; e < entries; ++e) {
    EntryHead head;
    std::uint32_t crc = 0;
    bool torn = false;
    if (!readHead(in, head, crc, torn)) return Outcome::Failed;
    if (head.state == Absent) {
      if (::unlinkat(folder, head.name, 0) != 0 && errno != ENOENT) return Outcome::Failed;
    } else {
      const int out = ::openat(folder, head.name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (out < 0) return Outcome::Failed;
      const bool copied =
          in.pass(head.size, [&](const char* b, std::size_t n) { return writeAll(out, b, n); });
      if (::close(out) != 0 || !copied) return Outcome::Failed;
    }
    if (!in.get(nullptr, 4)) return Outcome::Failed;
  }
  return Outcome::Done;
}

// The whole rollback on the folder open as folder; only system calls.
Outcome rollBackAt(int folder) {
  const int fd = ::openat(folder, JournalName.data(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? Outcome::Done : Outcome::Failed;
  long entries = 0;
  Outcome outcome = countEntries(fd, entries);
  if (outcome == Outcome::Done) outcome = applyEntries(folder, fd, entries);
  ::close(fd);
  if (outcome != Outcome::Done) return outcome;
  // Every file put back is on the disk before the journal goes.
  if (syncing && ::syncfs(folder) != 0) return Outcome::Failed;
  if (::unlinkat(folder, JournalName.data(), 0) != 0 && errno != ENOENT) return Outcome::Failed;
  return syncDescriptor(folder) == 0 ? Outcome::Done : Outcome::Failed;
}

void throwOutcome(Outcome outcome) {
  if (outcome == Outcome::Damaged) throw Failure("Damaged journal");
  if (outcome == Outcome::Failed) throw Failure(ioFailureMessage(errno));
}

// The folder of the run in progress, for the signal handler (-1: nothing to roll back).
volatile std::sig_atomic_t signalFolder = -1;

constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(CaughtSignals)];

void rollBackOnSignal(int signal) {
  const int saved = errno;
  if (signalFolder >= 0) rollBackAt(signalFolder);
  signalFolder = -1;
  for (std::size_t i = 0; i < std::size(CaughtSignals); ++i) {
    if (CaughtSignals[i] != signal) continue;
    const struct sigaction& previous = previousActions[i];
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal);  // e.g. the terminal's restore, which ends the program
    }
  }
  errno = saved;
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void appendLittleEndian(std::string& to, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool readWholeFile(const fs::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw Failure(ioFailureMessage(errno));
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Failure("Path/File access error");
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw Failure(ioFailureMessage(error));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool journalIsHot(const fs::path& dataFolder) {
  struct stat status {};
  return ::lstat((dataFolder / JournalName).c_str(), &status) == 0;
}

int lockDataFolder(const fs::path& dataFolder) {
  struct stat folder {};
  if (::stat(dataFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return -1;
  // The lock of the program that handed off to this one.
  if (const char* inherited = std::getenv(LockVariable)) {
    char* end = nullptr;
    const long fd = std::strtol(inherited, &end, 10);
    struct stat held {};
    if (end != inherited && *end == '\0' && fd >= 0 && fd < 65536 &&
        ::fstat(static_cast<int>(fd), &held) == 0 && held.st_dev == folder.st_dev &&
        held.st_ino == folder.st_ino && ::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0) {
      return static_cast<int>(fd);
    }
  }
  // No O_CLOEXEC: the descriptor, and with it the lock, passes to the next program.
  const int fd = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) throw Failure(ioFailureMessage(errno));  // never a run without its journal
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw Failure("The league is in use by another program");
  }
  ::setenv(LockVariable, std::to_string(fd).c_str(), 1);
  return fd;
}

void rollBackJournal(const fs::path& dataFolder) {
  const int folder = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  const Outcome outcome = rollBackAt(folder);
  const int error = errno;
  ::close(folder);
  errno = error;
  throwOutcome(outcome);
}

Journal::~Journal() {
  signalFolder = -1;
  if (journal_ >= 0) ::close(journal_);
  if (lock_ >= 0) ::close(lock_);
}

void Journal::begin(const fs::path& dataFolder) {
  syncing = syncWanted();
  folder_ = dataFolder;
  lock_ = lockDataFolder(dataFolder);
  if (lock_ < 0) return;
  errno = 0;
  throwOutcome(rollBackAt(lock_));
  static const bool installed = [] {
    for (std::size_t i = 0; i < std::size(CaughtSignals); ++i) {
      struct sigaction action {};
      action.sa_handler = rollBackOnSignal;
      sigemptyset(&action.sa_mask);
      for (const int other : CaughtSignals) sigaddset(&action.sa_mask, other);
      ::sigaction(CaughtSignals[i], nullptr, &previousActions[i]);
      // A signal ignored on purpose (nohup) stays ignored.
      if (previousActions[i].sa_handler == SIG_IGN) continue;
      ::sigaction(CaughtSignals[i], &action, nullptr);
    }
    return true;
  }();
  (void)installed;
  signalFolder = lock_;
}

// The first change of a run journals every file of the folder at once (a league's files are
// small), so that a run flushes its journal once, not once a file; the temporary names of
// replaced text files go in as files that did not exist.
void Journal::willChange(std::initializer_list<fs::path> files, const fs::path& created) {
  if (!active()) return;
  std::string entries;
  std::set<std::string> names;
  auto note = [&](const std::string& name, bool isNew) {
    if (journaled_.count(name) != 0 || names.count(name) != 0 || name.empty() ||
        name.size() > MostNameLength) {
      return;
    }
    std::string bytes;
    const bool present = !isNew && readWholeFile(folder_ / name, bytes);
    std::string entry;
    appendLittleEndian(entry, static_cast<std::uint32_t>(name.size()), 2);
    entry += name;
    entry.push_back(static_cast<char>(present ? Present : Absent));
    appendLittleEndian(entry, static_cast<std::uint32_t>(bytes.size()), 4);
    appendLittleEndian(entry, ~crcOf(~0u, entry.data(), entry.size()), 4);
    entry += bytes;
    appendLittleEndian(entry, ~crcOf(~0u, entry.data(), entry.size()), 4);
    entries += entry;
    names.insert(name);
  };
  if (journal_ < 0) {
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name == JournalName || name.ends_with(TemporarySuffix)) continue;
      std::error_code kind;
      if (!it->is_regular_file(kind)) continue;
      note(name, false);
      note(name + std::string(TemporarySuffix), true);
    }
    if (error) throw Failure(ioFailureMessage(error.value()));
  }
  for (const fs::path& file : files) note(file.filename().string(), false);
  if (!created.empty()) note(created.filename().string(), true);
  if (entries.empty()) return;
  append(entries);
  journaled_.insert(names.begin(), names.end());
}

void Journal::append(const std::string& entries) {
  std::string bytes;
  const bool creating = journal_ < 0;
  if (creating) {
    journal_ = ::openat(lock_, JournalName.data(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (journal_ < 0) throw Failure(ioFailureMessage(errno));
    written_ = true;
    bytes.assign(Magic, sizeof Magic);
  }
  bytes += entries;
  // The entries are on the disk, and the journal in its folder, before any file changes.
  if (!writeAll(journal_, bytes.data(), bytes.size()) || syncDescriptor(journal_) != 0 ||
      (creating && syncDescriptor(lock_) != 0)) {
    throw Failure(ioFailureMessage(errno));
  }
}

void Journal::commit() {
  if (!active() || !written_) return;
  // One flush of the file system for every changed file and the folder's entries.
  if (syncing && ::syncfs(lock_) != 0) throw Failure(ioFailureMessage(errno));
  ::close(journal_);
  journal_ = -1;
  if (::unlinkat(lock_, JournalName.data(), 0) != 0) throw Failure(ioFailureMessage(errno));
  written_ = false;
  journaled_.clear();
  if (syncDescriptor(lock_) != 0) throw Failure(ioFailureMessage(errno));
}

void Journal::rollBack() {
  if (!active() || !written_) return;  // no change made in this run: nothing of ours to undo
  if (journal_ >= 0) ::close(journal_);
  journal_ = -1;
  journaled_.clear();
  errno = 0;
  throwOutcome(rollBackAt(lock_));
  written_ = false;
}

}  // namespace sideline
