#include "tools/launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"

// Last: the terminfo header defines macros with common names.
#include <curses.h>
#include <term.h>

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// The signals the launcher takes while the chain runs: it passes them on and, when the program
// does not end by itself, ends it.
constexpr int Taken[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Never runs: the signals stay blocked in the launcher and are taken by sigtimedwait; a
// handler rather than the inherited disposition, so that none of them is ignored.
void noteSignal(int) {}

// How long a program may take to end after the signal was passed on.
constexpr long GraceMilliseconds = 2000;

bool ended(pid_t child, bool wait) {
  siginfo_t info{};
  const int options = WEXITED | WNOWAIT | (wait ? 0 : WNOHANG);
  info.si_pid = 0;
  if (::waitid(P_PID, static_cast<id_t>(child), &info, options) != 0) return errno == ECHILD;
  return info.si_pid == child;
}

// The signal passed on, then a moment for the program's own handlers, then SIGKILL: a program
// that holds the signal back (one not of the suite, which never unblocks the hand-off mask)
// is ended all the same.
void endChild(pid_t child, int signal) {
  ::kill(child, signal);
  for (long waited = 0; waited < GraceMilliseconds; waited += 50) {
    if (ended(child, false)) return;
    const timespec pause{0, 50'000'000};
    ::nanosleep(&pause, nullptr);
  }
  if (!ended(child, false)) ::kill(child, SIGKILL);
}

// The name the system knows the process by, read while it is still a zombie.
std::string processName(pid_t child) {
  std::ifstream in("/proc/" + std::to_string(child) + "/comm");
  std::string name;
  std::getline(in, name);
  return name.empty() ? "the program" : name;
}

void putCapability(int fd, const char* name) {
  char* text = ::tigetstr(const_cast<char*>(name));
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(text);
  if (::write(fd, text, length) < 0) return;
}

// The terminal as found: the modes put back; when the chain left them changed, nobody gave
// the terminal back, so the attributes, the cursor, the keypad and the alternate screen too.
void restoreTerminal(int fd, const termios& found) {
  termios now{};
  const bool changed =
      ::tcgetattr(fd, &now) == 0 &&
      (now.c_lflag != found.c_lflag || now.c_iflag != found.c_iflag ||
       now.c_oflag != found.c_oflag || std::memcmp(now.c_cc, found.c_cc, sizeof now.c_cc) != 0);
  ::tcsetattr(fd, TCSADRAIN, &found);
  if (!changed) return;
  int error = 0;
  if (::setupterm(nullptr, fd, &error) != OK) return;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) putCapability(fd, capability);
  ::del_curterm(cur_term);
}

}  // namespace

bool interrupted(const ChainEnd& end) {
  return end.taken == SIGINT || end.signal == SIGINT;
}

bool normalEnd(const ChainEnd& end) {
  return end.signal == 0 && (end.status == 0 || end.status == 1 || end.status == 3);
}

std::string endLine(const ChainEnd& end) {
  std::string how = end.signal != 0 ? "ended by signal " + std::to_string(end.signal) + " (" +
                                          std::string(::strsignal(end.signal)) + ")"
                                    : "ended with status " + std::to_string(end.status);
  return end.program + " " + how +
         "; the league stands as its last finished step left it, and sideline play goes on "
         "from there";
}

ChainEnd runChain(const fs::path& game, std::string_view first) {
  const int terminal = ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
  termios found{};
  const bool haveModes = terminal >= 0 && ::tcgetattr(terminal, &found) == 0;
  fs::path program;
  try {
    program = fs::absolute(findProgram(game / ProgramFolder, first));
  } catch (const Failure& failure) {
    throw Failure("cannot start " + (game / ProgramFolder / first).string() + ": " +
                  failure.what());
  }

  // Blocked before the fork: the child starts with the hand-off signals held back, and the
  // launcher takes every one of them, and the child's end, by waiting for them.
  sigset_t waited;
  sigemptyset(&waited);
  for (const int signal : Taken) sigaddset(&waited, signal);
  sigaddset(&waited, SIGCHLD);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &waited, &before);
  struct sigaction note {};
  note.sa_handler = noteSignal;
  sigemptyset(&note.sa_mask);
  struct sigaction previous[std::size(Taken)];
  for (std::size_t i = 0; i < std::size(Taken); ++i) ::sigaction(Taken[i], &note, &previous[i]);
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    // Default dispositions, never an ignored SIGINT; the hand-off signals stay blocked until
    // the program's handlers stand.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : Taken) ::sigaction(signal, &standard, nullptr);
    sigset_t mask = before;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&mask, signal);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (::chdir(game.c_str()) != 0) ::_exit(127);
    const std::string name(first);
    char* const arguments[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(program.c_str(), arguments);
    const std::string said =
        "sideline: cannot start " + program.string() + ": " + std::strerror(errno) + "\n";
    if (::write(STDERR_FILENO, said.data(), said.size()) < 0) ::_exit(127);
    ::_exit(127);
  }
  const int forkError = errno;
  auto putBack = [&] {
    if (haveModes) restoreTerminal(terminal, found);
    // A second Ctrl-C while the chain ended was for the chain, not for the launcher.
    const timespec now{0, 0};
    while (::sigtimedwait(&waited, nullptr, &now) > 0) {
    }
    for (std::size_t i = 0; i < std::size(Taken); ++i) ::sigaction(Taken[i], &previous[i], nullptr);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
  };
  if (child < 0) {
    putBack();
    throw Failure("cannot start " + program.string() + ": " + std::strerror(forkError));
  }
  ChainEnd end;
  while (!ended(child, false)) {
    siginfo_t info{};
    const timespec tick{1, 0};
    const int signal = ::sigtimedwait(&waited, &info, &tick);
    if (signal > 0 && signal != SIGCHLD) {
      end.taken = signal;
      endChild(child, signal);
    }
  }
  end.program = processName(child);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  putBack();
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  return end;
}

}  // namespace sideline::tools
