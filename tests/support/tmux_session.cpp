#include "support/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace sideline::testing {

namespace {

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

bool tmuxAvailable() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& command, int columns, int rows) : rows_(rows) {
  static int sessions = 0;
  socket_ = "sideline-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
  tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " \"" + command + "\"");
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  return runCommand("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::string TmuxSession::capture(bool colours) const {
  return tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t main");
}

std::vector<std::string> TmuxSession::rows(bool colours) const {
  std::vector<std::string> lines;
  std::istringstream in(capture(colours));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (static_cast<int>(lines.size()) < rows_) lines.resize(static_cast<std::size_t>(rows_));
  return lines;
}

std::string TmuxSession::row(int number) const {
  const auto lines = rows();
  return number >= 1 && number <= static_cast<int>(lines.size()) ? lines[number - 1] : "";
}

bool TmuxSession::shows(const std::string& text) const {
  return capture().find(text) != std::string::npos;
}

void TmuxSession::send(const std::string& keys) const {
  tmux("send-keys -t main " + keys);
}

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& check,
                          int seconds) const {
  for (int tries = 0; tries < seconds * 20; ++tries) {
    if (check(rows())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TmuxSession::waitForText(const std::string& text, int seconds) const {
  return waitFor(
      [&](const std::vector<std::string>& lines) {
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
