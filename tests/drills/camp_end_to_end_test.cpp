// The pre-season road run by the built programs: a whole camp with an intake, the reset, the
// hand-off to ROLLOVER and from it to STATS; then a second camp that finds no intake.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "camp_files_expected.h"
#include "common/console/screen_file.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

std::string scoreRecord(const std::string& line) {
  std::string record = line;
  record.resize(32, '\0');
  return record;
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

class CampEndToEnd : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();

  void SetUp() override {
    const fs::path rollover = fs::path(SIDELINE_BIN_DIR) / "ROLLOVER";
    ASSERT_TRUE(fs::exists(rollover)) << "build the ROLLOVER target first";
    fs::copy_file(rollover, folder.progs() / "ROLLOVER");
    folder.addRecorder("STATS");
    squad[5].injuryWeeks = 3;
    squad[30].age = 35;
    writeCampFiles(folder, squad, rookies);
    folder.writeData("SCORE.DAT", scoreRecord("7,12,21,14,3,0\r\n"));
  }
};

TEST_F(CampEndToEnd, WholeCampWithAnIntakeRunsOnToStatsAndTheNextCampAgesNobody) {
  // Rookie C (S) is deferred once and signed when his turn comes round again.
  const struct {
    const char* keys;
    int candidate;  // 0: sent away
  } decisions[] = {{"Y1", 1}, {"N", 0},  {"D", 0}, {"y2", 2}, {"n", 0}, {"Y1", 1},
                   {"N", 0},  {"Y3", 3}, {"N", 0}, {"Y1", 1}, {"N", 0}, {"Y1", 1}};
  std::string keys = "S";
  std::map<int, RookieRow> signings;
  for (std::size_t r = 0; r < 12; ++r) {
    keys += decisions[r].keys;
    if (decisions[r].candidate == 0) continue;
    const int place =
        placesOf(squad, rookies[r].position)[static_cast<std::size_t>(decisions[r].candidate - 1)];
    signings[place] = rookies[r];
  }
  keys += "Y1";  // rookie C again
  signings[placesOf(squad, rookies[2].position)[0]] = rookies[2];
  keys += "kX";

  const RunResult camp = runHeadless("DRILLS", folder.root(), keys);
  EXPECT_EQ(camp.status, 0) << camp.errors;
  EXPECT_EQ(folder.ranLog(), "STATS\n");
  const ExpectedCampFiles expected = expectedAfterReset(squad, signings);
  const std::string mini = folder.readData("MINI.DAT");
  const std::string mast = folder.readData("MAST.DAT");
  EXPECT_EQ(mini, expected.mini);
  EXPECT_EQ(mast, expected.mast);
  EXPECT_EQ(folder.readData("rooky.dat"), " 0 \r\n");
  // ROLLOVER ran between the camp and STATS.
  EXPECT_EQ(lineCount(folder.readData("OVER.DAT")), 72);
  EXPECT_EQ(folder.readData("SCORE.DAT").substr(0, 13), "7,0,0,0,3,1\r\n");

  const RunResult second = runHeadless("DRILLS", folder.root(), "x");
  EXPECT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(folder.ranLog(), "STATS\nSTATS\n");
  EXPECT_EQ(folder.readData("MINI.DAT"), mini);
  EXPECT_EQ(folder.readData("MAST.DAT"), mast);
  EXPECT_EQ(folder.readData("rooky.dat"), " 0 \r\n");
}

TEST_F(CampEndToEnd, RunningOutOfKeysStopsWithStatusThreeAndWritesNothing) {
  const std::string before = folder.readData("MINI.DAT");
  const RunResult camp = runHeadless("DRILLS", folder.root(), "SY");
  EXPECT_EQ(camp.status, 3);
  EXPECT_EQ(folder.ranLog(), "");
  EXPECT_EQ(folder.readData("MINI.DAT"), before);
}

// Out of keys at the SELECT prompt, the screen file shows the prompt with the cursor after it;
// no message lands on the panel below it.
TEST_F(CampEndToEnd, OutOfKeysAtTheSelectPromptLeavesThePromptOnTheScreen) {
  const fs::path screenFile = folder.root() / "screen.txt";
  const RunResult camp =
      runHeadless("DRILLS", folder.root(), "", {{"SIDELINE_SCREEN", screenFile.string()}});
  ASSERT_EQ(camp.status, 3) << camp.errors;
  const std::optional<Screen> screen = readScreenFile(screenFile);
  ASSERT_TRUE(screen);
  const std::string prompt = "Type option from SELECT List --> ";
  std::string row7;
  for (const Cell& cell : screen->cells[6]) row7 += static_cast<char>(cell.character);
  EXPECT_EQ(row7.substr(22, prompt.size()), prompt);
  EXPECT_EQ(screen->cursorRow, 7);
  EXPECT_EQ(screen->cursorColumn, 23 + static_cast<int>(prompt.size()));
  EXPECT_TRUE(screen->cursorShown);
  for (const auto& cells : screen->cells) {
    std::string text;
    for (const Cell& cell : cells) text += static_cast<char>(cell.character);
    EXPECT_EQ(text.find("No more keys"), std::string::npos) << text;
  }
}

TEST_F(CampEndToEnd, MissingSquadFileStopsTheCampWithItsMessage) {
  fs::remove(folder.data() / "MINI.DAT");
  const RunResult camp = runHeadless("DRILLS", folder.root(), "X");
  EXPECT_EQ(camp.status, 1);
  EXPECT_NE(camp.errors.find("File not found"), std::string::npos) << camp.errors;
  EXPECT_EQ(folder.ranLog(), "");
}

}  // namespace
}  // namespace sideline::testing
