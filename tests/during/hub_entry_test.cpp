// The hub's entry (the season check and the hand-off to OFFICE) and its table loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program/program.h"
#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

// A hand-off leaves run() as a thrown HandOff, so the program's name is taken from the exception.
// An empty result means run() returned normally; a Failure is not caught here and fails the
// calling test.
std::string handOffOf(Hub& hub) {
  try {
    hub.run();
  } catch (const HandOff& next) {
    return next.program;
  }
  return "";
}

TEST(HubEntry, NoMatchWeekHandsOffToOfficeTouchingNothingElse) {
  // The week is the second field of SCORE.DAT's first record. Zero and negatives, down to the
  // lowest 16-bit integer, all count as no match week.
  for (const char* week : {"0", "-1", "-32768"}) {
    HubRig rig;
    // Eighteen records of 32 bytes: the season record, sixteen of filler and a last "0". The x and
    // y bytes make a stray rewrite show up in the comparison below.
    const std::string score = padded(std::string("4,") + week + ",10,3,7,1\r\n", 32, 'x') +
                              std::string(16 * 32, 'y') + padded("0\r\n", 32);
    rig.folder.writeData("SCORE.DAT", score);
    const Screen before = rig.console.screen();

    EXPECT_EQ(handOffOf(rig.hub), "OFFICE") << week;
    // Comparing the whole folder also catches a file that was merely opened, since opening a
    // missing record file creates it empty.
    EXPECT_EQ(dataFiles(rig.folder), (std::map<std::string, std::string>{{"SCORE.DAT", score}}));
    EXPECT_EQ(rig.console.screen().cells, before.cells);
    EXPECT_EQ(rig.console.foreground(), 7);
  }
}

TEST(HubEntry, AMatchWeekGoesOnToTheTables) {
  HubRig rig;
  // Week 1 is the lowest that passes the season check. With no other file in the folder, the
  // failure on the first table proves that run() got that far.
  rig.folder.writeData("SCORE.DAT", padded("0,1,0,0,0,0\r\n", 32));
  try {
    rig.hub.run();
    FAIL() << "the run should stop";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File not found");  // NAME.DAT, the first table
  }
}

TEST(HubEntry, AMissingSeasonControlFileStopsWithFieldOverflow) {
  HubRig rig;
  try {
    rig.hub.run();
    FAIL() << "the run should stop";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "FIELD overflow");
  }
}

TEST(HubEntry, RandomRollDrawsWholeNumbersFromTheHubsOneSequence) {
  HubRig rig;
  // Both sequences start in the same default state, so one extra or missing draw in the hub would
  // put the later rolls out of step. A unit draw of 0.5 gives floor(3.0) + 1 = 4.
  Random reference;
  for (int i = 0; i < 200; ++i) {
    const Real expected = std::floor(reference.randomUnit() * Real{6}) + 1;
    const Real got = rig.hub.randomRoll(6);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(got >= 1 && got <= 6 && got == std::floor(got));
  }
}

TEST(HubTables, LoadsEveryTable) {
  HubRig rig;
  League league;
  league.header = "2,1,3,4,5,6,7,0,14,7,2";
  league.scoringLines = {{1, "\"1 Smith 5 yd run\""}, {2, "2 Jones, 30 yd pass"}};
  // The League counts these rows from 0 and the hub from 1, so row 5 here is teamStats[6] below.
  league.teamStats[5] = {10, 11, 2, 3};
  league.player(7).ability = 70;
  league.slot(28) = 44;
  league.write(rig.folder);
  // A squad written by the camp carries fractional abilities; an integer reads them rounded.
  std::string mini = league.miniText();
  const std::string row7 = league.player(7).line();
  // The row is found by its exact text, so it must be taken after the ability is set to 70.
  mini.replace(mini.find(row7), row7.size(), "\"Player 07\",\"S\",21,70.4,0,0\r\n");
  rig.folder.writeData("MINI.DAT", mini);

  rig.hub.loadHubTables();

  const Hub& hub = rig.hub;
  EXPECT_EQ(hub.clubNames.clubName, "Lakeside");
  EXPECT_EQ(hub.clubNames.nameText3, "Lakeside Lions");
  EXPECT_EQ(hub.quarterNames,
            (std::array<std::string, 5>{"FIRST", "SECOND", "THIRD", "FOURTH", "OVERTIME"}));
  EXPECT_EQ(hub.header.matchStage, 2);
  EXPECT_EQ(hub.header.reportItem7, 7);
  EXPECT_EQ(hub.header.clubPoints, 14);
  EXPECT_EQ(hub.header.scoringLineCount, 2);
  EXPECT_EQ(hub.scoringLines[1], "1 Smith 5 yd run");
  EXPECT_EQ(hub.scoringLines[2], "2 Jones");  // a bare text ends at its comma
  EXPECT_EQ(hub.teamStats[6].seasonClub, 10);
  EXPECT_EQ(hub.teamStats[6].matchOpponents, 3);
  EXPECT_EQ(hub.lineUp[1], 3);
  EXPECT_EQ(hub.lineUp[28], 44);
  EXPECT_EQ(hub.squad[7].ability, 70);
  EXPECT_EQ(hub.squad[45].name, "Player 45");
}

