// One run of a program, one transaction on the data folder: a rollback journal. Before a file
// of the data folder changes for the first time in a run, its old bytes (or the fact that it
// did not exist) reach the journal SIDELINE.JNL on the disk; the commit flushes the changed
// files and deletes the journal; a rollback writes the old bytes back. A journal left by a run
// that was killed (a hot journal) is rolled back by the next program before it reads a file.
// The run holds flock(LOCK_EX) on the data folder itself, passed across the exec of a
// hand-off, so two programs never work on one league at once.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace sideline {

inline constexpr std::string_view JournalName = "SIDELINE.JNL";
// A replaced text file is written to its name with this suffix, then renamed over it.
inline constexpr std::string_view TemporarySuffix = ".tmp~";
// The descriptor of the locked data folder, for the next program of a hand-off.
inline constexpr const char* LockVariable = "SIDELINE_LOCK_FD";
// Set to a non-empty value: no fsync (a scripted run may trade safety against a power cut
// for speed; the journal itself is still kept).
inline constexpr const char* NoSyncVariable = "SIDELINE_NO_FSYNC";

// The whole of a regular file into bytes; false when it does not exist. A read that fails is
// a Failure ("Device I/O error", ...), never an end of file; a folder is "Path/File access
// error".
bool readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Whether dataFolder holds a journal that a run left behind (or that a running one is using).
bool journalIsHot(const std::filesystem::path& dataFolder);

// Takes the run lock on dataFolder without waiting: the inherited lock of a hand-off, or a
// new one. Returns the descriptor, or -1 when the folder does not exist; Failure "The league
// is in use by another program" when another program holds it, or the open's own failure.
int lockDataFolder(const std::filesystem::path& dataFolder);

// Rolls back the journal of dataFolder, if any: every file as it was when the journal's run
// began, then the journal deleted. A journal not written by this layer, or damaged before its
// last entry, is never applied: Failure "Damaged journal". The caller holds the run lock.
void rollBackJournal(const std::filesystem::path& dataFolder);

class Journal {
 public:
  Journal() = default;
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Locks dataFolder and rolls back what a killed run left; from now on changes are journaled.
  // A missing folder leaves the journal inactive (every file operation then stops anyway).
  void begin(const std::filesystem::path& dataFolder);
  bool active() const { return lock_ >= 0; }

  // Before the first change to each of the files (entries of the data folder) in this run;
  // created names a file that the change creates anew and that a rollback removes.
  void willChange(std::initializer_list<std::filesystem::path> files,
                  const std::filesystem::path& created = {});

  // Flushes the changed files, deletes the journal (the commit point), flushes the folder.
  void commit();
  // Every file back as at the run's start; the journal deleted.
  void rollBack();

 private:
  void append(const std::string& entries);

  std::filesystem::path folder_;
  int lock_ = -1;
  int journal_ = -1;      // open for appending once the run's first change is journaled
  bool written_ = false;  // this run's journal is on the disk and not yet deleted
  std::set<std::string> journaled_;
};

}  // namespace sideline
