// OFFICE: what it offers in each state of the season, what each choice writes and where it
// hands off, and the book it keeps in step (results noted, a new season begun).
#include "suite/office.h"

#include <gtest/gtest.h>

#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/failure.h"
#include "suite/names.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::Office;
using suite::SeasonBook;

constexpr const char* Quit = "(quit)";
constexpr const char* OutOfKeys = "(no more keys)";

class OfficeRun : public ::testing::Test {
 protected:
  LeagueFolder league;

  // Runs the office with keys; where it went: a program, Quit or OutOfKeys.
  std::string run(const std::string& keys) {
    screen = std::make_unique<ScriptedConsole>(keys);
    Office office(screen->console, league.files);
    try {
      office.run();
      return Quit;
    } catch (const HandOff& next) {
      return next.program;
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), "No more keys");
      return OutOfKeys;
    }
  }

  SeasonBook book() { return suite::loadSeasonBook(league.files); }

  void setBook(int matchWeek, int weeksPlayed, int lastFor = 0, int lastAgainst = 0) {
    SeasonBook b = book();
    b.control.matchWeek = static_cast<Int>(matchWeek);
    b.control.lastPointsFor = static_cast<Int>(lastFor);
    b.control.lastPointsAgainst = static_cast<Int>(lastAgainst);
    for (int w = 1; w <= suite::SeasonWeeks; ++w) {
      b.weeks[w].played = w <= weeksPlayed ? 1 : 0;
      b.weeks[w].pointsFor = w <= weeksPlayed ? Int(10 + w) : 0;
      b.weeks[w].pointsAgainst = w <= weeksPlayed ? Int(10) : 0;
    }
    suite::storeSeasonBook(league.files, b);
  }

  // lastPlayed: the last period MATCH has played (reportItem3).
  void setStage(int stage, int lastPlayed = 0, int over = 0) {
    MatchReportHeader header;
    header.matchStage = static_cast<Int>(stage);
    header.reportItem3 = static_cast<Int>(lastPlayed);
    header.matchOver = static_cast<Int>(over);
    league.files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);
    writeMatchReportHeader(league.files, 1, header);
    league.files.storeRecord(1, 1);
    league.files.closeFile(1);
  }

  std::string dataFiles() const {
    std::string all;
    for (const char* name : {"SCORE.DAT", "dur.dat", "rooky.dat", "MINI.DAT", "QTRPL.DAT"}) {
      all += league.folder.readData(name);
    }
    return all;
  }

  std::unique_ptr<ScriptedConsole> screen;
};

TEST_F(OfficeRun, ANewLeagueOffersTheFirstWeekAndThePreSeasonCamp) {
  EXPECT_EQ(run(""), OutOfKeys);
  EXPECT_TRUE(screen->shows("F R O N T   O F F I C E"));
  EXPECT_TRUE(screen->shows(league.maker.clubNames.nameText2 + "   SEASON 1"));
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 1"));
  EXPECT_TRUE(screen->shows("T.  TRAINING CAMP"));
  EXPECT_TRUE(screen->shows("S.  SEASON STATISTICS"));
  EXPECT_TRUE(screen->shows("Q.  QUIT"));
  EXPECT_FALSE(screen->shows("DRAFT"));
  EXPECT_EQ(screen->text(8, 4, 2), "> ");  // the next week is marked
  const std::string opponent(suite::opponentName(league.maker.book.weeks[1].opponent));
  EXPECT_EQ(screen->text(8, 10, static_cast<int>(opponent.size())), opponent);
  EXPECT_EQ(screen->text(24, 31, 18), " Choose an option ");  // centred on column 40
  EXPECT_EQ(screen->console.cell(24, 31).background, 7);
  EXPECT_EQ(screen->device.bells(), 1);
}

TEST_F(OfficeRun, PlayingTheNextWeekSetsTheWeekAndTheMatchBeforeKickOff) {
  setBook(3, 3, 13, 10);
  const std::string before = recordBytes(league.folder, "SCORE.DAT", 32, 1);
  EXPECT_EQ(run("p"), "during");
  const SeasonBook b = book();
  EXPECT_EQ(b.control.matchWeek, 4);
  EXPECT_EQ(b.control.lastPointsFor, 13);  // the other items as they were
  EXPECT_EQ(b.control.carriedA, 1);
  EXPECT_EQ(b.control.flagA, 1);
  EXPECT_EQ(recordBytes(league.folder, "dur.dat", 64, 1).substr(0, 28),
            "-99,0,0,0,0,0,0,0,0,0,0\r\n" + std::string(3, '\0'));
  EXPECT_EQ(before.substr(0, 13), "1,3,13,10,0,1");
}

TEST_F(OfficeRun, AMatchUnderWayIsContinuedWithoutWritingAnything) {
  // A period the hub started but MATCH never finished goes straight to MATCH: the hub would
  // advance the stage a second time and skip that period.
  struct Case {
    int stage, lastPlayed, over;
    const char* next;
  };
  for (const Case& c :
       {Case{BeforeKickOff, 0, 0, "during"}, Case{2, 2, 0, "during"}, Case{2, 1, 0, "MATCH"},
        Case{1, 0, 0, "MATCH"}, Case{5, 4, 0, "MATCH"}, Case{4, 3, 1, "during"}}) {
    setBook(5, 4);
    setStage(c.stage, c.lastPlayed, c.over);
    const std::string before = dataFiles();
    EXPECT_EQ(run("TDP"), c.next) << c.stage << " " << c.lastPlayed;  // T and D not offered
    EXPECT_TRUE(screen->shows("P.  CONTINUE THE MATCH"));
    EXPECT_FALSE(screen->shows("T.  TRAINING CAMP"));
    EXPECT_EQ(dataFiles(), before);
  }
}

