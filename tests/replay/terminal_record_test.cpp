// A session recorded in a real terminal (tmux: the real clock, real pauses, a resize) replays
// exactly, files and final screen.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/files/journal.h"
#include "replay_fixture.h"
#include "support/tmux_session.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

TEST(TerminalRecording, ASessionPlayedInATerminalReplaysExactly) {
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!programsBuilt()) GTEST_SKIP() << "the programs are not built yet";
  ScratchFolder game;
  makeGame(game);
  ScratchFolder scratch;
  const fs::path recording = scratch.root() / "camp.rec";
  TmuxSession session("cd '" + game.root().string() + "' && " + TerminalEnvironment +
                      " SIDELINE_RECORD='" + recording.string() +
                      "' progs/OFFICE; echo EXIT=\\$?; sleep 120");
  const auto step = [&](const std::string& text, const std::string& key) {
    ASSERT_TRUE(session.waitForText(text, 20)) << session.capture();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session.send(key);
  };
  ASSERT_TRUE(session.waitForText("TRAINING CAMP", 20)) << session.capture();
  session.tmux("resize-window -t main -x 100 -y 30");  // noted at the next key
  step("TRAINING CAMP", "T");
  step("Type option from SELECT", "A");
  session.tmux("resize-window -t main -x 80 -y 25");
  step("Key Codes", "B");
  step("Key Codes", "Space");
  step("return to SELECT", "Enter");
  step("Type option from SELECT", "X");
  step("SEASON STATISTICS", "Space");
  step("PLAY WEEK 1", "Q");
  ASSERT_TRUE(session.waitForText("EXIT=0", 20)) << session.capture();

  const std::string recorded = readBytes(recording);
  EXPECT_NE(recorded.find(" size 100 30\n"), std::string::npos);
  EXPECT_LT(recorded.find(" size 100 30\n"), recorded.rfind(" size 80 25\n"));

  const replay::ReplayResult result = replayIn(scratch, recording);
  EXPECT_TRUE(result.exact) << result.report;
  for (const auto& entry : fs::directory_iterator(game.data())) {
    if (entry.path().filename() == JournalName) continue;  // the run's log: no league data
    EXPECT_EQ(readBytes(result.game / "data" / entry.path().filename()), readBytes(entry.path()))
        << entry.path().filename();
  }
  // The office's last screen, as the terminal showed it before the end.
  const std::string screen = readBytes(result.screenFile);
  EXPECT_NE(screen.find("P.  PLAY WEEK 1"), std::string::npos) << screen;
}

}  // namespace
}  // namespace sideline::testing
