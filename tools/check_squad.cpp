// The checker's reading of nAME.DAT, MINI.DAT and team.dat: the club's names, the squad and the
// line-up.
#include <algorithm>

#include "common/data/squad.h"
#include "common/numbers/number_text.h"
#include "tools/check_scan.h"

namespace sideline::tools {

namespace {

// Reads three text files, each through its own Scan, item by item until a read fails, and adds
// findings for values that read but do not fit. finishText closes each reading: it looks for
// surplus text only if no read failed, but checks the line ends either way. For the squad and the
// line-up, only the first row off its own line is reported, as one shift would usually put the
// following rows off too.
const char* const SquadFields[] = {"name",    "position",  "age",
                                   "ability", "mvpPoints", "injuryWeeks"};

}  // namespace

void Checker::checkClubNames() {
  Scan scan(*this, ClubNamesFile, "four texts");
  const char* const fields[] = {"clubName", "nameText2", "nameText3", "nameText4"};
  for (int i = 1; i <= 4; ++i) {
    std::string text;
    if (!scan.text(i, fields[i - 1], text)) break;
    // A quote lost: the text ran on over its line end into the next, which the programs show.
    if (text.find_first_of("\r\n\"") != std::string::npos) {
      std::string shown;
      // Line ends are spelt out so that the finding itself stays on one line.
      for (const char c : text) shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
      scan.model(i, fields[i - 1],
                 inQuotes(shown) +
                     " runs over its line end; expected four texts, each in quotes "
                     "on a line of its own");
    }
  }
  scan.finishText();
}

void Checker::checkSquad() {
  Scan scan(*this, SquadFile,
            "45 rows of six items (name, position, age, ability, "
            "mvpPoints, injuryWeeks)");
  bool rowsReported = false;
  // The going test is needed because a failed integer below breaks only out of the inner loop.
  for (int place = 1; place <= SquadSize && scan.going(); ++place) {
    std::string name, position;
    if (!scan.text(1, SquadFields[0], name)) break;
    // Must directly follow the row's first item, as the scan knows only the line of the last item
    // read.
    expectRowOnItsLine(scan, place, rowsReported);
    if (!scan.text(2, SquadFields[1], position)) break;
    // An unknown code gets this finding alone; the place is judged only for a known one.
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
    // Added directly because scan.model can only make Model findings, and this one is a Stop. The
    // item itself was read, so the loop goes on to the other slots.
    if (place < 1 || place > SquadSize) {
      // The hub counts the periods played by place at the kick-off: no place, no count.
      add(Severity::Stop, scan.where() + ": " + itemLabel(1, field) + ": " +
                              inQuotes(scan.lastItemText()) +
                              " is no squad place; expected 1 to 45 (the hub stops on it at "
                              "the kick-off: \"Subscript out of range\")" +
                              scan.at());
    }
  }
  scan.finishText();
}

}  // namespace sideline::tools
