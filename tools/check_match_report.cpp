// The checker's reading of the match report: dur.dat and QTRPL.DAT.
#include <algorithm>

#include "common/data/match_report.h"
#include "common/numbers/number_text.h"
#include "tools/check_scan.h"

namespace sideline::tools {

namespace {

// Checks two files of fixed-length records through Scan: open, load a record, take its items, and
// finish with the records as a whole. checkMatchReport leaves the stage and the points in the
// Checker, and checkQuartersPlayed uses the stage to decide how grave its own findings are, so it
// has to run second.
const char* const HeaderFields[] = {
    "matchStage",  "matchFlag", "reportItem3", "reportItem4",    "reportItem5",     "reportItem6",
    "reportItem7", "matchOver", "clubPoints",  "opponentPoints", "scoringLineCount"};

}  // namespace

void Checker::checkMatchReport() {
  Scan scan(*this, MatchReportFile, "record 1 of eleven integers, then one scoring line a record",
            MatchReportRecordLength, 1);
  if (!scan.open()) return;
  scan.load(1);
  Table<Int, 11> header;
  for (int i = 1; i <= 11; ++i) {
    // Leaves matchReportRead false, so later families do not take the stage as known.
    if (!scan.integer(i, HeaderFields[i - 1], header[i])) return;
  }
  matchReportRead = true;
  matchStage = header[1];
  matchClubPoints = header[9];
  matchOpponentPoints = header[10];
  Int lines = header[11];
  // Too many lines is a Stop, a negative count a Model finding. The count is then clamped so the
  // loop stays within the records: 40 becomes 28 and -3 becomes 0.
  if (lines > MaxScoringLines || lines < 0) {
    add(lines > MaxScoringLines ? Severity::Stop : Severity::Model,
        scan.where() + ": " + itemLabel(11, "scoringLineCount") + ": " +
            inQuotes(scan.lastItemText()) + "; expected 0 to 28" + scan.at());
    lines = std::clamp<Int>(lines, 0, MaxScoringLines);
  }
  for (int line = 1; line <= lines; ++line) {
    // Record 1 is the header, so scoring line n is in record n + 1.
    scan.load(line + 1);
    std::string text;
    if (!scan.text(1, "scoring line", text)) continue;
    const double quarter = numberValue(text.substr(0, 2));
    // The last test refuses fractions: 2.5 is cut to 2 and differs. The range is tested first, so
    // the cast sees only values from 1 to 5.
    if (quarter < 1 || quarter > 5 || quarter != static_cast<int>(quarter)) {
      scan.model(1, "scoring line",
                 inQuotes(text) +
                     " names no period; expected 1 to 5 in its "
                     "first two characters");
    }
  }
  // Lines of an earlier match past this one's count stay, as the programs leave them.
  scan.finishRecords(1 + MaxScoringLines);
}

void Checker::checkQuartersPlayed() {
  Scan scan(*this, QuartersPlayedFile, "45 records of one integer", QuartersPlayedRecordLength,
            QuartersPlayedCount);
  if (!scan.open()) return;
  // Marks where this file's findings begin, so that the loop below leaves those of earlier
  // families alone.
  const std::size_t before = findings.size();
  for (int place = 1; place <= QuartersPlayedCount; ++place) {
    scan.load(place);
    Int value = 0;
    if (!scan.integer(1, "quartersPlayed", value)) continue;
    if (value < 0 || value > 99) {
      scan.model(1, "quartersPlayed", inQuotes(scan.lastItemText()) + "; expected 0 to 99");
    }
  }
  // Between matches the hub clears the records at the kick-off before it reads one, so what
  // would stop it mid-match stops nobody yet.
  const bool noMatchUnderWay = matchReportRead && (matchStage == 0 || matchStage == BeforeKickOff);
  for (std::size_t i = before; noMatchUnderWay && i < findings.size(); ++i) {
    // Only stops are lowered. If the match report could not be read the loop does not run at all
    // and they stay stops.
    if (findings[i].severity != Severity::Stop) continue;
    findings[i].severity = Severity::Model;
    findings[i].line +=
        " (read by the hub only while a match is under way; the next kick-off "
        "clears the file first)";
  }
  scan.finishRecords(QuartersPlayedCount);
}

}  // namespace sideline::tools
