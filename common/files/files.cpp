// The two kinds of data file. A text file read with "I" is taken into memory whole at opening;
// one written with "O" collects its bytes in memory and replaces the file at closing, so a
// stop part-way never leaves a truncated file. A record file is read and written one record
// buffer at a time. Every file's bytes come from the run (common/files/journal.h), which reads
// each file once and keeps every change until the commit.
#include "common/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline {

namespace fs = std::filesystem;

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char Blank = ' ';
constexpr char Quote = '"';
constexpr char EndOfText = 26;
const std::string LineEnd = "\r\n";

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upperCase(a) == upperCase(b);
}

void requireFolder(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw Failure("Path not found", 1, folder.string());
}

// The bytes of a text file as its reader sees them: up to the first byte 26, zero bytes gone.
std::string readableText(const std::string& all) {
  const std::size_t end = std::min(all.find(EndOfText), all.size());
  std::string text;
  text.reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    if (all[i] != '\0') text.push_back(all[i]);
  }
  return text;
}

}  // namespace

int writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

namespace {

// Copies one regular file, its size and CRC-32 into copied, and flushes the copy when sync;
// the system's error number on a failure.
int copyFile(const fs::path& from, const fs::path& to, bool sync, CopiedFile& copied) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  char buffer[16384];
  while (error == 0) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    const std::string_view read(buffer, static_cast<std::size_t>(n));
    copied.crc = crc32Of(read, copied.crc);
    copied.size += read.size();
    error = writeWhole(out, read);
  }
  if (error == 0 && sync && ::fsync(out) != 0) error = errno;
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  return error;
}

// A folder's entries on the disk; the system's error number on a failure.
int syncFolderAt(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

void syncFolder(const fs::path& folder) {
  if (!syncWanted()) return;
  if (const int error = syncFolderAt(folder)) {
    throw Failure("cannot flush " + folder.string() + ": " + std::strerror(error));
  }
}

std::vector<CopiedFile> copyFolderFiles(const fs::path& from, const fs::path& to, CopyFlush flush) {
  std::error_code error;
  fs::remove_all(to, error);
  fs::create_directories(to, error);
  if (error) throw Failure("cannot make " + to.string() + ": " + error.message());
  const bool sync = syncWanted() && flush == CopyFlush::EachFile;
  std::vector<CopiedFile> copied;
  int copyError = 0;
  fs::path failed = from;
  for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    // Only the folder's own files: a link is copied through by nobody.
    if (it->is_symlink(kind) || !it->is_regular_file(kind) ||
        it->path().filename() == JournalName) {
      continue;
    }
    copied.push_back({it->path().filename().string()});
    copyError = copyFile(it->path(), to / it->path().filename(), sync, copied.back());
    if (copyError != 0) {
      failed = it->path();
      break;
    }
  }
  if (!error && copyError == 0 && sync) copyError = syncFolderAt(to);
  if (error || copyError != 0) {
    std::error_code ignored;
    fs::remove_all(to, ignored);
    throw Failure("cannot copy " + failed.string() + ": " +
                  (error ? error.message() : std::string(std::strerror(copyError))));
  }
  return copied;
}

std::vector<fs::path> findEntries(const fs::path& folder,
                                  std::initializer_list<std::string_view> names) {
  std::error_code error;
  std::vector<fs::path> found(names.size());
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    std::size_t i = 0;
    for (const std::string_view name : names) {
      // Several spellings of one name: the first in byte order, so that every spelling asked
      // for finds the same file.
      if (sameName(entry, name) && (found[i].empty() || entry < found[i].filename().string())) {
        found[i] = it->path();
      }
      ++i;
    }
  }
  // A folder that cannot be read is no folder without the name: taking the name as spelled
  // could make a second file beside the one meant.
  std::error_code kind;
  if (error && fs::is_directory(folder, kind)) throw Failure(ioFailureMessage(error.value()));
  std::size_t i = 0;
  for (const std::string_view name : names) {
    if (found[i].empty()) found[i] = folder / fs::path(std::string(name));
    ++i;
  }
  return found;
}

fs::path findEntry(const fs::path& folder, std::string_view name) {
  return findEntries(folder, {name}).front();
}

// One open file: the cursor over the bytes a reader sees (the text read in, or the record
// buffer), and what the writer appends or overwrites.
class OpenFile {
 public:
  enum class Kind { TextIn, TextOut, Record };

