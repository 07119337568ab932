// The built `during` run headless over a scratch league: keys on standard input, recorder
// programs standing in for OFFICE, MATCH and ROUNDUP, the clock pinned, and every data file
// compared byte for byte afterwards.
#include <gtest/gtest.h>

#include <string>

#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

using namespace std::string_literals;
using sideline::testing::ScratchFolder;

TEST(HubEndToEnd, NoMatchWeekStartsOfficeAndOpensNothingElse) {
  ScratchFolder folder;
  League league;
  league.seasonRecord = "1,0,3,4,7,1";
  folder.writeData("SCORE.DAT", league.seasonText());

  const HeadlessRun run = runDuring(folder, "");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_EQ(folder.ranLog(), "OFFICE\n");
  EXPECT_EQ(dataFiles(folder),
            (std::map<std::string, std::string>{{"SCORE.DAT", league.seasonText()}}));
  ASSERT_TRUE(run.screen);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(run.row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(run.colours(row, 40), "7/0");
  }
}

TEST(HubEndToEnd, BeforeTheMatchOnlyHStartsIt) {
  ScratchFolder folder;
  League league;
  league.seasonRecord = "1,3,0,0,7,0";
  league.flagBRecord = "2";
  league.write(folder);
  const auto before = dataFiles(folder);

  // B to G, other letters, Enter and a cursor key are ignored; h starts the match.
  const HeadlessRun run = runDuring(folder, std::string("BcDeFgz\r") + '\0' + "Hh");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_EQ(folder.ranLog(), "MATCH\n");
  auto after = dataFiles(folder);
  EXPECT_EQ(after["dur.dat"], overwritten(before.at("dur.dat"), "1,1,0,0,0,0,0,0,0,0,0\r\n"));
  std::map<int, int> slots;
  for (int place : league.lineUp) ++slots[place];
  for (int p = 1; p <= 45; ++p) {
    EXPECT_EQ(recordOf(after["QTRPL.DAT"], 4, p),
              padded(std::to_string(slots.count(p) ? slots[p] : 0) + "\r\n", 4))
        << p;
  }
  EXPECT_EQ(after["team.dat"], league.teamText());
  for (const char* same : {"SCORE.DAT", "MINI.DAT", "OVER.DAT", "S-RUS.DAT"})
    EXPECT_EQ(after[same], before.at(same)) << same;

  ASSERT_TRUE(run.screen);
  EXPECT_EQ(run.text(14, 27, 21), " H.  START THE MATCH ");
  EXPECT_EQ(run.colours(14, 27), "0/7");
  EXPECT_EQ(run.text(10, 28, 15), std::string(15, ' '));
  EXPECT_EQ(run.colours(4, 2), "7/0") << "the first frame takes the colours of the start";
}

// A league two periods into its match, 14 to 7.
League matchUnderWay() {
  League league;
  league.header = "2,0,3,4,5,6,7,0,14,7,1";
  league.scoringLines = {{1, "\"1 Kick 40 yds\""}};
  league.everySlotPlayed(2);
  return league;
}

TEST(HubEndToEnd, AContinueRaisesTheStageAndAddsAPeriod) {
  ScratchFolder folder;
  League league = matchUnderWay();
  league.write(folder);
  const auto before = dataFiles(folder);

  const HeadlessRun run = runDuring(folder, "H");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_EQ(folder.ranLog(), "MATCH\n");
  auto after = dataFiles(folder);
  EXPECT_EQ(after["dur.dat"], overwritten(before.at("dur.dat"), "3,1,3,4,5,6,7,0,14,7,1\r\n"));
  league.everySlotPlayed(3);
  EXPECT_EQ(after["QTRPL.DAT"], league.quartersText());
  ASSERT_TRUE(run.screen);
  EXPECT_EQ(run.text(23, 27, 17), " H.  Continue... ");
  EXPECT_EQ(run.text(10, 28, 15), "B.  SCORE-BOARD");
}

TEST(HubEndToEnd, OutOfKeysAtTheMenuStopsWithNothingWritten) {
  ScratchFolder folder;
  League league;
  league.write(folder);
  const auto before = dataFiles(folder);

  const HeadlessRun run = runDuring(folder, "x");

  EXPECT_EQ(run.result.status, 3);
  EXPECT_NE(run.result.errors.find("No more keys"), std::string::npos);
  EXPECT_EQ(folder.ranLog(), "");
  EXPECT_EQ(dataFiles(folder), before);
}

