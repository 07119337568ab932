// The game of a period: every figure the match leaves adds up with the others, the scoring
// lines match the points, and the line-up's strength decides how matches go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "suite/match/match.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::Match;

// Each match adds to exactly one of won, lost and tied, so the three sum to matches; points holds
// both sides' points together.
struct Totals {
  int won = 0;
  int lost = 0;
  int tied = 0;
  long points = 0;
  int matches = 0;
};

// The checks hang on the playing: playMatches calls playMatch, which calls playChecked for each
// period, and that ends in checkPeriod with its player and scoring-line checks. One Match serves
// every match of a test, so whatever must start anew is reset in playMatch or playChecked.
class MatchPlay : public ::testing::Test {
 protected:
  LeagueFolder league;
  ScriptedConsole screen{""};
  // Built from the console and the folder's files, so it has to stay declared after both.
  Match match{screen.console, league.files};

  void SetUp() override {
    match.clubNames = league.maker.clubNames;
    match.squad = league.maker.squad;
    match.lineUp = league.maker.lineUp;
    match.week = league.maker.book.weeks[1];
  }

  // The plain mean over slots 1 to 22, the offence (1-11) and the defence (12-22); the returners'
  // slots 25 to 28 are left out. The tests set the opponents' strength relative to it.
  Real lineUpAverage() const {
    Real sum = 0;
    for (int slot = 1; slot <= 22; ++slot)
      sum += league.maker.squad[league.maker.lineUp[slot]].ability;
    return sum / 22;
  }

  // Plays period p from a fresh period's figures; the checks of every period run after it.
  void playChecked(int p) {
    match.figures = suite::PeriodFigures{};
    match.period = p;
    match.header.matchStage = static_cast<Int>(p);
    // Where this period's scoring lines begin: with 3 lines so far it is 4, and if the period
    // brings the count to 5, checkScoringLines reckons 5 - 4 + 1 = 2 added.
    match.firstNewLine = match.header.scoringLineCount + 1;
    const Int clubBefore = match.header.clubPoints;
    const Int opponentsBefore = match.header.opponentPoints;
    // Taken before playPeriod because a side's own figures live in the match state and run on from
    // period to period; own() subtracts this copy to get the period's share.
    ownBefore[0] = match.state.own[0];
    ownBefore[1] = match.state.own[1];
    match.playPeriod();
    checkPeriod(match.header.clubPoints - clubBefore,
                match.header.opponentPoints - opponentsBefore);
  }

  // A whole match from 0-0 with the random sequence at state; overtime after a tie.
  void playMatch(std::uint32_t state) {
    // A new header also takes the scoring line count back to the start, so the first period's
    // lines are not counted on from the last match.
    match.header = MatchReportHeader{};
    match.state = suite::newMatchState(state, 1, 1, suite::Side::Club);
    match.state.period = 0;
    for (int p = 1; p <= suite::RegularPeriods; ++p) playChecked(p);
    // Overtime is played once at most; if it settles nothing the match stays level and playMatches
    // counts it as tied.
    if (match.header.clubPoints == match.header.opponentPoints) playChecked(suite::OvertimePeriod);
  }

  Totals playMatches(int count) {
    Totals t;
    for (int n = 0; n < count; ++n) {
      // Match n starts from seed n + 1, so every call goes through the same seeds and two calls
      // with different opponents' strengths differ in the strength, not in the draws they start
      // from.
      playMatch(suite::stateOfSeed(static_cast<std::uint32_t>(n) + 1));
      const int club = match.header.clubPoints;
      const int opponents = match.header.opponentPoints;
      t.won += club > opponents ? 1 : 0;
      t.lost += club < opponents ? 1 : 0;
      t.tied += club == opponents ? 1 : 0;
      t.points += club + opponents;
      ++t.matches;
    }
    return t;
  }

  // Index 0 is the club and 1 the opponents, as in the state's own figures.
  suite::OwnFigures ownBefore[2];
  // What the period added to a side's own figures.
  int own(int side, int suite::OwnFigures::*figure) const {
    return match.state.own[side].*figure - ownBefore[side].*figure;
  }

  int club(suite::Stat k) const { return match.figures.team[k].matchClub; }
  int opponents(suite::Stat k) const { return match.figures.team[k].matchOpponents; }

