// The checker reads each file with the programs' own item reader (Files::readItem) and asks
// the file layer where each read began and ended, so a folder it passes is one the programs
// read, and every stop of the reader becomes a finding with its place.
#include "tools/check.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <system_error>

#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/failure.h"
#include "common/number_text.h"
#include "tools/run_lock.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

constexpr int File = 1;
constexpr char CR = 13;
constexpr char LF = 10;

constexpr std::array<std::string_view, 14> PositionCodes = {"WR", "CB", "S", "RB", "LB", "DE", "TE",
                                                            "QB", "NT", "C", "G",  "T",  "K",  "P"};

bool isPositionCode(std::string_view code) {
  return std::find(PositionCodes.begin(), PositionCodes.end(), code) != PositionCodes.end();
}

std::string inQuotes(std::string_view text) {
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

std::string itemLabel(int item, std::string_view field) {
  return "item " + std::to_string(item) + " (" + std::string(field) + ")";
}

std::string count(int n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// The file offset of place in the text a reader sees of raw bytes (zero bytes dropped).
std::size_t rawOffset(const std::string& raw, std::size_t place) {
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
void expectRowOnItsLine(Scan& scan, int row, bool& reported) {
  if (reported || scan.lineOfLastItem() == row) return;
  reported = true;
  scan.model(1, "first of the row",
             "row " + std::to_string(row) + " starts on line " +
                 std::to_string(scan.lineOfLastItem()) + "; expected one row a line");
}

const char* const SeasonFields[] = {"carriedA",          "matchWeek", "lastPointsFor",
                                    "lastPointsAgainst", "carriedB",  "flagA"};
const char* const BookFields[] = {"opponent", "strength", "played", "pointsFor", "pointsAgainst"};
const char* const SquadFields[] = {"name",    "position",  "age",
                                   "ability", "mvpPoints", "injuryWeeks"};
const char* const TeamStatFields[] = {"seasonClub", "seasonOpponents", "matchClub",
                                      "matchOpponents"};
const char* const LeaderFields[] = {"season No", "season Yds", "season LG", "season TD",
                                    "match No",  "match Yds",  "match LG",  "match TD"};
const char* const HeaderFields[] = {
    "matchStage",  "matchFlag", "reportItem3", "reportItem4",    "reportItem5",     "reportItem6",
    "reportItem7", "matchOver", "clubPoints",  "opponentPoints", "scoringLineCount"};
const char* const RookieFields[] = {"name",    "position", "college", "age",
                                    "ability", "height",   "weight"};
const char* const ParticularsFields[] = {"shirt number", "college", "height", "weight"};

std::size_t commaLineLength(std::initializer_list<int> values) {
  std::size_t length = values.size() - 1 + 2;  // commas and the line end
  for (int v : values) length += commaForm(v).size();
  return length;
}

}  // namespace

std::string displayName(const fs::path& folder, std::string_view name) {
  return (folder / findEntry(folder, name).filename()).string();
}

bool wellFormedNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'D')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

Checker::Checker(fs::path dataFolder) : folder(std::move(dataFolder)), files(folder) {}

void Checker::add(Severity severity, std::string line, bool journal) {
  findings.push_back({severity, std::move(line), journal});
}

std::vector<Finding> Checker::run() {
  findings.clear();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    add(Severity::Stop, folder.string() + ": the data folder is missing (Path not found)");
    return findings;
  }
  checkFolder();
  checkMatchReport();
  checkSeasonControl();
  checkClubNames();
  checkSquad();
  checkLineUp();
  checkTeamStats();
  checkLeaderFiles();
  checkSacks();
  checkPassing();
  checkQuartersPlayed();
  checkRookies();
  checkParticulars();
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
  return findings;
}

