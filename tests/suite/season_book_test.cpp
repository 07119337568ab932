// The season book in SCORE.DAT: its byte form, its reading back, the season's results and
// the noting of a match the hub has finished.
#include "suite/league/season_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/data/season_control.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::SeasonBook;
using suite::WeekRecord;

// Each test gets a fresh league from the default seed in its own scratch folder. league must stay
// declared before book, because book's initialiser reads through league.files.
class Book : public ::testing::Test {
 protected:
  LeagueFolder league;
  SeasonBook book = suite::loadSeasonBook(league.files);
};

TEST_F(Book, AWeekIsOneCommaStyleLineAndItsRecordKeepsItsOtherBytes) {
  // Every byte not written by the store is an 'x' here, so whatever storeSeasonBook leaves alone
  // can be told from what it writes.
  league.folder.writeData("SCORE.DAT", [] {
    std::string bytes(18 * 32, 'x');
    bytes.replace(0, 13, "3,5,21,14,0,1\r\n");
    return bytes;
  }());
  book.control = {3, 5, 21, 14, 0, 1};
  // The fields run opponent, strength, played, points for, points against; a different opponent
  // each week would expose records written in the wrong place.
  for (int w = 1; w <= suite::SeasonWeeks; ++w) book.weeks[w] = WeekRecord{Int(w), 70, 0, 0, 0};
  book.weeks[7] = WeekRecord{12, 78, 1, 21, 14};
  suite::storeSeasonBook(league.files, book);
  // Record 1 holds the control line, so week w lies in record w + 1: week 7 is record 8, from byte
  // offset 224. Its text and line end take 15 bytes, which leaves 17 of the 32 untouched.
  const std::string week7 = recordBytes(league.folder, "SCORE.DAT", 32, 8);
  EXPECT_EQ(week7, "12,78,1,21,14\r\n" + std::string(17, 'x'));
  // The sixteen weeks end at record 17. Record 18 belongs to other data and must survive the
  // storing of a book.
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 18), std::string(32, 'x'));

  const SeasonBook again = suite::loadSeasonBook(league.files);
  EXPECT_EQ(again.control.carriedA, 3);
  EXPECT_EQ(again.control.lastPointsAgainst, 14);
  for (int w = 1; w <= suite::SeasonWeeks; ++w) EXPECT_EQ(again.weeks[w], book.weeks[w]) << w;
}

TEST_F(Book, ResultsCountWinsLossesAndTiesOfPlayedWeeksOnly) {
  book.weeks[1] = WeekRecord{1, 70, 1, 21, 14};
  book.weeks[2] = WeekRecord{2, 70, 1, 3, 10};
  book.weeks[3] = WeekRecord{3, 70, 1, 7, 7};
  book.weeks[4] = WeekRecord{4, 70, 1, 28, 0};
  book.weeks[5] = WeekRecord{5, 70, 0, 99, 0};  // not played: its points do not count
  // 21-14 and 28-0 are the wins, 3-10 the loss and 7-7 the tie; counting week 5's 99-0 would make
  // a third win.
  const suite::SeasonResults r = book.results();
  EXPECT_EQ(r.won, 2);
  EXPECT_EQ(r.lost, 1);
  EXPECT_EQ(r.tied, 1);
  EXPECT_EQ(book.weeksPlayed(), 4);
  EXPECT_EQ(book.nextWeek(), 5);
  EXPECT_FALSE(book.seasonOver());
  // The club's own points come first even in a loss, and a week not played gives an empty text.
  EXPECT_EQ(suite::resultText(book.weeks[1]), "W 21-14");
  EXPECT_EQ(suite::resultText(book.weeks[2]), "L 3-10");
  EXPECT_EQ(suite::resultText(book.weeks[3]), "T 7-7");
  EXPECT_EQ(suite::resultText(book.weeks[5]), "");
  for (int w = 1; w <= suite::SeasonWeeks; ++w) book.weeks[w].played = 1;
  EXPECT_TRUE(book.seasonOver());
  // After the last week nextWeek() is 17, for which week() returns null, so a caller must check
  // one before using the other.
  EXPECT_EQ(book.nextWeek(), suite::SeasonWeeks + 1);
  EXPECT_EQ(book.week(0), nullptr);
  EXPECT_EQ(book.week(17), nullptr);
}

