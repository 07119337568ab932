// SCORE.DAT records 1 and 18 and the match flag they decide.
#include <gtest/gtest.h>

#include <string>

#include "common/data/season_control.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// Zero bytes fill the text up to one whole record. A text longer than the record would make the
// unsigned length wrap, and the string constructor would throw.
std::string padded(const std::string& text) {
  return text + std::string(SeasonControlRecordLength - text.size(), '\0');
}

TEST(SeasonControlRecord, ReadsTheSixItemsAndRewritesKeepingTheRecordTail) {
  ScratchFolder scratch;
  const std::string record1 = padded("7,12,21,14,3,0\r\nXYZ");
  // The file has just two records. Storing the later flag record must therefore lengthen it.
  scratch.writeData("SCORE.DAT", record1 + padded("2\r\n"));
  Files files(scratch.data());
  files.openRecordFile(1, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(1, SeasonControlRecord);
  SeasonControl control = readSeasonControl(files, 1);
  EXPECT_EQ(control.carriedA, 7);
  EXPECT_EQ(control.matchWeek, 12);
  EXPECT_EQ(control.lastPointsFor, 21);
  EXPECT_EQ(control.lastPointsAgainst, 14);
  EXPECT_EQ(control.carriedB, 3);
  EXPECT_EQ(control.flagA, 0);
  files.loadRecord(1, 2);
  // readFlagB takes one item from whatever record is in the buffer, so it can be tried here on
  // record 2.
  EXPECT_EQ(readFlagB(files, 1), 2);

  control.lastPointsFor = 3;
  control.lastPointsAgainst = 0;
  // The buffer holds record 2 by now. Loading record 1 again brings back its own tail with XYZ and
  // sets the place to the first byte; without it the tail of record 2 would be stored in record 1.
  files.loadRecord(1, SeasonControlRecord);
  writeSeasonControl(files, 1, control);
  files.storeRecord(1, SeasonControlRecord);
  // Record 18 lies beyond the end and loads as zero bytes. Left out, this load would let the tail
  // of record 1 be carried into record 18.
  files.loadRecord(1, FlagBRecord);
  writeFlagB(files, 1, -1);
  files.storeRecord(1, FlagBRecord);
  files.closeFile(1);

  const std::string line = "7,12,3,0,3,0\r\n";
  // The new line is 14 bytes against 16 before, so the old CR LF and XYZ follow it. Records 3 to
  // 17 were not written by anyone and appear as 15 records of zero bytes.
  const std::string expected = line + record1.substr(line.size()) + padded("2\r\n") +
                               std::string(15 * SeasonControlRecordLength, '\0') + padded("-1\r\n");
  EXPECT_EQ(scratch.readData("SCORE.DAT"), expected);
}

TEST(SeasonControlRecord, LineThatDoesNotFitStopsWithFieldOverflow) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, SeasonControlFile, SeasonControlRecordLength);
  // Six numbers of six characters, five commas and a line end make 36 + 5 + 2 = 43 bytes.
  SeasonControl wide{-32768, -32768, -32768, -32768, -32768, -32768};
  try {
    writeSeasonControl(files, 1, wide);
    FAIL() << "a 43-byte line fitted 32 bytes";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "FIELD overflow");
  }
}

TEST(SeasonControlRecord, MissingRecordStopsTheReader) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "score.dat", SeasonControlRecordLength);
  // Opening creates the missing file and loading beyond its end gives zero bytes without a
  // failure. The stop comes only when an item is read.
  files.loadRecord(1, SeasonControlRecord);
  try {
    readSeasonControl(files, 1);
    FAIL() << "read items from a record of zero bytes";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "FIELD overflow");
  }
}

TEST(SeasonControlRecord, MatchFlag) {
  struct Case {
    Int flagA, flagB, expected;
  };
  // The flag is 1 where one of the two values is above zero, and it is 1 and not a sum for {3, 3}.
  // The rows with -1 and -5 give 0, so a mere test for non-zero would fail here.
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 2, 1}, {-1, 0, 0}, {-1, -5, 0}, {3, 3, 1}};
  for (const Case& c : cases) {
    SeasonControl control;
    control.flagA = c.flagA;
    EXPECT_EQ(matchFlagOf(control, c.flagB), c.expected) << c.flagA << " " << c.flagB;
  }
}

}  // namespace
}  // namespace sideline