// Run where there is no data folder, the hub stops with "Path not found" and standard error
// names the folder it looked for.
TEST(HubEndToEnd, NoDataFolderIsNamedOnStandardError) {
  ScratchFolder folder;
  std::filesystem::remove_all(folder.data());
  const HeadlessRun run = runDuring(folder, "");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.errors.find("Path not found: " + folder.data().string()), std::string::npos)
      << run.result.errors;
  ASSERT_TRUE(run.screen);
  EXPECT_EQ(run.row(1).substr(0, 15), "Path not found ");
}

// An arrow key closing the scoreboard is one key: its scan code (the up arrow's "H") does not
// reach the menu, where it would start the match. Out of keys at the scoreboard's prompt on
// row 24, the screen file shows the prompt as it was, cursor included.
TEST(HubEndToEnd, AnArrowKeyClosesAScreenAndTheLastScreenStaysAsItWas) {
  struct Case {
    std::string keys;
    bool atMenu;  // else at the scoreboard's prompt
  };
  for (const Case& c : {Case{"B\0H"s, true}, Case{"B"s, false}}) {
    SCOPED_TRACE(c.atMenu ? "arrow" : "prompt");
    ScratchFolder folder;
    matchUnderWay().write(folder);
    const auto before = dataFiles(folder);

    const HeadlessRun run = runDuring(folder, c.keys);

    EXPECT_EQ(run.result.status, 3) << run.result.errors;
    EXPECT_EQ(folder.ranLog(), "");
    EXPECT_EQ(dataFiles(folder), before);
    ASSERT_TRUE(run.screen);
    if (c.atMenu) {
      EXPECT_EQ(run.text(10, 28, 15), "B.  SCORE-BOARD");
    } else {
      EXPECT_EQ(run.text(24, 27, 27), " Press any key to continue ");
      EXPECT_EQ(run.screen->cursorRow, 24);
      EXPECT_EQ(run.screen->cursorColumn, 54);
    }
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(run.row(row).find("No more keys"), std::string::npos);
  }
}

// A league whose match is over (won 21 to 14), with the match figures of one match and a
// line-up that took part: every place of slots 1 to 28 played four periods a slot.
League finishedMatch() {
  League league;
  league.header = "5,1,3,4,5,6,7,1,21,14,2";
  league.scoringLines = {{1, "\"1 Run\""}, {2, "\"3 Pass\""}};
  league.everySlotPlayed(4);
  league.quartersOf(10) = "12\r\n";  // two slots, twelve periods: a four-byte record
  addMatchFigures(league);
  league.player(10).mvpPoints = 4;
  return league;
}

// The files the post-match road writes in every case, besides MINI.DAT.
void expectPostMatchFiles(const ScratchFolder& folder, const League& league,
                          const std::map<std::string, std::string>& before) {
  auto after = dataFiles(folder);
  EXPECT_EQ(folder.ranLog(), "ROUNDUP\n");
  EXPECT_EQ(recordOf(after["SCORE.DAT"], 32, 1), padded("1,3,21,14,7,1\r\n", 32, 'x'));
  EXPECT_EQ(after["SCORE.DAT"].substr(32), before.at("SCORE.DAT").substr(32));
  EXPECT_EQ(after["dur.dat"], overwritten(before.at("dur.dat"), "0,0,0,0,0,0,0,0,0,0,0\r\n"));
  for (int p = 1; p <= 45; ++p) {
    EXPECT_EQ(recordOf(after["QTRPL.DAT"], 4, p),
              overwritten(recordOf(before.at("QTRPL.DAT"), 4, p), "0\r\n"))
        << p;
  }
  for (const auto& [name, bytes] : clearedMatchFigures(league))
    EXPECT_EQ(after[name], bytes) << name;
  EXPECT_EQ(after["team.dat"], before.at("team.dat"));
}

// The vote of finishedMatch's figures: 10, 12 and 14 take 5, 3 and 1 points.
void awardVotes(League& league) {
  league.player(10).mvpPoints += 5;
  league.player(12).mvpPoints += 3;
  league.player(14).mvpPoints += 1;
}

