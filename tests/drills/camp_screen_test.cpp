// The camp screen, the rookie panel and the screen routines every option uses.
#include <gtest/gtest.h>

#include "camp_fixture.h"
#include "common/numbers/failure.h"

namespace sideline::testing {
namespace {

// Cuts as well as fills, as a fixed-width field on the screen does: "C" at width 2 becomes "C" and
// a blank.
std::string padded(const std::string& text, std::size_t width) {
  std::string result = text.substr(0, width);
  result.resize(width, ' ');
  return result;
}

// Used for the box edges, code 196 across and 179 down. The cast to char matches the way rowText's
// characters compare for codes above 127.
std::string repeated(int code, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

// Checks cell by cell, so that a failure names the exact row and column. The foreground counts
// even on blanks, which the text comparisons cannot show.
void expectColours(const Console& console, int row, int column, int length, int fg, int bg) {
  for (int c = column; c < column + length; ++c) {
    EXPECT_EQ(console.cell(row, c).foreground, fg) << "row " << row << " column " << c;
    EXPECT_EQ(console.cell(row, c).background, bg) << "row " << row << " column " << c;
  }
}

// Runs the SELECT menu until the keys run out.
void runMenuUntilKeysEnd(CampRun& run) {
  // With no keys scripted, the menu draws its lines, prompts, and then fails for want of a key.
  // That leaves the screen just as a waiting user would see it. Another Failure message makes the
  // test fail.
  try {
    run.camp.selectMenu();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
}

// Each test gets a fresh folder and fresh rows. Changes to the rows count only if made before
// writeCampFiles, and the files must be there before begin().
class CampScreen : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();
};

TEST_F(CampScreen, TitleSitsOnTheBoxEdgeCentredByTheNameLengths) {
  // Lengths 4 and 7: 24 - 5.5 = 18.5, which rounds to 18.
  writeCampFiles(folder, squad, rookies, "LAKE", "RAIDERS");
  CampRun run(folder, "");
  run.begin();
  const std::string title = " LAKE   RAIDERS   T R A I N I N G   C A M P ";
  EXPECT_EQ(run.text(1, 18, static_cast<int>(title.size())), title);
  expectColours(run.console, 1, 18, static_cast<int>(title.size()), 0, 7);
  // The corner and 16 edge characters fill columns 1 to 17, so the title's leading blank falls
  // exactly on column 18.
  EXPECT_EQ(run.text(1, 1, 17), char(218) + repeated(196, 16));
  EXPECT_EQ(run.text(1, 80, 1), std::string(1, char(191)));
  EXPECT_EQ(run.text(6, 1, 1), std::string(1, char(192)));
  EXPECT_EQ(run.text(6, 80, 1), std::string(1, char(217)));
  EXPECT_EQ(run.text(3, 1, 1), std::string(1, char(179)));
  EXPECT_EQ(run.text(3, 80, 1), std::string(1, char(179)));
  // The title box takes the starting colours, the boxes below green.
  EXPECT_EQ(run.console.cell(6, 1).foreground, 7);
  EXPECT_EQ(run.console.cell(8, 1).foreground, 2);
}

TEST_F(CampScreen, TitleColumnFollowsHalfToEvenAndNeverLeavesTheScreen) {
  struct Case {
    std::string text3, text4;
    int column;
  };
  // The column is 24 less half the two lengths together. Rounding halves up would give 23 instead
  // of 22 for the second case, and the last case, 24 - 23.5, has to be held at column 1.
  const Case cases[] = {{"ABCDE", "FGHIJKL", 18},  // 24 - 6 = 18
                        {"AB", "C", 22},           // 24 - 1.5 = 22.5 goes to 22
                        {"A", "B", 23},
                        {std::string(20, 'N'), std::string(27, 'M'), 1}};  // 0.5 would be 0
  for (const Case& c : cases) {
    writeCampFiles(folder, squad, rookies, c.text3, c.text4);
    CampRun run(folder, "");
    ASSERT_NO_THROW(run.begin());
    const std::string lead = " " + c.text3 + "   " + c.text4;
    EXPECT_EQ(run.text(1, c.column, static_cast<int>(lead.size())), lead) << c.text3;
  }
}

TEST_F(CampScreen, SelectAndPanelBoxesReachTheBottomRowWithoutScrolling) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  EXPECT_EQ(run.text(8, 1, 20),
            char(218) + repeated(196, 4) + " SELECT " + repeated(196, 6) + char(191));
  EXPECT_EQ(run.text(8, 6, 8), " SELECT ");
  expectColours(run.console, 8, 6, 8, 0, 7);
  EXPECT_EQ(run.text(8, 21, 1), std::string(1, char(218)));
  EXPECT_EQ(run.text(8, 80, 1), std::string(1, char(191)));
  // The two boxes fill the row exactly: 20 columns for the list and 60 for the panel. Writing
  // column 80 of the last row is where a console would scroll, which the check of the top left
  // corner rules out.
  EXPECT_EQ(run.row(25),
            char(192) + repeated(196, 18) + char(217) + char(192) + repeated(196, 58) + char(217));
  // Column 20 is the right edge of the list box and column 21 the left edge of the panel; they
  // touch without sharing a column.
  EXPECT_EQ(run.text(17, 20, 2), repeated(179, 2));
  EXPECT_EQ(run.text(17, 80, 1), std::string(1, char(179)));
  EXPECT_EQ(run.text(1, 1, 1), std::string(1, char(218)));  // nothing scrolled away
}

TEST_F(CampScreen, SelectListNamesEveryOptionFromAToO) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  const char* titles[] = {"SPEED TRIAL",   "WIDE RECEIVERS", "CORNERBACKS",    "SAFETIES",
                          "RUNNING BACKS", "LINEBACKERS",    "DEFENSIVE ENDS", "TIGHT ENDS",
                          "QUARTERBACKS",  "NOSE TACKLES",   "CENTERS",        "GUARDS",
                          "TACKLES",       "KICKERS",        "PUNTERS"};
  // A stands on row 9 and O on row 23, which leaves row 24 inside the box for the rookie or exit
  // line.
  for (int k = 0; k <= 14; ++k) {
    const std::string line = std::string(1, char('A' + k)) + " - " + titles[k];
    EXPECT_EQ(run.text(9 + k, 2, static_cast<int>(line.size())), line);
    expectColours(run.console, 9 + k, 2, static_cast<int>(line.size()), 2, 0);
  }
}

TEST_F(CampScreen, FitnessMessageWithRookiesEvenWhenPlayersWereInjured) {
  squad[4].injuryWeeks = 2;
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  EXPECT_EQ(run.text(4, 21, 38), "All members of the team are FULLY FIT.");
  // Plain edge characters here mean that the injury heading was not printed over the bottom of the
  // title box.
  EXPECT_EQ(run.text(6, 16, 5), repeated(196, 5));
}

TEST_F(CampScreen, FitnessMessageWithoutRookiesWhenNobodyIsInjured) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  EXPECT_EQ(run.text(4, 21, 38), "All members of the team are FULLY FIT.");
}