  virtual ~OpenFile() = default;
  Kind kind() const { return kind_; }

  // The item's value itself is rounded: going through a 32-bit real first could move it
  // onto a halfway value.
  void readItem(Int& target) {
    see();
    target = toInteger(numberValue(readNumberText()));
  }
  // Straight to the nearest 32-bit real: through a 64-bit value first would round twice.
  void readItem(Real& target) {
    see();
    const Real value = realValue(readNumberText());
    if (!(std::fabs(value) <= std::numeric_limits<Real>::max())) throw Failure("Overflow");
    target = value;
  }
  void readItem(std::string& target) {
    see();
    skipBlanks();
    if (peekOrFail() == Quote) {
      take();
      target = quotedText();
    } else {
      target = bareText();
    }
    finishItem();
  }

  virtual void write(const std::string& text) = 0;
  virtual void close() = 0;

  std::string_view readerBytes() const { return {bytes(), readLimit()}; }
  std::size_t place() const { return place_; }

 protected:
  explicit OpenFile(Kind kind) : kind_(kind) {}

  // The reader's bytes and the end it may not pass.
  virtual const char* bytes() const = 0;
  virtual std::size_t readLimit() const = 0;
  // The failure of a read past readLimit.
  virtual const char* pastEndMessage() const = 0;
  // Whether the item may end at readLimit without a terminator (the end of a text file).
  virtual bool itemMayEndAtLimit() const = 0;

  std::size_t place_ = 0;

 private:
  // The bytes stand still while an item is read; seen once an item, not a call a character.
  void see() { seen_ = readerBytes(); }
  // Zero bytes are ignored wherever they stand.
  void skipZeros() {
    while (place_ < seen_.size() && seen_[place_] == '\0') ++place_;
  }
  bool atLimit() {
    skipZeros();
    return place_ >= seen_.size();
  }
  int peek() { return atLimit() ? -1 : static_cast<unsigned char>(seen_[place_]); }
  int peekOrFail() {
    if (atLimit()) throw Failure(pastEndMessage());
    return static_cast<unsigned char>(seen_[place_]);
  }
  char take() {
    peekOrFail();
    return seen_[place_++];
  }
  // The next character of an item, or -1 where the item may end at the end of a text file.
  int nextInItem() {
    if (atLimit() && itemMayEndAtLimit()) return -1;
    return peekOrFail();
  }
  void skipBlanks() {
    while (peek() == Blank) ++place_;
  }

  std::string readNumberText() {
    skipBlanks();
    peekOrFail();
    std::string item;
    for (int c = nextInItem(); c != -1 && c != Blank && c != ',' && c != CR; c = nextInItem()) {
      item.push_back(take());
    }
    finishItem();
    return item;
  }

  std::string quotedText() {
    std::string text;
    for (int c = nextInItem(); c != -1; c = nextInItem()) {
      const char ch = take();
      if (ch == Quote) break;
      text.push_back(ch);
    }
    return text;
  }

  std::string bareText() {
    std::string text;
    for (int c = nextInItem(); c != -1 && c != ',' && c != CR; c = nextInItem()) {
      const char ch = take();
      if (ch != LF) text.push_back(ch);
    }
    return text;
  }

  // After an item: blanks skipped, then a comma, or a CR with the LF after it, consumed.
  void finishItem() {
    skipBlanks();
    const int c = peek();
    if (c == ',') {
      ++place_;
    } else if (c == CR) {
      ++place_;
      if (peek() == LF) ++place_;
    }
  }

  Kind kind_;
  std::string_view seen_;
};

namespace {

class InputTextFile final : public OpenFile {
 public:
  explicit InputTextFile(const std::string& bytes)
      : OpenFile(Kind::TextIn), text_(readableText(bytes)) {}
  void write(const std::string&) override { throw Failure("Bad file mode"); }
  void close() override {}

 protected:
  const char* bytes() const override { return text_.data(); }
  std::size_t readLimit() const override { return text_.size(); }
  const char* pastEndMessage() const override { return "Input past end of file"; }
  bool itemMayEndAtLimit() const override { return true; }

 private:
  std::string text_;
};

// The text collects in memory and replaces the file's bytes in the run at closing, so the old
// file stays whole until then.
class OutputTextFile final : public OpenFile {
 public:
  OutputTextFile(std::string name, Journal& journal)
      : OpenFile(Kind::TextOut), name_(std::move(name)), journal_(journal) {}

