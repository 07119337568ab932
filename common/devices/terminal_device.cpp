// The real terminal through ncursesw.
#include "common/devices/terminal_device.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>

#include "common/console/code_page_437.h"
#include "common/console/screen_file.h"
#include "common/numbers/failure.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace sideline {

namespace {

// The variable that carries the screen file of a terminal hand-off when SIDELINE_SCREEN is
// not set; the next program reads the file and removes it.
constexpr const char* HandOverVariable = "SIDELINE_HANDOVER_SCREEN";
// The keys taken from the terminal but not yet read when a hand-off happens, two hex digits
// a byte: the next program reads them first, as if they still waited in the keyboard queue.
constexpr const char* HandOverKeysVariable = "SIDELINE_HANDOVER_KEYS";
// A terminal kept for the next program of a hand-off: "rows columns modes", the size the
// screen was drawn at and the shell's terminal modes (hex) to restore when the suite ends.
constexpr const char* HandOverTerminalVariable = "SIDELINE_HANDOVER_TERMINAL";

// The text palette's colour numbers in curses' order.
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The scan code of a curses key that has no character; 0 when there is none.
int scanCodeOf(int key) {
  switch (key) {
    case KEY_UP:
      return 72;
    case KEY_DOWN:
      return 80;
    case KEY_LEFT:
      return 75;
    case KEY_RIGHT:
      return 77;
    case KEY_HOME:
    case KEY_A1:
      return 71;
    case KEY_END:
    case KEY_C1:
      return 79;
    case KEY_PPAGE:
    case KEY_A3:
      return 73;
    case KEY_NPAGE:
    case KEY_C3:
      return 81;
    case KEY_IC:
      return 82;
    case KEY_DC:
      return 83;
    case KEY_B2:
      return 76;
    case KEY_BTAB:
      return 15;
    case KEY_F(11):
      return 133;
    case KEY_F(12):
      return 134;
    default:
      break;
  }
  if (key >= KEY_F(1) && key <= KEY_F(10)) return 59 + (key - KEY_F(1));
  return 0;
}

// The terminal that a signal must restore, and the shell's modes to put back on it: after a
// hand-off curses only knows the modes the previous program left.
std::sig_atomic_t volatile terminalActive = 0;
termios shellModes{};
int shellModesFd = -1;

void restoreShellModes() {
  if (shellModesFd >= 0) ::tcsetattr(shellModesFd, TCSADRAIN, &shellModes);
}

void restoreNow() {
  if (!terminalActive) return;
  terminalActive = 0;
  endwin();
  restoreShellModes();
}

void restoreOnSignal(int signal) {
  restoreNow();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string bytesText(const void* data, std::size_t size) {
  std::string text;
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<const unsigned char*>(data)[i];
    text.push_back(Hex[byte >> 4]);
    text.push_back(Hex[byte & 15]);
  }
  return text;
}

std::string keysText(const std::deque<int>& bytes) {
  std::string raw(bytes.begin(), bytes.end());
  return bytesText(raw.data(), raw.size());
}

std::deque<int> keysOf(std::string_view text) {
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::deque<int> bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(high * 16 + low);
  }
  return bytes;
}

// Only the character type follows the environment: numbers are written and read with a point
// in every locale, on the screen and in the files alike.
void useUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// The terminal handed over by the previous program, when its size is still the same.
struct KeptTerminal {
  int rows = 0;
  int columns = 0;
  termios modes{};
  bool haveModes = false;
};

std::optional<KeptTerminal> takeKeptTerminal() {
  const char* text = std::getenv(HandOverTerminalVariable);
  if (!text) return std::nullopt;
  const std::string value(text);
  ::unsetenv(HandOverTerminalVariable);
  KeptTerminal kept;
  int used = 0;
  if (std::sscanf(value.c_str(), "%d %d %n", &kept.rows, &kept.columns, &used) != 2) {
    return std::nullopt;
  }
  const std::deque<int> modes =
      keysOf(std::string_view(value).substr(static_cast<std::size_t>(used)));
  if (modes.empty()) return kept;  // not a terminal with modes (a file, in the benchmark)
  if (modes.size() != sizeof(termios)) return std::nullopt;
  auto* bytes = reinterpret_cast<unsigned char*>(&kept.modes);
  for (std::size_t i = 0; i < modes.size(); ++i) bytes[i] = static_cast<unsigned char>(modes[i]);
  kept.haveModes = true;
  return kept;
}

// How the 16 foregrounds and 8 backgrounds are shown: as themselves with 16 colours or more;
// with 8, the bright half bold; without colours, reverse video for any background but black.
enum class Palette { Sixteen, Eight, None };

