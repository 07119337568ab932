// The match statistics screen: labels, the two columns of figures, sums in 16-bit arithmetic
// and the title bar with the club's name.
#include <string>

#include "during/screens_fixture.h"

namespace sideline::testing {
namespace {

// The season figures differ from every match figure used here, so a line that read the wrong field
// would show it.
void setStat(ScreenRig& rig, int k, int club, int opponents) {
  rig.hub.teamStats[k].matchClub = static_cast<Int>(club);
  rig.hub.teamStats[k].matchOpponents = static_cast<Int>(opponents);
  rig.hub.teamStats[k].seasonClub = 999;  // never shown
  rig.hub.teamStats[k].seasonOpponents = 999;
}

// The value text right-aligned on the column end of a side: ends in column 47 or 60.
std::string value(const ScreenRig& rig, int row, int side, int width) {
  // Side 0 is the club and side 1 the opponents, 13 columns further right. A width of 3 reads
  // columns 45 to 47 for side 0 and 58 to 60 for side 1.
  return rig.text(row, 48 + 13 * side - width, width);
}

TEST(MatchStatistics, EveryLineShowsItsOwnStatistics) {
  ScreenRig rig;
  // Each entry gets its own number, so a line that reads the wrong entry fails. The two yardage
  // lines are calculated: total net yards are entry 1 plus 2 minus 16, which is 1 + 2 - 16 = -13
  // for the club and 21 + 22 - 36 = 7 for the opponents. Net passing yards are entry 2 minus 16,
  // which is -14 on both sides.
  for (int k = 1; k <= 18; ++k) setStat(rig, k, k, 20 + k);
  rig.hub.showMatchStatistics();

  struct Expected {
    int row;
    std::string label, club, opponents;
  };
  const Expected lines[] = {
      {7, "TOTAL NET YARDS", "-13", " 7"},
      {9, "Net Yards Rushing", " 1", " 21"},
      {10, "Total Rushes", " 3", " 23"},
      {11, "Rushing TDs", " 11", " 31"},
      {13, "Net Yards Passing", "-14", "-14"},
      {14, "Pass Comps/Atts", " 5/ 4", " 25/ 24"},
      {15, "Sacked-Yards Lost", " 6- 16", " 26- 36"},
      {16, "Times Intercepted", " 7", " 27"},
      {17, "Passing TDs", " 12", " 32"},
      {19, "3rd Down Efficiency", " 8/ 14", " 28/ 34"},
      {20, "4th Down Efficiency", " 9/ 15", " 29/ 35"},
      {21, "Fumbles", " 18", " 38"},
      {22, "TOTAL TDs", " 10", " 30"},
  };
  for (const Expected& e : lines) {
    SCOPED_TRACE(e.label);
    // Labels end in column 34 whatever their length: "Fumbles" has 7 letters and starts in column
    // 28.
    const int labelStart = 35 - static_cast<int>(e.label.size());
    EXPECT_EQ(rig.text(e.row, labelStart, static_cast<int>(e.label.size())), e.label);
    EXPECT_TRUE(rig.blank(e.row, 3, labelStart - 1));
    EXPECT_EQ(rig.colours(e.row, labelStart), "6/0");
    const int clubWidth = static_cast<int>(e.club.size());
    const int opponentsWidth = static_cast<int>(e.opponents.size());
    EXPECT_EQ(value(rig, e.row, 0, clubWidth), e.club);
    // The blank checks on both sides of each figure show that it is no wider than expected and
    // that nothing else stands on the line.
    EXPECT_TRUE(rig.blank(e.row, 35, 47 - clubWidth));
    EXPECT_EQ(rig.colours(e.row, 47), "2/0");
    EXPECT_EQ(value(rig, e.row, 1, opponentsWidth), e.opponents);
    EXPECT_TRUE(rig.blank(e.row, 48, 60 - opponentsWidth));
    EXPECT_TRUE(rig.blank(e.row, 61, 78));
  }
  for (int row : {6, 8, 12, 18, 23}) EXPECT_TRUE(rig.blank(row, 3, 78)) << row;
  EXPECT_EQ(rig.text(19, 16, 3), "3rd");
  expectClosingPrompt(rig);
}

TEST(MatchStatistics, YardsAfterSacksAndANegativeRushingFigure) {
  ScreenRig rig;
  setStat(rig, 1, 250, -12);
  setStat(rig, 2, 180, 0);
  setStat(rig, 6, 3, 0);
  setStat(rig, 16, 21, 0);
  rig.hub.showMatchStatistics();
  EXPECT_EQ(value(rig, 7, 0, 4), " 409");
  EXPECT_EQ(value(rig, 13, 0, 4), " 159");
  EXPECT_EQ(value(rig, 15, 0, 6), " 3- 21");
  // The minus sign takes the place of the leading blank, so -12 is as wide as a positive 12 and
  // column 57 stays empty.
  EXPECT_EQ(value(rig, 9, 1, 3), "-12");
  EXPECT_EQ(rig.text(9, 57, 1), " ");
  EXPECT_EQ(value(rig, 7, 1, 3), "-12");
}

TEST(MatchStatistics, AllZeroFiguresShowABlankAndTheDigit) {
  ScreenRig rig;
  rig.hub.showMatchStatistics();
  // The single figures are checked in three columns, which would reveal a stray digit. The paired
  // lines follow separately because each half carries its own blank.
  for (int row : {7, 9, 10, 11, 13, 16, 17, 21, 22}) {
    EXPECT_EQ(rig.text(row, 45, 3), "  0") << row;
    EXPECT_EQ(rig.text(row, 58, 3), "  0") << row;
  }
  EXPECT_EQ(rig.text(14, 43, 5), " 0/ 0");
  EXPECT_EQ(rig.text(15, 56, 5), " 0- 0");
  EXPECT_EQ(rig.text(20, 56, 5), " 0/ 0");
}

TEST(MatchStatistics, TitleBarCarriesTheClubsNameOverItsColumn) {
  ScreenRig rig;
  rig.hub.showMatchStatistics();
  EXPECT_EQ(rig.text(5, 15, 27), "    Match Statistics       ");
  // The club's name starts in column 42 and the caption for the opponents follows it directly, so
  // the reversed bar ends in column 65 only for a name of 11 characters.
  EXPECT_EQ(rig.text(5, 42, 24), "Lakeside FC  OPPONENTS  ");
  EXPECT_EQ(rig.text(5, 66, 1), " ");
  EXPECT_EQ(rig.colours(5, 15), "0/7");
  EXPECT_EQ(rig.colours(5, 65), "0/7");
  EXPECT_EQ(rig.colours(5, 66), "2/0");
}

TEST(MatchStatistics, AClubNamePastTheFrameIsCutAtItsEdge) {
  ScreenRig rig;
  rig.hub.clubNames.clubName = std::string(45, 'N');
  rig.hub.showMatchStatistics();
  // The name could run on to column 86, but only the 37 columns up to 78 are free. Column 79 must
  // keep the frame's vertical line, and row 6 shows that the rest didn't wrap.
  EXPECT_EQ(rig.text(5, 42, 37), std::string(37, 'N'));
  EXPECT_EQ(static_cast<unsigned char>(rig.text(5, 79, 1)[0]), 179);
  EXPECT_TRUE(rig.blank(6, 3, 78));
}

TEST(MatchStatistics, ASumPastSixteenBitsStops) {
  ScreenRig rig;
  // Both numbers fit into 16 bits, but their sum of 60000 is above 32767. The screen has to stop
  // with an error and not show a wrapped figure.
  setStat(rig, 1, 30000, 0);
  setStat(rig, 2, 30000, 0);
  try {
    rig.hub.showMatchStatistics();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Overflow");
  }
}

}  // namespace
}  // namespace sideline::testing