  void write(const std::string& text) override { text_ += text; }
  void close() override { journal_.replace(name_, std::move(text_)); }

 protected:
  // Never read: Files refuses reads from an output file.
  const char* bytes() const override { return text_.data(); }
  std::size_t readLimit() const override { return 0; }
  const char* pastEndMessage() const override { return "Bad file mode"; }
  bool itemMayEndAtLimit() const override { return false; }

 private:
  std::string name_;
  Journal& journal_;
  std::string text_;
};

// Loads and stores go to the file's bytes in the run, one record buffer per open file.
class RecordFile final : public OpenFile {
 public:
  RecordFile(std::string name, int length, Journal& journal, bool readOnly)
      : OpenFile(Kind::Record),
        buffer_(static_cast<std::size_t>(length), '\0'),
        name_(std::move(name)),
        journal_(journal),
        readOnly_(readOnly) {
    if (readOnly) {
      if (journal_.contents(name_) == nullptr) throw Failure("File not found");
      return;
    }
    journal_.create(name_);
  }

  void close() override {}

  void write(const std::string& text) override {
    if (text.size() > buffer_.size() - place_) throw Failure("FIELD overflow");
    text.copy(buffer_.data() + place_, text.size());
    place_ += text.size();
  }

  void load(int record) {
    const std::size_t at = offsetOf(record);
    std::fill(buffer_.begin(), buffer_.end(), '\0');
    const std::string* bytes = journal_.contents(name_);
    if (bytes != nullptr && at < bytes->size()) {
      bytes->copy(buffer_.data(), std::min(buffer_.size(), bytes->size() - at), at);
    }
    place_ = 0;
  }

  void store(int record) {
    if (readOnly_) throw Failure("Bad file mode");
    journal_.write(name_, offsetOf(record), buffer_);
    place_ = 0;
  }

 protected:
  const char* bytes() const override { return buffer_.data(); }
  std::size_t readLimit() const override { return buffer_.size(); }
  const char* pastEndMessage() const override { return "FIELD overflow"; }
  bool itemMayEndAtLimit() const override { return false; }

 private:
  std::size_t offsetOf(int record) const {
    if (record < 1) throw Failure("Bad record number");
    return static_cast<std::size_t>(record - 1) * buffer_.size();
  }

  std::string buffer_;
  std::string name_;
  Journal& journal_;
  bool readOnly_ = false;
};

RecordFile& asRecord(OpenFile& file) {
  if (file.kind() != OpenFile::Kind::Record) throw Failure("Bad file mode");
  return static_cast<RecordFile&>(file);
}

std::string itemsText(std::span<const Item> items, std::string (*form)(const Item&),
                      std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += separator;
    text += form(items[i]);
  }
  return text;
}

}  // namespace

Files::Files(fs::path folder, Access access)
    : folder_(std::move(folder)), access_(access), journal_(folder_) {}

Files::~Files() {
  abandonAllFiles();
}

OpenFile& Files::file(int number) {
  if (number < 1 || number > MaxFiles || !open_[static_cast<std::size_t>(number)]) {
    throw Failure("Bad file name or number");
  }
  return *open_[static_cast<std::size_t>(number)];
}

std::unique_ptr<OpenFile>& Files::freeSlot(int number) {
  if (number < 1 || number > MaxFiles) throw Failure("Bad file name or number");
  std::unique_ptr<OpenFile>& slot = open_[static_cast<std::size_t>(number)];
  if (slot) throw Failure("File already open");
  return slot;
}

Journal::Kind Files::kindOf(std::string_view name) {
  return listedEntry(name).kind;
}

Journal::Entry Files::listedEntry(std::string_view name) {
  if (!journal_.active()) requireFolder(folder_);
  return journal_.entry(name);
}

Journal::Entry Files::dataEntry(std::string_view name) {
  const Journal::Entry entry = listedEntry(name);
  // A data file must not be a folder, whichever way it is opened.
  if (entry.kind == Journal::Kind::Folder) throw Failure("Path/File access error");
  return entry;
}