// With 8 colours the 64 combinations need 64 pairs but only 63 are free (pair 0 is the
// terminal's own): black on light grey is drawn as light grey on black in reverse video.
constexpr int ReversedCombination = 0 * 8 + 7;
constexpr int ReversingCombination = 7 * 8 + 0;

int eightColourPair(int combination) {
  if (combination == ReversedCombination) combination = ReversingCombination;
  return combination < ReversedCombination ? combination + 1 : combination;
}

}  // namespace

struct TerminalDevice::Impl {
  SCREEN* terminal = nullptr;
  std::optional<std::filesystem::path> screenFile;
  Screen shown;  // the model's screen as last presented
  Screen drawn;  // what curses holds
  bool drawnValid = false;
  bool dirty = false;        // shown differs from what was last sent
  std::string handOverPath;  // the screen file written for a hand-off that is under way
  bool tooSmall = false;
  bool closed = false;
  Palette palette = Palette::None;
  std::deque<int> bytes;  // keys taken from curses, not yet given to the console
  int outFd = -1;         // the terminal
  int cursesFd = -1;      // curses' own descriptor of it, muted while it takes a kept screen over
  std::FILE* cursesOut = nullptr;
  bool muted = false;
  bool haveShellModes = false;
  termios shell{};

  void select() const { set_term(terminal); }

  int colourPair(const Cell& cell) const {
    const int foreground = cell.foreground & 15;
    const int background = cell.background & 7;
    switch (palette) {
      case Palette::Sixteen:
        return 1 + foreground * 8 + background;
      case Palette::Eight:
        return eightColourPair((foreground & 7) * 8 + background);
      case Palette::None:
        break;
    }
    return 0;
  }

  attr_t attributes(const Cell& cell) const {
    attr_t attributes = A_NORMAL;
    if (palette != Palette::Sixteen && (cell.foreground & 8)) attributes |= A_BOLD;
    if (cell.foreground & 16) attributes |= A_BLINK;
    const int combination = (cell.foreground & 7) * 8 + (cell.background & 7);
    if (palette == Palette::Eight && combination == ReversedCombination) attributes |= A_REVERSE;
    if (palette == Palette::None && (cell.background & 7) != 0) attributes |= A_REVERSE;
    return attributes;
  }

