// Options E and F: the leader tables of the match under way (rushing, receiving,
// interceptions, and the return tables of option G) and the sack table. Each table is read
// afresh from the match halves of its file, ranked with rankScores and printed from
// screenRow, the real row cursor, every row taken as roundHalfEven(screenRow).
#include <algorithm>
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/data/statistics.h"
#include "common/numbers/number_text.h"
#include "during/hub.h"
#include "during/screen_text.h"

namespace sideline {

namespace {

// Rows print with this picture from column 16 while the headings start at column 34, so a changed
// width here needs the headings changed too.
constexpr std::string_view LeaderPicture = R"(\                 \  ###   ####  ###.#  ####   ### )";
constexpr std::string_view LeaderHeadings = "    No    Yds    Ave    LG    TD ";
constexpr int Descending = 1;
constexpr int SackNameColumn = 27;
constexpr int SackFigureEnd = 52;
constexpr int SackBarEnd = 55;

// Ranking moves only keys and companions, so the row keeps the squad place needed to find the name
// afterwards.
struct LeaderRow {
  Int place = 0;
  LeaderHalf match;
};

struct LeaderTotals {
  Int no = 0;
  Int yds = 0;
  Int lg = 0;  // the greatest LG, never below 0
  Int td = 0;
};

int row(const Hub& hub) {
  return toInteger(hub.screenRow);
}

// A table without entries still prints its totals, and the zero count then gives 0 instead of a
// division by zero.
Real average(Int yards, Int count) {
  return count > 0 ? static_cast<Real>(yards) / static_cast<Real>(count) : Real{0};
}

// Sums are formed as long and go through checkedInt before they are stored, so the addition itself
// cannot wrap in Int.
void addToTotals(LeaderTotals& totals, const LeaderHalf& match) {
  totals.no = checkedInt(long{totals.no} + match.no);
  totals.yds = checkedInt(long{totals.yds} + match.yds);
  totals.td = checkedInt(long{totals.td} + match.td);
  totals.lg = std::max(totals.lg, match.lg);
}

}  // namespace

// Both tables share screenRow. With six rushers the heading is on row 6, the players on 7 to 12
// and the totals on 13; adding 2 puts the next heading on 15.
void Hub::showOffensiveScreen() {
  drawFrame(console);
  screenRow = 6;
  showLeaderTable("RUSHING");
  screenRow += 2;
  showLeaderTable("RECEIVING");
  pressAnyKey(console);
}

void Hub::showDefensiveScreen() {
  drawFrame(console);
  screenRow = 6;
  showLeaderTable("INTERCEPTIONS");
  screenRow += 2;
  showSackTable();
  pressAnyKey(console);
}

void Hub::showLeaderTable(std::string_view title) {
  console.moveTo(row(*this), titleColumn(26, title));
  console.printText("LOADING AND SORTING " + std::string(title) + " STATISTICS", true);

  Table<LeaderRow, SquadSize> rows;
  LeaderTotals totals;
  // The first three letters of the title choose the file, the ranking key and the number of rows
  // shown, so a reworded title can change all three.
  const std::string_view kind = title.substr(0, 3);
  const bool byNumber = kind == "INT";
  int n = 0;
  files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(1, p);
    const LeaderHalf match = readLeaderRecord(files, 1).match;
    if (match.no < 1) continue;
    ++n;
    rows[n] = {static_cast<Int>(p), match};
    // The companion is the index into rows, not the squad place; the printing loop depends on
    // that.
    scoreCompanions[n] = static_cast<Int>(n);
    const Real keyItem = byNumber ? match.no : match.yds;
    const Real otherItem = byNumber ? match.yds : match.no;
    // The second figure breaks ties as thousandths: 85 yards from 12 carries gives 85.012, ahead
    // of 85 yards from 10. Interceptions rank by number first, so 3 for 40 yards gives 3.04.
    scoreKeys[n] = keyItem + otherItem / Real{1000};
    addToTotals(totals, match);
  }
  files.closeFile(1);
  rankScores(1, n, Descending);

  console.moveTo(row(*this), 15);
  console.setColours(0, 7);
  console.printText(std::string(" ").append(title));
  console.tabTo(34);
  console.printText(LeaderHeadings, true);
  console.setColours(2, 0);
  screenRow += 1;

  const int most = kind == "KIC" || kind == "PUN" ? 3 : 6;
  // Players past the limit are not listed, but their figures are already in the totals.
  for (int k = 1; k <= std::min(n, most); ++k) {
    const LeaderRow& shown = rows[scoreCompanions[k]];
    const LeaderHalf& m = shown.match;
    console.moveTo(row(*this), 16);
    console.printUsing(LeaderPicture,
                       {squad[shown.place].name, int{m.no}, int{m.yds}, average(m.yds, m.no),
                        int{m.lg}, int{m.td}},
                       true);
    screenRow += 1;
  }

  // screenRow stays on the totals row here, whereas showSackTable moves past its own; callers add
  // their gap with that in mind.
  console.moveTo(row(*this), 15);
  console.setColours(0, 7);
  console.printUsing(" " + std::string(LeaderPicture),
                     {std::string("Totals"), int{totals.no}, int{totals.yds},
                      average(totals.yds, totals.no), int{totals.lg}, int{totals.td}},
                     true);
  console.setColours(2, 0);
}

// Unlike the leader tables, the companions hold squad places directly, because the key itself is
// the only figure to print.
void Hub::showSackTable() {
  console.moveTo(row(*this), 23);
  console.printText("LOADING AND SORTING SACK STATISTICS", true);

  Real total = 0;
  int n = 0;
  files.openRecordFile(1, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(1, p);
    const Real sacks = readSackRecord(files, 1).match;
    if (!(sacks > 0)) continue;
    ++n;
    total += sacks;
    scoreCompanions[n] = static_cast<Int>(p);
    scoreKeys[n] = sacks;
  }
  files.closeFile(1);
  rankScores(1, n, Descending);

  // Blanks columns 16 to 65 to wipe the loading message, which is longer than the bar drawn over
  // it.
  console.moveTo(row(*this), 16);
  console.spaces(50);
  console.moveTo(row(*this), 24);
  console.setColours(0, 7);
  console.printText("   SACKS                    No  ");
  console.setColours(2, 0);
  console.spaces(10);
  screenRow += 1;

  for (int k = 1; k <= std::min(n, 7); ++k) {
    const std::string figure = numberText(scoreKeys[k]);
    // Aligns the figure's last character on column 52: three characters start in column 50 and
    // leave the name 23 places.
    const int figureColumn = SackFigureEnd + 1 - static_cast<int>(figure.size());
    // A long name is cut so that the figure keeps its place on the row.
    const std::size_t room = static_cast<std::size_t>(std::max(0, figureColumn - SackNameColumn));
    console.moveTo(row(*this), SackNameColumn);
    console.printText(firstCharacters(squad[scoreCompanions[k]].name, room));
    console.tabTo(figureColumn);
    console.printNumber(scoreKeys[k], true);
    screenRow += 1;
  }

  console.moveTo(row(*this), 24);
  console.setColours(0, 7);
  console.printText("   Total");
  // Only the whole part sets the starting column, so decimals of the total run on to the right of
  // column 52.
  console.tabTo(SackFigureEnd + 1 - static_cast<int>(numberText(floorReal(total)).size()));
  console.printNumber(total);
  // A total with more decimals than the bar has room for ends the bar after its blank.
  console.spaces(std::max(0, SackBarEnd + 1 - console.cursorColumn()));
  console.setColours(2, 0);
  screenRow += 1;
}

}  // namespace sideline