TEST_F(CampScreen, ThirteenInjuredShowTheFirstTwelveThreeToARow) {
  // In ascending place order, the order in which the camp is expected to list them. The weeks come
  // from place % 5 + 1, so they run from 1 to 5 and cannot be 0: place 5 gets 1, place 4 gets 5.
  const int injured[] = {2, 4, 5, 9, 11, 16, 20, 23, 26, 30, 34, 40, 44};
  for (int place : injured) squad[static_cast<std::size_t>(place - 1)].injuryWeeks = place % 5 + 1;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  const std::string heading = " THE ABOVE PLAYERS ARE INJURED AND CANNOT TRAIN ";
  EXPECT_EQ(run.text(6, 16, static_cast<int>(heading.size())), heading);
  expectColours(run.console, 6, 16, static_cast<int>(heading.size()), 0, 7);
  // Each entry is 23 wide, 2 for the position, 2 blanks and 19 for the name, so steps of 24 leave
  // one blank column between entries.
  const int columns[] = {7, 31, 55};
  for (int n = 0; n < 12; ++n) {
    const SquadRow& p = squad[static_cast<std::size_t>(injured[n] - 1)];
    const std::string shown = padded(p.position, 2) + "  " + padded(p.name, 19);
    // Twelve entries fill rows 2 to 5, the whole inside of the title box. For n = 7 the player is
    // place 23, on row 4 at column 31.
    EXPECT_EQ(run.text(2 + n / 3, columns[n % 3], 23), shown) << "injured " << n;
    expectColours(run.console, 2 + n / 3, columns[n % 3], 23, 2, 0);
  }
  const std::string thirteenth = squad[43].name;
  // Every row is searched, so the thirteenth name may not turn up outside the list either.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(run.row(row).find(thirteenth), std::string::npos) << "row " << row;
  }
  EXPECT_EQ(run.row(4).find("FULLY FIT"), std::string::npos);
}

