// The console model: cells, colours, cursor, text window and the printing rules.
#include "common/console/console.h"

#include <vector>

#include "common/console/print_using.h"
#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline {

namespace {

// Keeps the 80 by 25 screen in memory and shows it through a Device. The printing calls end in
// putRaw and putCharacter, which write cells in the current colours, and the screen is then
// presented once per call. The cursor, the window's last row and the pending wrap are shared by
// all of them, so whatever moves the cursor must also settle the wrap. Key reads share one flag
// that remembers a half-read two-byte key.
constexpr unsigned char Bell = 7;

[[noreturn]] void illegalCall() {
  throw Failure("Illegal function call");
}

// The length an item takes on the screen: the bell shows nothing and takes no place.
int shownLength(std::string_view text) {
  int length = 0;
  for (char c : text) {
    if (static_cast<unsigned char>(c) != Bell) ++length;
  }
  return length;
}

}  // namespace

Console::Console(Device& device) : device_(device), screen_(device.initialScreen()) {
  // putCharacter indexes the cells by the cursor without a check, so a cursor taken over out of
  // range goes back to 1,1 here.
  if (!rowAllowed(screen_.cursorRow) || screen_.cursorColumn < 1 ||
      screen_.cursorColumn > ScreenColumns) {
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
  }
}

const Cell& Console::cell(int row, int column) const {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns)
    throw Failure("Subscript out of range");
  return screen_.cells[row - 1][column - 1];
}

std::string Console::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column)
    text.push_back(static_cast<char>(cell(row, column).character));
  return text;
}

void Console::changed() {
  device_.noteActivity();
  device_.present(screen_);
}

void Console::blankRow(int row) {
  for (Cell& c : screen_.cells[row - 1]) {
    // Blanks take the current colours, so a clear or a scroll spreads the current background.
    c = Cell{' ', static_cast<unsigned char>(foreground_), static_cast<unsigned char>(background_)};
  }
}

void Console::clearScreen() {
  // With the window at its initial 24 rows, row 25 keeps its text.
  for (int row = 1; row <= windowBottom_; ++row) blankRow(row);
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  pendingWrap_ = false;
  changed();
}

void Console::clearRows(int top, int bottom) {
  if (top < 1 || bottom > ScreenRows || top > bottom) illegalCall();
  for (int row = top; row <= bottom; ++row) blankRow(row);
  // The window stays at 25 rows from here on: row 25 then scrolls with the rest and clearScreen
  // blanks it too.
  windowBottom_ = ScreenRows;
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  pendingWrap_ = false;
  changed();
}

void Console::moveTo(int row, int column, bool cursorShown) {
  if (!rowAllowed(row) || column < 1 || column > ScreenColumns) illegalCall();
  screen_.cursorRow = row;
  screen_.cursorColumn = column;
  screen_.cursorShown = cursorShown;
  pendingWrap_ = false;
  // Presented without noteActivity, since a cursor move is neither a print nor a clear.
  device_.present(screen_);
}

void Console::setColours(int foreground) {
  setColours(foreground, background_);
}

void Console::setColours(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 7) illegalCall();
  foreground_ = foreground;
  background_ = background;
}

void Console::scrollWindow() {
  // Runs from the top down so that each row is copied before it is overwritten.
  for (int row = 1; row < windowBottom_; ++row) screen_.cells[row - 1] = screen_.cells[row];
  blankRow(windowBottom_);
}

void Console::newLine() {
  pendingWrap_ = false;
  screen_.cursorColumn = 1;
  if (screen_.cursorRow == windowBottom_) {
    scrollWindow();
  } else if (screen_.cursorRow < windowBottom_) {
    ++screen_.cursorRow;
  }
  // Row 25 outside the window is not scrolled: the cursor stays on it.
}

