// Text files: the item reader's rules, the comma and print styles, the failures, names matched
// without regard to letter case, and the old file kept whole until an output file is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::crlf;
using testing::failureOf;
using testing::ScratchFolder;

// Lists the names of all entries in the data folder. The order of a directory_iterator is not
// specified, so the names are sorted before tests compare the whole list; a leftover or doubled
// file then shows up as a difference.
std::vector<std::string> dataEntries(const ScratchFolder& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.data())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes are a whole file, and the expected values are all its items in order: after the last
// one a further read has to fail.
struct IntCase {
  std::string bytes;
  std::vector<int> expected;
};

TEST(TextFileReading, IntegerItems) {
  // Halves go to the even neighbour: 39.5 and 40.5 both give 40, 41.5 gives 42, and -2.5 gives -2.
  // A comma after blanks belongs to the item before it, so "5 ,7" is two items and not three with
  // an empty one between.
  const IntCase cases[] = {
      {"1,0,-3\r\n", {1, 0, -3}},
      {"39.5\r\n40.5\r\n41.5\r\n", {40, 40, 42}},
      {"-2.5,2.5,3.5", {-2, 2, 4}},
      {"5 ,7\r\n", {5, 7}},            // a blank then a comma ends one item
      {"1 2  3", {1, 2, 3}},           // blanks separate numbers
      {" 0 \r\n", {0}},                // print style
      {" 12 , 7 ,-4 ,", {12, 7, -4}},  // print style with commas
      {"1\r\n2\r\n3\r\n4\r\n", {1, 2, 3, 4}},
      {std::string("1\0\0,2\0", 7), {1, 2}},  // zero bytes ignored
      {",5", {0, 5}},                         // an empty item reads as 0
      {"32767,-32768", {32767, -32768}},
      {"70.4,1E+02", {70, 100}},
      {"7x,8", {7, 8}},  // the number ends where the digits do
      // The item's own value is rounded, not a 32-bit real near it: each of these lies
      // within half a real's step of a halfway value (or of 32767.5).
      {"2.5000001,-0.50000001,32767.499", {3, -1, 32767}},
  };
  for (const IntCase& c : cases) {
    ScratchFolder scratch;
    scratch.writeData("N.DAT", c.bytes);
    Files files(scratch.data());
    files.openTextFile(1, "N.DAT", 'I');
    for (int expected : c.expected) {
      // No case expects 99, so a read that leaves its target untouched is noticed.
      Int value = 99;
      files.readItems(1, value);
      EXPECT_EQ(value, expected) << ::testing::PrintToString(c.bytes);
    }
    // One read too many must fail. This shows that trailing blanks, zero bytes, a last comma or a
    // line end do not count as another item.
    Int extra = 0;
    EXPECT_EQ(failureOf([&] { files.readItems(1, extra); }), "Input past end of file")
        << ::testing::PrintToString(c.bytes);
  }
}

TEST(TextFileReading, RealItemsKeepTheirFraction) {
  ScratchFolder scratch;
  // Covers a fraction without a leading zero and a negative exponent: -1.5E-03 is -0.0015.
  scratch.writeData("R.DAT", "3.5,.25,-1.5E-03\r\n");
  Files files(scratch.data());
  files.openTextFile(1, "R.DAT", 'I');
  Real a = 0, b = 0, c = 0;
  files.readItems(1, a, b, c);
  EXPECT_EQ(a, 3.5f);
  EXPECT_EQ(b, 0.25f);
  EXPECT_EQ(c, -0.0015f);
}

struct TextCase {
  std::string bytes;
  std::vector<std::string> expected;
};