TEST_F(Book, AFinishedMatchIsNotedOnceAndOnlyWhenTheHubIsDoneWithIt) {
  struct Case {
    const char* what;
    int matchWeek;
    int stage;
    int playedBefore;
    bool noted;
  };
  const Case cases[] = {
      {"finished by the hub", 3, 0, 0, true}, {"before kick-off", 3, BeforeKickOff, 0, false},
      {"under way", 3, 2, 0, false},          {"already noted", 3, 0, 1, false},
      {"no match week", 0, 0, 0, false},      {"past the season", 17, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so each starts from what the previous one stored: the first
    // leaves week 3 at 24-17, and the second resets only its played mark. Unchanged weeks are
    // therefore compared with b, not with fixed figures.
    SeasonBook b = suite::loadSeasonBook(league.files);
    b.control.matchWeek = static_cast<Int>(c.matchWeek);
    b.control.lastPointsFor = 24;
    b.control.lastPointsAgainst = 17;
    // Match weeks 0 and 17 have no week record to mark.
    if (c.matchWeek >= 1 && c.matchWeek <= 16) b.weeks[c.matchWeek].played = Int(c.playedBefore);
    suite::storeSeasonBook(league.files, b);
    MatchReportHeader report;
    report.matchStage = static_cast<Int>(c.stage);
    // A separate copy is loaded so that the book in memory and the one on disk can be checked
    // independently.
    SeasonBook inMemory = suite::loadSeasonBook(league.files);
    EXPECT_EQ(suite::noteFinishedMatch(league.files, inMemory, report), c.noted) << c.what;
    const SeasonBook onDisk = suite::loadSeasonBook(league.files);
    if (c.noted) {
      // Opponent and strength stay as they were; the points are taken from the control line's last
      // score, 24 and 17.
      EXPECT_EQ(onDisk.weeks[3], (WeekRecord{b.weeks[3].opponent, b.weeks[3].strength, 1, 24, 17}));
      EXPECT_EQ(inMemory.weeks[3], onDisk.weeks[3]);
      // The played mark set by the first call is what makes the second one refuse.
      EXPECT_FALSE(suite::noteFinishedMatch(league.files, inMemory, report)) << "noted twice";
    } else {
      for (int w = 1; w <= suite::SeasonWeeks; ++w)
        EXPECT_EQ(onDisk.weeks[w], b.weeks[w]) << c.what;
    }
  }
}

// A finished week is closed (matchWeek its negative) in the run that notes it, and only then;
// nothing else reads as a new season or a week under way afterwards.
TEST_F(Book, AFinishedWeekIsClosedOnceItsResultIsInTheBook) {
  struct Case {
    const char* what;
    int matchWeek;
    int stage;
    int playedBefore;
    int matchWeekAfter;
  };
  const Case cases[] = {
      {"finished, noted now", 3, 0, 0, -3},
      {"noted by an earlier run", 3, 0, 1, -3},
      {"before kick-off", 3, BeforeKickOff, 0, 3},
      {"under way", 3, 2, 0, 3},
      {"already closed", -3, 0, 1, -3},
      {"no week yet", 0, 0, 0, 0},
      {"a knockout week finished", 17, 0, 0, -17},
      {"a knockout week under way", 17, 5, 0, 17},
  };
  for (const Case& c : cases) {
    SeasonBook b = suite::loadSeasonBook(league.files);
    b.control.matchWeek = static_cast<Int>(c.matchWeek);
    // Clears what earlier cases noted, since all of them work on the same file.
    for (int w = 1; w <= suite::SeasonWeeks; ++w) b.weeks[w].played = 0;
    b.weeks[3].played = Int(c.playedBefore);
    suite::storeSeasonBook(league.files, b);
    MatchReportHeader report;
    report.matchStage = static_cast<Int>(c.stage);
    SeasonBook inMemory = suite::loadSeasonBook(league.files);
    // Unlike noteFinishedMatch, this also accepts week 17: a finished knockout week has no record
    // in the book but still goes from 17 to -17.
    const bool changed = suite::closeFinishedWeek(league.files, inMemory, report);
    const SeasonBook onDisk = suite::loadSeasonBook(league.files);
    EXPECT_EQ(onDisk.control.matchWeek, c.matchWeekAfter) << c.what;
    EXPECT_EQ(inMemory.control.matchWeek, c.matchWeekAfter) << c.what;
    // The return value tells whether the week was closed by this call; a week already at -3 stays
    // there and is not turned back to 3.
    EXPECT_EQ(changed, c.matchWeekAfter != c.matchWeek) << c.what;
    EXPECT_FALSE(suite::closeFinishedWeek(league.files, inMemory, report)) << c.what;
    EXPECT_FALSE(onDisk.resetHasRun()) << c.what;
    // A closed week counts as none under way, so -3 gives 0 while 3 gives 3.
    EXPECT_EQ(onDisk.weekUnderWay(), std::max(c.matchWeekAfter, 0)) << c.what;
    // lastWeek() drops the sign: both 3 and -3 give 3.
    EXPECT_EQ(onDisk.lastWeek(), std::abs(c.matchWeekAfter)) << c.what;
    // Covers both finished cases: closing notes the result when no earlier run did, and keeps the
    // mark when one had.
    if (c.matchWeek == 3 && c.stage == 0) {
      EXPECT_EQ(onDisk.weeks[3].played, 1) << c.what;
    }
  }
}

}  // namespace
}  // namespace sideline::testing
