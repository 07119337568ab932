// Programs in a real terminal: a tmux server of the test's own with one window that runs a
// shell command; keys go in with send-keys and the screen comes back with capture-pane.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sideline::testing {

bool tmuxAvailable();

// The environment a program of the suite gets in the window: a 16-colour terminal type, a
// UTF-8 locale, and no leak report on the way out (it would land on the screen under test).
inline constexpr const char* TerminalEnvironment =
    "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0";

// A cell of the window as capture-pane -e describes it: colours as SGR numbers 0 to 15 (-1
// for the terminal's own) and the attributes the terminal was asked for.
struct CellLook {
  std::string glyph;  // the character, UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// The rows of a capture-pane -e text, one look a column; the attributes carry on from row to
// row as tmux writes them.
std::vector<std::vector<CellLook>> parseStyledCapture(const std::string& capture);

class TmuxSession {
 public:
  // command runs in the window through the shell; it stands inside double quotes there.
  explicit TmuxSession(const std::string& command, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // A tmux command on this server; the window is "main".
  std::string tmux(const std::string& arguments) const;
  std::string capture(bool colours = false) const;
  std::vector<std::string> rows(bool colours = false) const;  // one string a row
  std::string row(int number) const;                          // rows from 1
  std::vector<std::vector<CellLook>> styledRows() const;
  bool shows(const std::string& text) const;
  void send(const std::string& keys) const;

  // Each waits up to the seconds given for the screen to satisfy its check.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& check,
               int seconds = 10) const;
  bool waitForText(const std::string& text, int seconds = 10) const;
  bool waitForRow(int number, const std::string& text, int seconds = 10) const;

 private:
  std::string socket_;
  int rows_;
};

}  // namespace sideline::testing
