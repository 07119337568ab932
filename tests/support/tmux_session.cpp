/*
 * Runs a program on a tmux server of its own and reads its screen back, with a shell command for
 * each step. Every look at the screen is a new capture, either split into plain lines or run
 * through a small parser of colour sequences that keeps one current look and stamps it on each
 * character. Sending keys does not wait for the program to react, so a test sends first and then
 * calls one of the waits, which capture again until their check holds or the time is up.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace sideline::testing {

namespace {

// The exit status is dropped, and a command that could not be started gives the same empty string
// as one that printed nothing.
std::string runCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    ::pclose(pipe);
  }
  return output;
}

}  // namespace

namespace {

// The codes work in order on the look as it stands, and an unknown one changes nothing: 0;1;31
// clears it, sets bold and then foreground 1.
void applyGraphics(CellLook& look, const std::vector<int>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      look = CellLook{};
    } else if (code == 1) {
      look.bold = true;
    } else if (code == 5) {
      look.blink = true;
    } else if (code == 7) {
      look.reverse = true;
    } else if (code == 22) {
      look.bold = false;
    } else if (code == 25) {
      look.blink = false;
    } else if (code == 27) {
      look.reverse = false;
    } else if (code >= 30 && code <= 37) {
      look.foreground = code - 30;
    } else if (code == 39) {
      look.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      look.background = code - 40;
    } else if (code == 49) {
      look.background = -1;
    } else if (code >= 90 && code <= 97) {
      // The bright colours follow the eight plain ones, so 91 becomes 91 - 90 + 8 = 9.
      look.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      look.background = code - 100 + 8;
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? look.foreground : look.background) = codes[i + 2];
      // Steps over the 5 and the colour number, which would otherwise be taken for codes: the 5 in
      // 38;5;1 is not blink and the 1 is not bold.
      i += 2;
    }
  }
}

}  // namespace

std::vector<std::vector<CellLook>> parseStyledCapture(const std::string& capture) {
  // There is a row from the start and each newline opens another, so a capture that ends in a
  // newline gives one empty row more.
  std::vector<std::vector<CellLook>> rows(1);
  CellLook current;
  for (std::size_t i = 0; i < capture.size();) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      // The first letter ends a sequence. One that ends in another letter than m is skipped and
      // makes no cell.
      while (end < capture.size() && !std::isalpha(static_cast<unsigned char>(capture[end]))) {
        ++end;
      }
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<int> codes;
        std::istringstream list(capture.substr(i + 2, end - i - 2));
        for (std::string code; std::getline(list, code, ';');) {
          codes.push_back(code.empty() ? 0 : std::stoi(code));
        }
        // A sequence without numbers is a reset, the same as one with 0.
        if (codes.empty()) codes.push_back(0);
        applyGraphics(current, codes);
      }
      // If the capture ends inside a sequence, end is its size and this takes i past it, which
      // ends the loop.
      i = end + 1;
    } else {
      // The first byte of a UTF-8 character tells its length: 0xE2, which begins the line-drawing
      // characters, gives 3.
      std::size_t length = 1;
      if (c >= 0xF0) {
        length = 4;
      } else if (c >= 0xE0) {
        length = 3;
      } else if (c >= 0xC0) {
        length = 2;
      }
      // Each character makes one cell, so an index is a screen column only while characters are
      // one column wide.
      CellLook look = current;
      look.glyph = capture.substr(i, length);
      rows.back().push_back(look);
      i += length;
    }
  }
  return rows;
}

bool tmuxAvailable() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& command, int columns, int rows) : rows_(rows) {
  static int sessions = 0;
  // The process id and the counter give every session its own socket, so tests running at once do
  // not share a server.
  socket_ = "sideline-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
  // The size is given because a detached session has no terminal to take it from.
  tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " \"" + command + "\"");
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  // The own socket and the empty configuration keep the user's tmux and its settings out. Error
  // messages are dropped, so a failed command reads as empty output.
  return runCommand("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::string TmuxSession::capture(bool colours) const {
  return tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t main");
}

std::vector<std::string> TmuxSession::rows(bool colours) const {
  std::vector<std::string> lines;
  std::istringstream in(capture(colours));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Pads a short capture, so that after a failed one the checks still get rows_ lines, all empty.
  if (static_cast<int>(lines.size()) < rows_) lines.resize(static_cast<std::size_t>(rows_));
  return lines;
}

std::string TmuxSession::row(int number) const {
  const auto lines = rows();
  return number >= 1 && number <= static_cast<int>(lines.size()) ? lines[number - 1] : "";
}

std::vector<std::vector<CellLook>> TmuxSession::styledRows() const {
  return parseStyledCapture(capture(true));
}

bool TmuxSession::shows(const std::string& text) const {
  return capture().find(text) != std::string::npos;
}

void TmuxSession::send(const std::string& keys) const {
  // The keys pass through the shell and then tmux's key names, so Enter is the key, and text with
  // spaces needs quotes.
  tmux("send-keys -t main " + keys);
}

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& check,
                          int seconds) const {
  // Twenty looks a second, 200 for ten seconds; the time the captures take comes on top. With 0
  // seconds the screen is not looked at.
  for (int tries = 0; tries < seconds * 20; ++tries) {
    if (check(rows())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TmuxSession::waitForText(const std::string& text, int seconds) const {
  return waitFor(
      [&](const std::vector<std::string>& lines) {
        // The text must stand within one row; one that wraps onto the next is not found.
        for (const auto& line : lines)
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      seconds);
}

bool TmuxSession::waitForRow(int number, const std::string& text, int seconds) const {
  return waitFor(
      [&](const std::vector<std::string>& lines) {
        return number >= 1 && number <= static_cast<int>(lines.size()) &&
               lines[number - 1].find(text) != std::string::npos;
      },
      seconds);
}

}  // namespace sideline::testing
