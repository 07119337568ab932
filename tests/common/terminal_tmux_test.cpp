// The ncurses terminal in a real terminal: tmux runs the demo program of the library; its
// capture shows the frame's box characters and texts in their places, keys sent to it arrive
// as the console model says, the screen passes a hand-off, a small terminal gets its message,
// and the terminal is restored on a normal end, a failure stop and SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/tmux_session.h"

namespace sideline {
namespace {

using testing::CellLook;
using testing::ScratchFolder;

using testing::TerminalEnvironment;
using testing::tmuxAvailable;
using testing::TmuxSession;

// The demo program in the window; afterwards the shell shows its exit status and the terminal
// modes it was left in, so a test can see that the terminal was restored.
std::string demoCommand(const ScratchFolder& folder, const std::string& terminalType = "") {
  const std::string program = folder.progs().string() + "/terminal_demo";
  const std::string typeChange = terminalType.empty() ? "" : " TERM=" + terminalType;
  return "trap true INT; cd '" + folder.root().string() + "' && " + TerminalEnvironment +
         typeChange + " '" + program +
         "'; echo EXIT=\\$?; stty -a | tr ' ;' '\\n\\n' | "
         "grep -x -e echo -e -echo -e icanon -e -icanon | tr '\\n' ' '; "
         "echo TTY; sleep 120";
}

class TerminalTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::create_symlink(std::string(SIDELINE_BIN_DIR) + "/terminal_demo",
                                    folder.progs() / "terminal_demo");
  }
  ScratchFolder folder;
};

std::string repeated(const std::string& glyph, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += glyph;
  return text;
}

TEST_F(TerminalTmux, TheFrameAndTextsStandInTheirRowsAndColumns) {
  TmuxSession session(demoCommand(folder), 80, 25);
  ASSERT_TRUE(session.waitForText("SIDELINE TERMINAL DEMO")) << session.tmux("capture-pane -p");
  EXPECT_EQ(session.row(3).substr(0, 7), "START 1");
  EXPECT_EQ(session.row(4), " \u250C" + repeated("\u2500", 76) + "\u2510");
  EXPECT_EQ(session.row(5),
            " \u2502       SIDELINE TERMINAL DEMO" + std::string(47, ' ') + "\u2502");
  for (int row = 7; row <= 23; ++row) {
    EXPECT_EQ(session.row(row), " \u2502" + std::string(76, ' ') + "\u2502") << row;
  }
  EXPECT_EQ(session.row(24), " \u2514" + repeated("\u2500", 76) + "\u2518");
  EXPECT_EQ(session.row(25).substr(0, 4), "PID ");
  // The bar in black on light grey.
  const std::string coloured = session.tmux("capture-pane -e -p -t main");
  EXPECT_NE(coloured.find("\x1b[30m\x1b[47m BAR "), std::string::npos) << coloured.substr(0, 600);
}

TEST_F(TerminalTmux, KeysArriveAsTheModelSays) {
  TmuxSession session(demoCommand(folder), 80, 25);
  ASSERT_TRUE(session.waitForText("SIDELINE TERMINAL DEMO"));
  struct Key {
    const char* sent;
    const char* shown;
  };
  const Key keys[] = {
      {"Up", "KEY 0 72"},   {"Down", "KEY 0 80"},   {"Left", "KEY 0 75"},  {"Right", "KEY 0 77"},
      {"Home", "KEY 0 71"}, {"End", "KEY 0 79"},    {"PPage", "KEY 0 73"}, {"NPage", "KEY 0 81"},
      {"IC", "KEY 0 82"},   {"DC", "KEY 0 83"},     {"F1", "KEY 0 59"},    {"F10", "KEY 0 68"},
      {"a", "KEY 97"},      {"Enter", "KEY 13"},    {"BSpace", "KEY 8"},   {"Tab", "KEY 9"},
      {"Escape", "KEY 27"}, {"C-Space", "KEY 0 3"}, {"Z", "KEY 90"}};
  for (const Key& key : keys) {
    session.send(key.sent);
    EXPECT_TRUE(session.waitForRow(10, std::string(key.shown) + " ")) << key.sent << "\n"
                                                                      << session.row(10);
  }
}

