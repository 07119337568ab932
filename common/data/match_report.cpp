// dur.dat and QTRPL.DAT.
#include "common/data/match_report.h"

namespace sideline {

// Expects record 1 to be in the buffer already, as loadMatchReport arranges with loadRecord. The
// fields are filled by position, in the order writeMatchReportHeader uses.
MatchReportHeader readMatchReportHeader(Files& files, int number) {
  MatchReportHeader h;
  files.readItems(number, h.matchStage, h.matchFlag, h.reportItem3, h.reportItem4, h.reportItem5,
                  h.reportItem6, h.reportItem7, h.matchOver, h.clubPoints, h.opponentPoints,
                  h.scoringLineCount);
  return h;
}

void writeMatchReportHeader(Files& files, int number, const MatchReportHeader& h) {
  files.writeItems(number,
                   {int{h.matchStage}, int{h.matchFlag}, int{h.reportItem3}, int{h.reportItem4},
                    int{h.reportItem5}, int{h.reportItem6}, int{h.reportItem7}, int{h.matchOver},
                    int{h.clubPoints}, int{h.opponentPoints}, int{h.scoringLineCount}});
}

void loadMatchReport(Files& files, MatchReportHeader& header, ScoringLines& lines) {
  files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(1, 1);
  header = readMatchReportHeader(files, 1);
  // The table holds 28 lines; a larger count is outside the data model and stops here.
  for (int e = 1; e <= header.scoringLineCount; ++e) {
    // Indexing comes before loading, so a count of 29 fails at e = 29 without record 30 being
    // asked for.
    std::string& line = lines[e];
    files.loadRecord(1, e + 1);
    files.readItems(1, line);
  }
  files.closeFile(1);
}

Int readQuartersPlayed(Files& files, int number) {
  Int value = 0;
  files.readItems(number, value);
  return value;
}

void writeQuartersPlayed(Files& files, int number, Int value) {
  files.writeItems(number, {int{value}});
}

}  // namespace sideline
