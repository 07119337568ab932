// Record files: the record buffer and its place, the bytes a record keeps after its line end,
// records beyond the end of the file, and the failures of reading and writing past a record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::failureOf;
using testing::ScratchFolder;

std::string zeros(std::size_t count) {
  return std::string(count, '\0');
}

// text followed by zero bytes up to length.
std::string padded(const std::string& text, std::size_t length) {
  return text + zeros(length - text.size());
}

TEST(RecordFile, NewRecordWrittenWithZeroHoldsItsLineEndThenAZeroByte) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "QTRPL.DAT", 4);
  files.loadRecord(1, 1);
  files.writeItems(1, {0});
  files.storeRecord(1, 1);
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("QTRPL.DAT"), std::string("0\r\n\0", 4));
}

TEST(RecordFile, NeverLoadedBufferIsZeroBytesAndStoringExtendsTheFile) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 8);
  files.writeItems(1, {12});
  files.storeRecord(1, 3);
  // Written in place at the store, before any close.
  EXPECT_EQ(scratch.readData("R.DAT"), zeros(16) + padded("12\r\n", 8));
  files.closeFile(1);
}

TEST(RecordFile, RecordBeyondTheEndLoadsAsZeroBytesAndStoresBackAsThem) {
  ScratchFolder scratch;
  scratch.writeData("R.DAT", std::string("1\r\n\0", 4));
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 4);
  files.loadRecord(1, 1);  // the buffer holds bytes before the load beyond the end
  files.loadRecord(1, 3);
  files.storeRecord(1, 3);
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("R.DAT"), std::string("1\r\n\0", 4) + zeros(8));
}

TEST(RecordFile, RecordCutShortByTheFileEndLoadsItsBytesThenZeroBytes) {
  ScratchFolder scratch;
  scratch.writeData("R.DAT", std::string("1\r\n\0"
                                         "23",
                                         6));  // record 2 of length 4 has only two bytes
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 4);
  files.loadRecord(1, 1);
  files.loadRecord(1, 2);
  files.storeRecord(1, 3);
  files.loadRecord(1, 2);
  files.printItems(1, {std::string("4")}, false);
  files.storeRecord(1, 2);
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("R.DAT"),
            std::string("1\r\n\0", 4) + padded("43", 4) + padded("23", 4));
}

TEST(RecordFile, ShorterLineKeepsTheOldBytesAfterItsLineEnd) {
  ScratchFolder scratch;
  const std::string oldRecord = padded("123,456,7890\r\nrest", 32);
  scratch.writeData("SCORE.DAT", oldRecord + padded("5\r\n", 32));
  Files files(scratch.data());
  files.openRecordFile(1, "SCORE.DAT", 32);
  files.loadRecord(1, 1);
  files.writeItems(1, {1, 2});
  files.storeRecord(1, 1);
  files.loadRecord(1, 1);
  Int a = 0, b = 0;
  files.readItems(1, a, b);
  files.closeFile(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(scratch.readData("SCORE.DAT"), "1,2\r\n" + oldRecord.substr(5) + padded("5\r\n", 32));
}

TEST(RecordFile, StoreWithoutLoadCarriesTheBytesOfTheLastRecordInTheBuffer) {
  ScratchFolder scratch;
  const std::string first = padded("11,22,33\r\n", 16);
  scratch.writeData("R.DAT", first);
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 16);
  files.loadRecord(1, 1);
  files.writeItems(1, {5});
  files.storeRecord(1, 2);
  // The buffer keeps its bytes after a store; the place is back at the first byte.
  files.writeItems(1, {6});
  files.storeRecord(1, 3);
  files.closeFile(1);
  const std::string carried = "5\r\n" + first.substr(3);
  EXPECT_EQ(scratch.readData("R.DAT"), first + carried + "6\r\n" + first.substr(3));
}

