// OFFICE: what it offers in each state of the season, what each choice writes and where it
// hands off, and the book it keeps in step (results noted, a new season begun).
#include "suite/office/office.h"

#include <gtest/gtest.h>

#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/numbers/failure.h"
#include "suite/league/call_tally.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/match/match_state.h"
#include "suite/players/names.h"
#include "suite/screen/suite_screen.h"
#include "suite/week/league_week.h"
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
    // The league as the weeks left it; a season played to its end with the title decided.
    leagueFromBook(league, weeksPlayed == suite::SeasonWeeks);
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
  const suite::LeagueSquads before = suite::loadSquads(league.files);
  EXPECT_EQ(run(""), OutOfKeys);
  // The other clubs turned the season: a year older or new, their strengths their line-ups'.
  const suite::LeagueSquads after = suite::loadSquads(league.files);
  const suite::League turned = suite::loadLeague(league.files);
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    if (c == turned.club) continue;
    EXPECT_EQ(turned.clubs[c].strength, after.strength(c)) << c;
    for (int p = 1; p <= SquadSize; ++p) {
      const suite::LeaguePlayer& was = before.clubs[c][p];
      const suite::LeaguePlayer& now = after.clubs[c][p];
      EXPECT_TRUE(now.id == was.id ? now.age == was.age + 1 : now.id >= before.nextId);
    }
  }
  const SeasonBook b = book();
  EXPECT_EQ(b.season(), 2);
  EXPECT_EQ(b.weeksPlayed(), 0);
  EXPECT_TRUE(screen->shows("SEASON 2"));
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 1"));
  EXPECT_TRUE(screen->shows("T.  TRAINING CAMP"));
  EXPECT_EQ(run(""), OutOfKeys);
  EXPECT_EQ(book().season(), 2);  // begun once only
}

// From the league table, S and a club's rank show its squad and line-up.
TEST_F(OfficeRun, TheLeagueTableShowsAnyClubsSquad) {
  const suite::League made = league.maker.league;
  const auto table = made.table();
  const int rank = table[1].club == made.club ? 2 : 1;
  const int club = table[rank].club;
  EXPECT_EQ(run("GS" + std::to_string(rank) + "\r"), OutOfKeys);
  EXPECT_TRUE(screen->shows(" THE SQUAD OF THE " + std::string(made.name(club)) + " "));
  EXPECT_TRUE(screen->shows(league.maker.squads.clubs[club][1].name));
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

namespace sideline::testing {
namespace {

class OfficeLeague : public OfficeRun {
 protected:
  suite::League leagueFile() { return suite::loadLeague(league.files); }
  // The hub has finished the match under way: dur.dat back to stage 0, the points in record 1.
  void hubFinished(int pointsFor, int pointsAgainst) {
    SeasonBook b = book();
    b.control.lastPointsFor = static_cast<Int>(pointsFor);
    b.control.lastPointsAgainst = static_cast<Int>(pointsAgainst);
    suite::storeSeasonControl(league.files, b.control);
    setStage(0);
  }
};

// A season of sixteen wins puts the club first; the quarter-final is week 17 through the hub,
// its result goes into the league (never into SCORE.DAT record 18), the other quarter-finals
// are played with it; a semi-final lost puts the club out, and the rest is played at once.
TEST_F(OfficeLeague, TheClubInThePlayoffsPlaysEachRoundAsAWeekUntilItIsOut) {
  setBook(16, 16);
  leagueFromBook(league);  // the playoffs drawn, not yet played
  ASSERT_EQ(leagueFile().playoffSeed(leagueFile().club), 1);
  const std::string flagB = recordBytes(league.folder, "SCORE.DAT", 32, 18);
  EXPECT_EQ(run("DOqQ"), Quit);  // no draft yet; the scouting report, then back
  EXPECT_TRUE(screen->shows("P.  PLAY WEEK 17"));
  EXPECT_TRUE(screen->shows("QUARTER-FINAL v"));
  EXPECT_FALSE(screen->shows("DRAFT"));
  EXPECT_EQ(run("P"), "during");
  EXPECT_EQ(book().control.matchWeek, 17);
  hubFinished(24, 17);
  EXPECT_EQ(run("G"), OutOfKeys);  // the league screen after the week was closed
  EXPECT_TRUE(screen->shows("THE QUARTER-FINAL (WEEK 17)")) << screen->row(17) << screen->row(5);
  suite::League l = leagueFile();
  EXPECT_TRUE(l.weekComplete(17));
  EXPECT_EQ(l.clubMatch(17, l.club)->winner(), l.club);
  EXPECT_EQ(l.clubPlayoffWeek(), 18);
  EXPECT_EQ(l.matchesOf(18), 2);
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 18), flagB);
  EXPECT_EQ(run("P"), "during");
  EXPECT_EQ(book().control.matchWeek, 18);
  hubFinished(10, 13);
  EXPECT_EQ(run(""), OutOfKeys);
  l = leagueFile();
  EXPECT_TRUE(l.clubEliminated());
  EXPECT_NE(l.champion(), 0);
  EXPECT_NE(l.champion(), l.club);
  EXPECT_EQ(suite::clubFinish(l), "lost in the semi-final");
  EXPECT_TRUE(screen->shows("1st, lost in the semi-final")) << "the outcome before the draft";
  EXPECT_TRUE(screen->shows(std::string(suite::goalMet(l) ? "Goal met: " : "Goal missed: ") +
                            std::string(suite::goalText(static_cast<suite::SeasonGoal>(l.goal)))));
  EXPECT_TRUE(screen->shows("D.  DRAFT, THEN CAMP"));
  EXPECT_TRUE(screen->shows("Champion: " + std::string(l.name(l.champion()))));
  EXPECT_FALSE(screen->shows("PLAY WEEK"));
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 18), flagB);
}