void Checker::checkFolder() {
  switch (journalState(folder)) {
    case JournalState::None:
      break;
    case JournalState::Hot:
      add(Severity::Stop,
          displayName(folder, JournalFile) +
              ": a run did not finish: its log holds changes the files do not have yet "
              "(or is damaged); the next start of a program applies them",
          true);
      break;
    case JournalState::UnderWay:
      add(Severity::Stop,
          displayName(folder, JournalFile) +
              ": a run is under way (the folder is locked); its files may be "
              "half written; check again when it has ended",
          true);
      break;
  }
  std::map<std::string, std::vector<std::string>> spellings;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    spellings[upperCase(name)].push_back(name);
  }
  for (auto& [upper, names] : spellings) {
    if (names.size() < 2) continue;
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    add(Severity::Model, (folder / names.front()).string() + ": " + list +
                             " differ only by letter case; expected one file of the name (the "
                             "programs read " +
                             findEntry(folder, upper).filename().string() + ")");
  }
}

void Checker::checkSeasonControl() {
  Scan scan(*this, SeasonControlFile,
            "record 1 of six integers, the season book in records 2 to 17, flagB in record 18",
            SeasonControlRecordLength, FlagBRecord);
  if (!scan.open()) return;
  scan.load(SeasonControlRecord);
  Table<Int, 6> values;
  bool whole = true;
  for (int i = 1; i <= 6; ++i) whole = scan.integer(i, SeasonFields[i - 1], values[i]) && whole;
  if (whole) {
    const Int pointsFor = matchReportRead ? matchClubPoints : values[3];
    const Int pointsAgainst = matchReportRead ? matchOpponentPoints : values[4];
    const std::size_t after =
        commaLineLength({values[1], values[2], pointsFor, pointsAgainst, values[5], values[6]});
    const std::size_t reset = commaLineLength({values[1], 0, 0, 0, values[5], 1});
    if (after > SeasonControlRecordLength || reset > SeasonControlRecordLength) {
      add(Severity::Model,
          scan.where() + ": the line written after the match or at the new season takes " +
              std::to_string(std::max(after, reset)) + " bytes; expected at most " +
              std::to_string(SeasonControlRecordLength) + ", so every item of at most 3 " +
              "characters or so");
    }
  }
  for (int record = 2; record <= FlagBRecord - 1; ++record) {
    scan.load(record);
    for (int i = 1; i <= 5; ++i) {
      Int value = 0;
      if (!scan.integer(i, BookFields[i - 1], value)) break;
      if (i == 3 && value != 0 && value != 1) {
        scan.model(i, BookFields[i - 1], inQuotes(scan.lastItemText()) + "; expected 0 or 1");
      }
    }
  }
  scan.load(FlagBRecord);
  Int flagB = 0;
  scan.integer(1, "flagB", flagB);
}

void Checker::checkClubNames() {
  Scan scan(*this, ClubNamesFile, "four texts");
  const char* const fields[] = {"clubName", "nameText2", "nameText3", "nameText4"};
  for (int i = 1; i <= 4; ++i) {
    std::string text;
    if (!scan.text(i, fields[i - 1], text)) break;
  }
  scan.finishText();
}

void Checker::checkSquad() {
  Scan scan(*this, SquadFile,
            "45 rows of six items (name, position, age, ability, "
            "mvpPoints, injuryWeeks)");
  bool rowsReported = false;
  for (int place = 1; place <= SquadSize && scan.going(); ++place) {
    std::string name, position;
    if (!scan.text(1, SquadFields[0], name)) break;
    expectRowOnItsLine(scan, place, rowsReported);
    if (!scan.text(2, SquadFields[1], position)) break;
    if (!isPositionCode(position)) {
      scan.model(2, SquadFields[1],
                 inQuotes(position) +
                     " is not a position code; expected one "
                     "of WR CB S RB LB DE TE QB NT C G T K P");
    } else if (position == "QB" && (place < 3 || place > 5)) {
      scan.model(2, SquadFields[1],
                 "\"QB\" at squad place " + std::to_string(place) +
                     "; expected quarterbacks at squad places 3 to 5");
    }
    for (int i = 3; i <= 6; ++i) {
      Int value = 0;
      if (!scan.integer(i, SquadFields[i - 1], value)) break;
    }
  }
  scan.finishText();
}