  // The arguments are the points this period added, not the match score, since the figures they
  // are checked against were cleared before the period.
  void checkPeriod(int clubPoints, int opponentPoints) {
    using namespace suite;
    const PeriodFigures& f = match.figures;
    int rushes = 0, rushYards = 0, rushTds = 0, catches = 0, catchYards = 0, catchTds = 0;
    int interceptions = 0;
    Real sacks = 0;
    for (int p = 1; p <= SquadSize; ++p) {
      rushes += f.rushing[p].no;
      rushYards += f.rushing[p].yds;
      rushTds += f.rushing[p].td;
      catches += f.receiving[p].no;
      catchYards += f.receiving[p].yds;
      catchTds += f.receiving[p].td;
      interceptions += f.interceptions[p].no;
      sacks += f.sacks[p];
      checkPlayerSlots(p);
    }
    EXPECT_EQ(rushes, club(Rushes));
    EXPECT_EQ(rushYards, club(RushingYards));
    EXPECT_EQ(rushTds, club(RushingTouchdowns));
    EXPECT_EQ(catches, club(PassesCompleted));
    EXPECT_EQ(catchYards, club(PassingYards));
    EXPECT_EQ(catchTds, club(PassingTouchdowns));
    using F = OwnFigures;
    // Return touchdowns come from neither a rush nor a pass, so they are added from the side's own
    // figures.
    EXPECT_EQ(club(Touchdowns),
              club(RushingTouchdowns) + club(PassingTouchdowns) + own(0, &F::returnTouchdowns));
    EXPECT_EQ(opponents(Touchdowns), opponents(RushingTouchdowns) + opponents(PassingTouchdowns) +
                                         own(1, &F::returnTouchdowns));
    // The quarterback of the generated line-up stands at a squad place with a passing record.
    EXPECT_EQ(f.passer[1], club(PassesCompleted));
    EXPECT_EQ(f.passer[2], club(PassesTried));
    EXPECT_EQ(f.passer[3], club(PassingYards));
    EXPECT_EQ(f.passer[4], club(PassingTouchdowns));
    EXPECT_EQ(f.passer[5], club(TimesIntercepted));
    // Every touchdown has its try, a kick or two points, but the overtime's.
    const bool overtime = match.period == OvertimePeriod;
    EXPECT_EQ(f.kicker[2] + own(0, &F::twoPointTries), overtime ? 0 : club(Touchdowns));
    EXPECT_EQ(f.kicker[3], club(FieldGoalsMade));
    EXPECT_LE(f.kicker[3], f.kicker[4]);
    EXPECT_EQ(f.punter[1], club(Punts));
    // For example 3 touchdowns, 2 good kicks after them, 1 two-point try made and 1 field goal
    // give 18 + 2 + 2 + 3 = 25.
    EXPECT_EQ(clubPoints, 6 * club(Touchdowns) + f.kicker[1] + 2 * own(0, &F::twoPointMade) +
                              3 * f.kicker[3] + 2 * own(0, &F::safeties));
    // No kicker's figures are checked for the opponents, so their kicks after touchdowns are only
    // bounded: 2 touchdowns and a field goal are 15 sure points, and the total may be 15 to 17.
    const int sure = 6 * opponents(Touchdowns) + 3 * opponents(FieldGoalsMade) +
                     2 * own(1, &F::twoPointMade) + 2 * own(1, &F::safeties);
    EXPECT_GE(opponentPoints, sure);
    EXPECT_LE(opponentPoints, sure + opponents(Touchdowns));
    EXPECT_LE(own(0, &F::twoPointMade), own(0, &F::twoPointTries));
    // An interception the opponents throw is credited to a club defender, hence the club's players
    // against the opponents' figure; the sacks below work the same way.
    EXPECT_EQ(interceptions, opponents(TimesIntercepted));
    EXPECT_FLOAT_EQ(sacks, static_cast<Real>(opponents(TimesSacked)));
    EXPECT_LE(club(ThirdDownsMade), club(ThirdDownsTried));
    EXPECT_LE(opponents(FourthDownsMade), opponents(FourthDownsTried));
    checkScoringLines();
  }

