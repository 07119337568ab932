// OVER.DAT, the leader files, S-SAC.DAT and QBKP.DAT.
#include <gtest/gtest.h>

#include <string>

#include "common/data/statistics.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// Brings the text to the given length with zero bytes. The text must fit, since the unsigned
// difference would wrap otherwise and the string constructor would throw.
std::string padded(const std::string& text, std::size_t length) {
  return text + std::string(length - text.size(), '\0');
}

TEST(TeamStatsFile, OneItemLinesAndFourItemLinesReadAlike) {
  std::string oneItemLines, fourItemLines;
  for (int k = 1; k <= TeamStatCount; ++k) {
    // Row k holds 10k to 10k + 3, for example 30, 31, 32, 33 in row 3. Each value names its row
    // and column, so a reader that slips by one item is caught at once.
    const int base = 10 * k;
    for (int f = 0; f < 4; ++f) oneItemLines += std::to_string(base + f) + "\r\n";
    fourItemLines += std::to_string(base) + "," + std::to_string(base + 1) + "," +
                     std::to_string(base + 2) + "," + std::to_string(base + 3) + "\r\n";
  }
  // The reader goes by items and takes a line end as it takes a comma, so both layouts must fill
  // the table alike.
  for (const std::string& bytes : {oneItemLines, fourItemLines}) {
    ScratchFolder scratch;
    scratch.writeData("OVER.DAT", bytes);
    Files files(scratch.data());
    TeamStats stats;
    loadTeamStats(files, stats);
    for (int k = 1; k <= TeamStatCount; ++k) {
      EXPECT_EQ(stats[k].seasonClub, 10 * k);
      EXPECT_EQ(stats[k].seasonOpponents, 10 * k + 1);
      EXPECT_EQ(stats[k].matchClub, 10 * k + 2);
      EXPECT_EQ(stats[k].matchOpponents, 10 * k + 3);
    }
    // Storing uses four items to a line whichever layout was read, so a file with one item to a
    // line is changed to the other form.
    storeTeamStats(files, stats);
    EXPECT_EQ(scratch.readData("OVER.DAT"), fourItemLines);
  }
}

TEST(LeaderFile, RecordReadAndRewrittenInPrintStyle) {
  EXPECT_EQ(leaderFileName("KIC"), "S-KIC.DAT");
  ScratchFolder scratch;
  const std::string old = padded("10,45,12,1,2,7,5,0\r\n", LeaderRecordLength);
  // Two equal records, of which only the second is changed. The first shows that load and store
  // work on the record asked for and leave its neighbour alone.
  scratch.writeData("S-RUS.DAT", old + old);
  Files files(scratch.data());
  files.openRecordFile(1, leaderFileName("RUS"), LeaderRecordLength);
  files.loadRecord(1, 2);
  LeaderRecord record = readLeaderRecord(files, 1);
  EXPECT_EQ(record.season.no, 10);
  EXPECT_EQ(record.season.yds, 45);
  EXPECT_EQ(record.season.lg, 12);
  EXPECT_EQ(record.season.td, 1);
  EXPECT_EQ(record.match.no, 2);
  EXPECT_EQ(record.match.yds, 7);
  EXPECT_EQ(record.match.lg, 5);
  EXPECT_EQ(record.match.td, 0);
  record.match = LeaderHalf{};
  // Reading has moved the place behind the eighth item; this load returns it to the first byte so
  // that the printed items cover the old ones.
  files.loadRecord(1, 2);
  printLeaderRecord(files, 1, record);
  files.storeRecord(1, 2);
  files.loadRecord(1, 2);
  // Each call reads the next four items from the current place. The first therefore returns the
  // season half and the second the match half, and their order here matters.
  EXPECT_EQ(readLeaderHalf(files, 1).yds, 45);
  EXPECT_EQ(readLeaderHalf(files, 1).no, 0);
  files.closeFile(1);
  // Print style puts a blank, or a minus sign, before a number and a blank after it, then comes
  // the comma. No line end is written, so the old bytes follow straight after these 35.
  const std::string printed = " 10 , 45 , 12 , 1 , 0 , 0 , 0 , 0 ,";
  EXPECT_EQ(scratch.readData("S-RUS.DAT"), old + printed + old.substr(printed.size()));
}