TEST_F(CampScreen, AnyWeeksOtherThanZeroCountAsInjured) {
  // Weeks below 0 are not 0: the sum is not 0, and the player is listed.
  squad[7].injuryWeeks = -1;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  const std::string heading = " THE ABOVE PLAYERS ARE INJURED AND CANNOT TRAIN ";
  EXPECT_EQ(run.text(6, 16, static_cast<int>(heading.size())), heading);
  // As the only one listed, he takes the first slot, row 2 at column 7.
  EXPECT_EQ(run.text(2, 7, 23), padded(squad[7].position, 2) + "  " + padded(squad[7].name, 19));
  EXPECT_EQ(run.row(4).find("FULLY FIT"), std::string::npos);
}

TEST_F(CampScreen, RookiePanelShowsTheLabelTheCountAndEveryWaitingRookie) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  // The label, the count and the waiting rookies are checked after the menu has run, not straight
  // after begin().
  runMenuUntilKeysEnd(run);
  EXPECT_EQ(run.text(24, 2, 18), "S -SIGN ROOKIES 12");
  expectColours(run.console, 24, 2, 18, 0, 7);
  EXPECT_EQ(run.text(8, 41, 20), " ROOKIES  AVAILABLE ");
  for (int r = 0; r < 12; ++r) {
    const RookieRow& rookie = rookies[static_cast<std::size_t>(r)];
    // The position takes 2 columns, the gap 6 and the name 18, which makes the 26 read from column
    // 39. The twelve rookies stand on rows 10 to 21.
    const std::string shown = padded(rookie.position, 2) + "      " + padded(rookie.name, 18);
    EXPECT_EQ(run.text(10 + r, 39, 26), shown) << "rookie " << r;
  }
  EXPECT_EQ(run.text(7, 23, 33), "Type option from SELECT List --> ");
  EXPECT_TRUE(run.console.screen().cursorShown);
  EXPECT_EQ(run.console.screen().cursorRow, 7);
  // The prompt is 33 characters long with its closing blank, and 23 + 33 = 56.
  EXPECT_EQ(run.console.screen().cursorColumn, 56);
  // The drawing and the one prompt together ring a single bell.
  EXPECT_EQ(run.device.bells(), 1);
}

TEST_F(CampScreen, RookieCountOfOneDigitKeepsTheLabelEighteenWide) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  // Number 46 follows the 45 squad places and is the first waiting rookie. The list closes up
  // after each removal, so the same number takes the next one; after nine, rookies J, K and L are
  // left.
  for (int n = 0; n < 9; ++n) run.camp.removeFromList(46);
  runMenuUntilKeysEnd(run);
  // A blank takes the place of the second digit. The label thus still ends at column 19, and the
  // box edge at column 20 stays whole.
  EXPECT_EQ(run.text(24, 2, 19), "S -SIGN ROOKIES 3 " + std::string(1, char(179)));
  // The trim removes the name's padding, so the expected text needs no fill of its own.
  EXPECT_EQ(trimmed(run.text(10, 39, 26)), "G       " + rookies[9].name);
  EXPECT_EQ(trimmed(run.text(12, 39, 26)), "K       " + rookies[11].name);
}

TEST_F(CampScreen, ExitLineWithoutRookies) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  runMenuUntilKeysEnd(run);
  EXPECT_EQ(run.text(24, 2, 18), "X - Exit Program  ");
  expectColours(run.console, 24, 2, 18, 0, 7);
  EXPECT_EQ(run.row(8).find("ROOKIES"), std::string::npos);
  // The prompt line is blanked and written in green after the exit line.
  EXPECT_EQ(run.text(7, 1, 22), std::string(22, ' '));
  // Reaches well past the prompt's end at column 55, so the blanked rest of the line must be green
  // on black too.
  expectColours(run.console, 7, 1, 78, 2, 0);
}