  void setUpColours() {
    if (!has_colors()) return;
    start_color();
    // Pair 0 as the terminal's own colours: curses returns to it after every update, and
    // that costs fewer bytes than an explicit white on black.
    use_default_colors();
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      palette = Palette::Sixteen;
      for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 8; ++background) {
          const short fg = static_cast<short>(CursesColour[foreground & 7] + (foreground & 8));
          init_pair(static_cast<short>(1 + foreground * 8 + background), fg,
                    CursesColour[background]);
        }
      }
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      palette = Palette::Eight;
      for (int combination = 0; combination < 64; ++combination) {
        if (combination == ReversedCombination) continue;
        init_pair(static_cast<short>(eightColourPair(combination)), CursesColour[combination / 8],
                  CursesColour[combination % 8]);
      }
    }
  }

  // While muted curses writes to nothing: it brings its picture of the terminal up to the
  // screen that the previous program left there, without sending it again.
  void mute(bool on) {
    if (on == muted || cursesFd < 0) return;
    if (on) {
      const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (nothing < 0) return;
      ::dup2(nothing, cursesFd);
      ::close(nothing);
    } else {
      std::fflush(cursesOut);
      ::dup2(outFd, cursesFd);
      ::fcntl(cursesFd, F_SETFD, FD_CLOEXEC);
    }
    muted = on;
  }

  void drawCell(int row, int column, const Cell& cell) {
    wchar_t glyph[2] = {static_cast<wchar_t>(unicodeOf(cell.character)), L'\0'};
    cchar_t shape;
    setcchar(&shape, glyph, attributes(cell), static_cast<short>(colourPair(cell)), nullptr);
    mvadd_wch(row, column, &shape);
  }

  void showTooSmall() {
    erase();
    const std::string message =
        "Sideline needs a terminal of 80 columns by 25 rows; this one has " + std::to_string(COLS) +
        " by " + std::to_string(LINES) + ". Please make it larger.";
    mvaddnstr(0, 0, message.c_str(), -1);
    curs_set(0);
    wrefresh(stdscr);
  }

  void draw() {
    dirty = false;
    if (closed) return;
    select();
    tooSmall = LINES < ScreenRows || COLS < ScreenColumns;
    if (tooSmall) {
      drawnValid = false;
      showTooSmall();
      return;
    }
    for (int row = 0; row < ScreenRows; ++row) {
      for (int column = 0; column < ScreenColumns; ++column) {
        const Cell& cell = shown.cells[row][column];
        if (drawnValid && drawn.cells[row][column] == cell) continue;
        drawCell(row, column, cell);
      }
    }
    drawn = shown;
    drawnValid = true;
    curs_set(shown.cursorShown ? 1 : 0);
    move(shown.cursorRow - 1, shown.cursorColumn - 1);
    wrefresh(stdscr);
  }

  void redrawAll() {
    select();
    clear();
    drawnValid = false;
    draw();
  }

  void take(int result, wint_t key) {
    if (result == ERR) return;
    if (result == KEY_CODE_YES && key == KEY_RESIZE) return redrawAll();
    // Keys typed at the too-small message are not the program's: it is not on the screen.
    if (tooSmall) return;
    if (result == KEY_CODE_YES) {
      if (key == KEY_ENTER) return bytes.push_back(13);
      if (key == KEY_BACKSPACE) return bytes.push_back(8);
      const int scan = scanCodeOf(static_cast<int>(key));
      if (scan == 0) return;
      bytes.push_back(0);
      bytes.push_back(scan);
      return;
    }
    if (key == 127) return bytes.push_back(8);
    if (key == '\n') return bytes.push_back(13);
    // Ctrl-Space (Ctrl-@) is the key without a character of scan code 3; a lone code 0
    // would make the next key pass for a scan code.
    if (key == 0) {
      bytes.push_back(0);
      return bytes.push_back(3);
    }
    if (key < 128) return bytes.push_back(static_cast<int>(key));
    const int code = codeOf(static_cast<char32_t>(key));
    if (code > 0) bytes.push_back(code);
  }

  void flush() {
    if (dirty) draw();
  }

  // The program goes on only on a terminal large enough to show it.
  void waitUntilLargeEnough() {
    flush();
    while (tooSmall && !closed) {
      select();
      timeout(250);
      wint_t key = 0;
      const int result = get_wch(&key);
      take(result, key);
    }
  }

  // Takes every key waiting in curses; blocks up to timeoutMs for the first.
  void pump(int timeoutMs) {
    waitUntilLargeEnough();
    if (closed) return;
    select();
    timeout(timeoutMs);
    for (;;) {
      wint_t key = 0;
      const int result = get_wch(&key);
      if (result == ERR) return;
      take(result, key);
      timeout(0);
    }
  }

  void restore() {
    flush();
    mute(false);
    if (closed) return;
    select();
    curs_set(1);
    endwin();
    if (haveShellModes) ::tcsetattr(cursesFd, TCSADRAIN, &shell);
    terminalActive = 0;
    closed = true;
  }
};

TerminalDevice::TerminalDevice(std::FILE* in, std::FILE* out, const char* terminalType,
                               std::optional<std::filesystem::path> screenFile)
    : impl_(new Impl) {
  impl_->screenFile = std::move(screenFile);
  useUtf8Locale();
  if (!terminalAddressesCursor(terminalType, fileno(out))) {
    delete impl_;
    throw Failure("The terminal cannot be used: check TERM");
  }
  const std::optional<KeptTerminal> kept = takeKeptTerminal();
  impl_->outFd = fileno(out);
  impl_->cursesFd = ::fcntl(impl_->outFd, F_DUPFD_CLOEXEC, 0);
  impl_->cursesOut = impl_->cursesFd >= 0 ? ::fdopen(impl_->cursesFd, "w") : nullptr;
  // Before newterm, which already sets the program's modes.
  termios current{};
  const bool haveCurrent = ::tcgetattr(impl_->outFd, &current) == 0;
  if (impl_->cursesOut) impl_->terminal = newterm(terminalType, impl_->cursesOut, in);
  if (!impl_->terminal) {
    if (impl_->cursesOut) {
      std::fclose(impl_->cursesOut);
    } else if (impl_->cursesFd >= 0) {
      ::close(impl_->cursesFd);
    }
    delete impl_;
    throw Failure("The terminal cannot be used: check TERM");
  }
  if (kept) {
    impl_->shell = kept->modes;
    impl_->haveShellModes = kept->haveModes;
  } else {
    impl_->shell = current;
    impl_->haveShellModes = haveCurrent;
  }
  if (impl_->haveShellModes) {
    shellModes = impl_->shell;
    shellModesFd = impl_->cursesFd;
  }
  if (const char* keys = std::getenv(HandOverKeysVariable)) {
    impl_->bytes = keysOf(keys);
    ::unsetenv(HandOverKeysVariable);
  }
  impl_->select();
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The previous program left its screen, its modes and the alternate screen as they were:
  // curses takes them over in silence, so the terminal shows no frame in between.
  if (kept && kept->rows == LINES && kept->columns == COLS) impl_->mute(true);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  impl_->setUpColours();
  terminalActive = 1;
  // Every way out leaves the terminal usable: signals, exit() and an escaped exception.
  static const bool hooked = [] {
    std::atexit(restoreNow);
    static const std::terminate_handler previous = std::get_terminate();
    std::set_terminate([] {
      restoreNow();
      if (previous) previous();
      std::abort();
    });
    return true;
  }();
  (void)hooked;
  std::signal(SIGINT, restoreOnSignal);
  std::signal(SIGTERM, restoreOnSignal);
  std::signal(SIGHUP, restoreOnSignal);
}

