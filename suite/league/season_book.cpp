// Reading and writing the season book in SCORE.DAT, and noting a finished match in it.
#include "suite/league/season_book.h"

#include <string>

#include "common/numbers/number_text.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;

// Takes the fields from the record the caller has loaded, in the order writeWeek puts them.
WeekRecord readWeek(Files& files) {
  WeekRecord w;
  files.readItems(File, w.opponent, w.strength, w.played, w.pointsFor, w.pointsAgainst);
  return w;
}

void writeWeek(Files& files, const WeekRecord& w) {
  files.writeItems(File, {int{w.opponent}, int{w.strength}, int{w.played}, int{w.pointsFor},
                          int{w.pointsAgainst}});
}

}  // namespace

// Counts the marks themselves, so gaps do no harm: with weeks 1, 2 and 4 played this gives 3, and
// nextWeek gives 3 as well, the gap.
int SeasonBook::weeksPlayed() const {
  int count = 0;
  for (int w = 1; w <= SeasonWeeks; ++w) count += weeks[w].played != 0 ? 1 : 0;
  return count;
}

SeasonResults SeasonBook::results() const {
  SeasonResults r;
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const WeekRecord& week = weeks[w];
    // An unplayed week stands at 0 to 0 and would count as a tie.
    if (week.played == 0) continue;
    if (week.pointsFor > week.pointsAgainst) {
      ++r.won;
    } else if (week.pointsFor < week.pointsAgainst) {
      ++r.lost;
    } else {
      ++r.tied;
    }
  }
  return r;
}

// One past the last week means that the season is played out; week() gives nullptr for that
// number.
int SeasonBook::nextWeek() const {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    if (weeks[w].played == 0) return w;
  }
  return SeasonWeeks + 1;
}

// The pointer leads into this book and is good only as long as the book is.
const WeekRecord* SeasonBook::week(int number) const {
  if (number < 1 || number > SeasonWeeks) return nullptr;
  return &weeks[number];
}

SeasonBook loadSeasonBook(Files& files) {
  SeasonBook book;
  files.openRecordFile(File, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(File, SeasonControlRecord);
  book.control = readSeasonControl(files, File);
  for (int w = 1; w <= SeasonWeeks; ++w) {
    // Week w is in record w + 1: week 1 in record 2, week 16 in record 17.
    files.loadRecord(File, w + 1);
    book.weeks[w] = readWeek(files);
  }
  files.closeFile(File);
  return book;
}

// Each record is loaded, written and stored in turn, under the same numbers as loadSeasonBook
// reads.
void storeSeasonBook(Files& files, const SeasonBook& book) {
  files.openRecordFile(File, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(File, SeasonControlRecord);
  writeSeasonControl(files, File, book.control);
  files.storeRecord(File, SeasonControlRecord);
  for (int w = 1; w <= SeasonWeeks; ++w) {
    files.loadRecord(File, w + 1);
    writeWeek(files, book.weeks[w]);
    files.storeRecord(File, w + 1);
  }
  files.closeFile(File);
}

// Leaves the week records in the file alone, for changes to the control record only.
void storeSeasonControl(Files& files, const SeasonControl& control) {
  files.openRecordFile(File, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(File, SeasonControlRecord);
  writeSeasonControl(files, File, control);
  files.storeRecord(File, SeasonControlRecord);
  files.closeFile(File);
}

// Changes the week in the book and its one record in the file. True means that a result was
// written; a second call for the same match finds the week played and returns false.
bool noteFinishedMatch(Files& files, SeasonBook& book, const MatchReportHeader& report) {
  const int w = book.control.matchWeek;
  // Besides weeks past the schedule, this turns away the negative week that closeFinishedWeek
  // leaves behind.
  if (w < 1 || w > SeasonWeeks || report.matchStage != 0) return false;
  WeekRecord& week = book.weeks[w];
  if (week.played != 0) return false;
  week.played = 1;
  // The points come from the control record, so it must hold this match's score by now; the report
  // is asked for its stage alone.
  week.pointsFor = book.control.lastPointsFor;
  week.pointsAgainst = book.control.lastPointsAgainst;
  files.openRecordFile(File, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(File, w + 1);
  writeWeek(files, week);
  files.storeRecord(File, w + 1);
  files.closeFile(File);
  return true;
}

// Returns true when anything was stored, be it the result, the close or both. A result noted by an
// earlier call does not stop the week from being closed now.
bool closeFinishedWeek(Files& files, SeasonBook& book, const MatchReportHeader& report) {
  const bool noted = noteFinishedMatch(files, book, report);
  const int w = book.weekUnderWay();
  if (w < 1 || report.matchStage != 0) return noted;
  const WeekRecord* week = book.week(w);
  // A week under way past the schedule has no record in the book, so the null pointer lets it
  // through to be closed. A scheduled week must have its result first.
  if (week != nullptr && week->played == 0) return noted;
  // The sign marks the week as closed while keeping its number: 5 becomes -5.
  book.control.matchWeek = static_cast<Int>(-w);
  storeSeasonControl(files, book.control);
  return true;
}

// Opens under the same file number as the season book, so the book's file must be closed by then.
MatchReportHeader loadMatchReportHeader(Files& files) {
  files.openRecordFile(File, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(File, 1);
  const MatchReportHeader header = readMatchReportHeader(files, File);
  files.closeFile(File);
  return header;
}

std::string resultText(const WeekRecord& week) {
  // Without this an unplayed week would read as a tie of 0 to 0.
  if (week.played == 0) return "";
  const char* mark = week.pointsFor > week.pointsAgainst   ? "W "
                     : week.pointsFor < week.pointsAgainst ? "L "
                                                           : "T ";
  return mark + commaNumber(int{week.pointsFor}) + "-" + commaNumber(int{week.pointsAgainst});
}

}  // namespace sideline::suite
