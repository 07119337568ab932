// Option F: the interceptions table ranked by number, then the sack table with its figures
// aligned on column 52 and its total bar.
#include <string>

#include "during/screens_fixture.h"

namespace sideline::testing {
namespace {

// The text is 32 characters wide, so from column 24 it ends at column 55, the last column the
// tests expect in the bar's colours.
constexpr std::string_view SackHeading = "   SACKS                    No  ";

// The total bar from column 24: "   Total", blanks up to column 50, then the figure's text.
std::string totalBar(const std::string& figure) {
  // The label and blanks take 27 columns, 24 to 50, so the figure's text starts at column 51. With
  // " 4   " its leading blank falls there and the digit in column 52, and the bar ends at column
  // 55.
  return "   Total" + std::string(19, ' ') + figure;
}

// Both ends of the bar and the cells just outside it are checked, so a bar one column too wide or
// too narrow fails.
void expectSackHeading(const ScreenRig& rig, int row) {
  EXPECT_TRUE(rig.blank(row, 16, 23));
  EXPECT_EQ(rig.text(row, 24, 32), SackHeading);
  EXPECT_EQ(rig.colours(row, 24), "0/7");
  EXPECT_EQ(rig.colours(row, 55), "0/7");
  EXPECT_TRUE(rig.blank(row, 56, 78));
  EXPECT_EQ(rig.colours(row, 56), "2/0");
}

TEST(DefensiveScreen, InterceptionsRankByNumberBeforeYards) {
  ScreenRig rig;
  // Place 14 has most interceptions but no yards, so ranking by yards would put it last. Places 12
  // and 13 tie on one each and the 40 yards decide. The totals are 4 for 50 yards, an average of
  // 50 / 4 = 12.5, with 40 the longest.
  rig.folder.writeData(
      "S-INT.DAT", leaderFile({{12, {1, 10, 10, 0}}, {13, {1, 40, 40, 1}}, {14, {2, 0, 0, 0}}}));
  rig.folder.writeData("S-SAC.DAT", sackFile({}));
  rig.hub.showDefensiveScreen();
  EXPECT_TRUE(rig.everShown(6, 20, "LOADING AND SORTING INTERCEPTIONS STATISTICS"));
  EXPECT_EQ(rig.text(6, 15, 14), " INTERCEPTIONS");
  EXPECT_EQ(rig.text(7, 16, 9), "Player 14");
  EXPECT_EQ(rig.text(8, 16, 9), "Player 13");
  EXPECT_EQ(rig.text(9, 16, 9), "Player 12");
  EXPECT_EQ(rig.text(10, 15, 52), " Totals                 4     50   12.5    40     1 ");
  // No sacks: the heading two rows below the totals, the total line under it.
  EXPECT_TRUE(rig.everShown(12, 23, "LOADING AND SORTING SACK STATISTICS"));
  expectSackHeading(rig, 12);
  EXPECT_EQ(rig.text(13, 24, 32), totalBar(" 0   "));
  EXPECT_EQ(rig.colours(13, 24), "0/7");
  EXPECT_EQ(rig.colours(13, 55), "0/7");
  EXPECT_EQ(rig.colours(13, 56), "2/0");
  EXPECT_EQ(rig.hub.screenRow, 14.0f);
  expectClosingPrompt(rig);
}

TEST(DefensiveScreen, SacksAreListedByNumberWithTheirLastCharacterInColumn52) {
  ScreenRig rig;
  rig.folder.writeData("S-INT.DAT", leaderFile({}));
  // Place 40 has a zero and gets no row, so the total follows the three others directly on row 13:
  // 2 + 1.5 + .5 = 4.
  rig.folder.writeData("S-SAC.DAT", sackFile({{10, "1.5"}, {20, ".5"}, {30, "2"}, {40, "0"}}));
  rig.hub.showDefensiveScreen();
  expectSackHeading(rig, 9);
  EXPECT_EQ(rig.text(10, 27, 27), "Player 30                2 ");
  EXPECT_EQ(rig.text(11, 27, 27), "Player 10              1.5 ");
  EXPECT_EQ(rig.text(12, 27, 27), "Player 20               .5 ");
  EXPECT_EQ(rig.text(13, 24, 32), totalBar(" 4   "));
  EXPECT_EQ(rig.colours(13, 55), "0/7");
  EXPECT_TRUE(rig.blank(14, 3, 78));
}

TEST(DefensiveScreen, SevenSackersAreShownAndTheTotalCoversAll) {
  ScreenRig rig;
  rig.folder.writeData("S-INT.DAT", leaderFile({}));
  // Places 1 to 8 have as many sacks as their number. Place 1 falls off the list, yet the total is
  // 36; the seven rows shown add up to only 35.
  std::map<int, std::string> sacks;
  for (int p = 1; p <= 8; ++p) sacks[p] = std::to_string(p);
  rig.folder.writeData("S-SAC.DAT", sackFile(sacks));
  rig.hub.showDefensiveScreen();
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(rig.text(10 + k, 27, 8), "Player " + std::to_string(8 - k)) << k;
    EXPECT_EQ(rig.text(10 + k, 52, 1), std::to_string(8 - k)) << k;
  }
  EXPECT_EQ(rig.text(17, 24, 32), "   Total" + std::string(18, ' ') + " 36   ");
  expectClosingPrompt(rig);
}

TEST(DefensiveScreen, ATotalWithTwoDecimalsEndsTheBarAfterItsBlank) {
  ScreenRig rig;
  rig.folder.writeData("S-INT.DAT", leaderFile({}));
  rig.folder.writeData("S-SAC.DAT", sackFile({{3, "1.25"}, {4, ".5"}}));
  rig.hub.showDefensiveScreen();
  EXPECT_EQ(rig.text(10, 48, 5), " 1.25");
  // 1.25 + .5 = 1.75 needs one character more than " 1.5 ", so the bar is 33 wide and its colours
  // reach column 56.
  EXPECT_EQ(rig.text(12, 24, 33), totalBar(" 1.75 "));
  EXPECT_EQ(rig.colours(12, 56), "0/7");
  EXPECT_EQ(rig.colours(12, 57), "2/0");
  EXPECT_TRUE(rig.blank(13, 3, 78));
}

TEST(DefensiveScreen, ALongNameIsCutSoTheFigureKeepsItsRow) {
  ScreenRig rig;
  rig.hub.squad[6].name = "Maximilian Bartholomew-Smithers";
  rig.folder.writeData("S-INT.DAT", leaderFile({}));
  rig.folder.writeData("S-SAC.DAT", sackFile({{6, "1.5"}}));
  rig.hub.showDefensiveScreen();
  // The name keeps 22 characters, columns 27 to 48. One blank follows, and 1.5 fills columns 50 to
  // 52.
  EXPECT_EQ(rig.text(10, 27, 26), "Maximilian Bartholomew 1.5");
  EXPECT_EQ(rig.text(11, 24, 32), totalBar(" 1.5 "));
}

}  // namespace
}  // namespace sideline::testing
