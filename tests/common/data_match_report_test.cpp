// dur.dat and QTRPL.DAT.
#include <gtest/gtest.h>

#include <string>

#include "common/data/match_report.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// Fills the text with zero bytes to the full record length, so records joined with + each start on
// a record boundary. The text must not be longer than a record: the unsigned subtraction would
// wrap to a huge count and std::string would throw.
std::string record(const std::string& text) {
  return text + std::string(MatchReportRecordLength - text.size(), '\0');
}

TEST(MatchReportFile, HeaderAndScoringLines) {
  ScratchFolder scratch;
  // Record 1 is the header, whose last item is the number of scoring lines, and scoring line n
  // sits in record n + 1. One line is quoted and the next is bare; both must come out as the same
  // plain text.
  scratch.writeData("DUR.DAT", record("3,1,4,5,6,7,8,0,14,7,2\r\n") +
                                   record("\"1 TD Brown 12 yd run\"\r\n") +
                                   record("2 FG Lee 30 yd\r\n") + record("\"3 unread\"\r\n"));
  Files files(scratch.data());
  MatchReportHeader header;
  ScoringLines lines;
  loadMatchReport(files, header, lines);
  EXPECT_EQ(header.matchStage, 3);
  EXPECT_EQ(header.matchFlag, 1);
  EXPECT_EQ(header.reportItem3, 4);
  EXPECT_EQ(header.reportItem7, 8);
  EXPECT_EQ(header.matchOver, 0);
  EXPECT_EQ(header.clubPoints, 14);
  EXPECT_EQ(header.opponentPoints, 7);
  EXPECT_EQ(header.scoringLineCount, 2);
  EXPECT_EQ(lines[1], "1 TD Brown 12 yd run");
  EXPECT_EQ(lines[2], "2 FG Lee 30 yd");
  // The header's count of 2 ends the load after record 3, so the text in record 4 stays out of the
  // table.
  EXPECT_EQ(lines[3], "");
  files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);  // closed again
}

TEST(MatchReportFile, NoScoringLinesReadsNoFurtherRecord) {
  ScratchFolder scratch;
  scratch.writeData("dur.dat", record("1,0,0,0,0,0,0,0,0,0,0\r\n"));
  Files files(scratch.data());
  MatchReportHeader header;
  ScoringLines lines;
  loadMatchReport(files, header, lines);  // record 2 is all zero bytes: reading it would stop
  EXPECT_EQ(header.scoringLineCount, 0);
}

TEST(MatchReportFile, CountBeyondTheTableStops) {
  ScratchFolder scratch;
  // The count is one more than the table holds, and all 29 records are really written, so the stop
  // comes from the subscript and not from a record of zero bytes.
  std::string bytes = record("1,0,0,0,0,0,0,0,0,0,29\r\n");
  for (int e = 1; e <= 29; ++e) bytes += record("1 score\r\n");
  scratch.writeData("dur.dat", bytes);
  Files files(scratch.data());
  MatchReportHeader header;
  ScoringLines lines;
  try {
    loadMatchReport(files, header, lines);
    // FAIL() returns from the test, so the check after the try block runs only when the load has
    // thrown.
    FAIL() << "29 scoring lines fitted a table of 28";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Subscript out of range");
  }
  // Lines are put into the table as they are read: the 28 that fit are in place when the 29th
  // stops the load.
  EXPECT_EQ(lines[28], "1 score");
}

TEST(MatchReportFile, HeaderWrittenInCommaStyleKeepsTheScoringLines) {
  ScratchFolder scratch;
  const std::string old = record("-99,0,0,0,0,0,0,0,0,0,0\r\nmore");
  scratch.writeData("dur.dat", old + record("\"4 safety\"\r\n"));
  Files files(scratch.data());
  files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(1, 1);
  // The read leaves the record's place after the eleventh item. The second load of record 1 puts
  // it back at the first byte; without that the header would be written behind the old one.
  MatchReportHeader header = readMatchReportHeader(files, 1);
  EXPECT_EQ(header.matchStage, BeforeKickOff);
  header.matchStage = 1;
  files.loadRecord(1, 1);
  writeMatchReportHeader(files, 1, header);
  files.storeRecord(1, 1);
  files.closeFile(1);
  const std::string line = "1,0,0,0,0,0,0,0,0,0,0\r\n";
  // The new line has 23 bytes and the old one had 25, because -99 became 1. What follows the new
  // line end is therefore the old CR LF and "more", taken from byte 23 of the old record.
  EXPECT_EQ(scratch.readData("dur.dat"),
            line + old.substr(line.size()) + record("\"4 safety\"\r\n"));
}

TEST(QuartersPlayedFile, CountsUpToNinetyNine) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, QuartersPlayedFile, QuartersPlayedRecordLength);
  // A record of zero bytes cannot be read, so the count has to be written once before the loop can
  // read it.
  writeQuartersPlayed(files, 1, 0);
  files.storeRecord(1, 1);
  for (int period = 1; period <= 99; ++period) {
    files.loadRecord(1, 1);
    const Int v = readQuartersPlayed(files, 1);
    // Loads again only to move the place back to the first byte. After reading "9" and its line
    // end, one byte of the four is left, and "10" with its line end needs all four.
    files.loadRecord(1, 1);
    writeQuartersPlayed(files, 1, static_cast<Int>(v + 1));
    files.storeRecord(1, 1);
  }
  files.loadRecord(1, 1);
  EXPECT_EQ(readQuartersPlayed(files, 1), 99);
  files.loadRecord(1, 1);
  try {
    // "100" with CR LF takes five bytes. The failed write is not stored, so the file still holds
    // 99 at the end.
    writeQuartersPlayed(files, 1, 100);
    FAIL() << "three digits and a line end fitted four bytes";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "FIELD overflow");
  }
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("QTRPL.DAT"), "99\r\n");
}

}  // namespace
}  // namespace sideline
