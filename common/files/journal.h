// One run of a program, one transaction on the data folder: a redo log. The run's changes stay
// in memory (every file it reads is read once and served from memory after); at the commit
// the new bytes of what changed are appended to the log SIDELINE.JNL in one write and flushed
// once (the commit point), then written in place. The log stays between runs; now and then,
// when it has grown, one flush of the file system makes every change stand on the disk and the
// log is emptied. The next start applies whatever the log holds that the files do not (a kill
// or a power cut after the commit point), before it reads a file. A run that stops before its
// commit has written nothing. The run holds flock(LOCK_EX) on the data folder itself, passed
// across the exec of a hand-off, so two programs never work on one league at once.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sideline {

namespace journal_detail {
struct LogEntry;
}

inline constexpr std::string_view JournalName = "SIDELINE.JNL";
// The descriptor of the locked data folder, for the next program of a hand-off.
inline constexpr const char* LockVariable = "SIDELINE_LOCK_FD";
// Set to a non-empty value: no flushes (a scripted run may trade safety against a power cut
// for speed; the log itself is still kept).
inline constexpr const char* NoSyncVariable = "SIDELINE_NO_FSYNC";
// Whether flushes are wanted: NoSyncVariable unset or empty.
bool syncWanted();
// Set to 32 hex digits: the boot id the log's mark is compared with instead of the system's
// (the crash-state test builds the states of a power cut without restarting the system).
inline constexpr const char* BootVariable = "SIDELINE_BOOT_ID";
// The log is emptied at a commit that finds it at least this long.
inline constexpr std::size_t JournalCheckpointSize = 1024 * 1024;

// CRC-32 as zlib computes it; crc: the value of the bytes before, to go on from it.
std::uint32_t crc32Of(std::string_view bytes, std::uint32_t crc = 0);