void Console::putCharacter(unsigned char c) {
  if (c == Bell) {
    device_.bell();
    return;
  }
  if (pendingWrap_) newLine();
  screen_.cells[screen_.cursorRow - 1][screen_.cursorColumn - 1] =
      Cell{c, static_cast<unsigned char>(foreground_), static_cast<unsigned char>(background_)};
  if (screen_.cursorColumn == ScreenColumns) {
    // The cursor waits in column 80 until another character comes, so a full row followed by a
    // line end moves down one row, not two.
    pendingWrap_ = true;
  } else {
    ++screen_.cursorColumn;
  }
}

void Console::putRaw(std::string_view text) {
  for (char c : text) putCharacter(static_cast<unsigned char>(c));
}

void Console::printText(std::string_view text, bool withLineEnd) {
  // From column 75 there are 6 places left: 6 characters stay on the row, 7 start on the next one.
  // Text starting in column 1 is never moved and wraps at column 80 instead.
  const int rest = pendingWrap_ ? 0 : ScreenColumns - screen_.cursorColumn + 1;
  const bool atRowStart = screen_.cursorColumn == 1 && !pendingWrap_;
  if (shownLength(text) > rest && !atRowStart) newLine();
  putRaw(text);
  if (withLineEnd) newLine();
  changed();
}

void Console::printNumber(int value, bool withLineEnd) {
  printText(numberText(static_cast<int>(checkedInt(value))) + " ", withLineEnd);
}

void Console::printNumber(Real value, bool withLineEnd) {
  printText(numberText(value) + " ", withLineEnd);
}

void Console::printUsing(std::string_view picture, std::initializer_list<Item> items,
                         bool withLineEnd) {
  const std::vector<Item> list(items);
  // No fit test here, unlike printText: the line starts at the cursor and wraps at column 80. A
  // Failure while formatting leaves the screen untouched.
  putRaw(usingText(picture, list));
  if (withLineEnd) newLine();
  changed();
}

void Console::tabTo(int column) {
  if (column < 1) column = 1;
  // Columns past 80 wrap round: 81 becomes 1, 95 becomes 15 and 160 becomes 80.
  if (column > ScreenColumns) column = (column - 1) % ScreenColumns + 1;
  // After a character in column 80 the cursor still stands in column 80.
  const int current = screen_.cursorColumn;
  if (current == column) return;
  if (current > column) newLine();
  putRaw(std::string(column - screen_.cursorColumn, ' '));
  changed();
}

void Console::spaces(int n) {
  if (n <= 0) return;
  // Whole rows drop out of the count: 85 prints 5 blanks and 80 prints none.
  putRaw(std::string(n % ScreenColumns, ' '));
  changed();
}

std::string Console::waitKey() {
  const int byte = device_.nextByte(true);
  // A 0 is a first half only when no scan code is due; the byte after it clears the flag, even if
  // it is 0 as well.
  scanPending_ = byte == 0 && !scanPending_;
  return std::string(1, static_cast<char>(byte));
}

std::string Console::pollKey() {
  const int byte = device_.nextByte(false);
  if (byte < 0) return "";
  if (scanPending_ || byte != 0) {
    scanPending_ = false;
    return std::string(1, static_cast<char>(byte));
  }
  // The code 0 is only half a key, so this read waits for the scan code, and both return as one
  // two-character string.
  const int scan = device_.nextByte(true);
  return std::string{'\0', static_cast<char>(scan)};
}

void Console::flushKeys() {
  // The scan code of a key whose code 0 waitKey has returned belongs to the next read.
  if (scanPending_) return;
  while (!pollKey().empty()) {
  }
}

void Console::tone(int frequency, Real ticks) {
  device_.tone(frequency, ticks);
}

Real Console::clockSeconds() {
  return static_cast<Real>(device_.clockSeconds());
}

void Console::showFailure(std::string_view message) {
  if (screen_.cursorColumn != 1 || pendingWrap_) newLine();
  putRaw(message);
  newLine();
  // moveTo hides the cursor by default, so it is turned on again for the stop.
  screen_.cursorShown = true;
  changed();
}

void Console::close() {
  device_.close(screen_);
}

void Console::handOver() {
  device_.handOver(screen_);
}

}  // namespace sideline