TEST(HubEndToEnd, AfterTheMatchWithInjuries) {
  ScratchFolder folder;
  League league = finishedMatch();
  // Place 3 plays first, so his risk takes the first draw: 40 - m, hurt from m = 11 on.
  league.player(3).age = league.player(3).ability = 90;
  league.player(5).age = league.player(5).ability = 150;  // certain: nine weeks
  league.player(6).age = league.player(6).ability = 150;
  league.player(6).injuryWeeks = 3;   // aggravated: nine weeks
  league.player(40).injuryWeeks = 2;  // on the bench: one week less
  league.player(1).injuryWeeks = 1;
  league.write(folder);
  const auto before = dataFiles(folder);
  Random draws = seededAt(PinnedClock);
  const int m = roll(draws, 33);
  ASSERT_GE(m, 11) << "pick a clock whose first draw hurts place 3";

  const HeadlessRun run = runDuring(folder, "h");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  expectPostMatchFiles(folder, league, before);
  league.player(3).injuryWeeks = std::min(m - 10, 9);
  league.player(5).injuryWeeks = 9;
  league.player(6).injuryWeeks = 9;
  league.player(40).injuryWeeks = 1;
  league.player(1).injuryWeeks = 0;
  awardVotes(league);
  EXPECT_EQ(folder.readData("MINI.DAT"), league.miniText());
  ASSERT_TRUE(run.screen);
  EXPECT_EQ(run.text(4, 25, 29), " VOTING FOR Lakeside M.V.P's ");
  EXPECT_EQ(run.text(6, 25, 15), " 1    PLAYER 10");
}

TEST(HubEndToEnd, AfterTheMatchWithNoInjury) {
  ScratchFolder folder;
  League league = finishedMatch();
  league.player(7).injuryWeeks = 2;  // played, not hurt: counted down
  league.player(7).age = league.player(7).ability = 3;
  league.write(folder);
  const auto before = dataFiles(folder);

  const HeadlessRun run = runDuring(folder, "H");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  expectPostMatchFiles(folder, league, before);
  league.player(7).injuryWeeks = 1;
  awardVotes(league);
  EXPECT_EQ(folder.readData("MINI.DAT"), league.miniText());
}

TEST(HubEndToEnd, AfterTheMatchTheFourthInjuryEndsTheReport) {
  ScratchFolder folder;
  League league = finishedMatch();
  for (int p = 3; p <= 7; ++p) league.player(p).age = league.player(p).ability = 150;
  league.player(7).injuryWeeks = 2;   // would be hurt, but four are already out
  league.player(9).injuryWeeks = 4;   // played after the fourth: not counted down
  league.player(30).injuryWeeks = 2;  // did not play: counted down
  league.write(folder);
  const auto before = dataFiles(folder);

  const HeadlessRun run = runDuring(folder, "H");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  expectPostMatchFiles(folder, league, before);
  for (int p = 3; p <= 6; ++p) league.player(p).injuryWeeks = 9;
  league.player(30).injuryWeeks = 1;
  awardVotes(league);
  EXPECT_EQ(folder.readData("MINI.DAT"), league.miniText());
}

TEST(HubEndToEnd, AfterTheMatchPlacesOneAndTwoAreNeverHurt) {
  ScratchFolder folder;
  League league = finishedMatch();
  for (int p : {1, 2, 3}) league.player(p).age = league.player(p).ability = 150;
  league.player(1).injuryWeeks = 3;  // played: neither hurt nor counted down
  league.player(2).injuryWeeks = 1;
  league.quartersOf(1) = padded("1\r\n", 4);
  league.quartersOf(2) = padded("3\r\n", 4);
  league.write(folder);
  const auto before = dataFiles(folder);

  const HeadlessRun run = runDuring(folder, "H");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  expectPostMatchFiles(folder, league, before);
  league.player(3).injuryWeeks = 9;
  awardVotes(league);
  EXPECT_EQ(folder.readData("MINI.DAT"), league.miniText());
}

TEST(HubEndToEnd, AScreenThenHContinuesTheMatch) {
  ScratchFolder folder;
  League league;
  league.header = "1,0,0,0,0,0,0,0,0,0,0";
  league.write(folder);

  // The scoreboard and back, then H.
  const HeadlessRun run = runDuring(folder, "b H");

  EXPECT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_EQ(folder.ranLog(), "MATCH\n");
  EXPECT_EQ(recordOf(folder.readData("dur.dat"), 64, 1).substr(0, 23), "2,1,0,0,0,0,0,0,0,0,0\r\n");
}

}  // namespace
}  // namespace sideline::hubtest
