// sideline play in a real terminal, from an interactive shell: however the chain of programs
// ends (a program killed, a program of progs/ that is not ours, a Ctrl-C at a hand-off), the
// terminal comes back in the shell's modes and the shell answers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/tmux_session.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

std::string nameOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

class LauncherTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!missingProgram().empty() || !fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline"))
      GTEST_SKIP() << "programs not built";
    session = std::make_unique<TmuxSession>(
        "cd '" + scratch.root().string() + "' && " + TerminalEnvironment + " XDG_DATA_HOME='" +
        (scratch.root() / "xdg").string() + "' PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(atThePrompt()) << session->capture();
  }

  // A command line typed into the shell, then Enter.
  void type(const std::string& line) const {
    std::string quoted;
    for (char c : line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    session->send("-l '" + quoted + "'");
    session->send("Enter");
  }

  bool atThePrompt() const {
    return session->waitFor([](const std::vector<std::string>& rows) {
      return std::find(rows.begin(), rows.end(), "$") != rows.end();
    });
  }

  void play() const {
    type(std::string(SIDELINE_BIN_DIR) + "/sideline play --game ./g --yes");
    ASSERT_TRUE(session->waitForText("F R O N T   O F F I C E", 20)) << session->capture();
  }

  // The process of the chain that runs now: the launcher's child.
  pid_t chainProcess() const {
    const pid_t shell = std::stoi(session->tmux("display -p -t main '#{pane_pid}'"));
    const pid_t launcher = childOf(shell);
    return launcher == 0 ? 0 : childOf(launcher);
  }

  // The shell takes a command and the terminal is in its modes again.
  void expectTheShellAnswers() const {
    session->send("C-l");
    type(
        "stty -a | tr ' ;' '\\n\\n' | grep -x -e echo -e -echo -e icanon -e -icanon | "
        "tr '\\n' ' '; echo TTY");
    EXPECT_TRUE(session->waitForText("icanon echo TTY")) << session->capture();
  }

  ScratchFolder scratch;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(LauncherTmux, AProgramOfTheChainKilledGivesTheTerminalBack) {
  play();
  session->send("P");  // the week: OFFICE hands off to the hub
  ASSERT_TRUE(session->waitFor([&](const std::vector<std::string>&) {
    return nameOf(chainProcess()) == "during";
  })) << session->capture();
  ::kill(chainProcess(), SIGKILL);
  EXPECT_TRUE(session->waitForText("during ended by signal 9")) << session->capture();
  EXPECT_TRUE(session->shows("sideline play goes on from there")) << session->capture();
  expectTheShellAnswers();
  // And the league goes on: the killed run left nothing half done.
  type(std::string(SIDELINE_BIN_DIR) + "/sideline check --game ./g; echo CHECKED=$?");
  EXPECT_TRUE(session->waitForText("CHECKED=0")) << session->capture();
}

TEST_F(LauncherTmux, AForeignProgramThatHoldsCtrlCBackIsEndedByTheLauncher) {
  play();
  // Not ours: it never unblocks the signals the hand-off held back (a shell would).
  const fs::path during = scratch.root() / "g" / "progs" / "during";
  fs::remove(during);
  writeBytes(during, "#!/usr/bin/perl\n$| = 1;\nprint \"FOREIGN PROGRAM\";\nsleep 60;\n");
  fs::permissions(during, fs::perms::owner_all);
  session->send("P");
  ASSERT_TRUE(session->waitForText("FOREIGN PROGRAM")) << session->capture();
  session->send("C-c");
  // A Ctrl-C is an interrupt, said in one plain line and the shell's status for it.
  EXPECT_TRUE(session->waitForText("sideline: interrupted; the league stands at its last step", 15))
      << session->capture();
  EXPECT_FALSE(session->shows("signal 9")) << session->capture();
  type("echo STATUS=$?");
  EXPECT_TRUE(session->waitForText("STATUS=130")) << session->capture();
  expectTheShellAnswers();
}

// Ctrl-C in the middle of a match is the usual way to leave it: one plain line, the shell's
// status for an interrupt, and the next sideline play offers the match again without a finding
// about the plays its log keeps, and goes on with it. The period's start stands only with the
// period's end, so the hub offers it again, and MATCH plays on from the plays it kept.
TEST_F(LauncherTmux, ACtrlCInAMatchIsAnInterruptAndPlayGoesOnFromItsLastPlay) {
  play();
  session->send("P");
  ASSERT_TRUE(session->waitForText("START THE MATCH", 20)) << session->capture();
  session->send("H");
  ASSERT_TRUE(session->waitForText("Z  let the period run", 20)) << session->capture();
  session->send("Z");  // the coordinator calls the period, a play every half second
  ASSERT_TRUE(session->waitForText("any key runs to the end", 10)) << session->capture();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  session->send("C-c");
  ASSERT_TRUE(session->waitForText("sideline: interrupted", 15)) << session->capture();
  type("echo STATUS=$?");
  EXPECT_TRUE(session->waitForText("STATUS=130")) << session->capture();
  session->send("C-l");
  type(std::string(SIDELINE_BIN_DIR) + "/sideline play --game ./g");
  ASSERT_TRUE(session->waitForText("P.  CONTINUE THE MATCH", 20)) << session->capture();
  EXPECT_FALSE(session->shows("a run did not finish")) << session->capture();
  session->send("P");
  ASSERT_TRUE(session->waitForText("START THE MATCH", 20)) << session->capture();
  session->send("H");
  EXPECT_TRUE(session->waitFor(
      [](const std::vector<std::string>& rows) {
        return std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
          return row.find("QUARTER") != std::string::npos;
        });
      },
      20))
      << session->capture();
  EXPECT_FALSE(session->shows("a run did not finish")) << session->capture();
  EXPECT_FALSE(session->shows("press a key to play on")) << session->capture();
}

