// Options D and G: every quarterback's passing figures of the match under way, and the
// kicker's, the punter's and the returners' figures. Both read QBKP.DAT afresh each time.
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/data/statistics.h"
#include "during/hub.h"
#include "during/screen_text.h"

namespace sideline {

namespace {

constexpr std::string_view PassingTitle = " PASSING STATISTICS ";
constexpr std::string_view SpecialTeamsTitle = " SPECIAL TEAM STATISTICS ";
constexpr int FirstQuarterbackRow = 8;
// Each block moves screenRow down five rows, so a page starts them at rows 8, 13 and 18. The third
// puts its figures on row 20 and leaves screenRow at 23, which calls for a new page.
constexpr int LastQuarterbackRow = 18;           // a block below it would reach the prompt row
constexpr std::size_t QuarterbackNameRoom = 25;  // the bar from column 13 ends before "Yards"
constexpr std::size_t SpecialistNameRoom = 20;   // the bar from column 13 ends before column 35

// One half of a QBKP.DAT record, read after the season half so that the match half remains.
PassingHalf readMatchHalf(Files& files, int record, int items) {
  files.loadRecord(1, record);
  // The result of this first call is dropped: it serves to step past the season half. The item
  // count must fit the record, since it also decides where the match half begins.
  readPassingHalf(files, 1, items);
  return readPassingHalf(files, 1, items);
}

void printTitle(Hub& hub, double k, std::string_view title) {
  // The extra 1 counts the blank printed before the name. The column below is worked out from the
  // cut name, the one titleName tested for room.
  const std::string name = titleName(k, hub.clubNames.clubName, 1 + title.size());
  hub.console.moveTo(5, titleColumn(k, name));
  hub.console.setColours(0, 7);
  hub.console.printText(" " + name + std::string(title), true);
  hub.console.setColours(2, 0);
}

// Puts screenRow back to the top, from where showQuarterback moves it down block by block; every
// new page must therefore begin here.
void startPassingPage(Hub& hub) {
  drawFrame(hub.console);
  printTitle(hub, 30, PassingTitle);
  hub.screenRow = FirstQuarterbackRow;
}

void showQuarterback(Hub& hub, int place) {
  Console& console = hub.console;
  // Five items a half whichever record the place leads to, a stray quarterback's too.
  const PassingHalf match = readMatchHalf(hub.files, place - 2, PasserItemCount);
  const Int completions = match[1], attempts = match[2], yards = match[3];
  const Int touchdowns = match[4], interceptions = match[5];
  // Without attempts the rate is 0 rather than a division by zero. 12 completions in 20 attempts
  // give 0.6 * 100, printed as 60.0 %.
  const Real rate = attempts > 0
                        ? static_cast<Real>(completions) / static_cast<Real>(attempts) * Real{100}
                        : Real{0};
  const int row = toInteger(hub.screenRow);
  console.moveTo(row, 13);
  console.setColours(0, 7);
  console.printText(inBlanks(firstCharacters(hub.squad[place].name, QuarterbackNameRoom)));
  console.setColours(2, 0);
  console.tabTo(40);
  console.printText("Yards");
  console.tabTo(55);
  console.printText("TDs     Int", true);
  hub.screenRow += 2;
  // A quarterback without an attempt keeps his heading while the figures row stays empty;
  // screenRow moves on by the same amount either way.
  if (attempts > 0) {
    console.setColours(6);
    console.moveTo(toInteger(hub.screenRow), 18);
    console.printNumber(int{completions});
    console.printText("/");
    console.printNumber(int{attempts});
    console.tabTo(28);
    console.printUsing("####.# %", {rate});
    console.tabTo(40);
    console.printUsing("#####", {int{yards}});
    console.tabTo(56);
    console.printNumber(int{touchdowns});
    console.tabTo(64);
    console.printNumber(int{interceptions}, true);
  }
  hub.screenRow += 3;
}

// The slot leads through lineUp to a squad place and so to the name. The cursor is left at column
// 35 in the normal colours, where the callers go on printing figures on the same row.
void printSpecialist(Hub& hub, int row, std::string_view role, int slot) {
  Console& console = hub.console;
  console.moveTo(row, 5);
  console.printText(role);
  console.setColours(0, 7);
  console.printText(
      inBlanks(firstCharacters(hub.squad[hub.lineUp[slot]].name, SpecialistNameRoom)));
  console.setColours(2, 0);
  console.tabTo(35);
}

void showKicker(Hub& hub, const PassingHalf& k) {
  Console& console = hub.console;
  printSpecialist(hub, 7, "Kicking ", 23);
  console.printText("EPs ");
  console.printNumber(int{k[1]});
  console.printText("/");
  console.printNumber(int{k[2]});
  console.printText("   FGs ");
  console.printNumber(int{k[3]});
  console.printText("/");
  console.printNumber(int{k[4]});
  if (k[5] > 0) {
    console.tabTo(68);
    console.printText("Long ");
    console.printNumber(int{k[5]}, true);
  }
}

void showPunter(Hub& hub, const PassingHalf& u) {
  Console& console = hub.console;
  printSpecialist(hub, 9, "Punting ", 24);
  console.printNumber(int{u[1]});
  console.printText("-");
  console.printNumber(int{u[2]});
  console.printText(" yards");
  // 4 punts for 170 yards give 42.5; no punts show 0.0 instead of dividing by zero.
  const Real average = u[1] > 0 ? static_cast<Real>(u[2]) / static_cast<Real>(u[1]) : Real{0};
  console.tabTo(53);
  console.printUsing("Ave  ##.# ", {average});
  console.tabTo(68);
  console.printText("Long ");
  console.printNumber(int{u[3]}, true);

  // This second row takes items 5, 4 and 6 in that order, so the screen does not follow the
  // record.
  console.moveTo(11, 31);
  console.printText("Return yards ");
  console.printNumber(int{u[5]});
  console.tabTo(52);
  console.printText("TBs ");
  console.printNumber(int{u[4]});
  console.tabTo(63);
  console.printText("Blocked ");
  console.printNumber(int{u[6]}, true);
}

}  // namespace

void Hub::showPassingScreen() {
  startPassingPage(*this);
  files.openRecordFile(1, PassingFile, PassingRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    if (squad[p].position != "QB") continue;
    // More quarterbacks than one screen holds go on to a further page.
    if (toInteger(screenRow) > LastQuarterbackRow) {
      // The page is turned before a block is drawn, not after one, so a full page with no
      // quarterback left to show is not followed by an empty one. The file stays open across
      // pages.
      pressAnyKey(console);
      startPassingPage(*this);
    }
    showQuarterback(*this, p);
  }
  files.closeFile(1);
  pressAnyKey(console);
}

void Hub::showSpecialTeamsScreen() {
  drawFrame(console);
  files.openRecordFile(1, PassingFile, PassingRecordLength);
  const PassingHalf kicker = readMatchHalf(files, KickerRecord, PasserItemCount);
  const PassingHalf punter = readMatchHalf(files, PunterRecord, PunterItemCount);
  files.closeFile(1);
  printTitle(*this, 27, SpecialTeamsTitle);
  showKicker(*this, kicker);
  showPunter(*this, punter);
  // Leaves a row free below the punter's second line on row 11.
  screenRow = 13;
  showLeaderTable("PUNT RETURNS");
  screenRow += 2;
  showLeaderTable("KICK-OFF RETURNS");
  pressAnyKey(console);
}

}  // namespace sideline
