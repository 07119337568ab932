// The hub's screen furniture.
#include "common/console/furniture.h"

#include "common/numbers/number_text.h"
#include "common/numbers/numbers.h"

namespace sideline {

namespace {

constexpr char Horizontal = '\xC4';
constexpr char Vertical = '\xB3';
constexpr int ColumnEnd = 48;  // one past the club column's last column
constexpr int ColumnStep = 13;

int columnFor(std::string_view text, int k) {
  return ColumnEnd + ColumnStep * k - static_cast<int>(text.size());
}

}  // namespace

void drawFrame(Console& console) {
  console.clearRows(4, 25);
  console.moveTo(4, 2);
  console.printText("\xDA" + std::string(76, Horizontal) + "\xBF", true);
  for (int row = 5; row <= 23; ++row) {
    console.moveTo(row, 2);
    console.printText(std::string(1, Vertical));
    console.moveTo(row, 79);
    console.printText(std::string(1, Vertical), true);
  }
  console.moveTo(24, 2);
  console.printText("\xC0" + std::string(76, Horizontal) + "\xD9");
  console.moveTo(1, 1, false);
}

void pressAnyKey(Console& console) {
  console.moveTo(24, 27);
  console.setColours(0, 7);
  console.printText(" Press any key to continue \a");
  console.setColours(2, 0);
  // A key without a character ends the wait as one key: its scan code is taken too, so that
  // it does not reach the next screen as a letter (the up arrow's "H").
  if (console.waitKey() == std::string(1, '\0')) console.waitKey();
}

void pauseTwoSeconds(Console& console) {
  const Real start = console.clockSeconds();
  for (;;) {
    Real passed = console.clockSeconds() - start;
    // The clock of the day starts again at midnight.
    if (passed < 0) passed += 86400.0f;
    if (passed > 2.0f) return;
    console.idle();
  }
}

std::string trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

void printLabelRight(Console& console, std::string_view text, int row) {
  console.setColours(6, console.background());
  console.moveTo(row, 35 - static_cast<int>(text.size()));
  console.printText(text, true);
  console.setColours(2, console.background());
}

void printValueInColumn(Console& console, int value, int row, int k) {
  printTextInColumn(console, numberText(static_cast<int>(checkedInt(value))), row, k);
}

void printTextInColumn(Console& console, std::string_view text, int row, int k) {
  console.moveTo(row, columnFor(text, k));
  console.printText(text, true);
}

int titleColumn(double k, std::string_view name) {
  return static_cast<int>(roundHalfEven(k - static_cast<double>(name.size()) / 2.0));
}

}  // namespace sideline
