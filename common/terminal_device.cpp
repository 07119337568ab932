// The real terminal through ncursesw.
#include "common/terminal_device.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>

#include "common/code_page_437.h"
#include "common/failure.h"
#include "common/screen_file.h"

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

// The terminal that a signal must restore.
std::sig_atomic_t volatile terminalActive = 0;

void restoreNow() {
  if (!terminalActive) return;
  terminalActive = 0;
  endwin();
}

void restoreOnSignal(int signal) {
  restoreNow();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string keysText(const std::deque<int>& bytes) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string text;
  for (const int byte : bytes) {
    text.push_back(Hex[(byte >> 4) & 15]);
    text.push_back(Hex[byte & 15]);
  }
  return text;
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
  bool fullColour = false;
  std::deque<int> bytes;  // keys taken from curses, not yet given to the console

  void select() const { set_term(terminal); }

  int colourPair(const Cell& cell) const {
    const int foreground = cell.foreground & 15;
    const int background = cell.background & 7;
    if (fullColour) return 1 + foreground * 8 + background;
    return 1 + (foreground & 7) * 8 + background;
  }

  attr_t attributes(const Cell& cell) const {
    attr_t attributes = A_NORMAL;
    if (!fullColour && (cell.foreground & 8)) attributes |= A_BOLD;
    if (cell.foreground & 16) attributes |= A_BLINK;
    return attributes;
  }

  void setUpColours() {
    if (!has_colors()) return;
    start_color();
    // Pair 0 as the terminal's own colours: curses returns to it after every update, and
    // that costs fewer bytes than an explicit white on black.
    use_default_colors();
    fullColour = COLORS >= 16 && COLOR_PAIRS > 128;
    if (COLOR_PAIRS <= 64) return;
    for (int foreground = 0; foreground < (fullColour ? 16 : 8); ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const short fg = static_cast<short>(CursesColour[foreground & 7] + (foreground & 8));
        init_pair(static_cast<short>(1 + foreground * 8 + background), fg,
                  CursesColour[background]);
      }
    }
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
    if (result == KEY_CODE_YES) {
      if (key == KEY_RESIZE) return redrawAll();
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

  // Takes every key waiting in curses; blocks up to timeoutMs for the first.
  void pump(int timeoutMs) {
    flush();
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
    if (closed) return;
    select();
    curs_set(1);
    endwin();
    terminalActive = 0;
    closed = true;
  }
};

TerminalDevice::TerminalDevice(std::FILE* in, std::FILE* out, const char* terminalType,
                               std::optional<std::filesystem::path> screenFile)
    : impl_(new Impl) {
  impl_->screenFile = std::move(screenFile);
  useUtf8Locale();
  impl_->terminal = newterm(terminalType, out, in);
  if (!impl_->terminal) {
    delete impl_;
    throw Failure("The terminal cannot be used: check TERM");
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
  impl_->flush();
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
  close(screen);
  if (!impl_->bytes.empty()) ::setenv(HandOverKeysVariable, keysText(impl_->bytes).c_str(), 1);
  if (impl_->screenFile) return;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/sideline-screen-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return;
  ::close(fd);
  writeScreenFile(path, screen);
  ::setenv(HandOverVariable, path.c_str(), 1);
  impl_->handOverPath = path;
}

}  // namespace sideline
