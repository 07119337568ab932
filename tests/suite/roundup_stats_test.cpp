// ROUNDUP and STATS: what each shows from the files, the result the roundup notes, and the
// way back to the office.
#include <gtest/gtest.h>

#include <functional>

#include "common/data/statistics.h"
#include "suite/players/names.h"
#include "suite/screen/suite_screen.h"
#include "suite/season/roundup.h"
#include "suite/season/season_history.h"
#include "suite/season/season_stats.h"
#include "suite_fixture.h"
#include "tests/during/burst_device.h"

namespace sideline::testing {
namespace {

class Programs : public ::testing::Test {
 protected:
  LeagueFolder league;
  Files& files = league.files;

  void finishWeek(int week, int pointsFor, int pointsAgainst) {
    suite::SeasonBook book = suite::loadSeasonBook(files);
    book.control.matchWeek = static_cast<Int>(week);
    book.control.lastPointsFor = static_cast<Int>(pointsFor);
    book.control.lastPointsAgainst = static_cast<Int>(pointsAgainst);
    for (int w = 1; w < week; ++w)
      book.weeks[w] = {book.weeks[w].opponent, 70, 1, 20, Int(w < 3 ? 10 : 30)};
    suite::storeSeasonBook(files, book);
  }
};

TEST_F(Programs, TheRoundupNotesTheResultShowsItAndGoesBackToTheOffice) {
  finishWeek(4, 17, 17);
  Squad squad = league.maker.squad;
  squad[7].mvpPoints = 8;
  squad[12].mvpPoints = 1;
  storeSquad(files, squad);
  ScriptedConsole screen("x");
  suite::Roundup roundup(screen.console, files);
  EXPECT_EQ(handOffOf([&] { roundup.run(); }), "OFFICE");
  const suite::SeasonBook book = suite::loadSeasonBook(files);
  EXPECT_EQ(book.weeks[4].played, 1);
  EXPECT_EQ(book.weeks[4].pointsFor, 17);
  const std::string opponent(suite::opponentName(book.weeks[4].opponent));
  EXPECT_TRUE(screen.shows("WEEK 4"));
  EXPECT_TRUE(screen.shows(league.maker.clubNames.clubName + " 17     " + opponent + " 17"));
  EXPECT_TRUE(screen.shows("A tie"));
  EXPECT_TRUE(screen.shows("Season record:  Won 2   Lost 1   Tied 1"));
  EXPECT_EQ(screen.text(19, 24, static_cast<int>(squad[7].name.size())), squad[7].name);
  EXPECT_TRUE(screen.shows(" 8 points"));
  EXPECT_TRUE(screen.shows(" 1 point"));
  EXPECT_EQ(screen.row(21).find("points"), std::string::npos);  // nobody else has points
}

TEST_F(Programs, TheRoundupWithoutAFinishedMatchNotesNothing) {
  finishWeek(2, 21, 0);
  MatchReportHeader header;
  header.matchStage = 3;  // the hub has not finished it
  files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);
  writeMatchReportHeader(files, 1, header);
  files.storeRecord(1, 1);
  files.closeFile(1);
  ScriptedConsole screen(" ");
  suite::Roundup roundup(screen.console, files);
  EXPECT_EQ(handOffOf([&] { roundup.run(); }), "OFFICE");
  EXPECT_EQ(suite::loadSeasonBook(files).weeks[2].played, 0);
  EXPECT_TRUE(screen.shows("No match result this week"));
}

// A key typed ahead (during the hub's pauses, say) is dropped: the screen waits for a fresh one.
TEST_F(Programs, TheRoundupAndStatsWaitForAFreshKey) {
  finishWeek(3, 21, 7);
  const std::function<void(Console&)> programs[] = {
      [&](Console& console) { suite::Roundup(console, files).run(); },
      [&](Console& console) { suite::SeasonStats(console, files).run(); }};
  for (const auto& program : programs) {
    BurstDevice keyboard({"kx", "z"});
    Console console(keyboard);
    console.waitKey();  // "x" waits in the queue
    EXPECT_EQ(handOffOf([&] { program(console); }), "OFFICE");
    EXPECT_EQ(keyboard.burstsLeft(), 0u);
    EXPECT_EQ(keyboard.keysWaiting(), 0u);
  }
}

TEST_F(Programs, StatsShowsTheSeasonHalvesOnly) {
  TeamStats stats;
  stats[1] = {412, 377, 90, 80};  // rushing: the match halves must not show
  stats[2] = {1020, 1100, 1, 1};
  stats[16] = {35, 41, 0, 0};
  stats[5] = {88, 95, 0, 0};
  stats[4] = {150, 170, 0, 0};
  storeTeamStats(files, stats);
  const Int back = league.maker.lineUp[2];  // a running back of the line-up
  files.openRecordFile(1, leaderFileName("RUS"), LeaderRecordLength);
  writeLeaderRecord(files, 1, LeaderRecord{{61, 305, 44, 3}, {9, 40, 12, 0}});
  files.storeRecord(1, back);
  files.closeFile(1);
  files.openRecordFile(1, SackFile, SackRecordLength);
  files.writeItems(1, {Real(4.5f), Real(1.0f)});
  files.storeRecord(1, 30);
  files.closeFile(1);

  ScriptedConsole screen("\r");
  suite::SeasonStats program(screen.console, files);
  EXPECT_EQ(handOffOf([&] { program.run(); }), "OFFICE");
  EXPECT_TRUE(screen.shows(league.maker.clubNames.clubName + " SEASON STATISTICS"));
  // Total net yards: rushing + passing - sack yards, right-aligned in each side's column.
  EXPECT_EQ(screen.text(8, 15, 26), " Total net yards      1397");
  EXPECT_EQ(screen.text(8, 47, 5), " 1436");
  EXPECT_EQ(screen.text(9, 37, 4), " 412");
  EXPECT_EQ(screen.text(12, 33, 8), " 88/ 150");
  EXPECT_EQ(program.leaderOf(1), back);
  EXPECT_TRUE(screen.shows(" 61 for 305 yds 3 TD"));
  EXPECT_EQ(program.sackLeader(), 30);
  EXPECT_TRUE(screen.shows(" 4.5 sacks"));
  EXPECT_FALSE(screen.shows(" 9 for 40"));
}

// After the draft the history holds the season; the reset then wipes the season halves, and
// the statistics the camp's way back shows are the finished season's, not the empty new one.
TEST_F(Programs, StatsAfterTheResetShowTheFinishedSeasonFromTheHistory) {
  TeamStats stats;
  stats[1] = {412, 377, 0, 0};
  stats[2] = {1020, 1100, 0, 0};
  stats[16] = {35, 41, 0, 0};
  storeTeamStats(files, stats);
  const Int back = league.maker.lineUp[2];
  files.openRecordFile(1, leaderFileName("RUS"), LeaderRecordLength);
  writeLeaderRecord(files, 1, LeaderRecord{{61, 305, 44, 3}, {0, 0, 0, 0}});
  files.storeRecord(1, back);
  files.closeFile(1);
  ASSERT_TRUE(suite::recordSeasonHistory(files));
  const std::string backName = league.maker.squad[back].name;
  // The reset's wipe, and a camp that put another player at the back's place.
  storeTeamStats(files, TeamStats{});
  files.openRecordFile(1, leaderFileName("RUS"), LeaderRecordLength);
  writeLeaderRecord(files, 1, LeaderRecord{});
  files.storeRecord(1, back);
  files.closeFile(1);
  Squad squad = league.maker.squad;
  squad[back].name = "Rookie Newman";
  storeSquad(files, squad);

  ScriptedConsole screen("\r");
  suite::SeasonStats program(screen.console, files);
  EXPECT_EQ(handOffOf([&] { program.run(); }), "OFFICE");
  EXPECT_TRUE(program.fromHistory);
  EXPECT_TRUE(screen.shows("SEASON 1 FINISHED")) << screen.row(5);
  EXPECT_EQ(screen.text(8, 15, 26), " Total net yards      1397");
  EXPECT_TRUE(screen.shows(" 61 for 305 yds 3 TD"));
  EXPECT_TRUE(screen.shows(suite::cut(backName, 12)));
  EXPECT_FALSE(screen.shows("Rookie Newman"));
}

}  // namespace
}  // namespace sideline::testing