  // Players with figures stand in the line-up slots their kind of play belongs to.
  void checkPlayerSlots(int p) {
    const suite::PeriodFigures& f = match.figures;
    auto inSlots = [&](int first, int last) {
      for (int s = first; s <= last; ++s) {
        if (match.lineUp[s] == p) return true;
      }
      return false;
    };
    const std::string& position = match.squad[p].position;
    const bool rushed = f.rushing[p].no > 0;
    const bool caught = f.receiving[p].no > 0;
    const bool intercepted = f.interceptions[p].no > 0;
    // Each check reads as "if he has such a figure, then he stands there", so a player without
    // figures passes them all.
    EXPECT_TRUE(!rushed || (inSlots(1, 11) && (position == "RB" || position == "QB")));
    EXPECT_TRUE(!caught || (inSlots(1, 11) && position != "QB"));
    EXPECT_TRUE(!intercepted || (inSlots(12, 22) && position != "DE"));
    EXPECT_TRUE(f.sacks[p] <= 0 || (inSlots(12, 22) && position != "CB"));
    EXPECT_TRUE(f.puntReturns[p].no <= 0 || inSlots(25, 26));
    EXPECT_TRUE(f.kickReturns[p].no <= 0 || inSlots(27, 28));
  }

  void checkScoringLines() {
    using namespace suite;
    const int added = match.header.scoringLineCount - match.firstNewLine + 1;
    // A touchdown's try makes no score of its own here; it belongs to the touchdown's line.
    const int scores = club(Touchdowns) + club(FieldGoalsMade) + opponents(Touchdowns) +
                       opponents(FieldGoalsMade) + own(0, &OwnFigures::safeties) +
                       own(1, &OwnFigures::safeties);
    const int limit = match.period == OvertimePeriod ? MostLinesInOvertime : MostLinesPerPeriod;
    // The lines stop at the period's limit, while periodScores must hold every score, even those
    // beyond it.
    EXPECT_EQ(added, std::min(scores, limit));
    EXPECT_EQ(static_cast<int>(match.periodScores.size()), scores);
    for (int e = match.firstNewLine; e <= match.header.scoringLineCount; ++e) {
      const std::string& line = match.scoringLines[e];
      EXPECT_EQ(line.substr(0, 2), std::to_string(match.period) + " ") << line;
      EXPECT_LE(line.size(), 52u) << line;  // the scoreboard shows 50 after the quarter
      EXPECT_EQ(line.find('"'), std::string::npos);
    }
    // Without a new line the last one would belong to an earlier period, or there would be none.
    // At the limit too, the last line must end with the score as the period left it.
    if (added > 0) {
      const std::string& last = match.scoringLines[match.header.scoringLineCount];
      const std::string score = std::to_string(match.header.clubPoints) + "-" +
                                std::to_string(match.header.opponentPoints);
      EXPECT_EQ(last.substr(last.size() - score.size()), score) << last;
    }
  }
};

TEST_F(MatchPlay, EveryPeriodsFiguresAddUpAndTheLinesTellTheScore) {
  // Opponents as strong as the line-up's rounded average keep the matches even; the checks that
  // matter here run inside playMatches after every period.
  match.week.strength = static_cast<Int>(std::lround(lineUpAverage()));
  const Totals t = playMatches(60);
  EXPECT_EQ(t.matches, 60);
  EXPECT_LE(match.header.scoringLineCount, MaxScoringLines);
}

TEST_F(MatchPlay, AnEvenOpponentWinsAboutHalfTheMatches) {
  match.week.strength = static_cast<Int>(std::lround(lineUpAverage()));
  const Totals t = playMatches(400);
  // Of 400 matches each side must win more than 120 and fewer than 40 may end tied, which leaves
  // room for chance around an even split.
  EXPECT_GT(t.won, 400 * 30 / 100);
  EXPECT_GT(t.lost, 400 * 30 / 100);
  EXPECT_LT(t.tied, 400 / 10);
  const double perMatch = static_cast<double>(t.points) / t.matches;
  EXPECT_GT(perMatch, 20.0);
  EXPECT_LT(perMatch, 60.0);
}

TEST_F(MatchPlay, TheStrongerSideWinsMostMatches) {
  const Real average = lineUpAverage();
  // The strength stays set through all 200 matches, as playMatch does not touch the week.
  match.week.strength = static_cast<Int>(std::lround(average - 15));
  const Totals weakOpponents = playMatches(200);
  match.week.strength = static_cast<Int>(std::lround(average + 15));
  const Totals strongOpponents = playMatches(200);
  EXPECT_GT(weakOpponents.won, 200 * 70 / 100);
  EXPECT_LT(weakOpponents.won, 200 * 99 / 100);  // an upset stays possible
  EXPECT_GT(strongOpponents.lost, 200 * 70 / 100);
}

}  // namespace
}  // namespace sideline::testing