TEST(RecordFile, WritesAdvanceThePlaceAndMayNotPassTheRecordEnd) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 8);
  files.writeItems(1, {1});
  files.writeItems(1, {2});
  EXPECT_EQ(failureOf([&] { files.writeItems(1, {3}); }), "FIELD overflow");
  files.storeRecord(1, 1);
  files.openRecordFile(2, "S.DAT", 4);
  EXPECT_EQ(failureOf([&] { files.writeItems(2, {123}); }), "FIELD overflow");
  files.writeItems(2, {12});  // exactly four bytes
  files.storeRecord(2, 1);
  files.closeAllFiles();
  EXPECT_EQ(scratch.readData("R.DAT"), padded("1\r\n2\r\n", 8));
  EXPECT_EQ(scratch.readData("S.DAT"), "12\r\n");
}

TEST(RecordFile, PrintStyleRecordReadsLikeCommaStyle) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "S-REC.DAT", 50);
  files.printItems(1, {10, std::string(","), -45, std::string(","), 0, std::string(",")}, false);
  files.storeRecord(1, 1);
  files.loadRecord(1, 1);
  Int a = 0, b = 0, c = 9;
  files.readItems(1, a, b, c);
  files.closeFile(1);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, -45);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(scratch.readData("S-REC.DAT"), padded(" 10 ,-45 , 0 ,", 50));
}

struct ReadPastCase {
  std::string record;  // exactly the record length
  int itemsThatRead;   // then the next read fails with "FIELD overflow"
};

TEST(RecordFile, ReadingPastTheRecordStopsWithFieldOverflow) {
  const ReadPastCase cases[] = {
      {zeros(4), 0},                   // a record never written cannot be read
      {std::string("0\r\n\0", 4), 1},  // the zero bytes after the line end are not an item
      {"1234", 0},                     // a number must end within the record
      {"123\r", 1},                    // a CR in the last byte ends it
      {"7,  ", 1},
      {"\"abc", 0},  // an open quote runs past the end
  };
  for (const ReadPastCase& c : cases) {
    ScratchFolder scratch;
    scratch.writeData("R.DAT", c.record);
    Files files(scratch.data());
    files.openRecordFile(1, "R.DAT", static_cast<int>(c.record.size()));
    files.loadRecord(1, 1);
    for (int i = 0; i < c.itemsThatRead; ++i) {
      Int value = 0;
      files.readItems(1, value);
    }
    Int value = 0;
    EXPECT_EQ(failureOf([&] { files.readItems(1, value); }), "FIELD overflow")
        << ::testing::PrintToString(c.record);
    std::string text;
    EXPECT_EQ(failureOf([&] { files.readItems(1, text); }), "FIELD overflow")
        << ::testing::PrintToString(c.record);
  }
}

TEST(RecordFile, ReadsComeFromTheBufferNotTheFile) {
  ScratchFolder scratch;
  scratch.writeData("R.DAT", padded("1\r\n", 8) + padded("2\r\n", 8));
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 8);
  files.loadRecord(1, 2);
  files.writeItems(1, {9});  // changes the buffer only
  files.loadRecord(1, 2);
  Int value = 0;
  files.readItems(1, value);
  EXPECT_EQ(value, 2);
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("R.DAT"), padded("1\r\n", 8) + padded("2\r\n", 8));
}

TEST(RecordFile, BadRecordNumbers) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 4);
  EXPECT_EQ(failureOf([&] { files.loadRecord(1, 0); }), "Bad record number");
  EXPECT_EQ(failureOf([&] { files.storeRecord(1, -1); }), "Bad record number");
  EXPECT_EQ(failureOf([&] { files.loadRecord(2, 1); }), "Bad file name or number");
  files.closeFile(1);
  EXPECT_EQ(failureOf([&] { files.storeRecord(1, 1); }), "Bad file name or number");
  EXPECT_EQ(scratch.readData("R.DAT"), "");
}

TEST(RecordFile, LargeRecordNumbersDoNotWrapTheOffset) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openRecordFile(1, "R.DAT", 64);
  files.loadRecord(1, 32767);
  Int value = 0;
  EXPECT_EQ(failureOf([&] { files.readItems(1, value); }), "FIELD overflow");
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("R.DAT"), "");
}

}  // namespace
}  // namespace sideline
