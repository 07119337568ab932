// The front office: what the season book, the match report and the intake say, the screen,
// and the hand-offs to the hub, the camp and the statistics.
#include "suite/office.h"

#include "common/data/season_control.h"
#include "common/number_text.h"
#include "common/program.h"
#include "suite/intake.h"
#include "suite/match.h"
#include "suite/names.h"
#include "suite/office_backup.h"
#include "suite/office_roster.h"
#include "suite/schedule.h"
#include "suite/season_history.h"
#include "suite/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;
constexpr int OptionColumn = 48;

std::string weekText(int week) {
  return "WEEK" + numberText(week);
}

}  // namespace

void Office::run() {
  random.seedFromClock(console.clockSeconds());
  loadOffice();
  drawOffice();
  for (;;) {
    const std::string key = promptForKey(console, " Choose an option ");
    OfficeStep step;
    if (!stepOfKey(key, step)) continue;
    if (step == OfficeStep::Quit) return;
    carryOut(step);
  }
}

void Office::loadOffice() {
  clubNames = loadClubNames(files);
  book = loadSeasonBook(files);
  report = loadMatchReportHeader(files);
  Rookies rookies;
  rookiesFlag = loadRookies(files, rookies);
  // The week the roundup never closed (the terminal closed on it) is closed here.
  closeFinishedWeek(files, book, report);
  if (book.resetHasRun()) startNewSeason();
  files.commitStep();
  // The camp wrote the new squad but the reset never ran (stopped between the two): the
  // reset comes next, never a second draft and camp.
  if (campFinishedResetDue()) handOff(files, "ROLLOVER");
}

bool Office::campFinishedResetDue() const {
  return hasFlag(book, CampUnderWay) && rookiesFlag == 0 && !book.resetHasRun() &&
         book.seasonOver();
}

// The hub has started a period (dur.dat advanced) that MATCH has not played: MATCH plays it
// now, so the hub never advances twice over one period.
bool Office::periodAwaitingMatch() const {
  return report.matchStage >= 1 && report.matchStage <= OvertimePeriod && report.matchOver != 1 &&
         report.reportItem3 < report.matchStage;
}

// The reset of the last season has run: the book starts again with a new schedule.
void Office::startNewSeason() {
  book.control.carriedA = checkedInt(long{book.control.carriedA} + 1);
  setFlag(book, CampUnderWay, false);
  drawSchedule(random, clubNames.clubName, book);
  storeSeasonBook(files, book);
}

bool Office::matchUnderWay() const {
  const WeekRecord* week = book.week(book.control.matchWeek);
  return week != nullptr && report.matchStage != 0 && week->played == 0;
}

bool Office::weekOffered() const {
  return matchUnderWay() || book.nextWeek() <= SeasonWeeks;
}

bool Office::campOffered() const {
  if (matchUnderWay()) return false;
  return rookiesFlag != 0 || book.weeksPlayed() == 0;
}

bool Office::draftOffered() const {
  return !matchUnderWay() && book.seasonOver() && rookiesFlag == 0;
}

bool Office::stepOfKey(const std::string& key, OfficeStep& step) const {
  if (key == "P" && weekOffered()) {
    step = matchUnderWay() ? OfficeStep::ContinueMatch : OfficeStep::PlayWeek;
  } else if (key == "T" && campOffered()) {
    step = OfficeStep::Camp;
  } else if (key == "D" && draftOffered()) {
    step = OfficeStep::Draft;
  } else if (key == "S") {
    step = OfficeStep::Statistics;
  } else if (key == "L") {
    step = OfficeStep::Roster;
  } else if (key == "M") {
    step = OfficeStep::MatchSetting;
  } else if (isHelpKey(key)) {
    step = OfficeStep::Help;
  } else if (key == "Q") {
    step = OfficeStep::Quit;
  } else {
    return false;
  }
  return true;
}

void Office::carryOut(OfficeStep step) {
  switch (step) {
    case OfficeStep::PlayWeek:
      playNextWeek();
    case OfficeStep::ContinueMatch:
      handOff(files, periodAwaitingMatch() ? "MATCH" : "during");
    case OfficeStep::Draft:
      draftAndGoToCamp();
    case OfficeStep::Camp:
      handOff(files, "DRILLS");
    case OfficeStep::Statistics:
      handOff(files, "STATS");
    case OfficeStep::Roster: {
      Roster roster(console, files);
      roster.run();
      drawOffice();
      return;
    }
    case OfficeStep::MatchSetting:
      toggleMatchSetting(files, book);
      drawOffice();
      return;
    case OfficeStep::Help:
      showHelp();
      drawOffice();
      return;
    case OfficeStep::Quit:
      return;
  }
}