TEST(TextFileReading, TextItems) {
  // A bare text runs to a comma or a CR and keeps its trailing blanks; a quoted one runs to the
  // closing quote and may hold commas. In ",\r\n" the comma ends one empty text and the line end
  // another, so two items are read.
  const TextCase cases[] = {
      {"\"Smith, J\",\"QB\"\r\n", {"Smith, J", "QB"}},
      {"abc  ,def\r\n", {"abc  ", "def"}},  // blanks before a comma stay in the text
      {"   lead\r\n", {"lead"}},            // leading blanks skipped
      {"a\nb,c", {"ab", "c"}},              // LF dropped from a bare text
      {"\"x\"  ,y", {"x", "y"}},
      {"one\r\ntwo", {"one", "two"}},
      {"\"  padded  \"\r\n", {"  padded  "}},
      {"\"open to the end", {"open to the end"}},
      {",\r\n", {"", ""}},
      {"last\x1a"
       "hidden",
       {"last"}},  // byte 26 ends the file
  };
  for (const TextCase& c : cases) {
    ScratchFolder scratch;
    scratch.writeData("T.DAT", c.bytes);
    Files files(scratch.data());
    files.openTextFile(1, "T.DAT", 'I');
    for (const std::string& expected : c.expected) {
      // The start value differs from every expected text, so an empty item must really clear the
      // target to pass.
      std::string value = "unread";
      files.readItems(1, value);
      EXPECT_EQ(value, expected) << ::testing::PrintToString(c.bytes);
    }
    std::string extra;
    EXPECT_EQ(failureOf([&] { files.readItems(1, extra); }), "Input past end of file")
        << ::testing::PrintToString(c.bytes);
  }
}

TEST(TextFileReading, MixedTargetsAcrossLines) {
  ScratchFolder scratch;
  // One call takes six items from two lines: the line end after 70.4 parts items just as a comma
  // does, and the blank before 3 is skipped.
  scratch.writeData("MIX.DAT", crlf("\"Al Brown\",\"QB\",24,70.4\n0, 3\n"));
  Files files(scratch.data());
  files.openTextFile(2, "MIX.DAT", 'I');
  std::string name, position;
  Int age = 0, mvp = 0, injury = 0;
  Real ability = 0;
  files.readItems(2, name, position, age, ability, mvp, injury);
  EXPECT_EQ(name, "Al Brown");
  EXPECT_EQ(position, "QB");
  EXPECT_EQ(age, 24);
  // 70.4 has no exact 32-bit form, so this comparison allows a small tolerance.
  EXPECT_FLOAT_EQ(ability, 70.4f);
  EXPECT_EQ(mvp, 0);
  EXPECT_EQ(injury, 3);
}

TEST(TextFileReading, NumbersOutsideTheirRangeStopWithOverflow) {
  // 32768 and -32769 are one step outside the 16-bit range on either side. 1E+39 is also beyond
  // the largest 32-bit real, about 3.4E+38, and is used again below for a real target.
  for (const char* bytes : {"32768", "-32769", "99999.9", "1E+39"}) {
    ScratchFolder scratch;
    scratch.writeData("O.DAT", bytes);
    Files files(scratch.data());
    files.openTextFile(1, "O.DAT", 'I');
    Int value = 0;
    EXPECT_EQ(failureOf([&] { files.readItems(1, value); }), "Overflow") << bytes;
  }
  ScratchFolder scratch;
  scratch.writeData("O.DAT", "1E+39");
  Files files(scratch.data());
  files.openTextFile(1, "O.DAT", 'I');
  Real real = 0;
  EXPECT_EQ(failureOf([&] { files.readItems(1, real); }), "Overflow");
}

TEST(TextFileWriting, CommaStyle) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openTextFile(1, "C.DAT", 'O');
  files.writeItems(1, {1, 0, -3});
  files.writeItems(1, {std::string("Al Brown  "), std::string("QB")});
  // Reals are written in short form: no zero before the point, no point for a whole value, and
  // 70.4 without the further digits of its 32-bit value. So 0.5 becomes .5 and 3.0 becomes 3.
  files.writeItems(1, {Real{1.5f}, Real{0.5f}, Real{-0.25f}, Real{3.0f}, Real{70.4f}});
  // An empty list still writes a line end, which is the second CR LF at the end of the expected
  // bytes.
  files.writeItems(1, {});
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("C.DAT"),
            "1,0,-3\r\n\"Al Brown  \",\"QB\"\r\n1.5,.5,-.25,3,70.4\r\n\r\n");
}

TEST(TextFileWriting, PrintStyle) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openTextFile(1, "P.DAT", 'O');
  // With false no line end is written, so the next call goes on in the same line. The 12 prints as
  // blank, digits, blank; -3 has its minus sign where the blank would be; texts are added without
  // quotes or blanks of their own.
  files.printItems(1, {12, std::string(","), -3, std::string(",")}, false);
  files.printItems(1, {Real{0.5f}, std::string("text"), 0}, true);
  files.printItems(1, {0}, true);
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("P.DAT"), " 12 ,-3 , .5 text 0 \r\n 0 \r\n");
}

