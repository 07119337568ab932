// The checker's reading of sCORE.DAT, the season control file.
#include <algorithm>

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/numbers/number_text.h"
#include "suite/league/season_book.h"
#include "tools/check_scan.h"

namespace sideline::tools {

namespace {

// Walks the season control file record by record through one Scan: six integers, the book's
// records of five, then a single flag, and last a look for records beyond the fixed number. Once a
// load falls past the end of the file, the Scan ignores later loads and reads, so the steps here
// run on without testing for it.
const char* const SeasonFields[] = {"carriedA",          "matchWeek", "lastPointsFor",
                                    "lastPointsAgainst", "carriedB",  "flagA"};
const char* const BookFields[] = {"opponent", "strength", "played", "pointsFor", "pointsAgainst"};

}  // namespace

void Checker::checkSeasonControl() {
  Scan scan(*this, SeasonControlFile,
            "record 1 of six integers, the season book in records 2 to 17, flagB in record 18",
            SeasonControlRecordLength, FlagBRecord);
  if (!scan.open()) return;
  scan.load(SeasonControlRecord);
  Table<Int, 6> values;
  bool whole = true;
  // The lengths below need all six values, so one failed read rules them out.
  for (int i = 1; i <= 6; ++i) whole = scan.integer(i, SeasonFields[i - 1], values[i]) && whole;
  if (whole) {
    // The points of a match report already read are used if there are any, else those standing in
    // the record.
    const Int pointsFor = matchReportRead ? matchClubPoints : values[3];
    const Int pointsAgainst = matchReportRead ? matchOpponentPoints : values[4];
    // Six items of 3 characters make 18 bytes, with five commas and the line end 25.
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
      // Leaves only this record; the next load sets the scan going again.
      if (!scan.integer(i, BookFields[i - 1], value)) break;
      if (i == 3 && value != 0 && value != 1) {
        scan.model(i, BookFields[i - 1], inQuotes(scan.lastItemText()) + "; expected 0 or 1");
      }
    }
  }
  scan.load(FlagBRecord);
  Int flagB = 0;
  scan.integer(1, "flagB", flagB);
  scan.finishRecords(suite::SeasonControlRecords);
}

}  // namespace sideline::tools