TEST_F(OfficeRun, AStopBetweenSettingTheMatchAndTheWeekPlaysTheNextWeek) {
  // The week just played is noted and the report already before kick-off: the next week is
  // announced afresh rather than the last one played again.
  setBook(4, 4);
  setStage(BeforeKickOff);
  EXPECT_EQ(run("P"), "during");
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 5"));
  EXPECT_EQ(book().control.matchWeek, 5);
}

TEST_F(OfficeRun, AResultTheRoundupDidNotNoteIsNotedFromTheSeasonControl) {
  setBook(3, 2, 27, 20);
  setStage(0);
  EXPECT_EQ(run(""), OutOfKeys);
  const SeasonBook b = book();
  EXPECT_EQ(b.weeks[3].played, 1);
  EXPECT_EQ(b.weeks[3].pointsFor, 27);
  EXPECT_EQ(b.weeks[3].pointsAgainst, 20);
  EXPECT_TRUE(screen->shows("W 27-20"));
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 4"));
  EXPECT_TRUE(screen->shows("Won 3  Lost 0  Tied 0"));
}

TEST_F(OfficeRun, AClosedWeekIsNeitherANewSeasonNorAWeekUnderWay) {
  setBook(-5, 5);
  setStage(0);
  EXPECT_EQ(run(""), OutOfKeys);
  EXPECT_EQ(book().season(), 1);
  EXPECT_EQ(book().weeksPlayed(), 5);
  EXPECT_EQ(book().control.matchWeek, -5);
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 6"));
  EXPECT_TRUE(screen->shows("W 15-10"));  // the last week, beside "Last:"
  EXPECT_EQ(run("P"), "during");
  EXPECT_EQ(book().control.matchWeek, 6);
}

TEST_F(OfficeRun, AWeekTheRoundupNeverClosedIsClosedByTheOffice) {
  setBook(3, 3);
  setStage(0);
  EXPECT_EQ(run(""), OutOfKeys);
  EXPECT_EQ(book().control.matchWeek, -3);
  EXPECT_EQ(book().season(), 1);
}

TEST_F(OfficeRun, AtTheSeasonsEndTheDraftWritesTheIntakeAndGoesToTheCamp) {
  setBook(16, 16);
  const std::string squad = league.folder.readData("MINI.DAT");
  EXPECT_EQ(run("PTd"), "DRILLS");  // no week and no camp before the draft
  EXPECT_TRUE(screen->shows("The season is over"));
  EXPECT_TRUE(screen->shows("D.  DRAFT, THEN CAMP"));
  EXPECT_FALSE(screen->shows("PLAY WEEK"));
  Rookies rookies;
  EXPECT_EQ(loadRookies(league.files, rookies), 1);
  EXPECT_FALSE(rookies[12].name.empty());
  EXPECT_EQ(league.folder.readData("MINI.DAT"), squad);
}

TEST_F(OfficeRun, AnIntakeWaitingSendsTheManagerBackToTheCampNotToASecondDraft) {
  setBook(16, 16);
  EXPECT_EQ(run("D"), "DRILLS");
  const std::string intake = league.folder.readData("rooky.dat");
  EXPECT_EQ(run("DT"), "DRILLS");
  EXPECT_TRUE(screen->shows("T.  TRAINING CAMP"));
  EXPECT_FALSE(screen->shows("DRAFT"));
  EXPECT_EQ(league.folder.readData("rooky.dat"), intake);
}

TEST_F(OfficeRun, ACampThatEndedWithoutItsResetGoesStraightToTheReset) {
  setBook(16, 16);
  EXPECT_EQ(run("D"), "DRILLS");
  EXPECT_TRUE(suite::hasFlag(book(), suite::CampUnderWay));
  // The camp killed before its end: the intake still waits, the camp is offered again.
  EXPECT_EQ(run("T"), "DRILLS");
  // The camp's end marks the intake used; a stop before the reset's end leaves the season
  // over with no intake: the office sends the league on to the reset, not to a second draft.
  league.folder.writeData("rooky.dat", " 0 \r\n");
  const std::string before = dataFiles();
  EXPECT_EQ(run(""), "ROLLOVER");
  EXPECT_EQ(dataFiles(), before);
  // After the reset the new season begins and the mark is gone.
  SeasonBook b = book();
  b.control.matchWeek = 0;
  suite::storeSeasonControl(league.files, b.control);
  EXPECT_EQ(run(""), OutOfKeys);
  EXPECT_FALSE(suite::hasFlag(book(), suite::CampUnderWay));
  EXPECT_EQ(book().season(), 2);
}

TEST_F(OfficeRun, AfterTheResetANewSeasonBeginsWithANewSchedule) {
  setBook(0, 16);
  EXPECT_EQ(run(""), OutOfKeys);
  const SeasonBook b = book();
  EXPECT_EQ(b.season(), 2);
  EXPECT_EQ(b.weeksPlayed(), 0);
  EXPECT_TRUE(screen->shows("SEASON 2"));
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 1"));
  EXPECT_TRUE(screen->shows("T.  TRAINING CAMP"));
  EXPECT_EQ(run(""), OutOfKeys);
  EXPECT_EQ(book().season(), 2);  // begun once only
}

TEST_F(OfficeRun, StatisticsCampAndQuitWriteNothing) {
  struct Case {
    const char* keys;
    const char* end;
  };
  for (const Case& c : {Case{"S", "STATS"}, Case{"t", "DRILLS"}, Case{"xq", Quit}}) {
    const std::string before = dataFiles();
    EXPECT_EQ(run(c.keys), c.end) << c.keys;
    EXPECT_EQ(dataFiles(), before) << c.keys;
  }
}

}  // namespace
}  // namespace sideline::testing
