// The scoreboard: scores grouped by quarter under their headings, the rows it keeps free for
// the prompt, and the screen without scores.
#include <string>
#include <vector>

#include "during/screens_fixture.h"

namespace sideline::testing {
namespace {

void loadLines(ScreenRig& rig, const std::vector<std::string>& lines) {
  // The screen takes the number of scores from the header, and the lines themselves count from 1,
  // hence the shift by one below.
  rig.hub.header.scoringLineCount = static_cast<Int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    rig.hub.scoringLines[static_cast<int>(i) + 1] = lines[i];
}

TEST(Scoreboard, WithoutScoresSaysSoAndWaitsForAKey) {
  ScreenRig rig;
  rig.hub.showScoreboard();
  EXPECT_EQ(rig.text(12, 35, 12), " NO SCORING ");
  EXPECT_EQ(rig.colours(12, 35), "0/7");
  EXPECT_EQ(rig.colours(12, 46), "0/7");
  // The reversed colours must not stay set after the box, since later text would take them over.
  EXPECT_EQ(rig.console.foreground(), 2);
  EXPECT_EQ(rig.console.background(), 0);
  for (int row = 5; row <= 23; ++row) {
    if (row == 12) continue;
    EXPECT_TRUE(rig.blank(row, 3, 78)) << row;
  }
  expectClosingPrompt(rig);
}

TEST(Scoreboard, QuartersShareRowsWithTheirFirstScoreAndAreSeparatedByAnEmptyRow) {
  ScreenRig rig;
  // The first two characters hold the quarter, with the digit in either place, and the description
  // starts at the third. That is why " 1Jones" counts for the first quarter just as "1 Smith"
  // does.
  loadLines(rig, {"1 Smith 12 yard run", " 1Jones 40 yard field goal", "3 Brown 5 yard pass",
                  "5 Green 30 yard field goal"});
  rig.hub.showScoreboard();

  EXPECT_EQ(rig.text(5, 7, 15), " FIRST QUARTER ");
  EXPECT_EQ(rig.colours(5, 7), "0/7");
  EXPECT_EQ(rig.colours(5, 21), "0/7");
  EXPECT_EQ(rig.text(5, 27, 19), "Smith 12 yard run  ");
  EXPECT_EQ(rig.colours(5, 27), "6/0");
  EXPECT_TRUE(rig.blank(6, 3, 26));
  EXPECT_EQ(rig.text(6, 27, 24), "Jones 40 yard field goal");
  EXPECT_TRUE(rig.blank(7, 3, 78));
  // The second quarter had no score and takes neither a heading nor an empty row.
  EXPECT_EQ(rig.text(8, 7, 15), " THIRD QUARTER ");
  EXPECT_EQ(rig.text(8, 27, 17), "Brown 5 yard pass");
  EXPECT_TRUE(rig.blank(9, 3, 78));
  EXPECT_EQ(rig.text(10, 7, 11), " OVERTIME  ");
  EXPECT_EQ(rig.colours(10, 16), "0/7");
  // The reversed part ends with the blank after the word, in column 16.
  EXPECT_EQ(rig.colours(10, 17), "2/0");
  EXPECT_EQ(rig.text(10, 27, 22), "Green 30 yard field go");
  for (int row = 11; row <= 23; ++row) EXPECT_TRUE(rig.blank(row, 3, 78)) << row;
  expectClosingPrompt(rig);
}

TEST(Scoreboard, DescriptionIsCutToFiftyCharacters) {
  ScreenRig rig;
  // The bar is the 51st character and so the first one to be cut. The 50 letters before it fill
  // columns 27 to 76.
  const std::string description = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx|012345678";
  ASSERT_EQ(description.size(), 60u);
  loadLines(rig, {"2 " + description});
  rig.hub.showScoreboard();
  EXPECT_EQ(rig.text(5, 7, 16), " SECOND QUARTER ");
  EXPECT_EQ(rig.text(5, 27, 50), description.substr(0, 50));
  EXPECT_TRUE(rig.blank(5, 77, 78));
  EXPECT_TRUE(rig.blank(6, 3, 78));
}

TEST(Scoreboard, NoNewQuarterIsBegunOnceTheListReachesLineTwenty) {
  ScreenRig rig;
  // Fifteen scores take rows 5 to 19. Each new quarter leaves one row empty, so the next headings
  // come on rows 21 and 23.
  std::vector<std::string> lines(15, "1 first quarter score");
  lines.push_back("2 second quarter score");  // heading on row 21
  lines.push_back("3 third quarter score");   // heading on row 23, the last it may take
  lines.push_back("4 fourth quarter score");  // not begun
  lines.push_back("3 late third quarter");    // would stand below the prompt
  lines.push_back("5 overtime score");        // not begun
  loadLines(rig, lines);
  rig.hub.showScoreboard();
  EXPECT_EQ(rig.text(5, 7, 15), " FIRST QUARTER ");
  EXPECT_EQ(rig.text(19, 27, 21), "first quarter score  ");
  EXPECT_TRUE(rig.blank(20, 3, 78));
  EXPECT_EQ(rig.text(21, 7, 16), " SECOND QUARTER ");
  EXPECT_EQ(rig.text(21, 27, 20), "second quarter score");
  EXPECT_EQ(rig.text(23, 7, 15), " THIRD QUARTER ");
  EXPECT_EQ(rig.text(23, 27, 19), "third quarter score");
  EXPECT_EQ(rig.console.rowText(24).find("fourth"), std::string::npos);
  expectClosingPrompt(rig);
}

TEST(Scoreboard, AQuarterComingAtLineTwentyIsNotBegun) {
  // Eighteen scores of the first quarter leave the list at line 20: the heading of the next
  // quarter would stand on the prompt row, so neither it nor its score is shown.
  ScreenRig rig;
  std::vector<std::string> lines(18, "1 first quarter score");
  lines.push_back("2 second quarter score");
  loadLines(rig, lines);
  rig.hub.showScoreboard();
  EXPECT_EQ(rig.text(22, 27, 19), "first quarter score");
  EXPECT_TRUE(rig.blank(23, 3, 78));
  // This stretch of the frame's bottom line is whole only if neither the heading nor the score was
  // written over it.
  EXPECT_EQ(rig.text(24, 3, 24), std::string(24, '\xC4'));
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(rig.console.rowText(row).find("SECOND"), std::string::npos) << row;
  expectClosingPrompt(rig);
}

TEST(Scoreboard, ScoresOfOneLongQuarterStopAboveThePromptRow) {
  ScreenRig rig;
  std::vector<std::string> lines;
  // The scores are numbered to show which one comes last: rows 5 to 23 hold 19 of them, so 20 to
  // 28 are dropped.
  for (int i = 1; i <= 28; ++i) lines.push_back("4 score " + std::to_string(i));
  loadLines(rig, lines);
  rig.hub.showScoreboard();
  EXPECT_EQ(rig.text(5, 7, 16), " FOURTH QUARTER ");
  // The blank at the end matters, as without it "score 10" would match as well.
  EXPECT_EQ(rig.text(5, 27, 8), "score 1 ");
  EXPECT_EQ(rig.text(23, 27, 9), "score 19 ");
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 2, 1)[0]), 218);  // the frame stayed
  expectClosingPrompt(rig);
}

TEST(Scoreboard, ACountPastTheTableShowsTheLinesHeld) {
  ScreenRig rig;
  loadLines(rig, {"1 only score"});
  // The count is set after loadLines, which would otherwise put it back to 1. Following it blindly
  // would read past the 28 lines filled here.
  rig.hub.header.scoringLineCount = 40;
  for (int e = 2; e <= 28; ++e) rig.hub.scoringLines[e] = "1 more";
  rig.hub.showScoreboard();
  EXPECT_EQ(rig.text(5, 27, 10), "only score");
  EXPECT_EQ(rig.text(23, 27, 6), "more  ");
  expectClosingPrompt(rig);
}

TEST(Scoreboard, QuarterOutsideTheTableStops) {
  ScreenRig rig;
  // The headings go up to 5, overtime. A quarter of 7 has none, and the screen must fail and not
  // print something arbitrary.
  loadLines(rig, {"7 nonsense"});
  try {
    rig.hub.showScoreboard();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Subscript out of range");
  }
}

}  // namespace
}  // namespace sideline::testing
