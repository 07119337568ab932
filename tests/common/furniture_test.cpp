// The hub's screen furniture on the in-memory console.
#include "common/console/furniture.h"

#include <gtest/gtest.h>

#include "common/devices/scripted_device.h"
#include "common/numbers/failure.h"

namespace sideline {
namespace {

using namespace std::string_literals;

// Each test gets its own device and console. The device is declared first because the console is
// built on it, and members are initialised in declaration order.
class Furniture : public ::testing::Test {
 protected:
  ScriptedDevice device{"k"};
  Console console{device};

  // Columns count from 1 as on the console, hence the minus 1: text(24, 27, 27) covers columns 27
  // to 53.
  std::string text(int row, int column, int width) const {
    return console.rowText(row).substr(column - 1, width);
  }
};

TEST_F(Furniture, DrawFrameKeepsRows1To3AndDrawsTheBoxInTheCurrentColours) {
  // The filler's colours differ from those used for the frame, so a cell still holding 12 on 1 was
  // left alone, and one holding 2 on 0 was redrawn.
  console.setColours(12, 1);
  for (int row = 1; row <= 25; ++row) {
    console.moveTo(row, 1);
    console.printText("row" + std::to_string(row));
  }
  console.setColours(2, 0);
  drawFrame(console);
  EXPECT_EQ(text(1, 1, 4), "row1");
  EXPECT_EQ(console.cell(3, 1), (Cell{'r', 12, 1}));
  // One blank, a corner, 76 line characters, a corner and one blank fill the 80 columns, which
  // puts the box's sides in columns 2 and 79.
  EXPECT_EQ(console.rowText(4), " \xDA" + std::string(76, '\xC4') + "\xBF ");
  for (int row = 5; row <= 23; ++row) {
    EXPECT_EQ(console.rowText(row), " \xB3" + std::string(76, ' ') + "\xB3 ") << row;
  }
  EXPECT_EQ(console.rowText(24), " \xC0" + std::string(76, '\xC4') + "\xD9 ");
  EXPECT_EQ(console.rowText(25), std::string(80, ' '));
  EXPECT_EQ(console.cell(4, 2), (Cell{0xDA, 2, 0}));
  EXPECT_EQ(console.cell(25, 1), (Cell{' ', 2, 0}));
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_FALSE(console.screen().cursorShown);
  EXPECT_EQ(console.windowBottom(), 25);
}

TEST_F(Furniture, PressAnyKeyPromptsOverTheBottomEdgeAndTakesOneKey) {
  drawFrame(console);
  pressAnyKey(console);
  EXPECT_EQ(text(24, 27, 27), " Press any key to continue ");
  // The 27 characters, outer blanks included, fill columns 27 to 53 in swapped colours; columns 26
  // and 54 must still show the edge.
  EXPECT_EQ(console.cell(24, 27), (Cell{' ', 0, 7}));
  EXPECT_EQ(console.cell(24, 53), (Cell{' ', 0, 7}));
  EXPECT_EQ(console.cell(24, 26), (Cell{0xC4, 7, 0}));
  EXPECT_EQ(console.cell(24, 54), (Cell{0xC4, 7, 0}));
  EXPECT_EQ(console.cell(24, 2).character, 0xC0);
  EXPECT_EQ(console.cell(24, 79).character, 0xD9);
  EXPECT_EQ(device.bells(), 1);
  EXPECT_EQ(device.keysLeft(), 0u);
  // The frame was drawn in 7 on 0, so the prompt leaves 2 on 0 behind rather than restoring the
  // caller's colours.
  EXPECT_EQ(console.foreground(), 2);
  EXPECT_EQ(console.background(), 0);
}

TEST_F(Furniture, PressAnyKeyTakesAKeyThatWasAlreadyWaiting) {
  ScriptedDevice waiting("ab");
  Console prompted(waiting);
  // More than five quiet seconds: a poll would now find the waiting key.
  for (int reading = 0; reading < 600; ++reading) prompted.clockSeconds();
  pressAnyKey(prompted);
  EXPECT_EQ(waiting.keysLeft(), 1u);  // "a" ended the prompt; nothing was discarded first
  EXPECT_EQ(prompted.waitKey(), "b");
}

TEST_F(Furniture, PressAnyKeyTakesAKeyWithoutACharacterWhole) {
  // The explicit length 2 is needed because a string built from the bare literal would end at its
  // leading zero byte. If the prompt took only that zero, the key's second byte would be left for
  // waitKey to find before "x".
  for (const std::string& key :
       {std::string("\0H", 2), std::string("\0;", 2), std::string("\0P", 2)}) {
    ScriptedDevice keys(key + "x");
    Console prompted(keys);
    pressAnyKey(prompted);
    EXPECT_EQ(keys.keysLeft(), 1u) << static_cast<int>(key[1]);
    EXPECT_EQ(prompted.waitKey(), "x");
  }
}

TEST_F(Furniture, PauseTwoSecondsWaitsOnTheClockWithoutReadingKeys) {
  // Each reading advances the clock a hundredth: the pause ends at the first reading more
  // than 2.0 s after its start, so the next reading is 2.02 s after it. The difference is
  // real arithmetic: just after midnight 2.13 - 0.13 gives exactly 2 and the pause goes on.
  struct Case {
    double start;
    double next;
  };
  // The second case crosses midnight: 86399.5 + 2.02 = 86401.52, less the day's 86400 gives 1.52.
  for (const Case c : {Case{36000.0, 36002.02}, Case{86399.5, 1.52}, Case{0.13, 2.15}}) {
    ScriptedDevice clock("kept", c.start);
    Console paused(clock);
    pauseTwoSeconds(paused);
    EXPECT_EQ(clock.keysLeft(), 4u);
    EXPECT_EQ(paused.clockSeconds(), static_cast<Real>(c.next)) << c.start;
  }
}

TEST(FurnitureText, TrimTrailingBlanks) {
  EXPECT_EQ(trimTrailingBlanks("SMITH  "), "SMITH");
  EXPECT_EQ(trimTrailingBlanks("   "), "");
  EXPECT_EQ(trimTrailingBlanks(""), "");
  EXPECT_EQ(trimTrailingBlanks(" A B "), " A B");
}

TEST(FurnitureText, TitleColumnRoundsTheRealHalfToEven) {
  EXPECT_EQ(titleColumn(30, std::string(11, 'x')), 24);  // 24.5 goes to 24
  EXPECT_EQ(titleColumn(30, std::string(13, 'x')), 24);  // 23.5 goes to 24
  // An even length needs no rounding: 27 - 10 / 2 = 22.
  EXPECT_EQ(titleColumn(27, std::string(10, 'x')), 22);
  EXPECT_EQ(titleColumn(31, std::string(9, 'x')), 26);  // 26.5 goes to 26
}

TEST_F(Furniture, RightAligningPrinters) {
  console.setColours(2, 0);
  // The label's last character lands in column 34, so its 11 characters start at 34 - 11 + 1 = 24.
  printLabelRight(console, "First downs", 8);
  EXPECT_EQ(text(8, 24, 11), "First downs");
  EXPECT_EQ(console.cell(8, 34), (Cell{'s', 6, 0}));
  EXPECT_EQ(console.cell(8, 23).character, ' ');
  EXPECT_EQ(console.foreground(), 2);
  EXPECT_EQ(console.cursorRow(), 9);

  // The place before the digits holds the sign, blank for 123 and a minus for -12. The last digit
  // falls in column 47 for column 0 and in column 60 for column 1.
  printValueInColumn(console, 123, 9, 0);
  EXPECT_EQ(text(9, 44, 4), " 123");
  EXPECT_EQ(console.cell(9, 43).character, ' ');
  EXPECT_EQ(console.cell(9, 48).character, ' ');
  printValueInColumn(console, -12, 10, 1);
  EXPECT_EQ(text(10, 57, 5), " -12 ");
  // Text ends in the same column as the numbers: four characters ending at 60 start at 57.
  printTextInColumn(console, "3-10", 11, 1);
  EXPECT_EQ(text(11, 57, 4), "3-10");
  EXPECT_EQ(console.cursorRow(), 12);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_FALSE(console.screen().cursorShown);
}

}  // namespace
}  // namespace sideline