// The match report is set before kick-off first and the week second, so that a stop between
// the two leaves a book in which the week just played is still the last one.
void Office::playNextWeek() {
  snapshotBeforeWeek(files, book.season(), book.nextWeek());
  MatchReportHeader kickOff;
  kickOff.matchStage = BeforeKickOff;
  files.openRecordFile(File, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(File, 1);
  writeMatchReportHeader(files, File, kickOff);
  files.storeRecord(File, 1);
  files.closeFile(File);
  book.control.matchWeek = static_cast<Int>(book.nextWeek());
  storeSeasonControl(files, book.control);
  handOff(files, "during");
}

void Office::draftAndGoToCamp() {
  // The season into the history before anything of the draft is written; a second draft
  // after a stop finds it there.
  recordSeasonHistory(files);
  snapshotBeforeDraft(files, book.season());
  Squad squad;
  loadSquad(files, squad);
  Rookies rookies;
  draftIntake(random, squad, rookies);
  storeIntake(files, rookies);
  setFlag(book, CampUnderWay, true);
  storeSeasonControl(files, book.control);
  handOff(files, "DRILLS");
}

void Office::drawOffice() {
  drawSuiteScreen(console,
                  " " + clubNames.nameText2 + "   SEASON" + numberText(book.season()) + " ");
  printTitle(console, 5, " F R O N T   O F F I C E ");
  drawWeeks();
  drawStanding();
  drawOptions();
}

void Office::drawWeeks() {
  printBar(console, 7, 5, " WK  OPPONENT      RESULT ");
  const int next = matchUnderWay() ? book.control.matchWeek : book.nextWeek();
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const WeekRecord& week = book.weeks[w];
    const int row = 7 + w;
    if (w == next) printAt(console, row, 4, ">", Figures);
    printAt(console, row, 5, numberText(w));
    printAt(console, row, 10, cut(opponentName(week.opponent), 12));
    printAt(console, row, 24, resultText(week), Figures);
  }
}

void Office::drawStanding() {
  const SeasonResults r = book.results();
  printAt(
      console, 7, OptionColumn,
      "Won" + numberText(r.won) + "  Lost" + numberText(r.lost) + "  Tied" + numberText(r.tied));
  const WeekRecord* last = book.week(book.lastWeek());
  if (last != nullptr && last->played != 0) {
    printAt(console, 9, OptionColumn, "Last: v " + std::string(opponentName(last->opponent)));
    printAt(console, 10, OptionColumn + 6, resultText(*last), Figures);
  }
  if (matchUnderWay()) {
    printAt(console, 11, OptionColumn, weekText(book.control.matchWeek) + " is under way");
  } else if (book.nextWeek() <= SeasonWeeks) {
    const WeekRecord& week = book.weeks[book.nextWeek()];
    printAt(console, 11, OptionColumn, "Next: v " + std::string(opponentName(week.opponent)));
  } else {
    printAt(console, 11, OptionColumn, "The season is over");
  }
}

void Office::drawOptions() {
  int row = 13;
  auto option = [&](std::string_view text) {
    printAt(console, row, OptionColumn, text);
    row += 2;
  };
  if (matchUnderWay()) {
    option("P.  CONTINUE THE MATCH");
  } else if (weekOffered()) {
    option("P.  PLAY " + weekText(book.nextWeek()));
  }
  if (campOffered()) option("T.  TRAINING CAMP");
  if (draftOffered()) option("D.  DRAFT, THEN CAMP");
  option("S.  SEASON STATISTICS");
  option("L.  THE ROSTER");
  option(letsMatchesRun(book) ? "M.  MATCHES: LET THEM RUN" : "M.  MATCHES: CALL THE PLAYS");
  option("Q.  QUIT");
  printKeyLine(console, "The letter of an option  F1 ?: help");
}

void Office::showHelp() {
  showHelpScreen(console, " THE FRONT OFFICE ",
                 {"P    play the next match week, or go back to the match under way",
                  "T    the training camp (before the first week, or with an intake)",
                  "D    at the end of the season: draft the rookie intake, then the camp",
                  "S    the season's statistics", "L    the roster: every player of the squad",
                  "M    matches: you call every play, or the matches run by themselves",
                  "     (during a match X lets a drive run, Z the rest of the period)", "Q    quit",
                  "F1 ? this help"});
}

}  // namespace sideline::suite