// Findings the programs read past stay on the screen until a key; --yes plays on at once.
TEST_F(LauncherTmux, PlayWaitsForAKeyPastFindings) {
  play();
  session->send("Q");
  ASSERT_TRUE(atThePrompt()) << session->capture();
  const fs::path table = scratch.root() / "g" / "data" / "LEAGUE.DAT";
  writeBytes(table, withStrengthMisread(readBytes(table)));
  type(std::string(SIDELINE_BIN_DIR) + "/sideline play --game ./g");
  ASSERT_TRUE(session->waitForText("press a key to play on")) << session->capture();
  EXPECT_TRUE(session->shows("LEAGUE.DAT:3: item 3 (strength): \"")) << session->capture();
  EXPECT_FALSE(session->shows("F R O N T")) << session->capture();
  session->send("x");
  EXPECT_TRUE(session->waitForText("F R O N T   O F F I C E")) << session->capture();
  // A Ctrl-C at the prompt stops there, as an interrupt.
  session->send("Q");
  ASSERT_TRUE(atThePrompt()) << session->capture();
  session->send("C-l");
  type(std::string(SIDELINE_BIN_DIR) + "/sideline play --game ./g");
  ASSERT_TRUE(session->waitForText("press a key to play on")) << session->capture();
  session->send("C-c");
  type("echo STATUS=$?");
  EXPECT_TRUE(session->waitForText("STATUS=130")) << session->capture();
  EXPECT_FALSE(session->shows("F R O N T")) << session->capture();
}

// The moment between the exec of a hand-off and the next program's handlers, made to last: a
// Ctrl-C already pending when the program starts, held back by the mask as a hand-off leaves
// it. The program takes it once its handlers stand, and gives the terminal back.
TEST_F(LauncherTmux, ACtrlCAtAHandOffIsTakenOnceTheHandlersStand) {
  play();
  session->send("Q");
  ASSERT_TRUE(atThePrompt()) << session->capture();
  type("cd g");
  // (The shell drops the rest of a line whose program a SIGINT ended: the status comes next.)
  type(
      "perl -e 'use POSIX; sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGINT)); "
      "kill INT => $$; exec @ARGV' progs/OFFICE");
  type("echo STATUS=$?");
  EXPECT_TRUE(session->waitForText("STATUS=130")) << session->capture();
  EXPECT_FALSE(session->shows("F R O N T")) << session->capture();
  expectTheShellAnswers();
}

// The mask a hand-off passes on: the hand-off signals blocked when the next program starts.
TEST_F(LauncherTmux, AHandOffPassesTheSignalsOnBlocked) {
  play();
  const fs::path during = scratch.root() / "g" / "progs" / "during";
  fs::remove(during);
  writeBytes(during,
             "#!/usr/bin/perl\nopen(my $in, '<', '/proc/self/status');\n"
             "open(my $out, '>', '../mask.txt');\nprint $out grep { /^SigBlk/ } <$in>;\n");
  fs::permissions(during, fs::perms::owner_all);
  session->send("P");
  ASSERT_TRUE(session->waitFor([&](const std::vector<std::string>&) {
    return fs::exists(scratch.root() / "mask.txt") &&
           !readBytes(scratch.root() / "mask.txt").empty();
  })) << session->capture();
  std::istringstream line(readBytes(scratch.root() / "mask.txt"));
  std::string label;
  unsigned long long mask = 0;
  line >> label >> std::hex >> mask;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    EXPECT_TRUE(mask & (1ULL << (signal - 1))) << signal << " in " << std::hex << mask;
  expectTheShellAnswers();
}

}  // namespace
}  // namespace sideline::testing