TEST(TextFileWriting, WhatIsWrittenReadsBack) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openTextFile(1, "B.DAT", 'O');
  files.writeItems(1, {std::string("J. O'Neil  "), 21, Real{6.25f}});
  // The comma straight after the bare text is needed: it ends the item, so both trailing blanks
  // are kept and -7 is read as an item of its own.
  files.printItems(1, {std::string("bare  "), std::string(","), -7, std::string(",")}, true);
  files.closeFile(1);
  // The file must be closed before it is opened for reading, since the output takes its place
  // under the name only at the close.
  files.openTextFile(1, "B.DAT", 'I');
  std::string quoted, bare;
  Int age = 0, last = 0;
  Real height = 0;
  // A single read crosses from the comma-style line into the print-style one, so both styles must
  // end their lines in a way the item reader accepts.
  files.readItems(1, quoted, age, height, bare, last);
  EXPECT_EQ(quoted, "J. O'Neil  ");
  EXPECT_EQ(age, 21);
  EXPECT_EQ(height, 6.25f);
  EXPECT_EQ(bare, "bare  ");
  EXPECT_EQ(last, -7);
}

TEST(TextFileWriting, IntegerOutsideSixteenBitsStopsWithOverflow) {
  ScratchFolder scratch;
  Files files(scratch.data());
  files.openTextFile(1, "W.DAT", 'O');
  // The literals are wider than 16 bits, so the range is checked when the item is written. Both
  // styles must refuse, one just below -32768 and one well above 32767.
  EXPECT_EQ(failureOf([&] { files.writeItems(1, {40000}); }), "Overflow");
  EXPECT_EQ(failureOf([&] { files.printItems(1, {-32769}, true); }), "Overflow");
}

TEST(FileFailures, Messages) {
  ScratchFolder scratch;
  Files files(scratch.data());
  Int value = 0;
  // The failed open leaves number 1 unused. That is why the read and the close of number 1 that
  // follow report a bad number.
  EXPECT_EQ(failureOf([&] { files.openTextFile(1, "MISSING.DAT", 'I'); }), "File not found");
  EXPECT_EQ(failureOf([&] { files.readItems(1, value); }), "Bad file name or number");
  EXPECT_EQ(failureOf([&] { files.writeItems(2, {1}); }), "Bad file name or number");
  EXPECT_EQ(failureOf([&] { files.closeFile(1); }), "Bad file name or number");
  // Numbers 3, 0 and -1 are refused by the call that gets them, be it a text open, a record open
  // or a load.
  EXPECT_EQ(failureOf([&] { files.openTextFile(3, "X.DAT", 'O'); }), "Bad file name or number");
  EXPECT_EQ(failureOf([&] { files.openRecordFile(0, "X.DAT", 4); }), "Bad file name or number");
  EXPECT_EQ(failureOf([&] { files.loadRecord(-1, 1); }), "Bad file name or number");

  // With number 1 open for output the same read now reports the mode and not the number. Opening
  // that number again is refused even for another name, until it is closed.
  files.openTextFile(1, "OUT.DAT", 'O');
  EXPECT_EQ(failureOf([&] { files.readItems(1, value); }), "Bad file mode");
  EXPECT_EQ(failureOf([&] { files.loadRecord(1, 1); }), "Bad file mode");
  EXPECT_EQ(failureOf([&] { files.openTextFile(1, "OTHER.DAT", 'O'); }), "File already open");
  files.closeFile(1);

  // A missing folder has its own message, also for output and record files, which would create a
  // missing file in a folder that exists.
  Files noFolder(scratch.root() / "nowhere");
  EXPECT_EQ(failureOf([&] { noFolder.openTextFile(1, "A.DAT", 'I'); }), "Path not found");
  EXPECT_EQ(failureOf([&] { noFolder.openTextFile(1, "A.DAT", 'O'); }), "Path not found");
  EXPECT_EQ(failureOf([&] { noFolder.openRecordFile(1, "A.DAT", 4); }), "Path not found");
}

