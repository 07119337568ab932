// The checker's reading of one file: a Scan reads it item by item through the data layer
// (Files::readItem) and asks the file layer where each read began and ended, so every stop
// of the reader becomes a finding with its file, line or record, item and byte. Shared by
// the sources of the checker, one a family of files (tools/check_*.cpp).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#include "common/numbers/failure.h"
#include "tools/check.h"

namespace sideline::tools {

namespace fs = std::filesystem;

inline constexpr int File = 1;
inline constexpr char CR = 13;
inline constexpr char LF = 10;

inline constexpr std::array<std::string_view, 14> PositionCodes = {
    "WR", "CB", "S", "RB", "LB", "DE", "TE", "QB", "NT", "C", "G", "T", "K", "P"};

inline bool isPositionCode(std::string_view code) {
  return std::find(PositionCodes.begin(), PositionCodes.end(), code) != PositionCodes.end();
}

inline std::string inQuotes(std::string_view text) {
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

inline std::string itemLabel(int item, std::string_view field) {
  return "item " + std::to_string(item) + " (" + std::string(field) + ")";
}

inline std::string count(int n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// The file offset of place in the text a reader sees of raw bytes (zero bytes dropped).
inline std::size_t rawOffset(const std::string& raw, std::size_t place) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\0') continue;
    if (seen == place) return i;
    ++seen;
  }
  return raw.size();
}

// One file read item by item through the data layer, with the place of every item.
class Scan {
 public:
  // recordLength 0: a text file.
  Scan(Checker& checker, std::string_view name, std::string expected, int recordLength = 0,
       int recordCount = 0)
      : checker_(checker),
        shown_(displayName(checker.folder, name)),
        expected_(std::move(expected)),
        length_(recordLength) {
    const fs::path path = findEntry(checker.folder, name);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
      checker_.add(Severity::Stop, shown_ + ": the file is missing; expected " + expected_);
      return;
    }
    // The programs say only "Path/File access error"; the finding adds the system's reason.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      ::close(fd);
    } else {
      const int reason = errno;
      checker_.add(Severity::Stop,
                   shown_ + ": " + ioFailureMessage(reason) + " (" + std::strerror(reason) + ")");
      return;
    }
    try {
      if (length_ == 0) {
        readWholeFile(path, raw_);  // a regular file, checked above
        checker_.files.openTextFile(File, name, 'I');
      } else {
        size_ = static_cast<std::uintmax_t>(fs::file_size(path, error));
        const auto needed = static_cast<std::uintmax_t>(recordCount) * length_;
        // A record wholly past the end is reported where it is loaded; this is a last one cut.
        if (size_ < needed && size_ + length_ > needed) {
          checker_.add(Severity::Model, shown_ + ": " + std::to_string(size_) +
                                            " bytes; expected " + count(recordCount, "record") +
                                            " of " + std::to_string(length_) + " bytes, at least " +
                                            std::to_string(needed) + " bytes");
        }
        checker_.files.openRecordFile(File, name, length_);
      }
      open_ = true;
      going_ = true;
    } catch (const Failure& failure) {
      checker_.add(Severity::Stop, shown_ + ": " + failure.what());
    }
  }
  ~Scan() {
    if (open_) checker_.files.abandonAllFiles();  // read only: nothing to commit
  }
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  bool open() const { return open_; }
  bool going() const { return going_; }
  const std::string& shown() const { return shown_; }

  void load(int record) {
    if (!open_ || pastEnd_) return;
    record_ = record;
    if (static_cast<std::uintmax_t>(record - 1) * length_ >= size_) {
      pastEnd_ = true;
      going_ = false;
      checker_.add(Severity::Stop,
                   where() + ": the file ends before this record; expected " + expected_);
      return;
    }
    checker_.files.loadRecord(File, record);
    going_ = true;
  }

  bool integer(int item, std::string_view field, Int& value) {
    return number(item, field, [&] { checker_.files.readItem(File, value); });
  }
  bool real(int item, std::string_view field, Real& value) {
    return number(item, field, [&] { checker_.files.readItem(File, value); });
  }
  bool text(int item, std::string_view field, std::string& value) {
    return read(item, field, [&] { checker_.files.readItem(File, value); });
  }

  // "data/MINI.DAT:12" or "data/SCORE.DAT:record 1", where the last item began.
  std::string where() const {
    if (length_ > 0) return shown_ + ":record " + std::to_string(record_);
    return shown_ + ":" + std::to_string(lineAt(itemStart_));
  }
  std::string at() const { return " (byte " + std::to_string(fileOffset(itemStart_)) + ")"; }
  int lineOfLastItem() const { return lineAt(itemStart_); }
  std::string lastItemText() const { return lastText_; }

  void model(int item, std::string_view field, const std::string& what) {
    checker_.add(Severity::Model, where() + ": " + itemLabel(item, field) + ": " + what + at());
  }

  // A record file past its fixed number of records: bytes no program reads, found with the
  // first record beyond and its byte.
  void finishRecords(int records) {
    if (!open_ || length_ == 0) return;
    const auto end = static_cast<std::uintmax_t>(records) * static_cast<std::uintmax_t>(length_);
    if (size_ <= end) return;
    const auto beyond = static_cast<int>((size_ - end + static_cast<std::uintmax_t>(length_) - 1) /
                                         static_cast<std::uintmax_t>(length_));
    checker_.add(Severity::Surplus, shown_ + ":record " + std::to_string(records + 1) + ": " +
                                        count(beyond, "record") + " past the last (byte " +
                                        std::to_string(end) + "); expected " +
                                        count(records, "record") + " of " +
                                        std::to_string(length_) + " bytes");
  }

  // A text file after its last item: anything but blanks and line ends is surplus, and every
  // line must end in CR LF.
  void finishText() {
    if (!open_ || length_ > 0) return;
    if (going_) {
      const std::string_view bytes = checker_.files.readerBytes(File);
      const std::size_t place = checker_.files.readPlace(File);
      const std::size_t rest = bytes.find_first_not_of(" \r\n", place);
      if (rest != std::string_view::npos) {
        checker_.add(Severity::Surplus, shown_ + ":" + std::to_string(lineAt(rest)) + ": " +
                                            inQuotes(itemTextAt(bytes, rest)) +
                                            " after the last item; expected " + expected_ +
                                            " (byte " + std::to_string(fileOffset(rest)) + ")");
      }
    }
    checkLineEnds();
  }

 private:
  template <class Read>
  bool number(int item, std::string_view field, Read&& readIt) {
    if (!read(item, field, readIt)) return false;
    if (!wellFormedNumber(lastText_)) {
      model(item, field, inQuotes(lastText_) + " is not a number; expected a number");
    }
    return true;
  }

  template <class Read>
  bool read(int item, std::string_view field, Read&& readIt) {
    if (!going_) return false;
    const std::string_view bytes = checker_.files.readerBytes(File);
    const std::size_t before = checker_.files.readPlace(File);
    itemStart_ = bytes.find_first_not_of(std::string_view(" \0", 2), before);
    if (itemStart_ == std::string_view::npos) itemStart_ = bytes.size();
    try {
      readIt();
    } catch (const Failure& failure) {
      going_ = false;
      stopped(item, field, failure.what(), bytes);
      return false;
    }
    lastText_ = itemTextAt(bytes, itemStart_);
    return true;
  }

  void stopped(int item, std::string_view field, const std::string& message,
               std::string_view bytes) {
    const std::string label = itemLabel(item, field);
    if (message == "Input past end of file") {
      checker_.add(Severity::Stop,
                   where() + ": " + label + ": the file ends here; expected " + expected_ + at());
    } else if (message == "FIELD overflow" &&
               bytes.find_first_not_of(std::string_view("\0", 1)) == std::string_view::npos) {
      checker_.add(Severity::Stop,
                   where() + ": the record is empty (zero bytes only); expected " + expected_);
    } else if (message == "FIELD overflow") {
      checker_.add(Severity::Stop, where() + ": " + label + ": " +
                                       inQuotes(itemTextAt(bytes, itemStart_)) + " runs past the " +
                                       std::to_string(length_) + " bytes of the record; expected " +
                                       expected_ + " ending within it" + at());
    } else if (message == "Overflow") {
      checker_.add(Severity::Stop,
                   where() + ": " + label + ": " + inQuotes(itemTextAt(bytes, itemStart_)) +
                       " is out of range; expected an integer of -32768 to 32767" + at());
    } else {
      checker_.add(Severity::Stop, where() + ": " + label + ": " + message + at());
    }
  }

  // The item as it stands in the bytes: a quoted text to its closing quote, else up to the
  // next comma or line end, blanks at its end dropped.
  static std::string itemTextAt(std::string_view bytes, std::size_t start) {
    if (start >= bytes.size()) return "";
    std::size_t end;
    if (bytes[start] == '"') {
      end = bytes.find('"', start + 1);
      end = end == std::string_view::npos ? bytes.size() : end + 1;
    } else {
      end = bytes.find_first_of(std::string_view(",\r\n\0", 4), start);
      if (end == std::string_view::npos) end = bytes.size();
    }
    std::string text(bytes.substr(start, end - start));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
      text = text.substr(1, text.size() - 2);
    return text;
  }

  // Line numbers count CRs, as only a CR ends a line for the reader.
  int lineAt(std::size_t place) const {
    const std::string_view bytes = readerView();
    const std::size_t upTo = std::min(place, bytes.size());
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + upTo, CR));
  }

  std::string_view readerView() const {
    return open_ ? checker_.files.readerBytes(File) : std::string_view();
  }

  std::size_t fileOffset(std::size_t place) const {
    if (length_ > 0) return static_cast<std::size_t>(record_ - 1) * length_ + place;
    return rawOffset(raw_, place);
  }

  void checkLineEnds() {
    const std::string_view bytes = readerView();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool bareLF = bytes[i] == LF && (i == 0 || bytes[i - 1] != CR);
      const bool bareCR = bytes[i] == CR && (i + 1 >= bytes.size() || bytes[i + 1] != LF);
      if (bareLF || bareCR) {
        checker_.add(Severity::Model, shown_ + ":" + std::to_string(lineAt(i)) +
                                          ": the line ends in " + (bareLF ? "LF" : "CR") +
                                          " alone; expected CR LF (byte " +
                                          std::to_string(rawOffset(raw_, i)) + ")");
        return;
      }
    }
    if (!bytes.empty() && bytes.back() != LF) {
      checker_.add(Severity::Surplus, shown_ + ":" + std::to_string(lineAt(bytes.size())) +
                                          ": the last line has no line end; expected CR LF (byte " +
                                          std::to_string(rawOffset(raw_, bytes.size())) + ")");
    }
  }

  Checker& checker_;
  std::string shown_;
  std::string expected_;
  int length_ = 0;
  int record_ = 0;
  bool open_ = false;
  bool going_ = false;
  bool pastEnd_ = false;
  std::uintmax_t size_ = 0;
  std::string raw_;
  std::size_t itemStart_ = 0;
  std::string lastText_;
};

// Rows of a text file that must stand one a line: the first item of row r on line r.
inline void expectRowOnItsLine(Scan& scan, int row, bool& reported) {
  if (reported || scan.lineOfLastItem() == row) return;
  reported = true;
  scan.model(1, "first of the row",
             "row " + std::to_string(row) + " starts on line " +
                 std::to_string(scan.lineOfLastItem()) + "; expected one row a line");
}

inline std::size_t commaLineLength(std::initializer_list<int> values) {
  std::size_t length = values.size() - 1 + 2;  // commas and the line end
  for (int v : values) length += commaForm(v).size();
  return length;
}

}  // namespace sideline::tools
