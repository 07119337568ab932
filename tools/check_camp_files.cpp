// The checker's reading of the training camp's files: rooky.dat and MAST.DAT.
#include <algorithm>

#include "common/data/camp_files.h"
#include "common/numbers/number_text.h"
#include "tools/check_scan.h"

namespace sideline::tools {

namespace {

// Field names in the order a rookie's items stand in the file. checkRookies picks them by place,
// so a change of order here would mislabel its findings.
const char* const RookieFields[] = {"name",    "position", "college", "age",
                                    "ability", "height",   "weight"};
const char* const ParticularsFields[] = {"shirt number", "college", "height", "weight"};

}  // namespace

// A failed read turns scan.going() false: the break leaves the rookie and the outer loop then
// ends, so one stop gives one finding.
void Checker::checkRookies() {
  Scan scan(*this, RookieFile, "the rookies flag, then 12 rookies of seven items when it is not 0");
  Int flag = 0;
  // With a flag of 0 no rookie is read, and whatever follows it is reported as surplus by
  // finishText.
  if (scan.integer(1, "rookies flag", flag) && flag != 0) {
    for (int r = 1; r <= RookieCount && scan.going(); ++r) {
      for (int i = 1; i <= 7; ++i) {
        // Items are numbered through the whole file, the flag being item 1: the college (i = 3) of
        // rookie 2 is 1 + 7 + 3 = item 11.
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
    // Must come straight after the first item, since it takes the line from the last item read.
    expectRowOnItsLine(scan, place, rowsReported);
    if (!scan.text(2, ParticularsFields[1], college)) break;
    if (!scan.real(3, ParticularsFields[2], height)) break;
    if (!scan.real(4, ParticularsFields[3], weight)) break;
  }
  // Also runs after a stopped read, when it checks the line ends only.
  scan.finishText();
}

}  // namespace sideline::tools
