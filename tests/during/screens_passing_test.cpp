// Option D, the quarterbacks' blocks of five rows, and option G, the kicker's, punter's and
// returners' figures with the two return tables below them.
#include <string>

#include "during/screens_fixture.h"

namespace sideline::testing {
namespace {

// QBKP.DAT with the match halves given (season halves 9s that must never show).
std::string passingFile(const std::map<int, std::string>& matchHalves) {
  // The season half comes first and must have as many items as the match half: six in record 5,
  // five in the others. Record 1 with "12,20,145,1,2" becomes "9,9,9,9,9,12,20,145,1,2". A half of
  // the wrong length would shift every match figure.
  std::map<int, std::string> records;
  for (const auto& [record, half] : matchHalves)
    records[record] = (record == 5 ? "9,9,9,9,9,9," : "9,9,9,9,9,") + half;
  return recordFile(64, 5, records, "0,0,0,0,0,0,0,0,0,0,0,0");
}

void makeQuarterbacks(ScreenRig& rig, std::initializer_list<int> places) {
  // The place also decides which record is read, namely place minus 2: places 3, 4 and 5 use
  // records 1, 2 and 3.
  for (int p : places) rig.hub.squad[p].position = "QB";
}

void expectQuarterbackHeading(const ScreenRig& rig, int row, const std::string& name) {
  EXPECT_EQ(rig.text(row, 13, static_cast<int>(name.size()) + 2), " " + name + " ");
  // The reversed part is the name with one blank on each side. For "Player 3" it covers columns 13
  // to 22, and column 23 is normal again.
  EXPECT_EQ(rig.colours(row, 13), "0/7");
  EXPECT_EQ(rig.colours(row, 14 + static_cast<int>(name.size())), "0/7");
  EXPECT_EQ(rig.colours(row, 15 + static_cast<int>(name.size())), "2/0");
  EXPECT_EQ(rig.text(row, 40, 5), "Yards");
  EXPECT_EQ(rig.text(row, 55, 11), "TDs     Int");
}

TEST(PassingScreen, EveryQuarterbackHasABlockOfFiveRows) {
  ScreenRig rig;
  // The three blocks begin on rows 8, 13 and 18, with the figures two rows below each heading. A
  // record holds completions, attempts, yards, touchdowns and interceptions, so "12,20,145,1,2"
  // gives 12 / 20 and 60.0 %.
  makeQuarterbacks(rig, {3, 4, 5});
  rig.folder.writeData("QBKP.DAT",
                       passingFile({{1, "12,20,145,1,2"}, {2, "0,0,0,0,0"}, {3, "2,3,17,0,0"}}));
  const std::string before = rig.folder.readData("QBKP.DAT");
  rig.hub.showPassingScreen();

  EXPECT_EQ(rig.text(5, 24, 32), " Lakeside FC PASSING STATISTICS ");
  EXPECT_EQ(rig.colours(5, 24), "0/7");
  EXPECT_EQ(rig.colours(5, 55), "0/7");
  expectQuarterbackHeading(rig, 8, "Player 3");
  EXPECT_EQ(rig.text(10, 18, 48), " 12 / 20    60.0 %      145            1       2");
  EXPECT_EQ(rig.colours(10, 19), "6/0");
  EXPECT_EQ(rig.colours(10, 65), "6/0");
  expectQuarterbackHeading(rig, 13, "Player 4");
  EXPECT_TRUE(rig.blank(15, 3, 78));  // no pass, no figures
  expectQuarterbackHeading(rig, 18, "Player 5");
  EXPECT_EQ(rig.text(20, 28, 8), "  66.7 %");
  EXPECT_EQ(rig.text(20, 40, 5), "   17");
  for (int row : {6, 7, 9, 11, 12, 14, 16, 17, 19, 21, 22, 23})
    EXPECT_TRUE(rig.blank(row, 3, 78)) << row;
  EXPECT_EQ(rig.folder.readData("QBKP.DAT"), before);
  expectClosingPrompt(rig);
}

TEST(PassingScreen, WithoutAQuarterbackOnlyTheTitleShows) {
  // Without a quarterback no record is read: a file of no records does not stop the screen.
  for (const std::string& file : {passingFile({{1, "12,20,145,1,2"}}), std::string()}) {
    // The first file holds figures that must not appear, the second is empty. Each gets a rig of
    // its own, and the file must be the same afterwards, so an empty one must stay empty.
    ScreenRig rig;
    rig.folder.writeData("QBKP.DAT", file);
    rig.hub.showPassingScreen();
    EXPECT_EQ(rig.text(5, 24, 32), " Lakeside FC PASSING STATISTICS ") << file.size();
    for (int row = 6; row <= 23; ++row) EXPECT_TRUE(rig.blank(row, 3, 78)) << row;
    expectClosingPrompt(rig);
    EXPECT_EQ(rig.folder.readData("QBKP.DAT"), file);
  }
}

TEST(PassingScreen, TitlesAreCentredWithHalfToEvenRounding) {
  // The expected columns fit 30 minus half the name's length. Eleven letters give 24.5 and
  // thirteen give 23.5, and both round to 24. One letter gives 29.5, which rounds to 30, and ten
  // give 25 without rounding.
  const struct {
    std::string name;
    int column;
  } cases[] = {{"Lakeside FC", 24}, {"Lakeside City", 24}, {"Lakesiders", 25}, {"L", 30}};
  for (const auto& c : cases) {
    ScreenRig rig;
    rig.hub.clubNames.clubName = c.name;
    rig.folder.writeData("QBKP.DAT", passingFile({}));
    rig.hub.showPassingScreen();
    EXPECT_EQ(rig.text(5, c.column, static_cast<int>(c.name.size()) + 2), " " + c.name + " ")
        << c.name;
    EXPECT_TRUE(rig.blank(5, 3, c.column - 1)) << c.name;
  }
}

TEST(PassingScreen, AFourthQuarterbackGoesOnToAFurtherPage) {
  ScreenRig rig("xx");
  // Three blocks fill a page, so the quarterback at place 6 comes on the second page. He reads
  // record 4, the kicker's, and takes its match half as passing figures.
  makeQuarterbacks(rig, {3, 4, 5, 6});
  rig.folder.writeData("QBKP.DAT", passingFile({{4, "9,10,88,1,0"}}));
  rig.hub.showPassingScreen();
  EXPECT_TRUE(rig.everShown(18, 14, "Player 5"));
  EXPECT_TRUE(rig.everShown(24, 27, " Press any key to continue "));
  expectQuarterbackHeading(rig, 8, "Player 6");
  EXPECT_EQ(rig.text(10, 40, 5), "   88");
  // The second page has only one block. Row 13 held the second block of the first page and must
  // have been cleared.
  EXPECT_TRUE(rig.blank(13, 3, 78));
  EXPECT_EQ(rig.text(5, 24, 32), " Lakeside FC PASSING STATISTICS ");
  expectClosingPrompt(rig);
}

TEST(PassingScreen, AQuarterbackAtAnotherPlaceReadsFiveItemsAHalfOfItsRecord) {
  // Squad place 7 leads to record 5, the punter's: still five items, then five more.
  ScreenRig rig;
  // Place 3 leads to record 1, which has only zeros, so its block stays without figures. For place
  // 7 the first five items are skipped and 4, 10, 120, 2 and 1 are shown. The 7 and 0 at the end
  // of the record are left unread.
  makeQuarterbacks(rig, {3, 7});
  rig.folder.writeData(
      "QBKP.DAT", recordFile(64, 5, {{5, "0,0,0,0,0,4,10,120,2,1,7,0"}}, "0,0,0,0,0,0,0,0,0,0"));
  rig.hub.showPassingScreen();
  expectQuarterbackHeading(rig, 8, "Player 3");
  EXPECT_TRUE(rig.blank(10, 3, 78));
  expectQuarterbackHeading(rig, 13, "Player 7");
  EXPECT_EQ(rig.text(15, 18, 48), " 4 / 10 " + std::string(2, ' ') + "  40.0 %" +
                                      std::string(4, ' ') + "  120" + std::string(12, ' ') + "2" +
                                      std::string(7, ' ') + "1");
  expectClosingPrompt(rig);
}

TEST(PassingScreen, ALongNameIsCutBeforeTheYardsHeading) {
  ScreenRig rig;
  makeQuarterbacks(rig, {3});
  rig.hub.squad[3].name = "Christopher Montgomery-Fitzgerald";
  rig.folder.writeData("QBKP.DAT", passingFile({}));
  rig.hub.showPassingScreen();
  // The name may take columns 14 to 38, which is 25 characters. Column 39 stays blank so that it
  // doesn't touch the heading in column 40.
  EXPECT_EQ(rig.text(8, 13, 32), " Christopher Montgomery-Fi Yards");
  EXPECT_TRUE(rig.blank(9, 3, 78));
}

TEST(SpecialTeamsScreen, KickingPuntingAndTheTwoReturnTables) {
  ScreenRig rig;
  // Slots 23 and 24 name the kicker and the punter. Filling them with players 40 and 41 shows that
  // the names come from the line-up, whereas the figures come from the fixed records 4 and 5.
  rig.hub.lineUp[23] = 40;
  rig.hub.lineUp[24] = 41;
  rig.folder.writeData("QBKP.DAT", passingFile({{4, "2,3,1,2,45"}, {5, "5,212,48,1,30,0"}}));
  rig.folder.writeData("S-PUN.DAT",
                       leaderFile({{7, {2, 20, 12, 0}}, {8, {1, 5, 5, 0}}, {9, {3, 40, 22, 1}}}));
  // Player 10 has the fewest yards and gets no row, but he counts in the totals: 5 returns, 209
  // yards and an average of 41.8.
  rig.folder.writeData("S-KIC.DAT", leaderFile({{10, {1, 20, 20, 0}},
                                                {11, {2, 60, 35, 0}},
                                                {12, {1, 30, 30, 0}},
                                                {13, {1, 99, 99, 1}}}));
  const std::string passingBefore = rig.folder.readData("QBKP.DAT");
  const std::string kickOffBefore = rig.folder.readData("S-KIC.DAT");
  rig.hub.showSpecialTeamsScreen();

  EXPECT_EQ(rig.text(5, 22, 37), " Lakeside FC SPECIAL TEAM STATISTICS ");
  EXPECT_EQ(rig.colours(5, 58), "0/7");
  EXPECT_EQ(rig.text(7, 5, 19), "Kicking  Player 40 ");
  EXPECT_EQ(rig.colours(7, 5), "2/0");
  EXPECT_EQ(rig.colours(7, 13), "0/7");
  EXPECT_EQ(rig.colours(7, 24), "2/0");
  EXPECT_EQ(rig.text(7, 35, 42), "EPs  2 / 3    FGs  1 / 2         Long  45 ");
  EXPECT_EQ(rig.text(9, 5, 19), "Punting  Player 41 ");
  // Record 5 holds punts, yards, longest, touchbacks, return yards and blocked punts. 212 yards on
  // 5 punts give 42.4. The line below prints the return yards before the touchbacks, the reverse
  // of their order in the record.
  EXPECT_EQ(rig.text(9, 35, 42), " 5 - 212  yards   Ave  42.4      Long  48 ");
  EXPECT_EQ(rig.text(11, 31, 43), "Return yards  30     TBs  1     Blocked  0 ");

  EXPECT_TRUE(rig.everShown(13, 20, "LOADING AND SORTING PUNT RETURNS STATISTICS"));
  EXPECT_EQ(rig.text(13, 15, 13), " PUNT RETURNS");
  EXPECT_EQ(rig.text(14, 16, 9), "Player 9 ");
  EXPECT_EQ(rig.text(16, 16, 9), "Player 8 ");
  EXPECT_EQ(rig.text(17, 15, 52), " Totals                 6     65   10.8    22     1 ");
  EXPECT_TRUE(rig.everShown(19, 18, "LOADING AND SORTING KICK-OFF RETURNS STATISTICS"));
  EXPECT_EQ(rig.text(19, 15, 17), " KICK-OFF RETURNS");
  EXPECT_EQ(rig.text(20, 16, 9), "Player 13");
  EXPECT_EQ(rig.text(21, 16, 9), "Player 11");
  EXPECT_EQ(rig.text(22, 16, 9), "Player 12");
  // With three rows each, the second table ends on row 23, the last one above the prompt. A fourth
  // row in either table would push the totals into it.
  EXPECT_EQ(rig.text(23, 15, 52), " Totals                 5    209   41.8    99     1 ");
  EXPECT_EQ(rig.folder.readData("QBKP.DAT"), passingBefore);
  EXPECT_EQ(rig.folder.readData("S-KIC.DAT"), kickOffBefore);
  expectClosingPrompt(rig);
}

TEST(SpecialTeamsScreen, NoFieldGoalMeansNoLongAndNoPuntMeansAZeroAverage) {
  ScreenRig rig;
  rig.folder.writeData("QBKP.DAT", passingFile({{4, "1,1,0,0,0"}}));
  rig.folder.writeData("S-PUN.DAT", leaderFile({}));
  rig.folder.writeData("S-KIC.DAT", leaderFile({}));
  rig.hub.showSpecialTeamsScreen();
  EXPECT_EQ(rig.text(7, 35, 25), "EPs  1 / 1    FGs  0 / 0 ");
  EXPECT_TRUE(rig.blank(7, 60, 78));
  // Short figures let the word "yards" move to the left, but "Ave" and "Long" keep their columns.
  // For the kicker the "Long" entry is missing altogether, while for the punter it shows 0.
  EXPECT_EQ(rig.text(9, 35, 15), " 0 - 0  yards  ");
  EXPECT_EQ(rig.text(9, 53, 10), "Ave   0.0 ");
  EXPECT_EQ(rig.text(9, 59, 3), "0.0");
  EXPECT_EQ(rig.text(9, 68, 8), "Long  0 ");
  // Empty return tables: each heading with its totals right below it.
  EXPECT_EQ(rig.text(13, 15, 13), " PUNT RETURNS");
  EXPECT_EQ(rig.text(14, 16, 6), "Totals");
  EXPECT_EQ(rig.text(16, 15, 17), " KICK-OFF RETURNS");
  EXPECT_EQ(rig.text(17, 16, 6), "Totals");
}

TEST(SpecialTeamsScreen, EachReturnTableListsThreeAndTotalsAll) {
  ScreenRig rig;
  rig.folder.writeData("QBKP.DAT", passingFile({}));
  rig.folder.writeData(
      "S-PUN.DAT",
      leaderFile(
          {{7, {1, 10, 10, 0}}, {8, {1, 20, 20, 0}}, {9, {1, 30, 30, 0}}, {10, {1, 40, 40, 1}}}));
  rig.folder.writeData("S-KIC.DAT", leaderFile({}));
  rig.hub.showSpecialTeamsScreen();
  EXPECT_EQ(rig.text(14, 16, 9), "Player 10");
  EXPECT_EQ(rig.text(15, 16, 9), "Player 9 ");
  EXPECT_EQ(rig.text(16, 16, 9), "Player 8 ");
  // Player 7, with 10 yards, is left out of the rows but is part of the 4 returns and 100 yards.
  EXPECT_EQ(rig.text(17, 15, 52), " Totals                 4    100   25.0    40     1 ");
  EXPECT_TRUE(rig.blank(18, 3, 78));
  EXPECT_EQ(rig.text(19, 15, 17), " KICK-OFF RETURNS");
  EXPECT_EQ(rig.text(20, 16, 6), "Totals");
  expectClosingPrompt(rig);
}

TEST(SpecialTeamsScreen, LongSpecialistNamesAreCutBeforeTheFigures) {
  ScreenRig rig;
  // Slot 23 holds player 23 unless a test changes it, so this is the kicker.
  rig.hub.squad[23].name = "Alexander Konstantinopoulos";
  rig.folder.writeData("QBKP.DAT", passingFile({}));
  rig.folder.writeData("S-PUN.DAT", leaderFile({}));
  rig.folder.writeData("S-KIC.DAT", leaderFile({}));
  rig.hub.showSpecialTeamsScreen();
  // The name has columns 14 to 33, so 20 characters are kept, and a blank separates it from "EPs"
  // in column 35.
  EXPECT_EQ(rig.text(7, 5, 34), "Kicking  Alexander Konstantin EPs ");
  EXPECT_TRUE(rig.blank(8, 3, 78));
}

}  // namespace
}  // namespace sideline::testing