TEST(HubTables, ScoringLinesStayWithinTheTable) {
  struct Case {
    int count;
    int written;  // scoring line records in the file
    int held;
  };
  // The table holds 28 lines: a count of 30 is cut to 28, even when only 28 records exist, and -2
  // gives none. With a count of 0 the two records in the file are ignored.
  for (const Case c : {Case{0, 2, 0}, Case{3, 3, 3}, Case{-2, 2, 0}, Case{28, 28, 28},
                       Case{30, 30, 28}, Case{30, 28, 28}}) {
    HubRig rig;
    League league;
    league.header = "1,0,0,0,0,0,0,0,0,0," + std::to_string(c.count);
    for (int line = 1; line <= c.written; ++line)
      league.scoringLines[line] = "\"1 score " + std::to_string(line) + "\"";
    rig.load(league);
    // The header keeps the raw count, so code that walks the lines needs scoringLinesHeld() as its
    // bound.
    EXPECT_EQ(rig.hub.header.scoringLineCount, c.count) << "the count is carried as read";
    EXPECT_EQ(rig.hub.scoringLinesHeld(), c.held) << c.count;
    for (int line = 1; line <= 28; ++line) {
      const std::string expected = line <= c.held ? "1 score " + std::to_string(line) : "";
      EXPECT_EQ(rig.hub.scoringLines[line], expected) << c.count << " line " << line;
    }
  }
}

TEST(HubTables, TeamStatisticsReadAcrossLineEnds) {
  HubRig rig;
  League league;
  league.write(rig.folder);
  std::string zeros;
  // Eighteen rows of four values make 72, here one to a line instead of four.
  for (int i = 0; i < 72; ++i) zeros += "0\r\n";
  rig.folder.writeData("OVER.DAT", zeros);
  // A value other than zero beforehand shows that the last row was really read, not just left at
  // its default.
  rig.hub.teamStats[18].matchClub = 5;
  rig.hub.loadHubTables();
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(rig.hub.teamStats[k].seasonClub, 0);
    EXPECT_EQ(rig.hub.teamStats[k].matchClub, 0);
  }
}

TEST(HubTables, AShortFileStops) {
  HubRig rig;
  League league;
  league.write(rig.folder);
  // Two places where the line-up needs 28, so the third read meets the end of the file.
  rig.folder.writeData("team.dat", "3\r\n4\r\n");
  const auto before = dataFiles(rig.folder);
  try {
    rig.hub.loadHubTables();
    FAIL() << "the loading should stop";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Input past end of file");
  }
  EXPECT_EQ(dataFiles(rig.folder), before);
}

TEST(HubTables, AMissingMatchReportStopsWithFieldOverflow) {
  HubRig rig;
  League league;
  league.write(rig.folder);
  std::filesystem::remove(rig.folder.data() / "dur.dat");
  // Taken after the removal, so the empty dur.dat added below is the only difference allowed.
  auto expected = dataFiles(rig.folder);
  try {
    rig.hub.loadHubTables();
    FAIL() << "the loading should stop";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "FIELD overflow");
  }
  // Opening the record file made it, empty; nothing else was written.
  expected["dur.dat"] = "";
  EXPECT_EQ(dataFiles(rig.folder), expected);
}

}  // namespace
}  // namespace sideline::hubtest
