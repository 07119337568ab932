// The stand-ins' own record of the season, kept where the suite may keep it: SCORE.DAT
// record 1 carries the season number in carriedA and two flags in carriedB (their sum):
// LetMatchesRun, the match setting (else the manager calls the plays), and CampUnderWay from
// the draft to the new season; records 2 to 17
// hold one week each in comma style: opponent (a league club index), the opponent's strength,
// played (0 or 1), points for, points against, e.g. "7,78,1,21,14" followed by CR LF.
// matchWeek: the week under way (1 on); 0 no week yet this season (a new league, or the
// reset has run); below 0 the week just played and closed, as its negative (-7 after week 7),
// so that the hub, which reads any value below 1 as no week under way, hands off at once.
#pragma once

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline::suite {

inline constexpr int SeasonWeeks = 16;
inline constexpr int FirstWeekRecord = 2;  // week w is record w + 1
// The records of SCORE.DAT the suite uses (the season control, the book, flagB): the checker
// finds any beyond them.
inline constexpr int SeasonControlRecords = 18;
// The flags of carriedB. LetMatchesRun: the matches run by themselves. CampUnderWay, from the
// draft on: the camp of the intake, then the reset, are still to finish.
inline constexpr Int LetMatchesRun = 1;
inline constexpr Int CampUnderWay = 2;

// Weeks past the regular season are knockout weeks: a tie plays on in the overtime.
inline bool isKnockoutWeek(int week) {
  return week > SeasonWeeks;
}

struct WeekRecord {
  Int opponent = 0;
  Int strength = 0;
  Int played = 0;
  Int pointsFor = 0;
  Int pointsAgainst = 0;
  bool operator==(const WeekRecord&) const = default;
};

struct SeasonResults {
  int won = 0;
  int lost = 0;
  int tied = 0;
};

struct SeasonBook {
  SeasonControl control;
  Table<WeekRecord, SeasonWeeks> weeks;

  int season() const { return control.carriedA; }
  int weeksPlayed() const;
  SeasonResults results() const;
  bool seasonOver() const { return weeksPlayed() >= SeasonWeeks; }
  // The first week not yet played, SeasonWeeks + 1 when every week is.
  int nextWeek() const;
  // The week's record for a week number that may lie outside the season.
  const WeekRecord* week(int number) const;
  // The week under way (0 when none) and the week under way or last closed (0 when none).
  int weekUnderWay() const { return control.matchWeek >= 1 ? int{control.matchWeek} : 0; }
  int lastWeek() const {
    return control.matchWeek >= 1 ? int{control.matchWeek} : -int{control.matchWeek};
  }
  // The reset of a new season has run: no week yet, and the book still holds the old one.
  bool resetHasRun() const { return control.matchWeek == 0 && weeksPlayed() > 0; }
};

inline bool hasFlag(const SeasonBook& book, Int flag) {
  return (book.control.carriedB & flag) != 0;
}
inline void setFlag(SeasonBook& book, Int flag, bool on) {
  book.control.carriedB =
      static_cast<Int>(on ? book.control.carriedB | flag : book.control.carriedB & ~flag);
}
inline bool letsMatchesRun(const SeasonBook& book) {
  return hasFlag(book, LetMatchesRun);
}

// Reads record 1 and records 2 to 17 of SCORE.DAT (opened as file 1 and closed again).
SeasonBook loadSeasonBook(Files& files);
// Writes record 1 and the sixteen week records (file 1); record 18 is left alone.
void storeSeasonBook(Files& files, const SeasonBook& book);
// Writes record 1 only, loading it first so that its bytes after the line end stay.
void storeSeasonControl(Files& files, const SeasonControl& control);

// A match that the hub has finished (dur.dat back to stage 0) whose week is not yet in the
// book: its points, which the hub left in record 1, go into the week's record. Returns true
// when it noted a result. Safe to call any number of times.
bool noteFinishedMatch(Files& files, SeasonBook& book, const MatchReportHeader& report);
// Notes a finished match (noteFinishedMatch), then closes its week: matchWeek becomes the
// week's negative, in record 1 of SCORE.DAT, so that no program takes the week for one under
// way. A week of the season closes once its result is in the book, a week past it once the
// hub has finished its match. Returns true when it changed anything.
bool closeFinishedWeek(Files& files, SeasonBook& book, const MatchReportHeader& report);

// Reads record 1 of dur.dat (file 1, closed again).
MatchReportHeader loadMatchReportHeader(Files& files);

// "W 21-14", "L 3-10", "T 7-7" for a played week, "" otherwise.
std::string resultText(const WeekRecord& week);

}  // namespace sideline::suite