// A league from before LEAGUE.DAT: the office's run that closes its week keeps the league the
// week's close made (its other matches played with the squads), not one made again from the
// book behind it.
TEST_F(OfficeLeague, AWeekClosedForALeagueFromBeforeItsFileKeepsItsMatches) {
  if (!missingProgram().empty()) GTEST_SKIP() << "the programs are not built";
  setBook(1, 0);
  hubFinished(21, 14);
  std::filesystem::remove(league.folder.data() / "LEAGUE.DAT");
  // The week closed once more, on a copy, as the close alone leaves it.
  const ScratchFolder copy;
  std::filesystem::remove_all(copy.data());
  std::filesystem::copy(league.folder.data(), copy.data());
  {
    Files files(copy.data());
    SeasonBook b = suite::loadSeasonBook(files);
    suite::closeWeek(files, b, suite::loadMatchReportHeader(files), loadClubNames(files));
  }
  linkPrograms(league.folder, {"OFFICE"});
  const RunResult result = runHeadless("OFFICE", league.folder.root(), "Q");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(league.folder.readData("LEAGUE.DAT"), copy.readData("LEAGUE.DAT"));
  EXPECT_EQ(league.folder.readData("SQUADS.DAT"), copy.readData("SQUADS.DAT"));
}

// The other clubs' matches of a week are played in the run that closes it, the same however
// often the run is made (no clock in them).
TEST_F(OfficeLeague, TheOtherMatchesOfAWeekArePlayedWhenItClosesAndAlwaysAlike) {
  setBook(1, 0);
  hubFinished(21, 14);
  const std::string before = league.folder.readData("LEAGUE.DAT");
  const std::string squadsBefore = league.folder.readData("SQUADS.DAT");
  const std::string bookBefore = league.folder.readData("SCORE.DAT");
  EXPECT_EQ(run(""), OutOfKeys);
  const std::string after = league.folder.readData("LEAGUE.DAT");
  const std::string squadsAfter = league.folder.readData("SQUADS.DAT");
  EXPECT_NE(squadsAfter, squadsBefore);  // the week's doctor has seen the other clubs
  const suite::League l = leagueFile();
  EXPECT_TRUE(l.weekComplete(1));
  EXPECT_FALSE(l.weekComplete(2));
  EXPECT_EQ(book().weeks[1].played, 1);
  const suite::LeagueMatch* own = l.clubMatch(1, l.club);
  EXPECT_EQ(own->home == l.club ? own->homePoints : own->awayPoints, 21);
  // Once more from the same start, at another time of day.
  league.folder.writeData("LEAGUE.DAT", before);
  league.folder.writeData("SQUADS.DAT", squadsBefore);
  league.folder.writeData("SCORE.DAT", bookBefore);
  setBook(1, 0);
  hubFinished(21, 14);
  screen = std::make_unique<ScriptedConsole>("", 50000.0);
  suite::Office office(screen->console, league.files);
  EXPECT_THROW(office.run(), Failure);
  EXPECT_EQ(league.folder.readData("LEAGUE.DAT"), after);
  EXPECT_EQ(league.folder.readData("SQUADS.DAT"), squadsAfter);
  EXPECT_TRUE(screen->shows(" of 20 in the table"));
}

}  // namespace
}  // namespace sideline::testing

