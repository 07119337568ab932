// The play command in a real terminal (tmux): the first run makes the game and shows the
// office, a match week is played with keys sent to the terminal, the next run continues the
// same game and --new starts another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "common/files/journal.h"
#include "suite_fixture.h"
#include "support/tmux_session.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

// The play command in an 80 by 25 tmux window; the shell shows its exit status after it.
std::string playCommand(const fs::path& game, const std::string& options) {
  return std::string(TerminalEnvironment) + " SIDELINE_BIN='" + SIDELINE_BIN_DIR +
         "' SIDELINE_GAME='" + game.string() + "' '" + SIDELINE_SOURCE_DIR + "/scripts/play.sh' " +
         options + "; echo EXIT=\\$?; sleep 120";
}

// The play session: keys go in a moment after the screen asking for them has shown (the hub
// discards keys typed before its menu), and waits are long, for the post-match road pauses
// for real seconds.
class PlaySession : public TmuxSession {
 public:
  PlaySession(const fs::path& game, const std::string& options)
      : TmuxSession(playCommand(game, options)) {}
  bool waitFor(const std::string& text, int seconds = 20) const {
    return waitForText(text, seconds);
  }
  void send(const std::string& key) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    TmuxSession::send(key);
  }
};

// From the office, the matches set to run by themselves (one key after each period), through
// every period to the hub's menu after the match.
void playToTheEndOfTheMatch(const PlaySession& session) {
  session.send("M");
  ASSERT_TRUE(session.waitFor("M.  MATCHES: LET THEM RUN")) << session.capture();
  session.send("P");
  ASSERT_TRUE(session.waitFor("START THE MATCH")) << session.capture();
  session.send("H");
  const char* ends[] = {"END OF THE FIRST QUARTER", "HALF TIME", "END OF THE THIRD QUARTER"};
  for (const char* end : ends) {
    ASSERT_TRUE(session.waitFor(end)) << session.capture();
    session.send("Space");
    ASSERT_TRUE(session.waitFor("Continue...")) << session.capture();
    session.send("H");
  }
  ASSERT_TRUE(session.waitFor("Press any key to continue")) << session.capture();
  if (session.shows("OVERTIME FOLLOWS")) {
    session.send("Space");
    ASSERT_TRUE(session.waitFor("Continue...")) << session.capture();
    session.send("H");
  }
  ASSERT_TRUE(session.waitFor("FINAL")) << session.capture();
  session.send("Space");
  ASSERT_TRUE(session.waitFor("Continue...")) << session.capture();
}

class PlayCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string missing = missingProgram();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not built yet";
    if (!missingProgram({"newleague"}).empty()) GTEST_SKIP() << "newleague is not built yet";
  }
  ScratchFolder folder;
  fs::path game = folder.root() / "game";
};

TEST_F(PlayCommand, TheFirstRunShowsTheOfficeAndAMatchWeekIsPlayedWithKeys) {
  {
    PlaySession session(game, "");
    ASSERT_TRUE(session.waitFor("F R O N T   O F F I C E")) << session.capture();
    EXPECT_TRUE(session.shows("P.  PLAY WEEK 1"));
    EXPECT_TRUE(session.shows("\u250C"));  // the frame's box characters
    EXPECT_TRUE(fs::exists(game / "data" / "SCORE.DAT"));
    EXPECT_TRUE(fs::is_symlink(game / "progs" / "during"));

    playToTheEndOfTheMatch(session);
    session.send("H");  // the doctor's report and the vote, then the roundup
    ASSERT_TRUE(session.waitFor("M A T C H   R O U N D U P", 60)) << session.capture();
    EXPECT_TRUE(session.shows("Season record:"));
    session.send("Space");
    ASSERT_TRUE(session.waitFor("P.  PLAY WEEK 2")) << session.capture();
    session.send("Q");
    ASSERT_TRUE(session.waitFor("EXIT=0")) << session.capture();
  }
  const suite::SeasonBook book = [&] {
    Files files(game / "data");
    return suite::loadSeasonBook(files);
  }();
  ASSERT_EQ(book.weeks[1].played, 1);
  const std::string result = suite::resultText(book.weeks[1]);

  {  // A second run continues the same game.
    PlaySession session(game, "");
    ASSERT_TRUE(session.waitFor("P.  PLAY WEEK 2")) << session.capture();
    EXPECT_TRUE(session.shows(result));
    session.send("q");
    ASSERT_TRUE(session.waitFor("EXIT=0")) << session.capture();
  }
  {  // --new starts another.
    PlaySession session(game, "--new");
    ASSERT_TRUE(session.waitFor("P.  PLAY WEEK 1")) << session.capture();
    EXPECT_TRUE(session.shows("Won 0  Lost 0  Tied 0"));
    session.send("Q");
    ASSERT_TRUE(session.waitFor("EXIT=0")) << session.capture();
  }
}

// At the fast pace the manager calls a play on the terminal, lets the coordinator have the
// rest of the period and is back at the hub after the period's screen.
TEST_F(PlayCommand, AtTheFastPaceAPlayIsCalledOnTheTerminal) {
  PlaySession session(game, "--pace fast");
  ASSERT_TRUE(session.waitFor("M.  MATCHES: CALL THE PLAYS")) << session.capture();
  session.send("P");
  ASSERT_TRUE(session.waitFor("START THE MATCH")) << session.capture();
  session.send("H");
  ASSERT_TRUE(session.waitFor(" Call the ")) << session.capture();
  // The coin toss may give the opponents the ball first: a defence a play until the club has it.
  for (int plays = 0; plays < 80 && !session.waitFor("Call the play", 1); ++plays) {
    session.send("2");
  }
  ASSERT_TRUE(session.waitFor("Call the play")) << session.capture();
  EXPECT_TRUE(session.shows("1st and "));
  EXPECT_TRUE(session.shows(" to play   timeouts: "));
  session.send("L");
  ASSERT_TRUE(session.waitFor("Long pass v ")) << session.capture();
  session.send("Z");
  ASSERT_TRUE(session.waitFor("END OF THE FIRST QUARTER")) << session.capture();
  EXPECT_TRUE(session.shows("The last play:"));
  session.send("Space");
  ASSERT_TRUE(session.waitFor("Continue...")) << session.capture();
}

TEST_F(PlayCommand, CtrlCInThePostMatchRoadLeavesTheLeagueAsTheRoadFoundIt) {
  PlaySession session(game, "");
  ASSERT_TRUE(session.waitFor("F R O N T   O F F I C E")) << session.capture();
  playToTheEndOfTheMatch(session);
  if (::testing::Test::HasFatalFailure()) return;
  const auto beforeTheRoad = folderBytes(game / "data");
  session.send("H");
  // By the vote the doctor's report and the season update have made their changes; none of
  // them is on the disk before the run's commit.
  ASSERT_TRUE(session.waitFor("VOTING FOR", 30)) << session.capture();
  session.send("C-c");
  // The program ends by the signal (its run lock goes with it), with nothing of the run left
  // to undo at the next start.
  bool ended = false;
  for (int tries = 0; tries < 100 && !ended; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int data = ::open((game / "data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ended = data >= 0 && ::flock(data, LOCK_EX | LOCK_NB) == 0;
    if (data >= 0) ::close(data);
  }
  ASSERT_TRUE(ended);
  EXPECT_FALSE(journalIsHot(game / "data"));
  EXPECT_TRUE(folderBytes(game / "data") == beforeTheRoad);
}

}  // namespace
}  // namespace sideline::testing