TerminalDevice::~TerminalDevice() {
  impl_->restore();
  delscreen(impl_->terminal);
  std::fclose(impl_->cursesOut);
  if (shellModesFd == impl_->cursesFd) shellModesFd = -1;
  delete impl_;
}

Screen TerminalDevice::initialScreen() {
  std::optional<Screen> screen;
  if (impl_->screenFile) {
    screen = readScreenFile(*impl_->screenFile);
  } else if (const char* handed = std::getenv(HandOverVariable); handed && *handed) {
    const std::filesystem::path path(handed);
    screen = readScreenFile(path);
    std::error_code error;
    std::filesystem::remove(path, error);
    ::unsetenv(HandOverVariable);
  }
  impl_->shown = screen.value_or(Screen{});
  impl_->draw();
  impl_->mute(false);
  return impl_->shown;
}

void TerminalDevice::present(const Screen& screen) {
  impl_->shown = screen;
  impl_->dirty = true;
}

void TerminalDevice::refresh() {
  impl_->flush();
}

int TerminalDevice::nextByte(bool wait) {
  impl_->pump(0);
  while (wait && impl_->bytes.empty() && !impl_->closed) impl_->pump(250);
  if (impl_->bytes.empty()) {
    napms(2);  // a loop that polls for a key does not take the whole processor
    return -1;
  }
  const int byte = impl_->bytes.front();
  impl_->bytes.pop_front();
  return byte;
}

double TerminalDevice::clockSeconds() {
  impl_->waitUntilLargeEnough();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const long hundredths = now.tv_nsec / 10000000L;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(hundredths) / 100.0;
}

void TerminalDevice::bell() {
  impl_->flush();
  if (impl_->closed) return;
  impl_->select();
  beep();
}

void TerminalDevice::tone(int, double) {
  bell();
}

void TerminalDevice::idle() {
  impl_->pump(0);
  napms(10);
}

void TerminalDevice::redraw() {
  impl_->redrawAll();
}

void TerminalDevice::close(const Screen& screen) {
  ::unsetenv(HandOverKeysVariable);
  ::unsetenv(HandOverTerminalVariable);
  if (!impl_->handOverPath.empty()) {
    // The hand-off did not happen after all: no next program will remove the file.
    std::error_code error;
    std::filesystem::remove(impl_->handOverPath, error);
    ::unsetenv(HandOverVariable);
    impl_->handOverPath.clear();
  }
  if (impl_->screenFile) writeScreenFile(*impl_->screenFile, screen);
  impl_->restore();
}

void TerminalDevice::handOver(const Screen& screen) {
  Impl& impl = *impl_;
  impl.flush();
  // The terminal stays as it is for the next program only when it shows this screen.
  const bool keep = !impl.closed && !impl.tooSmall && impl.drawnValid;
  if (keep) {
    ::unsetenv(HandOverKeysVariable);
    if (impl.screenFile) writeScreenFile(*impl.screenFile, screen);
    impl.select();
    impl.mute(false);
    const std::string value =
        std::to_string(LINES) + " " + std::to_string(COLS) + " " +
        (impl.haveShellModes ? bytesText(&impl.shell, sizeof impl.shell) : std::string());
    ::setenv(HandOverTerminalVariable, value.c_str(), 1);
  } else {
    close(screen);
  }
  if (!impl.bytes.empty()) ::setenv(HandOverKeysVariable, keysText(impl.bytes).c_str(), 1);
  if (impl.screenFile) return;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/sideline-screen-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return;
  ::close(fd);
  writeScreenFile(path, screen);
  ::setenv(HandOverVariable, path.c_str(), 1);
  impl.handOverPath = path;
}

}  // namespace sideline
