// The data files of the suite: text files read or written from start to end, record files of
// fixed-length records with one record buffer each, the item forms (comma style and print
// style) and the reader that takes both. Files are named by number (1 or 2) as the programs do.
// Names are matched without regard to letter case: "over.dat" finds an existing "OVER.DAT".
// A run of a program is one transaction on the data folder (common/files/journal.h).
#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/files/journal.h"
#include "common/numbers/numbers.h"

namespace sideline {

// The two folders below the working folder.
inline constexpr std::string_view DataFolder = "data";
inline constexpr std::string_view ProgramFolder = "progs";

// The entry of folder whose name matches name without regard to letter case (of several, the
// first in byte order, whatever the spelling asked for), or folder/name as spelled when there
// is none. A folder whose entries cannot be read stops with the read's failure.
std::filesystem::path findEntry(const std::filesystem::path& folder, std::string_view name);
// findEntry of each of names, from one listing of folder.
std::vector<std::filesystem::path> findEntries(const std::filesystem::path& folder,
                                               std::initializer_list<std::string_view> names);

// How a copy of a folder reaches the disk: each file and then the folder flushed, or not at
// all (a copy whose checksums are kept with it tells a copy cut short by a power cut).
enum class CopyFlush { EachFile, None };
// A file as copied: its name, its size and its CRC-32 (crc32Of).
struct CopiedFile {
  std::string name;
  std::size_t size = 0;
  std::uint32_t crc = 0;
  bool operator==(const CopiedFile&) const = default;
};
// The regular files of folder from copied into to, made anew; the run's log is left out.
// With EachFile every copy and then the folder are flushed to the disk (unless
// SIDELINE_NO_FSYNC), so a rename that publishes the folder afterwards publishes whole files.
// Failure when a file cannot be copied (to is then removed). Returns the files copied, in the
// order of from's listing.
std::vector<CopiedFile> copyFolderFiles(const std::filesystem::path& from,
                                        const std::filesystem::path& to,
                                        CopyFlush flush = CopyFlush::EachFile);

// Writes all of bytes to fd from its offset: 0 when whole, else the system's error number
// (ENOSPC for a write that takes nothing).
int writeWhole(int fd, std::string_view bytes);

// Flushes a folder's entries to the disk (unless SIDELINE_NO_FSYNC): after a rename in it.
void syncFolder(const std::filesystem::path& folder);

// One item to write: an integer (16-bit value), a real or a text.
using Item = std::variant<int, Real, std::string>;

class OpenFile;  // a text file or a record file, defined in files.cpp

class Files {
 public:
  static constexpr int MaxFiles = 2;

  // ReadOnly: for tools that only look; every file is opened for reading, a missing record
  // file is "File not found" rather than created, and any write is "Bad file mode".
  enum class Access { ReadWrite, ReadOnly };

  // folder: the data folder that every file name is taken under.
  explicit Files(std::filesystem::path folder, Access access = Access::ReadWrite);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The run's transaction: from beginRun every change to the data folder is held, until
  // commitRun makes the whole of it stay or rollBackRun forgets it.
  void beginRun() { journal_.begin(folder_); }
  void commitRun() {
    journal_.commit();
    madeForStep_.clear();
  }
  // Commits everything the run has changed so far and keeps the run going, the lock held:
  // later changes form a new transaction, rolled back alone on a failure or a signal. Every
  // open file is closed first (a text file being written is committed with the rest).
  void commitStep();
  // As commitStep, but the step survives a kill only, until the next commit flushes it: a
  // step cheap enough for every play of a match (a power cut replays the plays since).
  void keepStep();
  // Leaves the run's changes to the program it hands off to, which takes them with its own
  // (Journal::pend): a stop before that program's first commit leaves the league as before.
  void pendRun() {
    closeAllFiles();
    journal_.pend();
  }
  void rollBackRun();
  // At a hand-off, after the commit (or the pending run): the lock goes on to the next program.
  void passLockOn() { journal_.passLockOn(); }
  // Something made outside the data folder for the step under way (the snapshot taken before
  // it): removed if the step is rolled back, so a step that fails leaves none of it.
  void removeOnRollBack(std::filesystem::path path) { madeForStep_.push_back(std::move(path)); }

  // mode 'I': the file must exist ("File not found"); mode 'O': created or emptied.
  void openTextFile(int number, std::string_view name, char mode);
  // A missing record file is created empty.
  void openRecordFile(int number, std::string_view name, int recordLength);
  void closeFile(int number);
  void closeAllFiles();
  // Closes every file without committing text written since an "O" opening: the old file
  // stays whole. The failure stop takes this path.
  void abandonAllFiles();

  void loadRecord(int number, int record);
  void storeRecord(int number, int record);

  // Reads the next items into the targets in order: Int&, Real& or std::string&.
  template <class... Targets>
  void readItems(int number, Targets&... targets) {
    (readItem(number, targets), ...);
  }
  void readItem(int number, Int& target);
  void readItem(int number, Real& target);
  void readItem(int number, std::string& target);

  // Comma style: numbers without blanks, texts in double quotes, commas between, line end.
  void writeItems(int number, std::initializer_list<Item> items);
  void writeItems(int number, std::span<const Item> items);
  // Print style: every item as the screen prints it, nothing between, line end when asked.
  void printItems(int number, std::initializer_list<Item> items, bool lineEnd);
  void printItems(int number, std::span<const Item> items, bool lineEnd);
  // Lines formed elsewhere in one of the styles above, written as they stand.
  void writeText(int number, const std::string& text);

  // The bytes the next read of an open file takes from (a text file as its reader sees it,
  // or the record buffer) and the place in them: tools say from these where a read stopped.
  std::string_view readerBytes(int number);
  std::size_t readPlace(int number);

  // What the data folder holds under name, in any spelling, as this run sees it (from the
  // run's one listing of the folder, with the files it made).
  Journal::Kind kindOf(std::string_view name);

 private:
  Journal::Entry listedEntry(std::string_view name);
  Journal::Entry dataEntry(std::string_view name);
  OpenFile& file(int number);
  OpenFile& readable(int number);
  std::unique_ptr<OpenFile>& freeSlot(int number);

  std::filesystem::path folder_;
  Access access_;
  Journal journal_;
  std::vector<std::filesystem::path> madeForStep_;
  std::array<std::unique_ptr<OpenFile>, MaxFiles + 1> open_;
};

// The print-style text of one item, as printNumber and printText show it.
std::string printForm(const Item& item);
// The comma-style text of one item.
std::string commaForm(const Item& item);
// One comma-style line of items, as writeItems writes it (with its line end).
std::string commaLine(std::span<const Item> items);

}  // namespace sideline
