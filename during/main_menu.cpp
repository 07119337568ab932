// The hub's main menu in its two forms, the key loop that opens the screens, and the two H
// paths that end the run: starting or continuing the match (hand-off to MATCH) and, once the
// match is over, the post-match processing (hand-off to ROUNDUP).
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "common/program/program.h"
#include "during/hub.h"

namespace sideline {

namespace {

constexpr int ScoreFile = 1;
constexpr int DurFile = 1;
constexpr int QuartersFile = 1;

void printAt(Console& console, int row, int column, std::string_view text, bool lineEnd) {
  console.moveTo(row, column);
  console.printText(text, lineEnd);
}

// The next menu key, upper-cased. A key without a character (a cursor or function key) comes
// as code 0 and its scan code; both are taken and the key is ignored, so that the scan code
// of an arrow is never read as a letter.
std::string menuKey(Console& console) {
  console.flushKeys();
  const std::string key = console.waitKey();
  if (key == std::string(1, '\0')) {
    console.waitKey();
    return "";
  }
  return upperCase(key);
}

// How many line-up slots each squad place fills; a slot outside the squad stops here.
Table<int, SquadSize> slotsPerPlace(const LineUp& lineUp) {
  Table<int, SquadSize> slots;
  for (int s = 1; s <= LineUpSize; ++s) ++slots[lineUp[s]];
  return slots;
}

bool fitsQuartersRecord(long value) {
  // The integer and its line end must fit the record.
  return commaNumber(static_cast<int>(checkedInt(value))).size() + 2 <=
         static_cast<std::size_t>(QuartersPlayedRecordLength);
}

// Checks, before anything is written, that every count the period adds still fits its
// QTRPL.DAT record; one that would not stops the run with every file as it was.
void checkQuartersFit(Files& files, const LineUp& lineUp, bool fromZero) {
  const Table<int, SquadSize> slots = slotsPerPlace(lineUp);
  if (fromZero) return;  // at most 28 periods from a cleared record: always fits
  files.openRecordFile(QuartersFile, QuartersPlayedFile, QuartersPlayedRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    if (slots[p] == 0) continue;
    files.loadRecord(QuartersFile, p);
    const long value = readQuartersPlayed(files, QuartersFile);
    for (int added = 1; added <= slots[p]; ++added) {
      if (!fitsQuartersRecord(value + added)) throw Failure("FIELD overflow");
    }
  }
  files.closeFile(QuartersFile);
}

MatchReportHeader nextPeriodHeader(const MatchReportHeader& loaded, Int matchFlag) {
  if (loaded.matchStage == BeforeKickOff) {
    MatchReportHeader started;
    started.matchStage = 1;
    started.matchFlag = matchFlag;
    return started;
  }
  MatchReportHeader next = loaded;
  next.matchStage = checkedInt(long{loaded.matchStage} + 1);
  next.matchFlag = matchFlag;
  return next;
}

void countQuartersPlayed(Files& files, const LineUp& lineUp, bool clearFirst) {
  files.openRecordFile(QuartersFile, QuartersPlayedFile, QuartersPlayedRecordLength);
  if (clearFirst) {
    for (int r = 1; r <= QuartersPlayedCount; ++r) {
      writeQuartersPlayed(files, QuartersFile, 0);
      files.storeRecord(QuartersFile, r);
    }
  }
  for (int s = 1; s <= LineUpSize; ++s) {
    const int p = lineUp[s];
    files.loadRecord(QuartersFile, p);
    const Int played = readQuartersPlayed(files, QuartersFile);
    files.loadRecord(QuartersFile, p);
    writeQuartersPlayed(files, QuartersFile, checkedInt(long{played} + 1));
    files.storeRecord(QuartersFile, p);
  }
  files.closeFile(QuartersFile);
}

}  // namespace

void Hub::drawMainMenu() {
  drawFrame(console);
  console.setColours(0, 7);
  printAt(console, 5, 25, " M E N U   O F   O P T I O N S ", true);
  console.setColours(2, 0);
  printAt(console, 8, 28, "A.  CHANGE TEAM", true);
  if (beforeTheMatch()) {
    console.setColours(0, 7);
    printAt(console, 14, 27, " H.  START THE MATCH ", true);
  } else {
    printAt(console, 10, 28, "B.  SCORE-BOARD", true);
    printAt(console, 13, 28, "C.  MATCH STATISTICS", true);
    printAt(console, 15, 28, "D.  PASSING STATISTICS", true);
    printAt(console, 17, 28, "E.  OFFENSIVE STATISTICS", true);
    printAt(console, 19, 28, "F.  DEFENSIVE STATISTICS", true);
    printAt(console, 21, 28, "G.  SPECIAL TEAM STATISTICS", true);
    console.setColours(0, 7);
    printAt(console, 23, 27, " H.  Continue... ", false);
  }
  console.setColours(2, 0);
}

void Hub::showMainMenu() {
  drawMainMenu();
  for (;;) {
    const std::string key = menuKey(console);
    if (key == "H") {
      if (header.matchOver == 1) finishMatch();
      startOrContinueMatch();
    }
    if (key == "A") {
      teamChange();
      drawMainMenu();
      continue;
    }
    if (beforeTheMatch() || key.size() != 1) continue;
    switch (key[0]) {
      case 'B':
        showScoreboard();
        break;
      case 'C':
        showMatchStatistics();
        break;
      case 'D':
        showPassingScreen();
        break;
      case 'E':
        showOffensiveScreen();
        break;
      case 'F':
        showDefensiveScreen();
        break;
      case 'G':
        showSpecialTeamsScreen();
        break;
      default:
        continue;
    }
    drawMainMenu();
  }
}

void Hub::startOrContinueMatch() {
  files.openRecordFile(ScoreFile, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(ScoreFile, SeasonControlRecord);
  seasonControl = readSeasonControl(files, ScoreFile);
  files.loadRecord(ScoreFile, FlagBRecord);
  flagB = readFlagB(files, ScoreFile);
  header.matchFlag = matchFlagOf(seasonControl, flagB);
  files.closeAllFiles();

  const bool starting = beforeTheMatch();
  const MatchReportHeader next = nextPeriodHeader(header, header.matchFlag);
  checkQuartersFit(files, lineUp, starting);

  files.openRecordFile(DurFile, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(DurFile, 1);
  writeMatchReportHeader(files, DurFile, next);
  files.storeRecord(DurFile, 1);
  files.closeFile(DurFile);

  countQuartersPlayed(files, lineUp, starting);
  storeLineUp(files, lineUp);
  // The period started and MATCH's first play stand together: a stop between them leaves
  // the period unstarted for whichever program comes next.
  handOff(files, "MATCH", true);
}

void Hub::finishMatch() {
  doctorsReport();

  files.openRecordFile(ScoreFile, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(ScoreFile, SeasonControlRecord);
  seasonControl = readSeasonControl(files, ScoreFile);
  files.loadRecord(ScoreFile, SeasonControlRecord);
  seasonControl.lastPointsFor = header.clubPoints;
  seasonControl.lastPointsAgainst = header.opponentPoints;
  writeSeasonControl(files, ScoreFile, seasonControl);
  files.storeRecord(ScoreFile, SeasonControlRecord);
  files.closeFile(ScoreFile);

  seasonUpdateAndVote();

  files.openRecordFile(DurFile, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(DurFile, 1);
  writeMatchReportHeader(files, DurFile, MatchReportHeader{});
  files.storeRecord(DurFile, 1);
  // The post-match road stands with the roundup's close of the week, never alone: the week
  // is counted once, whichever program starts after a stop between them.
  handOff(files, "ROUNDUP", true);
}

}  // namespace sideline