// The whole of a regular file into bytes; false when it does not exist. A read that fails is
// a Failure ("Device I/O error", ...), never an end of file; a folder is "Path/File access
// error".
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Whether dataFolder holds a log with changes that do not yet stand in its files (a run
// stopped after its commit point), or a file under the log's name that is not a whole log of
// this layer. A log whose every change stands in the files is not league data: false.
bool journalIsHot(const std::filesystem::path& dataFolder);
// What a start would find in the log: every change standing in the files; changes still to
// apply (a run stopped after its commit point, a match's kept plays); or a log no start applies
// ("Damaged journal": cut short, damaged, foreign, too large, or written over files that have
// changed under it since).
enum class LogCondition { Settled, ChangesToApply, Damaged };
LogCondition journalCondition(const std::filesystem::path& dataFolder);
// The condition with what a start would write: each file the log changes, with how many of
// its bytes; for a damaged log, what is wrong with it. The caller holds the run lock.
struct JournalPreview {
  struct Change {
    std::string name;
    bool exists = false;  // before
    std::size_t sizeNow = 0;
    std::size_t sizeAfter = 0;
    std::size_t bytes = 0;  // written, in the ranges that differ
  };
  LogCondition condition = LogCondition::Settled;
  std::string reason;
  std::vector<Change> changes;
};
JournalPreview previewJournal(const std::filesystem::path& dataFolder);

// Takes the run lock on dataFolder without waiting: the inherited lock of a hand-off, or a
// new one. Returns the descriptor, or -1 when the folder does not exist; Failure "The league
// is in use by another program" when another program holds it, or the open's own failure.
// inherited: whether it is the lock of the program that handed off to this one.
int lockDataFolder(const std::filesystem::path& dataFolder, bool* inherited = nullptr);

// Makes folder and any missing folder above it, each on the disk (its parent flushed) before
// it is used, so a league written into a new folder survives a power cut after its commit.
// Failure with the system's reason ("Not a directory", ...) when a folder cannot be made.
void makeFolder(const std::filesystem::path& folder);

// Applies what the log of dataFolder holds that the files do not. A log not written by this
// layer, or damaged before its last entry, is never applied: Failure "Damaged journal". The
// caller holds the run lock.
void recoverJournal(const std::filesystem::path& dataFolder);

// The system calls through which the file layer reaches a data folder. Tests replace them to
// record their order, to make one fail, or to stop a run at one as a kill would.
struct FileCalls {
  int (*openat)(int folder, const char* name, int flags, mode_t mode);
  ssize_t (*pread)(int fd, void* bytes, std::size_t count, off_t at);
  ssize_t (*pwrite)(int fd, const void* bytes, std::size_t count, off_t at);
  int (*ftruncate)(int fd, off_t size);
  int (*fsync)(int fd);
  int (*fdatasync)(int fd);
  int (*syncfs)(int fd);
  int (*unlinkat)(int folder, const char* name, int flags);
  int (*close)(int fd);
};
FileCalls& fileCalls();
// The calls of the system itself.
FileCalls systemFileCalls();

class Journal {
 public:
  enum class Kind { Missing, Regular, Folder, Other };
  struct Entry {
    std::string name;  // the entry's own spelling, or the name as asked for when missing
    Kind kind = Kind::Missing;
  };

  // folder: the data folder, taken before begin for the changes made outside a run.
  explicit Journal(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Locks dataFolder and applies what a stopped run left in the log; from now on the run's
  // changes are held until commit. A missing folder leaves the run inactive: every change
  // then goes straight to its file (and every file operation stops anyway when the folder is
  // missing).
  void begin(const std::filesystem::path& dataFolder);
  bool active() const { return lock_ >= 0; }
  const std::filesystem::path& folder() const { return folder_; }

  // The entry of the data folder whose name matches name without regard to letter case (the
  // first in byte order of several); the folder is listed once a run.
  Entry entry(std::string_view name);

  // The bytes of a file as the run sees them, its own changes included; nullptr when the
  // file does not exist. Read from the disk once a run.
  const std::string* contents(const std::string& name);
  // The whole file replaced by bytes (created when missing).
  void replace(const std::string& name, std::string bytes);
  // bytes written at at, the file grown with zero bytes to reach it when shorter.
  void write(const std::string& name, std::size_t at, std::string_view bytes);
  // An empty file made when name does not exist.
  void create(const std::string& name);

  // Makes every change of the run so far stay: one write and one flush of the log, then the
  // files in place. On a failure nothing of it stays and the run may go on or roll back.
  void commit();
  // Makes every change of the run so far survive a kill, at the cost of one write: the log's
  // entry, not flushed, and the files in place left to the next commit. A power cut before
  // that commit's flush may take such steps back (the last ones first, never a part of one).
  void keep();
  // Leaves every change of the run so far to the program this one hands off to: the log's
  // entry, marked pending, neither flushed nor written in place. That program, started with
  // this run's lock, takes the changes as its own, so they stand with its first commit or
  // kept step, one transaction across the hand-off; any other start drops them, and the run
  // never happened.
  void pend();
  // Forgets every change not committed: the disk was never touched by them.
  void rollBack();
  // The run ends by starting the next program, which takes the lock over as an exec passes it
  // on: the lock's descriptor stays open for it (the page starts the next program in the same
  // process), the log is closed, and this run makes no change any more.
  void passLockOn();

 private:
  struct Image {
    bool existed = false;  // on the disk as disk holds it
    bool exists = false;
    bool loggedExists = false;  // as the log's last entry leaves it: disk, or a kept step
    std::string disk;
    std::string logged;
    std::string bytes;
    // Changed by the pending run this run took over: kept steps leave it to the commit, so a
    // stop before that commit leaves the league as before the run that handed off.
    bool takenOver = false;
  };
  friend void recoverJournal(const std::filesystem::path& dataFolder);
  void recover();
  enum class EntryKind { Commit, Step, Pending };
  void commitChanges(EntryKind kind);
  void makeLog(const std::string& entry);
  void takeOver(const journal_detail::LogEntry& pending);
  void markSettled();
  void emptyLog();
  bool changedUnderLog();
  void retire();
  void append(const std::string& entry);
  [[noreturn]] void failCutTo(std::size_t end);
  Image& image(const std::string& name);
  void listFolder();
  void forgetUnlessActive();

  std::filesystem::path folder_;
  int lock_ = -1;
  int log_ = -1;                // the log, open once it exists
  std::size_t logSize_ = 0;     // the bytes of the log that hold whole entries
  std::size_t durableEnd_ = 0;  // of those, the ones flushed (kept steps follow them)
  std::size_t fileSize_ = 0;    // the log's file: its entries, then zeros written ahead
  bool oldLog_ = false;         // of the build before: emptied at the first commit
  // Every file the log names, with its stamp at the mark; checked at the run's first commit.
  std::map<std::string, std::uint64_t> stamps_;
  std::set<std::string> restamp_;  // written since the mark
  bool stampsChecked_ = true;
  bool emptyAfterCommit_ = false;
  bool inherited_ = false;  // the lock of the program that handed off to this one
  std::map<std::string, Image> images_;
  bool listed_ = false;
  std::vector<std::pair<std::string, Kind>> listing_;  // in byte order of the names
};

}  // namespace sideline