TEST_F(CampScreen, ReturnToSelectClearsThePanelAndItsTitle) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  // One text is put on the panel's top edge and one inside it, because clearing the inside alone
  // would leave the title standing.
  run.console.moveTo(8, 40);
  run.console.printText(" SOME TITLE ");
  run.console.moveTo(15, 30);
  run.console.printText("left over");
  run.camp.returnToSelect();
  EXPECT_EQ(run.text(8, 21, 60), char(218) + repeated(196, 58) + char(191));
  for (int row = 9; row <= 24; ++row) {
    EXPECT_EQ(run.text(row, 22, 58), std::string(58, ' ')) << "row " << row;
    // The clearing covers columns 22 to 79 and must stop short of the right edge.
    EXPECT_EQ(run.text(row, 80, 1), std::string(1, char(179)));
  }
}

TEST_F(CampScreen, DrawBoxAndClearBlockFollowTheirArguments) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.console.setColours(3, 1);
  // The arguments are top row, left column, height and width, edges included: rows 10 to 13 and
  // columns 30 to 35. The box takes the colours set beforehand.
  run.camp.drawBox(10, 30, 4, 6);
  EXPECT_EQ(run.text(10, 30, 6), char(218) + repeated(196, 4) + char(191));
  EXPECT_EQ(run.text(11, 30, 6), char(179) + std::string(4, ' ') + char(179));
  EXPECT_EQ(run.text(12, 30, 6), char(179) + std::string(4, ' ') + char(179));
  EXPECT_EQ(run.text(13, 30, 6), char(192) + repeated(196, 4) + char(217));
  expectColours(run.console, 10, 30, 6, 3, 1);
  run.console.setColours(2, 0);
  run.camp.clearBlock(10, 31, 2, 3);
  // A width of 3 from column 31 blanks columns 31 to 33, so the edge character in column 34
  // survives.
  EXPECT_EQ(run.text(10, 30, 6), char(218) + std::string(3, ' ') + char(196) + char(191));
  EXPECT_EQ(run.text(11, 30, 6), char(179) + std::string(4, ' ') + char(179));
  EXPECT_EQ(run.text(12, 31, 3), "   ");
}

TEST_F(CampScreen, PauseLastsItsSecondsWhenNoKeyComes) {
  writeCampFiles(folder, squad, {});
  // One key is scripted, but the scripted keyboard holds it back for 5 s of quiet, longer than
  // this pause of 3.
  CampRun run(folder, "K");
  const Real before = run.console.clockSeconds();
  run.camp.pauseOrKey(3);
  const Real after = run.console.clockSeconds();
  EXPECT_GT(after - before, 3.0f);
  // The small margin allows for the clock moving on between readings; the pause ends at the first
  // reading past its time.
  EXPECT_LT(after - before, 3.1f);
  EXPECT_EQ(run.device.keysLeft(), 1u);  // the typed-ahead key stays for the next wait
}

TEST_F(CampScreen, PauseEndsOnAKeyAndUsesItUp) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "KL");
  const Real before = run.console.clockSeconds();
  run.camp.pauseOrKey(60);
  const Real after = run.console.clockSeconds();
  // Far below the 60 s asked for, so only the key can have ended the pause. Of the two keys one is
  // used up and one remains.
  EXPECT_LT(after - before, 6.0f);  // the scripted keyboard offers a key after 5 s of quiet
  EXPECT_EQ(run.device.keysLeft(), 1u);
}

TEST_F(CampScreen, PauseAcrossMidnightStillEndsAfterItsSeconds) {
  writeCampFiles(folder, squad, {});
  // Three seconds on from 86398.5 is 86401.5, which the clock shows as 1.5 after starting again at
  // 86400. A plain difference of readings would turn negative there and the pause would not end by
  // time.
  CampRun run(folder, "", 86398.5);
  // Without a key to end it, a pause that waited for a key would run out of keys.
  EXPECT_NO_THROW(run.camp.pauseOrKey(3));
  const Real now = run.console.clockSeconds();
  EXPECT_GT(now, 1.5f);
  EXPECT_LT(now, 1.7f);
}

}  // namespace
}  // namespace sideline::testing