void Checker::checkLineUp() {
  Scan scan(*this, LineUpFile, "28 integers, one squad place a line");
  bool rowsReported = false;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    Int place = 0;
    const std::string field = "slot " + std::to_string(slot);
    if (!scan.integer(1, field, place)) break;
    expectRowOnItsLine(scan, slot, rowsReported);
    if (place < 1 || place > SquadSize) {
      scan.model(1, field, inQuotes(scan.lastItemText()) + " is no squad place; expected 1 to 45");
    }
  }
  scan.finishText();
}

void Checker::checkTeamStats() {
  Scan scan(*this, TeamStatsReadName, "72 integers, 18 statistics of four");
  for (int item = 1; item <= TeamStatCount * 4; ++item) {
    Int value = 0;
    const int k = (item + 3) / 4;
    const std::string field =
        "statistic " + std::to_string(k) + " " + TeamStatFields[(item - 1) % 4];
    if (!scan.integer(item, field, value)) break;
  }
  scan.finishText();
}

void Checker::checkLeaderFiles() {
  for (std::string_view kind : LeaderKinds) {
    Scan scan(*this, leaderFileName(kind), "45 records of eight integers", LeaderRecordLength,
              LeaderRecordCount);
    if (!scan.open()) continue;
    for (int place = 1; place <= LeaderRecordCount; ++place) {
      scan.load(place);
      for (int i = 1; i <= 8; ++i) {
        Int value = 0;
        if (!scan.integer(i, LeaderFields[i - 1], value)) break;
      }
    }
  }
}

void Checker::checkSacks() {
  Scan scan(*this, SackFile, "45 records of two reals", SackRecordLength, SackRecordCount);
  if (!scan.open()) return;
  for (int place = 1; place <= SackRecordCount; ++place) {
    scan.load(place);
    Real season = 0, match = 0;
    if (!scan.real(1, "season sacks", season)) continue;
    if (!scan.real(2, "match sacks", match)) continue;
    // The hub rewrites a record with match sacks as the season's in comma style, then 0.
    const std::size_t rewritten = commaForm(season).size() + 4;
    if (match > 0 && rewritten > SackRecordLength) {
      scan.model(1, "season sacks",
                 "takes " + std::to_string(rewritten) +
                     " bytes when the hub rewrites the record; expected at "
                     "most 16");
    }
  }
}

void Checker::checkPassing() {
  Scan scan(*this, PassingFile, "five records: ten integers in records 1 to 4, twelve in 5",
            PassingRecordLength, PassingRecordCount);
  if (!scan.open()) return;
  for (int record = 1; record <= PassingRecordCount; ++record) {
    scan.load(record);
    const int half = passingItemCount(record);
    std::size_t seasonText = 0;
    bool whole = true;
    for (int i = 1; i <= 2 * half && whole; ++i) {
      Int value = 0;
      const std::string field = std::string(i <= half ? "season " : "match ") + "item " +
                                std::to_string(i <= half ? i : i - half);
      whole = scan.integer(i, field, value);
      if (whole && i <= half) seasonText += printForm(static_cast<int>(value)).size() + 1;
    }
    // Rewritten after every match in print style: the season half, then the zeros.
    const std::size_t rewritten = seasonText + static_cast<std::size_t>(half) * 4;
    if (whole && rewritten > PassingRecordLength) {
      scan.model(1, "season item 1",
                 "the season half takes " + std::to_string(seasonText) +
                     " bytes in print style; expected at most " +
                     std::to_string(PassingRecordLength - half * 4) + " so the record fits");
    }
  }
}

