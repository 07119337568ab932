// The 80 by 25 text console: a pure model of cells (a code page 437 character and a colour
// pair each), the current colours, the cursor and the text window, with the printing rules of
// the suite. A Device shows the model and feeds it keys and the clock: the real terminal, the
// headless mode, or a scripted device in tests.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "common/files/files.h"  // Item
#include "common/numbers/numbers.h"

namespace sideline {

struct Cell {
  unsigned char character = ' ';  // code page 437
  unsigned char foreground = 7;   // 0..31; 16..31 blink
  unsigned char background = 0;   // 0..7
  bool operator==(const Cell&) const = default;
};

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

struct Screen {
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells{};  // [row - 1][column - 1]
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorShown = true;
};

// How a run ends, for a device that keeps a record of the session.
enum class EndKind { HandOff, Normal, Failure };

// Where the screen is shown and where keys and the clock come from.
class Device {
 public:
  virtual ~Device() = default;
  // The screen as the previous program left it; a blank screen in 7 on 0 when there is none.
  virtual Screen initialScreen() { return Screen{}; }
  // Shows the screen; called after every console operation that changed it.
  virtual void present(const Screen& screen) = 0;
  // The next key byte: wait = true blocks until one arrives; wait = false returns -1 when
  // none is waiting. Out of keys in a script stops with Failure("No more keys", 3).
  virtual int nextByte(bool wait) = 0;
  // Seconds since midnight, in hundredths.
  virtual double clockSeconds() = 0;
  // A print or a clear happened (the headless polling rule counts from the last one).
  virtual void noteActivity() {}
  virtual void bell() {}
  virtual void tone(int /*frequency*/, double /*ticks*/) {}
  // The run ends (normal end, failure): the screen is handed over and the terminal restored.
  virtual void close(const Screen& /*screen*/) {}
  // The run ends by a hand-off: as close, and the next program must find the screen.
  virtual void handOver(const Screen& screen) { close(screen); }
  // Called while the program waits on the clock, so a terminal can nap and follow resizes.
  virtual void idle() {}
  // The run ends, every file closed: detail is the next program of a hand-off or the
  // failure's message.
  virtual void noteEnd(EndKind /*kind*/, std::string_view /*detail*/, int /*status*/) {}
};

class Console {
 public:
  explicit Console(Device& device);

  // Screen operations.
  void clearScreen();
  void clearRows(int top, int bottom);
  void moveTo(int row, int column, bool cursorShown = false);
  void setColours(int foreground);
  void setColours(int foreground, int background);
  void printText(std::string_view text, bool lineEnd = false);
  void printNumber(int value, bool lineEnd = false);
  void printNumber(Real value, bool lineEnd = false);
  void printUsing(std::string_view picture, std::initializer_list<Item> items,
                  bool lineEnd = false);
  void tabTo(int column);
  void spaces(int n);
  void lineEnd() { printText("", true); }
  int cursorColumn() const { return screen_.cursorColumn; }
  int cursorRow() const { return screen_.cursorRow; }

  // Keyboard, sound and clock.
  std::string waitKey();
  std::string pollKey();
  void flushKeys();
  void tone(int frequency, Real ticks);
  Real clockSeconds();

  // A failure stop: the message on a line of its own where the cursor stands.
  void showFailure(std::string_view message);
  // Ends the run: hands the screen over to the next program or the terminal.
  void close();
  // Ends the run before a hand-off: the next program starts from these cells.
  void handOver();
  // Lets the device nap while a pause waits on the clock.
  void idle() { device_.idle(); }

  // Inspection, for tests and the devices.
  const Screen& screen() const { return screen_; }
  const Cell& cell(int row, int column) const;
  std::string rowText(int row) const;  // the 80 characters of a row, code page 437 bytes
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int windowBottom() const { return windowBottom_; }

 private:
  Device& device_;
  Screen screen_;
  int foreground_ = 7;
  int background_ = 0;
  int windowBottom_ = 24;
  bool pendingWrap_ = false;  // a character stands in column 80; the move to the next row waits
  bool scanPending_ = false;  // waitKey returned the code 0 of a two-character key

  void putCharacter(unsigned char c);
  void putRaw(std::string_view text);
  void newLine();
  void scrollWindow();
  void blankRow(int row);
  void changed();
  bool rowAllowed(int row) const { return (row >= 1 && row <= windowBottom_) || row == ScreenRows; }
};

}  // namespace sideline