TEST_F(TerminalTmux, TheScreenPassesAHandOffAndTheTerminalIsRestoredAtTheEnd) {
  TmuxSession session(demoCommand(folder), 80, 25);
  ASSERT_TRUE(session.waitForText("START 1"));
  session.send("n");
  ASSERT_TRUE(session.waitForText("START 2")) << session.tmux("capture-pane -p");
  EXPECT_EQ(session.row(2).substr(0, 11), "HANDED OVER");  // rows 1 to 3 keep what was there
  EXPECT_NE(session.row(4).find("\u250C"), std::string::npos);
  session.send("q");
  ASSERT_TRUE(session.waitForText("EXIT=0"));
  EXPECT_TRUE(session.waitForText("icanon echo TTY")) << session.tmux("capture-pane -p");
}

// The next program of a hand-off takes the terminal over as it stands: no leaving and
// entering the alternate screen (the shell's screen would show in between), no clearing, and
// only the cells that changed are sent.
TEST_F(TerminalTmux, AHandOffShowsNoFrameOfTheShell) {
  TmuxSession session("echo SHELL SCREEN; " + demoCommand(folder));
  ASSERT_TRUE(session.waitForText("START 1"));
  const std::filesystem::path sent = folder.root() / "sent.bin";
  session.tmux("pipe-pane -t main 'cat >> " + sent.string() + "'");
  session.send("n");
  ASSERT_TRUE(session.waitForText("START 2")) << session.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.tmux("pipe-pane -t main");
  std::ifstream in(sent, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(session.shows("SHELL SCREEN"));
  for (const char* sequence : {"\x1b[?1049l", "\x1b[?1049h", "\x1b[J", "\x1b[2J"}) {
    EXPECT_EQ(bytes.find(sequence), std::string::npos) << ::testing::PrintToString(bytes);
  }
  // "HANDED OVER", the run's number and the process number changed: a few dozen cells of the
  // 2000, at well under 40 bytes a cell.
  EXPECT_GT(bytes.size(), 0u);
  EXPECT_LT(bytes.size(), 600u) << ::testing::PrintToString(bytes);
  EXPECT_EQ(session.row(2).substr(0, 11), "HANDED OVER");
  EXPECT_EQ(session.row(24), " \u2514" + repeated("\u2500", 76) + "\u2518");
}

// Keys typed at the too-small message are dropped: here a hand-off and a key that would show.
TEST_F(TerminalTmux, KeysAtTheTooSmallMessageAreDropped) {
  TmuxSession session(demoCommand(folder), 60, 20);
  ASSERT_TRUE(session.waitForText("80 columns by 25 rows")) << session.capture();
  session.send("a n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  session.tmux("resize-window -t main -x 80 -y 25");
  ASSERT_TRUE(session.waitForText("SIDELINE TERMINAL DEMO")) << session.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(session.row(3).substr(0, 7), "START 1");
  EXPECT_EQ(session.row(10).find("KEY"), std::string::npos) << session.row(10);
  session.send("z");
  EXPECT_TRUE(session.waitForRow(10, "KEY 122 ")) << session.capture();
}

TEST_F(TerminalTmux, KeysTypedBeforeAHandOffReachTheNextProgram) {
  TmuxSession session(demoCommand(folder), 80, 25);
  ASSERT_TRUE(session.waitForText("START 1"));
  // Typed during the pause: the program takes them from the terminal while it waits, and
  // the hand-off must not lose the one it has not read yet.
  session.send("p n a");
  ASSERT_TRUE(session.waitForText("START 2")) << session.tmux("capture-pane -p");
  EXPECT_TRUE(session.waitForRow(10, "KEY 97 ")) << session.tmux("capture-pane -p");
}

TEST_F(TerminalTmux, AFailureStopStaysReadableAfterTheTerminalIsRestored) {
  TmuxSession session(demoCommand(folder), 80, 25);
  ASSERT_TRUE(session.waitForText("START 1"));
  session.send("f");
  ASSERT_TRUE(session.waitForText("EXIT=1")) << session.tmux("capture-pane -p");
  EXPECT_TRUE(session.waitForText("Demo failure"));
  EXPECT_TRUE(session.waitForText("icanon echo TTY"));
}

TEST_F(TerminalTmux, ASmallTerminalGetsAMessageAndARedrawOnceLargeEnough) {
  TmuxSession session(demoCommand(folder), 60, 20);
  ASSERT_TRUE(session.waitForText("80 columns by 25 rows")) << session.tmux("capture-pane -p");
  session.tmux("resize-window -t main -x 90 -y 28");
  ASSERT_TRUE(session.waitForText("SIDELINE TERMINAL DEMO")) << session.tmux("capture-pane -p");
  EXPECT_EQ(session.row(4).substr(0, 4), " \u250C");
  session.tmux("resize-window -t main -x 70 -y 28");
  EXPECT_TRUE(session.waitForText("80 columns by 25 rows"));
  session.tmux("resize-window -t main -x 80 -y 25");
  EXPECT_TRUE(session.waitForRow(24, "\u2518"));
  session.send("Up");
  EXPECT_TRUE(session.waitForRow(10, "KEY 0 72 "));
}

// The SGR colour number of a colour of the text palette (blue is 1 there, 4 in SGR).
int sgrColour(int colour) {
  constexpr int Sgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return Sgr[colour & 7] + (colour & 8);
}

// Every class of terminal shows every colour the programs use: the 16 foregrounds as
// themselves or as 8 with bold for the bright half, blinking as blink, each of the 64
// combinations of 8 foregrounds on 8 backgrounds; without colours, reverse video for the
// bars. A terminal that cannot place the cursor gets the message and nothing drawn.
TEST_F(TerminalTmux, EveryTerminalTypeShowsTheColoursItCan) {
  enum class Kind { Sixteen, Eight, None };
  struct Type {
    const char* name;
    Kind kind;
  };
  for (const Type type : {Type{"xterm-256color", Kind::Sixteen}, Type{"xterm", Kind::Eight},
                          Type{"linux", Kind::Eight}, Type{"vt100", Kind::None}}) {
    SCOPED_TRACE(type.name);
    TmuxSession session(demoCommand(folder, type.name));
    ASSERT_TRUE(session.waitForText("SIDELINE TERMINAL DEMO")) << session.capture();
    session.send("c");
    ASSERT_TRUE(session.waitForRow(13, std::string(64, '#')));
    const auto rows = session.styledRows();
    ASSERT_GE(rows.size(), 13u);
    ASSERT_GE(rows[11].size(), 36u);
    ASSERT_GE(rows[12].size(), 68u);
    for (int foreground = 0; foreground < 32; ++foreground) {
      const CellLook& look = rows[11][static_cast<std::size_t>(4 + foreground)];
      EXPECT_EQ(look.blink, foreground >= 16) << foreground;
      EXPECT_FALSE(look.reverse) << foreground;
      if (type.kind == Kind::Sixteen) {
        EXPECT_EQ(look.foreground, sgrColour(foreground & 15)) << foreground;
        EXPECT_FALSE(look.bold) << foreground;
      } else {
        EXPECT_EQ(look.foreground, type.kind == Kind::Eight ? sgrColour(foreground & 7) : -1)
            << foreground;
        EXPECT_EQ(look.bold, (foreground & 8) != 0) << foreground;
      }
    }
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 8; ++foreground) {
        const CellLook& look = rows[12][static_cast<std::size_t>(4 + background * 8 + foreground)];
        const std::string combination =
            std::to_string(foreground) + " on " + std::to_string(background);
        if (type.kind == Kind::None) {
          EXPECT_EQ(look.reverse, background != 0) << combination;
          EXPECT_EQ(look.foreground, -1) << combination;
          continue;
        }
        const int shownForeground = look.reverse ? look.background : look.foreground;
        const int shownBackground = look.reverse ? look.foreground : look.background;
        EXPECT_EQ(shownForeground, sgrColour(foreground)) << combination;
        EXPECT_EQ(shownBackground, sgrColour(background)) << combination;
      }
    }
  }
  TmuxSession dumb(demoCommand(folder, "dumb"));
  EXPECT_TRUE(dumb.waitForText("EXIT=1")) << dumb.capture();
  EXPECT_TRUE(dumb.shows("The terminal cannot be used: check TERM"));
  EXPECT_FALSE(dumb.shows("\u2500")) << "drawn on a terminal that cannot place the cursor";
}

TEST_F(TerminalTmux, SignalsRestoreTheTerminal) {
  struct Stop {
    int signal;  // 0: Ctrl-C typed at the keyboard
    const char* status;
  };
  for (const Stop stop :
       {Stop{SIGTERM, "EXIT=143"}, Stop{SIGHUP, "EXIT=129"}, Stop{0, "EXIT=130"}}) {
    TmuxSession session(demoCommand(folder), 80, 25);
    ASSERT_TRUE(session.waitForText("PID "));
    const int pid = std::stoi(session.row(25).substr(4));
    ASSERT_GT(pid, 1);
    if (stop.signal != 0) {
      ::kill(pid, stop.signal);
    } else {
      session.send("C-c");
    }
    EXPECT_TRUE(session.waitForText(stop.status)) << session.tmux("capture-pane -p");
    EXPECT_TRUE(session.waitForText("icanon echo TTY")) << stop.status;
  }
}

}  // namespace
}  // namespace sideline