TEST(FileNames, MatchedWithoutRegardToLetterCase) {
  ScratchFolder scratch;
  scratch.writeData("OVER.DAT", "1,2\r\n");
  Files files(scratch.data());
  // The lookup finds OVER.DAT although the letter case differs, so a disk that tells the two
  // spellings apart gives the same result as one that does not.
  files.openTextFile(1, "over.dat", 'I');
  Int a = 0, b = 0;
  files.readItems(1, a, b);
  files.closeFile(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  files.openTextFile(1, "over.dat", 'O');
  files.writeItems(1, {9});
  files.closeFile(1);
  // Output under the other spelling replaces the existing entry and keeps its name. A second entry
  // over.dat here would mean that later readers could meet the old data.
  EXPECT_EQ(dataEntries(scratch), std::vector<std::string>{"OVER.DAT"});
  EXPECT_EQ(scratch.readData("OVER.DAT"), "9\r\n");

  // The file holds the three bytes of "9" and its line end. Loading fills the fourth with zero,
  // and the store writes the whole record of four.
  files.openRecordFile(1, "Over.Dat", 4);
  files.loadRecord(1, 1);
  files.writeItems(1, {7});
  files.storeRecord(1, 1);
  files.closeFile(1);
  EXPECT_EQ(dataEntries(scratch), std::vector<std::string>{"OVER.DAT"});
  EXPECT_EQ(scratch.readData("OVER.DAT"), std::string("7\r\n\0", 4));
}

TEST(FileNames, NewFileTakesTheNameAsSpelled) {
  ScratchFolder scratch;
  Files files(scratch.data());
  // No entry matches, so the spelling given here becomes the name on disk. Opening and closing
  // without a write is enough to create the file, for text output as for a record file.
  files.openTextFile(1, "team.dat", 'O');
  files.closeFile(1);
  files.openRecordFile(2, "QTRPL.DAT", 4);
  files.closeFile(2);
  EXPECT_EQ(dataEntries(scratch), (std::vector<std::string>{"QTRPL.DAT", "team.dat"}));
  EXPECT_EQ(scratch.readData("team.dat"), "");
  // An existing entry is returned in its own spelling; when none matches, the name comes back as
  // it was asked for, ready to be created.
  EXPECT_EQ(findEntry(scratch.data(), "TEAM.DAT"), scratch.data() / "team.dat");
  EXPECT_EQ(findEntry(scratch.data(), "none.dat"), scratch.data() / "none.dat");
}

TEST(TextFileOutput, OldFileStaysWholeUntilClose) {
  ScratchFolder scratch;
  scratch.writeData("MINI.DAT", "old\r\n");
  {
    // The inner block ends the life of this Files object without a close. Its output is then
    // dropped and does not replace the old file.
    Files files(scratch.data());
    files.openTextFile(1, "mini.dat", 'O');
    files.writeItems(1, {1, 2, 3});
    // Even while the output is open and has items written to it, the name still leads to the old
    // bytes.
    EXPECT_EQ(scratch.readData("MINI.DAT"), "old\r\n");
  }  // never closed: a stop part-way through the write
  EXPECT_EQ(scratch.readData("MINI.DAT"), "old\r\n");
  EXPECT_EQ(dataEntries(scratch), std::vector<std::string>{"MINI.DAT"});

  Files files(scratch.data());
  files.openTextFile(1, "MINI.DAT", 'O');
  files.writeItems(1, {4});
  // Drops the output and also frees number 1, which is why the next open with that number
  // succeeds.
  files.abandonAllFiles();
  EXPECT_EQ(scratch.readData("MINI.DAT"), "old\r\n");

  files.openTextFile(1, "MINI.DAT", 'O');
  files.writeItems(1, {5});
  files.openTextFile(2, "N.DAT", 'O');
  files.writeItems(2, {6});
  // Puts both open outputs in place in one call, one replacing an old file and one under a new
  // name.
  files.closeAllFiles();
  EXPECT_EQ(scratch.readData("MINI.DAT"), "5\r\n");
  EXPECT_EQ(scratch.readData("N.DAT"), "6\r\n");
  EXPECT_EQ(dataEntries(scratch), (std::vector<std::string>{"MINI.DAT", "N.DAT"}));
}

TEST(TextFileOutput, EmptyOutputReplacesTheOldFile) {
  ScratchFolder scratch;
  scratch.writeData("E.DAT", "something\r\n");
  Files files(scratch.data());
  files.openTextFile(1, "E.DAT", 'O');
  // Closing an output with nothing written still replaces the old file, which leaves it empty and
  // not as it was.
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("E.DAT"), "");
  // The open is inside the checked call too: a missing file would report "File not found" here, so
  // the message shows that the empty file exists.
  EXPECT_EQ(failureOf([&] {
              files.openTextFile(1, "E.DAT", 'I');
              Int v = 0;
              files.readItems(1, v);
            }),
            "Input past end of file");
}

}  // namespace
}  // namespace sideline

