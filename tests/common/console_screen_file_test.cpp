// The screen file and the headless device: the file's exact form, reading it back, refusing a
// broken one, and keys read from a descriptor one byte at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/console/code_page_437.h"
#include "common/console/screen_file.h"
#include "common/devices/headless_device.h"
#include "common/devices/scripted_device.h"
#include "common/numbers/failure.h"
#include "tests/support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// Checks the code page table, the text form of a screen and the device that takes keys from a
// descriptor. sampleScreen draws one small screen through a scripted device, and the screen tests
// share it: one splits its text into lines, one parses it back, one damages it, and one stores it
// as the starting screen of a headless console. The device tests pass -1 as descriptor where no
// key is read, and a pipe where the unread bytes matter.
TEST(CodePage437, GlyphsAndTheWayBack) {
  EXPECT_EQ(unicodeOf(0xC4), U'\u2500');
  EXPECT_EQ(unicodeOf(0xB3), U'\u2502');
  EXPECT_EQ(unicodeOf(0xDA), U'\u250C');
  EXPECT_EQ(unicodeOf(0xBF), U'\u2510');
  EXPECT_EQ(unicodeOf(0xC0), U'\u2514');
  EXPECT_EQ(unicodeOf(0xD9), U'\u2518');
  EXPECT_EQ(unicodeOf(0), U' ');
  EXPECT_EQ(unicodeOf(1), U'\u263A');
  EXPECT_EQ(unicodeOf('A'), U'A');
  // Code 0 stays out of the round trip: it shows as a blank, and the blank already leads back to
  // 32.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(codeOf(unicodeOf(static_cast<unsigned char>(code))), code) << code;
  }
  EXPECT_EQ(codeOf(U'\u4E00'), -1);
}

// The last moveTo decides the cursor line of the file, "12 40 1"; the tests below rely on that and
// on both pairs of colours.
Screen sampleScreen() {
  ScriptedDevice device("");
  Console console(device);
  console.setColours(29, 7);
  console.moveTo(1, 1);
  console.printText("\xDA\xC4\xBF ok");
  console.setColours(10, 0);
  console.moveTo(25, 80, true);
  console.printText("\xB3");
  console.moveTo(12, 40, true);
  return console.screen();
}

TEST(ScreenFile, ItsFormIsRowsThenColoursThenTheCursor) {
  const std::string text = screenFileText(sampleScreen());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only ended lines are collected, so start equals the text's size afterwards only if the last
  // line is ended too.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(start, text.size());  // the last line ends too
  EXPECT_EQ(lines[0], "\u250C\u2500\u2510 ok" + std::string(74, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "\u2502");
  // Two digits a cell, foreground then background, with letters going on from A = 10: 29 on 7 is
  // T7. Six printed cells are followed by an untouched one, 7 on 0.
  EXPECT_EQ(lines[25].substr(0, 14), "T7T7T7T7T7T770");
  EXPECT_EQ(lines[25].size(), 160u);
  // The last two cells of row 25: one untouched, then the bar in 10 on 0, hence A0.
  EXPECT_EQ(lines[49].substr(156), "70A0");
  EXPECT_EQ(lines[50], "12 40 1");
}

TEST(ScreenFile, ReadsBackWhatItWrote) {
  const Screen screen = sampleScreen();
  const std::optional<Screen> back = parseScreenFile(screenFileText(screen));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cells, screen.cells);
  EXPECT_EQ(back->cursorRow, 12);
  EXPECT_EQ(back->cursorColumn, 40);
  EXPECT_TRUE(back->cursorShown);
}

TEST(ScreenFile, ABrokenFileIsRefused) {
  const std::string good = screenFileText(sampleScreen());
  std::string shortRow = good;
  // The row opens with three glyphs of three bytes each, so byte 5 is the end of the second glyph:
  // the row loses a byte and its encoding breaks.
  shortRow.erase(5, 1);
  std::string badColour = good;
  // W would be 32, one past the highest foreground, 31.
  badColour[good.find("T7")] = 'W';
  std::string badCursor = good.substr(0, good.rfind("12 40 1")) + "26 1 1\n";
  for (const std::string& text :
       {shortRow, badColour, badCursor, good.substr(0, 100), std::string()}) {
    EXPECT_FALSE(parseScreenFile(text));
  }
}

TEST(HeadlessDevice, StartsFromTheScreenFileAndWritesItAtTheEnd) {
  ScratchFolder folder;
  const auto path = folder.root() / "screen.txt";
  writeScreenFile(path, sampleScreen());
  HeadlessDevice device(-1, 36000.0, path);
  Console console(device);
  EXPECT_EQ(console.cell(1, 2), (Cell{0xC4, 29, 7}));
  EXPECT_EQ(console.cursorRow(), 12);
  console.moveTo(2, 1);
  console.printText("next");
  // Closing the console is what writes the file, so it must come before the file is read back.
  console.close();
  const std::optional<Screen> written = readScreenFile(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->cells[1][0].character, 'n');
  EXPECT_EQ(written->cells[0][1].character, 0xC4);

  HeadlessDevice blank(-1, 36000.0, folder.root() / "missing.txt");
  EXPECT_EQ(blank.initialScreen().cells, Screen{}.cells);
}

TEST(HeadlessDevice, TakesOneByteAtATimeAndLeavesTheRest) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The length is given because the text holds a zero byte. The write end is closed next, so that
  // the final waitKey meets the end of the input instead of blocking.
  ASSERT_EQ(::write(pipeEnds[1], "ab\0H", 4), 4);
  ::close(pipeEnds[1]);
  {
    // The device ends with this block but leaves the descriptor open, since the test and a second
    // device read from it afterwards.
    HeadlessDevice device(pipeEnds[0], 36000.0, std::nullopt);
    Console console(device);
    EXPECT_EQ(console.waitKey(), "a");
  }
  char rest[8] = {};
  EXPECT_EQ(::read(pipeEnds[0], rest, sizeof rest), 3);  // the unread rest is still there
  EXPECT_EQ(std::string(rest, 3), std::string("b\0H", 3));
  HeadlessDevice device(pipeEnds[0], 36000.0, std::nullopt);
  Console console(device);
  try {
    console.waitKey();
    ADD_FAILURE() << "a key after the end of the input";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "No more keys");
    EXPECT_EQ(failure.exitStatus(), 3);
  }
  ::close(pipeEnds[0]);
}

TEST(HeadlessDevice, TheClockStartsAtSidelineClock) {
  ::setenv("SIDELINE_CLOCK", "86000.5", 1);
  EXPECT_DOUBLE_EQ(startClockFromEnvironment(), 86000.5);
  ::setenv("SIDELINE_CLOCK", "soon", 1);
  // Text that is no number gives the same start as an unset variable: 36000 seconds, ten in the
  // morning.
  EXPECT_DOUBLE_EQ(startClockFromEnvironment(), 36000.0);
  ::unsetenv("SIDELINE_CLOCK");
  EXPECT_DOUBLE_EQ(startClockFromEnvironment(), 36000.0);
}

}  // namespace
}  // namespace sideline