namespace sideline::testing {
namespace {

// The screens that wait for any key: F1 or ? shows their help, the next key redraws the
// screen with its key line, and the key after it goes on.
TEST_F(Programs, TheAnyKeyScreensShowTheirHelpAndThenGoOn) {
  finishWeek(2, 21, 7);
  struct Case {
    std::string keys;
    const char* help;
    const char* screenTitle;
  };
  for (const Case& c : {Case{"?", " THE MATCH ROUNDUP ", "M A T C H   R O U N D U P"},
                        Case{std::string("\0;", 2), " THE SEASON'S STATISTICS ", nullptr}}) {
    const bool roundup = c.screenTitle != nullptr;
    for (const std::string& keys : {c.keys, c.keys + "x", c.keys + "xy"}) {
      ScriptedConsole screen(keys);
      suite::Roundup round(screen.console, files);
      suite::SeasonStats stats(screen.console, files);
      const std::string next = [&] {
        try {
          return handOffOf([&] { roundup ? round.run() : stats.run(); });
        } catch (const Failure&) {
          return std::string("(no more keys)");
        }
      }();
      if (keys == c.keys) {
        EXPECT_EQ(next, "(no more keys)");
        EXPECT_TRUE(screen.shows(c.help)) << c.help;
      } else if (keys.size() == c.keys.size() + 1) {
        EXPECT_EQ(next, "(no more keys)");
        EXPECT_FALSE(screen.shows(c.help)) << c.help;
        EXPECT_NE(screen.row(25).find("Any key: back to the office"), std::string::npos);
        if (roundup) {
          EXPECT_TRUE(screen.shows(c.screenTitle));
        }
      } else {
        EXPECT_EQ(next, "OFFICE");
      }
    }
  }
}

}  // namespace
}  // namespace sideline::testing