namespace sideline {
namespace {

TEST(FileNames, TwoSpellingsOnDiskAreOneFileWhicheverIsAskedFor) {
  ScratchFolder scratch;
  scratch.writeData("over.dat", "1\r\n");
  // Capital O is byte 79 and small o is byte 111, so OVER.DAT sorts first. The test needs a disk
  // that keeps the two spellings as separate files; elsewhere this write would replace the one
  // before.
  scratch.writeData("OVER.DAT", "2\r\n");  // first in byte order: the one every spelling finds
  Files files(scratch.data());
  // The exact spelling gets no preference: "over.dat" exists and holds 1, yet asking for it reads
  // the 2 from OVER.DAT. All callers thus share one file however they spell it.
  for (const char* spelling : {"over.dat", "OVER.DAT", "Over.Dat"}) {
    files.openTextFile(1, spelling, 'I');
    Int value = 0;
    files.readItems(1, value);
    files.closeFile(1);
    EXPECT_EQ(value, 2) << spelling;
  }
  // Output follows the same choice as input, so the new bytes go to OVER.DAT and the file with the
  // very name asked for keeps its 1.
  files.openTextFile(1, "over.dat", 'O');
  files.writeItems(1, {5});
  files.closeFile(1);
  EXPECT_EQ(scratch.readData("OVER.DAT"), "5\r\n");
  EXPECT_EQ(scratch.readData("over.dat"), "1\r\n");
}

TEST(TextFileReading, ARealItemIsTheNearest32BitRealOfItsText) {
  // Texts whose nearest 64-bit value rounds to another 32-bit real than the text itself.
  for (const char* text : {"7.038531E-26", "1.00000005960464477550"}) {
    // Makes sure the text does show the difference. The second one lies just above halfway between
    // 1 and the next 32-bit real; its nearest 64-bit value is exactly halfway, and rounding that
    // again gives 1, while the text itself is nearer to the upper neighbour.
    ASSERT_NE(std::strtof(text, nullptr), static_cast<float>(std::strtod(text, nullptr))) << text;
    ScratchFolder scratch;
    scratch.writeData("R.DAT", std::string(text) + "\r\n");
    Files files(scratch.data());
    files.openTextFile(1, "R.DAT", 'I');
    Real value = 0;
    files.readItems(1, value);
    // The comparison is exact on purpose: the two candidates are neighbouring 32-bit reals, and a
    // tolerance would accept either.
    EXPECT_EQ(value, std::strtof(text, nullptr)) << text;
  }
}

TEST(TextFileOutput, APlantedLinkNamedLikeTheTemporaryFileReceivesNothing) {
  ScratchFolder scratch;
  const std::filesystem::path outside = scratch.root() / "outside.txt";
  testing::writeBytes(outside, "mine");
  // Writing to this name would follow the link and change outside.txt, which lies outside the data
  // folder. The bytes of that file are therefore compared after the close.
  std::filesystem::create_symlink(outside, scratch.data() / "OUT.DAT.tmp~");
  Files files(scratch.data());
  files.openTextFile(1, "OUT.DAT", 'O');
  files.writeItems(1, {1});
  files.closeFile(1);
  EXPECT_EQ(testing::readBytes(outside), "mine");
  EXPECT_EQ(scratch.readData("OUT.DAT"), "1\r\n");
  // No temporary name is used at all: the link is left as it was.
  EXPECT_EQ(dataEntries(scratch), (std::vector<std::string>{"OUT.DAT", "OUT.DAT.tmp~"}));
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.data() / "OUT.DAT.tmp~"));
}

TEST(FileFailures, ADataFileThatIsAFolderIsAnAccessError) {
  ScratchFolder scratch;
  // The name is found but belongs to a folder, so the message must differ from that for a missing
  // file.
  std::filesystem::create_directory(scratch.data() / "MINI.DAT");
  Files files(scratch.data());
  EXPECT_EQ(failureOf([&] { files.openTextFile(1, "MINI.DAT", 'I'); }), "Path/File access error");
  // Output is refused at the open and not first at the close, in the other spelling too. Number 1
  // is still free after each failure, or this open would report a file already open.
  EXPECT_EQ(failureOf([&] { files.openTextFile(1, "mini.dat", 'O'); }), "Path/File access error");
  EXPECT_EQ(failureOf([&] { files.openRecordFile(1, "MINI.DAT", 4); }), "Path/File access error");
}

}  // namespace
}  // namespace sideline