TEST(LeaderFile, FourDigitPrintStyleRecordFitsAndCommaStyleReplacesIt) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "S-INT.DAT", LeaderRecordLength);
  // Each item prints as "-999 ," with the minus sign in place of the leading blank. Eight of them
  // take 8 * 6 = 48 bytes, which must fit in one record.
  const LeaderRecord widest{{-999, -999, -999, -999}, {-999, -999, -999, -999}};
  printLeaderRecord(files, 1, widest);
  files.storeRecord(1, 1);
  files.loadRecord(1, 1);
  EXPECT_EQ(readLeaderRecord(files, 1).match.td, -999);
  files.loadRecord(1, 1);  // the read left the place at the end of the items
  writeLeaderRecord(files, 1, LeaderRecord{});
  files.storeRecord(1, 1);
  files.closeFile(1);
  // Only the 17 bytes of the new line are compared, because the rest of the longer printed record
  // is still behind it.
  EXPECT_EQ(scratch.readData("S-INT.DAT").substr(0, 17), "0,0,0,0,0,0,0,0\r\n");
}

TEST(SackFile, RealsInCommaStyle) {
  ScratchFolder scratch;
  const std::string old = padded("3.5,1.5\r\n", SackRecordLength);
  scratch.writeData("S-SAC.DAT", old);
  Files files(scratch.data());
  files.openRecordFile(1, SackFile, SackRecordLength);
  files.loadRecord(1, 1);
  SackRecord record = readSackRecord(files, 1);
  // 3.5 and 1.5 have exact 32-bit forms, so they can be compared without a tolerance.
  EXPECT_EQ(record.season, 3.5f);
  EXPECT_EQ(record.match, 1.5f);
  record.match = 0;
  files.loadRecord(1, 1);
  writeSackRecord(files, 1, record);
  files.storeRecord(1, 1);
  files.closeFile(1);
  // The new line has 7 bytes, just as many as "3.5,1.5" without its line end. The old CR LF
  // therefore stays behind the new one.
  EXPECT_EQ(scratch.readData("S-SAC.DAT"), "3.5,0\r\n" + old.substr(7));
}

TEST(PassingFile, HalvesOfFiveOrSixItems) {
  EXPECT_EQ(passingItemCount(1), 5);
  EXPECT_EQ(passingItemCount(KickerRecord), 5);
  EXPECT_EQ(passingItemCount(PunterRecord), 6);
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, PassingFile, PassingRecordLength);
  PassingHalf season;
  // Items count from 1. All six are filled with 111 to 666 and the second is then raised to 9999,
  // so that a four-digit value is in the record too.
  for (int i = 1; i <= PunterItemCount; ++i) season[i] = static_cast<Int>(i * 111);
  season[2] = 9999;
  printPassingRecord(files, 1, PunterItemCount, season, PassingHalf{});
  files.storeRecord(1, PunterRecord);
  // The buffer still holds the punter's 61 printed bytes. This record prints 62, so nothing of the
  // old one shows. The count of five leaves out the sixth item, 666, from both halves.
  printPassingRecord(files, 1, PasserItemCount, season, season);
  files.storeRecord(1, 1);

  files.loadRecord(1, PunterRecord);
  // The two reads share one load: the second goes on where the first stopped. A wrong item count
  // in the first would shift the whole second half.
  const PassingHalf readSeason = readPassingHalf(files, 1, PunterItemCount);
  const PassingHalf readMatch = readPassingHalf(files, 1, PunterItemCount);
  for (int i = 1; i <= PunterItemCount; ++i) {
    EXPECT_EQ(readSeason[i], season[i]);
    EXPECT_EQ(readMatch[i], 0);
  }
  files.closeFile(1);
  const std::string punter = " 111 , 9999 , 333 , 444 , 555 , 666 , 0 , 0 , 0 , 0 , 0 , 0 ,";
  const std::string passer = " 111 , 9999 , 333 , 444 , 555 , 111 , 9999 , 333 , 444 , 555 ,";
  const std::string bytes = scratch.readData("QBKP.DAT");
  // Storing record 5 makes the file five records long. The test ends here if it is shorter,
  // because the later substr calls would throw on a start beyond the end.
  ASSERT_EQ(bytes.size(), 5u * PassingRecordLength);
  EXPECT_EQ(bytes.substr(0, PassingRecordLength), padded(passer, PassingRecordLength));
  // Record 5 was stored from a buffer never loaded.
  EXPECT_EQ(bytes.substr(4 * PassingRecordLength), padded(punter, PassingRecordLength));
}

}  // namespace
}  // namespace sideline