void Checker::checkMatchReport() {
  Scan scan(*this, MatchReportFile, "record 1 of eleven integers, then one scoring line a record",
            MatchReportRecordLength, 1);
  if (!scan.open()) return;
  scan.load(1);
  Table<Int, 11> header;
  for (int i = 1; i <= 11; ++i) {
    if (!scan.integer(i, HeaderFields[i - 1], header[i])) return;
  }
  matchReportRead = true;
  matchClubPoints = header[9];
  matchOpponentPoints = header[10];
  Int lines = header[11];
  if (lines > MaxScoringLines || lines < 0) {
    add(lines > MaxScoringLines ? Severity::Stop : Severity::Model,
        scan.where() + ": " + itemLabel(11, "scoringLineCount") + ": " +
            inQuotes(scan.lastItemText()) + "; expected 0 to 28" + scan.at());
    lines = std::clamp<Int>(lines, 0, MaxScoringLines);
  }
  for (int line = 1; line <= lines; ++line) {
    scan.load(line + 1);
    std::string text;
    if (!scan.text(1, "scoring line", text)) continue;
    const double quarter = numberValue(text.substr(0, 2));
    if (quarter < 1 || quarter > 5 || quarter != static_cast<int>(quarter)) {
      scan.model(1, "scoring line",
                 inQuotes(text) +
                     " names no period; expected 1 to 5 in its "
                     "first two characters");
    }
  }
}

void Checker::checkQuartersPlayed() {
  Scan scan(*this, QuartersPlayedFile, "45 records of one integer", QuartersPlayedRecordLength,
            QuartersPlayedCount);
  if (!scan.open()) return;
  for (int place = 1; place <= QuartersPlayedCount; ++place) {
    scan.load(place);
    Int value = 0;
    if (!scan.integer(1, "quartersPlayed", value)) continue;
    if (value < 0 || value > 99) {
      scan.model(1, "quartersPlayed", inQuotes(scan.lastItemText()) + "; expected 0 to 99");
    }
  }
}

void Checker::checkRookies() {
  Scan scan(*this, RookieFile, "the rookies flag, then 12 rookies of seven items when it is not 0");
  Int flag = 0;
  if (scan.integer(1, "rookies flag", flag) && flag != 0) {
    for (int r = 1; r <= RookieCount && scan.going(); ++r) {
      for (int i = 1; i <= 7; ++i) {
        const int item = 1 + 7 * (r - 1) + i;
        const std::string field = "rookie " + std::to_string(r) + " " + RookieFields[i - 1];
        bool read;
        if (i <= 3) {
          std::string text;
          read = scan.text(item, field, text);
          if (read && i == 2 && !isPositionCode(text)) {
            scan.model(item, field,
                       inQuotes(text) +
                           " is not a position code; expected one of "
                           "WR CB S RB LB DE TE QB NT C G T K P");
          }
        } else {
          Real value = 0;
          read = scan.real(item, field, value);
        }
        if (!read) break;
      }
    }
  }
  scan.finishText();
}

void Checker::checkParticulars() {
  Scan scan(*this, ParticularsFile,
            "45 rows of four items (shirt number, college, height, weight)");
  bool rowsReported = false;
  for (int place = 1; place <= ParticularsCount && scan.going(); ++place) {
    Real shirt = 0, height = 0, weight = 0;
    std::string college;
    if (!scan.real(1, ParticularsFields[0], shirt)) break;
    expectRowOnItsLine(scan, place, rowsReported);
    if (!scan.text(2, ParticularsFields[1], college)) break;
    if (!scan.real(3, ParticularsFields[2], height)) break;
    if (!scan.real(4, ParticularsFields[3], weight)) break;
  }
  scan.finishText();
}

}  // namespace sideline::tools

namespace sideline::tools {

int printFindings(const std::vector<Finding>& found, std::ostream& out) {
  for (const Finding& finding : found) out << finding.line << '\n';
  return found.empty() ? 0 : 1;
}

}  // namespace sideline::tools