namespace sideline::testing {
namespace {

// The scouting report's table of calls: the coming opponent's counts when the club has met it
// this season, every club's added together when not, none from another season; each row's
// most frequent answer in brown, the whole within the screen's 80 columns.
TEST_F(OfficeLeague, TheScoutingReportShowsHowTheOpponentHasCalledAgainstTheClubsCalls) {
  setBook(0, 0);
  const suite::League l = leagueFile();
  const suite::LeagueMatch* first = l.clubMatch(1, l.club);
  ASSERT_NE(first, nullptr);
  const int opponent = first->home == l.club ? first->away : first->home;
  int someoneElse = 1;
  while (someoneElse == opponent || someoneElse == l.club) ++someoneElse;
  suite::MatchState state;
  ASSERT_TRUE(suite::loadMatchState(league.files, state));
  state.season = static_cast<int>(book().season());
  std::vector<suite::ScoutedClub> tally;
  // The club's long passes met the prevent 4 times, the blitz once; its blitz met 3 screens.
  for (int n = 0; n < 4; ++n) suite::noteCalls(tally, opponent, true, 3, 3);
  suite::noteCalls(tally, opponent, true, 3, 4);
  for (int n = 0; n < 3; ++n) suite::noteCalls(tally, opponent, false, 5, 4);
  suite::noteCalls(tally, someoneElse, true, 0, 0);

  struct Case {
    const char* what;
    std::vector<suite::ScoutedClub> scouted;
    int season;
    std::string title;
    std::string longRow;   // row 21 from column 3: the club's long passes
    std::string blitzRow;  // row 22 from column 42: the club's blitz
  };
  const std::string name(l.name(opponent));
  std::vector<suite::ScoutedClub> others = tally;
  others.erase(others.begin() + (others[0].club == opponent ? 0 : 1));
  const std::vector<Case> cases = {
      {"met", tally, state.season, " HOW " + name + " HAVE CALLED AGAINST YOUR CALLS ",
       " long         0    0    0    4    1", "blitz         0   0   0   0   0   3"},
      {"not met", others, state.season, " NOT MET YET: HOW THE LEAGUE HAS CALLED AGAINST YOURS ",
       " long         0    0    0    0    0", "blitz         0   0   0   0   0   0"},
  };
  for (const Case& c : cases) {
    suite::MatchState kept = state;
    kept.scouted = c.scouted;
    kept.season = c.season;
    suite::storeMatchState(league.files, kept);
    EXPECT_EQ(run("O"), OutOfKeys) << c.what;
    EXPECT_TRUE(screen->shows(c.title)) << c.what << "\n" << screen->row(16);
    EXPECT_EQ(screen->text(21, 3, 35), c.longRow) << c.what;
    EXPECT_EQ(screen->text(22, 42, 35), c.blitzRow) << c.what;
    EXPECT_TRUE(screen->shows(" v " + name + " ")) << screen->row(5);
  }
  EXPECT_EQ(screen->console.cell(18, 17).foreground, suite::Figures)
      << "the inside run's one answer (the run stop) in brown";

  suite::MatchState lastSeason = state;
  lastSeason.scouted = tally;
  lastSeason.season = state.season - 1;
  suite::storeMatchState(league.files, lastSeason);
  EXPECT_EQ(run("O"), OutOfKeys);
  EXPECT_TRUE(screen->shows("No play of yours called yet this season."));
}

}  // namespace
}  // namespace sideline::testing
