// The console model: placement, the deferred move after column 80, the text window and its
// scrolling, clearing, colours, the bell and the limits of moveTo.
#include <gtest/gtest.h>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/numbers/failure.h"

namespace sideline {
namespace {

class ConsoleModel : public ::testing::Test {
 protected:
  ScriptedDevice device{""};
  Console console{device};

  // The row's characters from column to column + width - 1.
  std::string text(int row, int column, int width) const {
    return console.rowText(row).substr(column - 1, width);
  }
  void expectCursor(int row, int column) const {
    EXPECT_EQ(console.cursorRow(), row);
    EXPECT_EQ(console.cursorColumn(), column);
  }
  // Fills every row with its own letter so that scrolling shows.
  void fillRowsWithLetters() {
    for (int row = 1; row <= 25; ++row) {
      console.moveTo(row, 1);
      console.printText(std::string(1, static_cast<char>('A' + row - 1)));
    }
  }
};

TEST_F(ConsoleModel, StartsBlankInLightGreyOnBlack) {
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
  EXPECT_EQ(console.windowBottom(), 24);
  expectCursor(1, 1);
  EXPECT_EQ(console.cell(25, 80), (Cell{' ', 7, 0}));
  EXPECT_THROW(console.cell(0, 1), Failure);
  EXPECT_THROW(console.cell(1, 81), Failure);
}

TEST_F(ConsoleModel, PrintsInTheCurrentColoursAndMovesRight) {
  console.setColours(6, 1);
  console.moveTo(3, 10);
  console.printText("Hi");
  EXPECT_EQ(console.cell(3, 10), (Cell{'H', 6, 1}));
  EXPECT_EQ(console.cell(3, 11), (Cell{'i', 6, 1}));
  EXPECT_EQ(console.cell(3, 12), (Cell{' ', 7, 0}));
  expectCursor(3, 12);
  console.setColours(14);
  EXPECT_EQ(console.background(), 1);  // kept without a background
  console.printText("!", true);
  EXPECT_EQ(console.cell(3, 12), (Cell{'!', 14, 1}));
  expectCursor(4, 1);
}

TEST_F(ConsoleModel, AnItemTooLongForTheRestOfTheRowStartsOnTheNextRow) {
  console.moveTo(5, 75);
  console.printText("0123456789");
  EXPECT_EQ(text(5, 75, 6), "      ");
  EXPECT_EQ(text(6, 1, 10), "0123456789");
  expectCursor(6, 11);
  // An item that just fits stays on its row.
  console.moveTo(7, 75);
  console.printText("012345");
  EXPECT_EQ(text(7, 75, 6), "012345");
  // At column 1 a long item is not moved: it runs on into the next row.
  console.moveTo(8, 1);
  console.printText(std::string(85, 'x'));
  EXPECT_EQ(text(8, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(text(9, 1, 6), "xxxxx ");
  expectCursor(9, 6);
}

TEST_F(ConsoleModel, TheMoveAfterColumn80WaitsForTheNextCharacter) {
  console.moveTo(2, 71);
  console.printText("0123456789");
  expectCursor(2, 80);
  console.printText("", true);  // the line end takes the waiting move: no empty row
  expectCursor(3, 1);
  console.moveTo(10, 80);
  console.printText("a");
  console.printText("b");  // longer than the rest of the row after the wait
  EXPECT_EQ(console.cell(10, 80).character, 'a');
  EXPECT_EQ(console.cell(11, 1).character, 'b');
  expectCursor(11, 2);
}

TEST_F(ConsoleModel, ACharacterInRow25Column80ScrollsNothing) {
  // Outside the window at first, inside it once clearRows has made the window reach row 25.
  for (const bool windowReaches25 : {false, true}) {
    if (windowReaches25) console.clearRows(25, 25);
    fillRowsWithLetters();
    console.moveTo(25, 80);
    console.printText("z");
    EXPECT_EQ(console.cell(25, 80).character, 'z');
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(console.cell(row, 1).character, 'A' + row - 1) << row << windowReaches25;
    expectCursor(25, 80);
  }
  // The next character takes the waiting move: the whole window scrolls once.
  console.printText("!");
  EXPECT_EQ(console.cell(24, 80).character, 'z');
  EXPECT_EQ(console.cell(25, 1).character, '!');
  EXPECT_EQ(console.cell(1, 1).character, 'B');
  expectCursor(25, 2);
}

TEST_F(ConsoleModel, AFullBottomRowAndALineEndScrollOnce) {
  fillRowsWithLetters();
  console.moveTo(24, 1);
  console.printText(std::string(80, '='), true);
  expectCursor(24, 1);
  EXPECT_EQ(console.rowText(23), std::string(80, '='));
  EXPECT_EQ(console.rowText(24), std::string(80, ' '));
  EXPECT_EQ(console.cell(22, 1).character, 'W');
  EXPECT_EQ(console.cell(1, 1).character, 'B');
}

TEST_F(ConsoleModel, ALineEndOnTheWindowsBottomRowScrollsTheWindowOnly) {
  fillRowsWithLetters();
  console.setColours(2, 4);
  console.moveTo(24, 5);
  console.printText("end", true);
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(console.cell(row, 1).character, 'A' + row) << row;
  EXPECT_EQ(text(23, 1, 8), "X   end ");
  EXPECT_EQ(console.cell(24, 1), (Cell{' ', 2, 4}));  // the new row in the current colours
  EXPECT_EQ(console.cell(25, 1).character, 'Y');      // row 25 lies outside the window
  expectCursor(24, 1);
}

TEST_F(ConsoleModel, Row25IsNotScrolledByALineEndOnIt) {
  fillRowsWithLetters();
  console.moveTo(25, 3);
  console.printText("q", true);
  EXPECT_EQ(console.cell(1, 1).character, 'A');
  EXPECT_EQ(text(25, 1, 4), "Y q ");
  expectCursor(25, 1);
}

TEST_F(ConsoleModel, AfterClearRowsTheWindowReachesRow25) {
  fillRowsWithLetters();
  console.setColours(2, 0);
  console.clearRows(4, 25);
  EXPECT_EQ(console.windowBottom(), 25);
  expectCursor(1, 1);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(console.cell(row, 1), (Cell{static_cast<unsigned char>('A' + row - 1), 7, 0}));
  }
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(console.cell(row, 40), (Cell{' ', 2, 0}));
  console.moveTo(25, 1);
  console.printText("last", true);
  EXPECT_EQ(text(24, 1, 4), "last");  // row 25 now scrolls with the window
  EXPECT_EQ(console.cell(1, 1).character, 'B');
}

TEST_F(ConsoleModel, ClearScreenBlanksTheWindowInTheCurrentColours) {
  fillRowsWithLetters();
  console.setColours(0, 7);
  console.moveTo(10, 10);
  console.clearScreen();
  expectCursor(1, 1);
  EXPECT_EQ(console.cell(1, 1), (Cell{' ', 0, 7}));
  EXPECT_EQ(console.cell(24, 80), (Cell{' ', 0, 7}));
  EXPECT_EQ(console.cell(25, 1).character, 'Y');  // outside the window
  EXPECT_EQ(console.windowBottom(), 24);          // clearScreen leaves the window as it is
  // Once clearRows has widened the window, clearScreen blanks row 25 too.
  console.clearRows(1, 1);
  fillRowsWithLetters();
  console.setColours(2, 0);
  console.clearScreen();
  EXPECT_EQ(console.cell(25, 1), (Cell{' ', 2, 0}));
  expectCursor(1, 1);
}

TEST_F(ConsoleModel, MoveToOutsideTheLimitsIsAnIllegalFunctionCall) {
  struct Place {
    int row, column;
  };
  for (const Place p : {Place{0, 1}, Place{26, 1}, Place{1, 0}, Place{1, 81}, Place{-3, 5}}) {
    try {
      console.moveTo(p.row, p.column);
      ADD_FAILURE() << p.row << "," << p.column;
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Illegal function call");
    }
  }
  console.moveTo(25, 80, true);  // row 25 is allowed outside the window
  expectCursor(25, 80);
  EXPECT_TRUE(console.screen().cursorShown);
  console.moveTo(1, 1);
  EXPECT_FALSE(console.screen().cursorShown);
}

TEST_F(ConsoleModel, TheBellSoundsAndShowsNothing) {
  console.moveTo(24, 27);
  console.printText("ab\a");
  EXPECT_EQ(device.bells(), 1);
  expectCursor(24, 29);
  EXPECT_EQ(console.cell(24, 29).character, ' ');
  // The bell takes no place: a prompt ending with it still fits up to column 80.
  console.moveTo(3, 79);
  console.printText("xy\a");
  EXPECT_EQ(text(3, 79, 2), "xy");
  EXPECT_EQ(device.bells(), 2);
}

TEST_F(ConsoleModel, NumbersPrintWithTheirSignPlaceAndATrailingBlank) {
  struct Case {
    Item value;
    const char* shown;
  };
  const Case cases[] = {
      {0, " 0 "}, {7, " 7 "}, {-7, "-7 "}, {-0.25f, "-.25 "}, {2.5f, " 2.5 "}, {45, " 45 "},
  };
  for (const Case& c : cases) {
    console.moveTo(1, 1);
    if (const int* i = std::get_if<int>(&c.value)) console.printNumber(*i);
    if (const Real* r = std::get_if<Real>(&c.value)) console.printNumber(*r);
    const std::string shown = c.shown;
    EXPECT_EQ(text(1, 1, static_cast<int>(shown.size()) + 1), shown + " ") << shown;
    EXPECT_EQ(console.cursorColumn(), static_cast<int>(shown.size()) + 1);
  }
  console.moveTo(1, 78);
  console.printNumber(123);  // " 123 " does not fit: next row
  EXPECT_EQ(text(2, 1, 5), " 123 ");
  EXPECT_THROW(console.printNumber(40000), Failure);
}

TEST_F(ConsoleModel, TabToAndSpacesCountColumnsOfTheRow) {
  for (int row = 5; row <= 6; ++row) {
    console.moveTo(row, 1);
    console.printText(std::string(80, 'x'));
  }
  console.setColours(2, 1);
  console.moveTo(5, 45);
  console.tabTo(40);
  expectCursor(6, 40);                               // a line end and 39 blanks
  EXPECT_EQ(text(5, 45, 36), std::string(36, 'x'));  // the line end blanks nothing
  EXPECT_EQ(text(6, 1, 40), std::string(39, ' ') + "x");
  EXPECT_EQ(console.cell(6, 39), (Cell{' ', 2, 1}));
  console.setColours(2, 3);
  console.moveTo(7, 10);
  console.tabTo(20);
  expectCursor(7, 20);
  EXPECT_EQ(console.cell(7, 19), (Cell{' ', 2, 3}));
  console.tabTo(20);
  expectCursor(7, 20);
  console.moveTo(8, 75);
  console.spaces(10);  // no length check: blanks run on into the next row
  expectCursor(9, 5);
  console.moveTo(10, 1);
  console.spaces(83);  // taken modulo 80
  expectCursor(10, 4);
}

TEST_F(ConsoleModel, TabToAfterAFullRowCountsTheCursorInColumn80) {
  console.moveTo(12, 1);
  console.printText(std::string(80, 'x'));
  console.tabTo(80);  // the cursor stands in column 80 already: nothing
  expectCursor(12, 80);
  EXPECT_EQ(console.rowText(13), std::string(80, ' '));
  console.printText("y");
  EXPECT_EQ(console.cell(13, 1).character, 'y');
  console.moveTo(14, 1);
  console.printText(std::string(80, 'x'));
  console.tabTo(5);  // beyond column 5: a line end, then four blanks
  expectCursor(15, 5);
}

TEST_F(ConsoleModel, TheFailureStopsMessageStandsOnALineOfItsOwn) {
  console.moveTo(10, 30);
  console.printText("half");
  console.showFailure("File not found");
  EXPECT_EQ(text(10, 30, 4), "half");
  EXPECT_EQ(text(11, 1, 15), "File not found ");
  expectCursor(12, 1);
  console.moveTo(20, 1);
  console.showFailure("Overflow");
  EXPECT_EQ(text(20, 1, 9), "Overflow ");
}

TEST_F(ConsoleModel, ColoursOutsideThePaletteAreRefused) {
  EXPECT_THROW(console.setColours(32), Failure);
  EXPECT_THROW(console.setColours(2, 8), Failure);
  EXPECT_THROW(console.clearRows(5, 26), Failure);
  console.setColours(29, 0);  // blinking light magenta
  console.printText("*");
  EXPECT_EQ(console.cell(1, 1), (Cell{'*', 29, 0}));
}

}  // namespace
}  // namespace sideline
