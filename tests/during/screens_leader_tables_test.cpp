// The leader tables of options E and F and the sack table: what qualifies, the ranking keys,
// the rows shown, the totals over every qualifying player and where each table lands.
#include <cstdio>
#include <string>

#include "during/screens_fixture.h"

namespace sideline::testing {
namespace {

// A player row as the leader picture lays it out from column 16 (averages without a tie).
std::string leaderRow(const std::string& name, int no, int yds, double ave, int lg, int td) {
  // The name is padded or cut to exactly 19 characters, so a row whose figures fit their fields is
  // always 51 characters long and fills columns 16 to 66.
  char text[80];
  std::snprintf(text, sizeof text, "%-19.19s  %3d   %4d  %5.1f  %4d   %3d ", name.c_str(), no, yds,
                ave, lg, td);
  return text;
}

std::string totalsRow(int no, int yds, double ave, int lg, int td) {
  return " " + leaderRow("Totals", no, yds, ave, lg, td);
}

std::string heading(const std::string& title) {
  // The title and its leading blank are padded to 19 characters and the captions add 33, which
  // gives the same 52 columns as a totals row. A title of more than 18 characters would lose its
  // end here.
  std::string bar = " " + title;
  bar.resize(19, ' ');
  return bar + "    No    Yds    Ave    LG    TD ";
}

void expectHeading(const ScreenRig& rig, int row, const std::string& title) {
  EXPECT_EQ(rig.text(row, 15, 52), heading(title)) << row;
  // The reversed bar runs from column 15 to 66. The check of column 67 below catches a bar that
  // runs on too far.
  EXPECT_EQ(rig.colours(row, 15), "0/7");
  EXPECT_EQ(rig.colours(row, 66), "0/7");
  EXPECT_EQ(rig.colours(row, 67), "2/0");
}

void expectTotals(const ScreenRig& rig, int row, const std::string& totals) {
  EXPECT_EQ(rig.text(row, 15, 52), totals) << row;
  EXPECT_EQ(rig.colours(row, 15), "0/7");
  EXPECT_EQ(rig.colours(row, 66), "0/7");
}

TEST(LeaderTables, WithoutARusherTheTotalsFollowTheHeading) {
  ScreenRig rig;
  rig.folder.writeData("S-RUS.DAT", leaderFile({}));
  rig.folder.writeData("S-REC.DAT", leaderFile({{8, {2, 30, 18, 1}}}));
  rig.hub.showOffensiveScreen();
  expectHeading(rig, 6, "RUSHING");
  // With no carries the average has nothing to divide by and must still come out as 0.0. The next
  // heading follows two rows below the totals, after one empty row.
  expectTotals(rig, 7, totalsRow(0, 0, 0, 0, 0));
  EXPECT_TRUE(rig.blank(8, 3, 78));
  expectHeading(rig, 9, "RECEIVING");
  EXPECT_EQ(rig.text(10, 16, 51), leaderRow("Player 8", 2, 30, 15.0, 18, 1));
  EXPECT_EQ(rig.colours(10, 16), "2/0");
  expectTotals(rig, 11, totalsRow(2, 30, 15.0, 18, 1));
  expectClosingPrompt(rig);
}

TEST(LeaderTables, SixAreShownAndTheTotalsCoverEveryQualifyingPlayer) {
  ScreenRig rig;
  // Seven rushers: the one with fewest yards has the longest gain of all.
  rig.folder.writeData("S-RUS.DAT", leaderFile({{1, {10, 70, 12, 1}},
                                                {2, {5, 20, 99, 0}},
                                                {3, {4, 60, 30, 0}},
                                                {4, {6, 50, 11, 1}},
                                                {5, {8, 40, 9, 0}},
                                                {6, {3, 30, 15, 0}},
                                                {7, {2, 25, 14, 0}},
                                                {9, {0, 500, 80, 3}}}));  // no rush: not a rusher
  // Six receivers just fill the table: the heading is on row 15, the players on 16 to 21 and the
  // totals on 22.
  rig.folder.writeData("S-REC.DAT", leaderFile({{11, {1, 10, 10, 0}},
                                                {12, {1, 20, 20, 0}},
                                                {13, {1, 30, 30, 0}},
                                                {14, {1, 40, 40, 0}},
                                                {15, {1, 50, 50, 0}},
                                                {16, {1, 60, 60, 0}}}));
  const std::string before = rig.folder.readData("S-RUS.DAT");
  rig.hub.showOffensiveScreen();

  expectHeading(rig, 6, "RUSHING");
  // Player 2 comes seventh with 20 yards and gets no row, yet his figures count: 38 carries, 295
  // yards and his 99 as the longest gain. Player 9 has 500 yards but no carry, so he is missing
  // from both the rows and the sums.
  const int order[] = {1, 3, 4, 5, 6, 7};
  const int yards[] = {70, 60, 50, 40, 30, 25};
  // Only the 19 name columns are compared here, so the zeros passed to leaderRow don't matter. The
  // yards are read separately from columns 43 to 46.
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(rig.text(7 + k, 16, 19),
              leaderRow("Player " + std::to_string(order[k]), 0, 0, 0, 0, 0).substr(0, 19))
        << k;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(std::stoi(rig.text(7 + k, 43, 4)), yards[k]) << k;
  EXPECT_EQ(rig.text(7, 16, 51), leaderRow("Player 1", 10, 70, 7.0, 12, 1));
  expectTotals(rig, 13, totalsRow(38, 295, 295.0 / 38, 99, 2));
  expectHeading(rig, 15, "RECEIVING");
  EXPECT_EQ(rig.text(16, 16, 51), leaderRow("Player 16", 1, 60, 60.0, 60, 0));
  EXPECT_EQ(rig.text(21, 16, 51), leaderRow("Player 11", 1, 10, 10.0, 10, 0));
  expectTotals(rig, 22, totalsRow(6, 210, 35.0, 60, 0));
  EXPECT_EQ(rig.folder.readData("S-RUS.DAT"), before);
  expectClosingPrompt(rig);
}

TEST(LeaderTables, YardsRankFirstAndTheNumberBreaksTies) {
  ScreenRig rig;
  // Player 22 leads with 81 yards on only 3 carries. Players 24 and 21 both have 80, and 24 goes
  // first because he has 20 carries against 12. Player 23 has lost yards but did carry the ball,
  // so he is listed last and lowers the sum to 236.
  rig.folder.writeData("S-RUS.DAT", leaderFile({{21, {12, 80, 20, 0}},
                                                {22, {3, 81, 40, 0}},
                                                {23, {2, -5, -1, 0}},
                                                {24, {20, 80, 9, 0}}}));
  // The average of this row is compared as a literal, since snprintf in leaderRow may round the
  // exact tie 11.25 to 11.2.
  rig.folder.writeData("S-REC.DAT", leaderFile({{25, {4, 45, 20, 0}}}));
  rig.hub.showOffensiveScreen();
  EXPECT_EQ(rig.text(7, 16, 9), "Player 22");
  EXPECT_EQ(rig.text(8, 16, 9), "Player 24");
  EXPECT_EQ(rig.text(9, 16, 9), "Player 21");
  EXPECT_EQ(rig.text(10, 16, 51), leaderRow("Player 23", 2, -5, -2.5, -1, 0));
  expectTotals(rig, 11, totalsRow(37, 236, 236.0 / 37, 40, 0));
  // 45 yards on 4 catches: 11.25 rounds up.
  EXPECT_EQ(rig.text(14, 49, 5), " 11.3");
}

TEST(LeaderTables, TheGreatestGainIsZeroWhenEveryGainIsALoss) {
  ScreenRig rig;
  // The smaller loss ranks higher, so -2 comes before -6. The longest gains are -1 and -2, but the
  // totals row shows 0 because its maximum doesn't go below zero.
  rig.folder.writeData("S-RUS.DAT", leaderFile({{30, {2, -6, -1, 0}}, {31, {1, -2, -2, 0}}}));
  rig.folder.writeData("S-REC.DAT", leaderFile({}));
  rig.hub.showOffensiveScreen();
  EXPECT_EQ(rig.text(7, 16, 9), "Player 31");
  expectTotals(rig, 9, totalsRow(3, -8, -8.0 / 3, 0, 0));
}

TEST(LeaderTables, ALoadingMessageStandsWhereTheHeadingThenCoversIt) {
  ScreenRig rig;
  rig.folder.writeData("S-RUS.DAT", leaderFile({}));
  rig.folder.writeData("S-REC.DAT", leaderFile({}));
  rig.hub.showOffensiveScreen();
  // The messages stand on rows 6 and 9, the rows of the two headings, and must be gone from the
  // final picture.
  EXPECT_TRUE(rig.everShown(6, 22, "LOADING AND SORTING RUSHING STATISTICS"));
  EXPECT_TRUE(rig.everShown(9, 22, "LOADING AND SORTING RECEIVING STATISTICS"));
  EXPECT_EQ(rig.console.rowText(6).find("LOADING"), std::string::npos);
  EXPECT_EQ(rig.console.rowText(9).find("LOADING"), std::string::npos);
}

TEST(LeaderTables, ScreenRowIsARealCursorRoundedHalfToEven) {
  ScreenRig rig;
  rig.folder.writeData("S-PUN.DAT", leaderFile({{5, {1, 8, 8, 0}}}));
  rig.console.clearRows(4, 25);
  // The table starts at the row held in screenRow and moves it on by one for each line. It ends at
  // 12.5, the totals' own position and not the one after it, so a caller has to add its own
  // spacing.
  rig.hub.screenRow = 10.5f;
  rig.hub.showLeaderTable("PUNT RETURNS");
  // Rows 10.5, 11.5 and 12.5 go to 10, 12 and 12: the totals cover the player's row.
  expectHeading(rig, 10, "PUNT RETURNS");
  EXPECT_TRUE(rig.blank(11, 1, 80));
  EXPECT_TRUE(rig.everShown(12, 16, "Player 5"));
  expectTotals(rig, 12, totalsRow(1, 8, 8.0, 8, 0));
  EXPECT_EQ(rig.hub.screenRow, 12.5f);
}

}  // namespace
}  // namespace sideline::testing