void Files::openTextFile(int number, std::string_view name, char mode) {
  std::unique_ptr<OpenFile>& slot = freeSlot(number);
  if (mode == 'I' || mode == 'i') {
    const Journal::Entry entry = dataEntry(name);
    const std::string* bytes =
        entry.kind == Journal::Kind::Regular ? journal_.contents(entry.name) : nullptr;
    if (bytes == nullptr) throw Failure("File not found");
    slot = std::make_unique<InputTextFile>(*bytes);
    return;
  }
  if (mode == 'O' || mode == 'o') {
    if (access_ == Access::ReadOnly) throw Failure("Bad file mode");
    const Journal::Entry entry = dataEntry(name);
    if (entry.kind == Journal::Kind::Other) throw Failure("Path/File access error");
    slot = std::make_unique<OutputTextFile>(entry.name, journal_);
    return;
  }
  throw Failure("Bad file mode");
}

void Files::openRecordFile(int number, std::string_view name, int recordLength) {
  std::unique_ptr<OpenFile>& slot = freeSlot(number);
  if (recordLength < 1) throw Failure("Bad record number");
  const Journal::Entry entry = dataEntry(name);
  if (entry.kind == Journal::Kind::Other) throw Failure("Path/File access error");
  slot =
      std::make_unique<RecordFile>(entry.name, recordLength, journal_, access_ == Access::ReadOnly);
}

void Files::closeFile(int number) {
  file(number);
  std::unique_ptr<OpenFile> closing = std::move(open_[static_cast<std::size_t>(number)]);
  closing->close();
}

void Files::closeAllFiles() {
  for (int number = 1; number <= MaxFiles; ++number) {
    if (open_[static_cast<std::size_t>(number)]) closeFile(number);
  }
}

void Files::abandonAllFiles() {
  for (auto& slot : open_) slot.reset();  // a text file being written never reaches the disk
}

void Files::rollBackRun() {
  abandonAllFiles();
  journal_.rollBack();
  for (const std::filesystem::path& made : madeForStep_) {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  }
  madeForStep_.clear();
}

void Files::commitStep() {
  closeAllFiles();
  journal_.commit();
  madeForStep_.clear();
}

void Files::keepStep() {
  closeAllFiles();
  journal_.keep();
}

void Files::loadRecord(int number, int record) {
  asRecord(file(number)).load(record);
}

void Files::storeRecord(int number, int record) {
  asRecord(file(number)).store(record);
}

void Files::readItem(int number, Int& target) {
  readable(number).readItem(target);
}
void Files::readItem(int number, Real& target) {
  readable(number).readItem(target);
}
void Files::readItem(int number, std::string& target) {
  readable(number).readItem(target);
}

std::string_view Files::readerBytes(int number) {
  return readable(number).readerBytes();
}

std::size_t Files::readPlace(int number) {
  return readable(number).place();
}

OpenFile& Files::readable(int number) {
  OpenFile& open = file(number);
  if (open.kind() == OpenFile::Kind::TextOut) throw Failure("Bad file mode");
  return open;
}

void Files::writeItems(int number, std::initializer_list<Item> items) {
  writeItems(number, std::span<const Item>(items.begin(), items.size()));
}

void Files::writeItems(int number, std::span<const Item> items) {
  file(number).write(commaLine(items));
}

void Files::writeText(int number, const std::string& text) {
  file(number).write(text);
}

void Files::printItems(int number, std::initializer_list<Item> items, bool lineEnd) {
  printItems(number, std::span<const Item>(items.begin(), items.size()), lineEnd);
}

void Files::printItems(int number, std::span<const Item> items, bool lineEnd) {
  OpenFile& open = file(number);
  open.write(itemsText(items, printForm, "") + (lineEnd ? LineEnd : ""));
}

std::string printForm(const Item& item) {
  if (const int* i = std::get_if<int>(&item))
    return numberText(static_cast<int>(checkedInt(*i))) + " ";
  if (const Real* r = std::get_if<Real>(&item)) return numberText(*r) + " ";
  return std::get<std::string>(item);
}

std::string commaLine(std::span<const Item> items) {
  return itemsText(items, commaForm, ",") + LineEnd;
}

std::string commaForm(const Item& item) {
  if (const int* i = std::get_if<int>(&item)) return commaNumber(static_cast<int>(checkedInt(*i)));
  if (const Real* r = std::get_if<Real>(&item)) return commaNumber(*r);
  return Quote + std::get<std::string>(item) + Quote;
}

}  // namespace sideline
