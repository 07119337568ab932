// The rules a whole match keeps: three timeouts a half and two in the overtime, the club's
// timeouts spent only by the manager when he calls the plays, the free kick after a safety,
// the overtime's possession rule, and a two-point try kept in the play's record so that a
// period played again ends the same.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "suite/league/league.h"
#include "suite/match/match.h"
#include "suite/newleague/balance.h"
#include "suite/players/player_maker.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::Match;
using suite::Side;

std::string repeated(const std::string& keys, int times) {
  std::string all;
  for (int n = 0; n < times; ++n) all += keys;
  return all;
}

class MatchRules : public ::testing::Test {
 protected:
  LeagueFolder league;
  std::unique_ptr<ScriptedConsole> screen;
  std::unique_ptr<Match> match;

  void SetUp() override { reset("", 78); }

  // A fresh match object; keys: the manager's (none: the coordinator calls).
  void reset(const std::string& keys, int opponentStrength) {
    screen = std::make_unique<ScriptedConsole>(keys);
    match = std::make_unique<Match>(screen->console, league.files);
    match->clubNames = league.maker.clubNames;
    match->squad = league.maker.squad;
    match->lineUp = league.maker.lineUp;
    match->week = league.maker.book.weeks[1];
    match->week.strength = static_cast<Int>(opponentStrength);
    match->callingPlays = !keys.empty();
  }

  void playPeriod(int period) {
    match->period = period;
    match->figures = suite::PeriodFigures{};
    match->firstNewLine = match->header.scoringLineCount + 1;
    match->playPeriod();
  }

  // The opening of a match of the regular season from its seed.
  void openMatch(std::uint32_t seed) {
    match->header = MatchReportHeader{};
    match->state = suite::newMatchState(seed, 1, 1, Side::Club);
    match->state.period = 0;
  }

  // The match of seed at a snap of period p: side's ball at yardLine, the down and the yards to
  // go, clock seconds left; the period begun from that state.
  void snapAt(std::uint32_t seed, int p, int clock, Side side, int yardLine, int down = 1,
              int toGo = 10) {
    openMatch(seed);
    match->state.period = p;
    match->state.clock = clock;
    match->state.side = side;
    match->state.next = suite::NextPlay::Scrimmage;
    match->state.yardLine = yardLine;
    match->state.down = down;
    match->state.toGo = toGo;
    if (p == suite::OvertimePeriod) {
      match->state.timeouts[0] = match->state.timeouts[1] = suite::TimeoutsInOvertime;
    }
    match->period = p;
    match->beginPeriod();
    match->measureStrengths();
  }

  // The club's ball at yardLine, fourth down: its first possession of a level overtime.
  void overtimeFourthDown(std::uint32_t seed, int yardLine) {
    snapAt(seed, suite::OvertimePeriod, 500, Side::Club, yardLine, 4, 8);
    match->header.clubPoints = match->header.opponentPoints = 17;
  }
};

// Each side's timeouts only go down within a half (the overtime a half of its own) and never
// below none, whoever calls them: the coordinators, or the manager pressing T before every play.
TEST_F(MatchRules, NoSideHasMoreThanItsTimeoutsInAHalf) {
  int spent = 0;
  for (const std::string& keys : {std::string(), repeated("TTI1N", 4000)}) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      reset(keys, 84);
      openMatch(seed);
      int left[2] = {};
      int limit = 0;
      auto check = [&] {
        for (int side = 0; side < 2; ++side) {
          const int now = match->ball.timeouts[side];
          EXPECT_GE(now, 0) << "seed " << seed << " period " << match->period;
          EXPECT_LE(now, left[side]) << "seed " << seed << " period " << match->period;
          spent += left[side] - now;
          left[side] = now;
        }
      };
      match->afterStep = check;
      for (int p = 1; p <= suite::OvertimePeriod && !match->matchDecided(); ++p) {
        if (p % 2 == 1) {
          limit = p == suite::OvertimePeriod ? suite::TimeoutsInOvertime : suite::TimeoutsPerHalf;
          left[0] = left[1] = limit;
        }
        playPeriod(p);
        check();
      }
    }
  }
  EXPECT_GT(spent, 0);
}

// With the manager calling every play and never pressing T, the club spends no timeout,
// though behind late against a strong side its coordinator would.
TEST_F(MatchRules, TheCoordinatorNeverSpendsTheClubsTimeoutsOnTheManagersPlays) {
  int opponentsSpent = 0;
  int coordinatorSpent = 0;
  for (std::uint32_t seed = 1; seed <= 15; ++seed) {
    for (const bool manager : {true, false}) {
      reset(manager ? repeated("I1N", 6000) : "", 90);
      openMatch(seed);
      for (int p = 1; p <= suite::RegularPeriods; ++p) {
        playPeriod(p);
        if (p % 2 == 0) {  // the half's end
          const int clubSpent = suite::TimeoutsPerHalf - match->ball.timeouts[0];
          if (manager) {
            EXPECT_EQ(clubSpent, 0) << "seed " << seed << " period " << p;
            opponentsSpent += suite::TimeoutsPerHalf - match->ball.timeouts[1];
          } else {
            coordinatorSpent += clubSpent;
          }
        }
      }
    }
  }
  EXPECT_GT(opponentsSpent, 0);
  EXPECT_GT(coordinatorSpent, 0);
}

// The side scored on kicks a free kick from its 20: no touchback and no onside kick, even
// behind late, and the scoring side has the ball after the return.
TEST_F(MatchRules, ASafetyIsFollowedByAFreeKick) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    reset("", 78);
    snapAt(seed, suite::RegularPeriods, 100, Side::Club, 30);
    match->header.clubPoints = 10;
    match->header.opponentPoints = 14;
    match->safety(Side::Opponents);
    EXPECT_EQ(match->header.opponentPoints, 16);
    EXPECT_EQ(match->ball.next, suite::NextPlay::FreeKick);
    match->playStep();
    const std::string& line = match->playLines[match->playLineCount];
    if (match->header.opponentPoints > 16) continue;  // returned all the way
    EXPECT_EQ(line.rfind("Free kick: ", 0), 0u) << line;
    EXPECT_EQ(match->ball.side, Side::Opponents) << line;
    EXPECT_EQ(match->ball.next, suite::NextPlay::Scrimmage) << line;
    EXPECT_GE(match->ball.yardLine, 25) << line;
    EXPECT_LE(match->ball.yardLine, 40) << line;
  }
}

// An onside kick the kicking side recovers at the overtime's start begins its possession.
TEST_F(MatchRules, AnOnsideKickRecoveredInTheOvertimeIsAPossession) {
  int recovered = 0;
  for (std::uint32_t seed = 1; seed <= 200 && recovered < 3; ++seed) {
    reset("", 78);
    snapAt(seed, suite::OvertimePeriod, 150, Side::Opponents, 25);
    match->ball.next = suite::NextPlay::KickOff;  // the club kicks off, behind
    match->header.clubPoints = 14;
    match->header.opponentPoints = 17;
    match->playStep();
    if (match->ball.side != Side::Club) continue;
    ++recovered;
    match->playStep();
    EXPECT_EQ(match->ball.overtimePossessions[0], 1) << "seed " << seed;
  }
  EXPECT_EQ(recovered, 3);
}

// A field goal on the overtime's first possession does not end it: the other side has the
// ball, and the club wins only once the other side has had it.
TEST_F(MatchRules, AFieldGoalOnTheOvertimesFirstPossessionDoesNotEndIt) {
  int madeFirst = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    reset("F", 78);
    overtimeFourthDown(seed, 80);
    match->playStep();
    if (match->header.clubPoints != 20) continue;  // missed
    ++madeFirst;
    EXPECT_FALSE(match->periodEnded()) << "seed " << seed;
    EXPECT_FALSE(match->matchDecided()) << "seed " << seed;
    EXPECT_EQ(match->ball.side, Side::Opponents) << "seed " << seed;
    match->callingPlays = false;
    while (!match->periodEnded()) match->playStep();
    EXPECT_TRUE(match->matchDecided()) << "seed " << seed;
    if (match->header.clubPoints > match->header.opponentPoints) {
      EXPECT_GT(match->ball.overtimePossessions[1], 0) << "seed " << seed;
    }
  }
  EXPECT_GT(madeFirst, 5);
}

// The manager's two-point tries of the fourth period are kept in the period's calls: played
// again from its start with those calls and no keys, the period ends as it did.
TEST_F(MatchRules, AManagersTwoPointTryIsKeptSoAReplayedPeriodEndsTheSame) {
  int tries = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    reset(repeated("I1N", 3000), 66);
    openMatch(seed);
    match->state.period = suite::RegularPeriods;
    match->state.side = Side::Club;
    match->state.next = suite::NextPlay::KickOff;
    const suite::MatchState start = match->state;
    playPeriod(suite::RegularPeriods);
    tries += match->ball.own[0].twoPointTries;
    const suite::MatchState played = match->ball;
    const MatchReportHeader score = match->header;

    reset("", 66);
    match->header = MatchReportHeader{};
    match->state = start;
    match->state.calls = played.calls;
    match->callingPlays = true;
    playPeriod(suite::RegularPeriods);
    EXPECT_EQ(match->header.clubPoints, score.clubPoints) << "seed " << seed;
    EXPECT_EQ(match->header.opponentPoints, score.opponentPoints) << "seed " << seed;
    EXPECT_EQ(match->ball, played) << "seed " << seed;
  }
  EXPECT_GT(tries, 0);
}

// A score on the fourth period's last play counts before the period's end is decided: a field
// goal that draws level at 0:00 brings the overtime, in the regular season as in a playoff.
TEST_F(MatchRules, ATyingScoreOnTheLastPlayBringsTheOvertime) {
  int level = 0;
  for (const int week : {1, 17}) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      reset("F", 78);
      snapAt(seed, suite::RegularPeriods, 4, Side::Club, 85, 4, 5);
      match->state.week = week;
      match->header.clubPoints = 17;
      match->header.opponentPoints = 20;
      playPeriod(suite::RegularPeriods);
      if (match->header.clubPoints != 20) continue;  // missed
      ++level;
      EXPECT_FALSE(match->matchDecided()) << "week " << week << " seed " << seed;
      EXPECT_EQ(match->state.period, suite::OvertimePeriod) << "week " << week;
    }
  }
  EXPECT_GT(level, 10);
}

// Pass interference is called on passes, never on runs, and gives the ball at the foul's spot
// with a first down.
TEST_F(MatchRules, PassInterferenceIsCalledOnPasses) {
  int flags = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    reset("", 78);
    openMatch(seed);
    match->policy.offence = "LI";
    match->afterStep = [&] {
      const std::string& line = match->playLines[match->playLineCount];
      if (line.find("pass interference") == std::string::npos) return;
      ++flags;
      EXPECT_EQ(line.find("Run "), std::string::npos) << line;
      EXPECT_EQ(match->ball.down, 1) << line;
    };
    for (int p = 1; p <= suite::RegularPeriods; ++p) playPeriod(p);
  }
  EXPECT_GT(flags, 3);
}

// Near a goal line a flag is half the distance to it, and never of no yards; holding in the
// offence's own end zone is a safety.
TEST_F(MatchRules, NoFlagIsOfNoYards) {
  int flags = 0;
  int safeties = 0;
  for (const int yardLine : {1, 2, 98, 99}) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      reset("", 78);
      snapAt(seed, 1, suite::PeriodSeconds, seed % 2 == 0 ? Side::Club : Side::Opponents, yardLine,
             1, std::min(10, 100 - yardLine));
      match->playStep();
      const std::string& line = match->playLines[1];  // the step's first line
      if (line.find("FLAG") == std::string::npos) continue;
      ++flags;
      EXPECT_EQ(line.find(", 0 yds"), std::string::npos) << line;
      // Holding deep in its own end is in the end zone: a safety.
      if (yardLine <= 2 && line.find("holding") != std::string::npos) {
        ++safeties;
        EXPECT_NE(line.find("holding in the end zone"), std::string::npos) << line;
        const Side offence = seed % 2 == 0 ? Side::Club : Side::Opponents;
        EXPECT_EQ(match->pointsOf(other(offence)), 2) << line;
      }
    }
  }
  EXPECT_GT(flags, 20);
  EXPECT_GT(safeties, 0);
}

// The coordinators read a side's sequences as well as its habits: after a few turns of a
// cycle (or of a call by down) the next call is foretold, while a side that varies its calls
// is read only by its habits.
TEST_F(MatchRules, TheCoordinatorForetellsACycleOfCalls) {
  using Reading = suite::CallReading<suite::PlayCallCount>;
  constexpr double Even[suite::PlayCallCount] = {1.0 / 6, 1.0 / 6, 1.0 / 6,
                                                 1.0 / 6, 1.0 / 6, 1.0 / 6};
  const std::string keys = "IOSLAC";
  for (const std::string cycle : {"SC", "SSC", "LAI"}) {
    Reading read;
    int n = 0;
    for (; n < 30; ++n) {
      read.observe(1, 1 + n % 3, static_cast<int>(keys.find(cycle[n % cycle.size()])));
    }
    double chances[suite::PlayCallCount];
    read.forecast(1, 1 + n % 3, Even, chances);
    const int next = static_cast<int>(keys.find(cycle[n % cycle.size()]));
    EXPECT_GT(chances[next], 0.8) << cycle;
  }
  // A call for each down, the downs as drives bring them.
  Reading byDown;
  match->random.setState(suite::stateOfSeed(4));
  for (int n = 0; n < 60; ++n) {
    const int down = 1 + suite::randomWhole(match->random, 0, 2);
    byDown.observe(1, down, static_cast<int>(keys.find("SSC"[down - 1])));
  }
  double chances[suite::PlayCallCount];
  byDown.forecast(1, 3, Even, chances);
  EXPECT_GT(chances[keys.find('C')], 0.8);
  // Calls drawn by a fixed mix: the forecast stays near the mix.
  Reading mixed;
  match->random.setState(suite::stateOfSeed(5));
  for (int n = 0; n < 200; ++n) {
    mixed.observe(1, 1, match->random.randomUnit() < 0.5f ? 0 : 2);
  }
  mixed.forecast(1, 1, Even, chances);
  EXPECT_GT(chances[0], 0.3);
  EXPECT_GT(chances[2], 0.3);
}

// The coordinators read the whole match: the next period begins with what the last one ended
// with, read again from the state's read line as MATCHST.DAT keeps it, so that a period begun
// after a stop reads the same; a read line that is not downs is a finding.
TEST_F(MatchRules, TheCoordinatorsReadingIsKeptFromPeriodToPeriod) {
  openMatch(11);
  playPeriod(1);
  const auto offence = std::to_array(match->offenceRead);
  const auto defence = std::to_array(match->defenceRead);
  ASSERT_FALSE(match->state.read.empty());
  EXPECT_EQ(match->state.read.size() % suite::ReadCharacters, 0u);
  suite::storeMatchState(league.files, match->state);
  suite::MatchState kept;
  int format = 0;
  ASSERT_TRUE(suite::loadMatchState(league.files, kept, &format));
  EXPECT_EQ(format, suite::ReadStateVersion);
  EXPECT_EQ(kept, match->state);
  EXPECT_EQ(suite::matchStateFinding(kept, format), "");

  reset("", 78);
  match->state = kept;
  match->period = 2;
  match->beginPeriod();
  EXPECT_TRUE(std::to_array(match->offenceRead) == offence);
  EXPECT_TRUE(std::to_array(match->defenceRead) == defence);

  kept.read.replace(0, suite::ReadCharacters, "z1S2");
  EXPECT_NE(suite::matchStateFinding(kept, format).find("item 1 (read): \"z1S2\" at character 1"),
            std::string::npos)
      << suite::matchStateFinding(kept, format);
}

// The clock sense at the end: the field goal at the last snap the clock allows (the fourth
// period and the overtime alike) when it draws level or wins, and no punt while behind in the
// overtime.
TEST_F(MatchRules, TheCoordinatorKicksAtTheLastSnapAndNeverPuntsBehindInTheOvertime) {
  struct Case {
    const char* what;
    int period;
    int clock;
    int timeouts;
    int behind;  // the club, which has the ball
    int down;
    int yardLine;
    bool fieldGoal;
  };
  const Case cases[] = {
      {"level, no timeout, 0:20", 4, 20, 0, 0, 2, 75, true},
      {"level with timeouts: another play first", 4, 20, 2, 0, 2, 75, false},
      {"the overtime's last snap", 5, 20, 0, 0, 2, 75, true},
      {"behind by seven: a kick does not help", 4, 20, 0, 7, 2, 75, false},
      {"behind by two at 0:05", 4, 5, 2, 2, 1, 70, true},
  };
  for (const Case& c : cases) {
    reset("", 78);
    openMatch(1);
    match->period = c.period;
    match->measureStrengths();
    match->ball.clock = c.clock;
    match->ball.timeouts[0] = match->ball.timeouts[1] = c.timeouts;
    match->header.clubPoints = static_cast<Int>(20 - c.behind);
    match->header.opponentPoints = 20;
    const suite::Situation where{Side::Club, c.yardLine, c.down, 8};
    EXPECT_EQ(match->coordinatorOffense(where) == suite::OffenseCall::FieldGoal, c.fieldGoal)
        << c.what;
  }
  // Behind in the overtime with minutes left: fourth down is gone for, never punted.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    reset("", 78);
    openMatch(seed);
    match->period = suite::OvertimePeriod;
    match->measureStrengths();
    match->ball.clock = 400;
    match->header.clubPoints = 17;
    match->header.opponentPoints = 20;
    match->random.setState(suite::stateOfSeed(seed));
    EXPECT_NE(
        suite::offenseCallName(match->coordinatorOffense(suite::Situation{Side::Club, 30, 4, 8})),
        "Punt")
        << "seed " << seed;
  }
}

// A level side late in the fourth period hurries: its huddles are the short ones.
TEST_F(MatchRules, ALevelSideLateHurries) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    reset("", 78);
    snapAt(seed, suite::RegularPeriods, 100, Side::Club, 30);
    match->header.clubPoints = match->header.opponentPoints = 14;
    match->playStep();
    if (match->header.clubPoints != 14 || match->header.opponentPoints != 14) continue;
    EXPECT_GE(match->ball.clock, 100 - 8 - 15) << "seed " << seed;
  }
}

// MATCH plays where the league says and against the opponents' styles: the home side has an
// edge, a run-heavy offence runs more than a pass-heavy one.
TEST_F(MatchRules, TheHomeGroundAndTheOpponentsStylesCount) {
  // MATCH takes them from LEAGUE.DAT: a week the club plays away.
  const suite::League l = suite::loadLeague(league.files);
  int away = 1;
  while (away < suite::SeasonWeeks && l.clubMatch(away, l.club)->home == l.club) ++away;
  const suite::LeagueMatch* m = l.clubMatch(away, l.club);
  ASSERT_NE(m->home, l.club);
  suite::SeasonBook book = suite::loadSeasonBook(league.files);
  book.control.matchWeek = static_cast<Int>(away);
  suite::storeSeasonControl(league.files, book.control);
  match->loadMatch();
  EXPECT_FALSE(match->clubAtHome);
  EXPECT_EQ(match->opponentOffence, l.clubs[m->home].offence);
  EXPECT_EQ(match->opponentDefence, l.clubs[m->home].defence);

  auto wins = [&](bool home) {
    double won = 0;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
      reset("", 80);
      openMatch(seed);
      match->clubAtHome = home;
      for (int p = 1; p <= suite::RegularPeriods; ++p) playPeriod(p);
      const int lead = match->header.clubPoints - match->header.opponentPoints;
      won += lead > 0 ? 1 : lead == 0 ? 0.5 : 0;
    }
    return won / 150;
  };
  EXPECT_GT(wins(true), wins(false) + 0.05);

  auto runShare = [&](suite::Offence style) {
    long runs = 0;
    long plays = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      reset("", 78);
      openMatch(seed);
      match->opponentOffence = static_cast<Int>(style);
      for (int p = 1; p <= suite::RegularPeriods; ++p) {
        playPeriod(p);
        const TeamStats& t = match->figures.team;
        runs += t[suite::Rushes].matchOpponents;
        plays += t[suite::Rushes].matchOpponents + t[suite::PassesTried].matchOpponents;
      }
    }
    return static_cast<double>(runs) / static_cast<double>(plays);
  };
  EXPECT_GT(runShare(suite::Offence::RunHeavy), runShare(suite::Offence::PassHeavy) + 0.05);
}

// matchbalance's rules for the club: a pattern's calls in turn across the whole match, a call
// for each of the first three downs, the defences in turn; kneels and fourth-down kicks (with
// the rule by down every fourth-down call) stay the coordinator's.
TEST_F(MatchRules, TheClubsRulesTakeTheirCallsInTurnAcrossTheMatch) {
  using suite::DefenseCall;
  using suite::OffenseCall;
  using suite::Situation;
  suite::ClubPolicy pattern;
  pattern.offence = "SC";
  const Situation first{Side::Club, 30, 1, 10};
  const Situation fourth{Side::Club, 30, 4, 2};
  const OffenseCall run = OffenseCall::InsideRun;
  EXPECT_EQ(pattern.offenceCall(first, run), OffenseCall::ShortPass);
  EXPECT_EQ(pattern.offenceCall(first, run), OffenseCall::ScreenPass);
  EXPECT_EQ(pattern.offenceCall(fourth, OffenseCall::Punt), OffenseCall::Punt);
  EXPECT_EQ(pattern.offenceCall(first, OffenseCall::Kneel), OffenseCall::Kneel);
  EXPECT_EQ(pattern.offenceCall(fourth, run), OffenseCall::ShortPass);  // going for it
  EXPECT_EQ(pattern.offenceCall(first, OffenseCall::FieldGoal), OffenseCall::ScreenPass);

  suite::ClubPolicy byDown;
  byDown.byDown = "SCI";
  for (const auto& [down, want] :
       {std::pair{1, OffenseCall::ShortPass}, std::pair{2, OffenseCall::ScreenPass},
        std::pair{3, OffenseCall::InsideRun}, std::pair{4, OffenseCall::LongPass}}) {
    EXPECT_EQ(byDown.offenceCall(Situation{Side::Club, 50, down, 5}, OffenseCall::LongPass), want)
        << down;
  }
  EXPECT_EQ(byDown.defenceCall(DefenseCall::Blitz), DefenseCall::Blitz);

  suite::ClubPolicy defences;
  defences.defence = "35";
  EXPECT_EQ(defences.defenceCall(DefenseCall::Balanced), DefenseCall::PassRush);
  EXPECT_EQ(defences.defenceCall(DefenseCall::Balanced), DefenseCall::Blitz);
  EXPECT_EQ(defences.defenceCall(DefenseCall::Balanced), DefenseCall::PassRush);
  EXPECT_EQ(defences.offenceCall(first, run), run);

  // In a match the turn goes on from one period to the next.
  openMatch(3);
  match->policy.offence = "SC";
  std::size_t turn = 0;
  for (int p = 1; p <= suite::RegularPeriods; ++p) {
    playPeriod(p);
    EXPECT_GT(match->policy.offenceTurn, turn) << p;
    turn = match->policy.offenceTurn;
  }
}

// matchbalance's seasons: every match of the club and of the other clubs counted once (theirs
// with the playoff rounds the club is not in), the club's home and away matches apart.
TEST_F(MatchRules, MatchbalanceCountsEveryMatchOfItsSeasons) {
  const suite::BalanceTotals t = suite::playSeasons(suite::ClubPolicy{}, 2, 7);
  EXPECT_EQ(t.matches, 2 * suite::SeasonWeeks);
  const long regular = suite::SeasonWeeks * (suite::MatchesPerWeek - 1);
  EXPECT_GE(t.league.matches, 2 * regular);
  EXPECT_LE(t.league.matches, 2 * (regular + suite::PlayoffClubs - 1));
  EXPECT_EQ(t.league.won + t.league.lost + t.league.tied, t.league.matches);
  EXPECT_EQ(t.league.homeMatches, t.league.matches);
  EXPECT_EQ(t.won + t.lost + t.tied, t.matches);
  EXPECT_GT(t.homeMatches, 0);
  EXPECT_LT(t.homeMatches, t.matches);
  EXPECT_NEAR(t.homeWinShare() * static_cast<double>(t.homeMatches) +
                  t.awayWinShare() * static_cast<double>(t.matches - t.homeMatches),
              t.club.wins, 1e-9);
  long kicks = 0;
  for (int b = 0; b < suite::FieldGoalBands; ++b) {
    EXPECT_LE(t.club.fieldGoalsMade[b], t.club.fieldGoalsTried[b]);
    kicks += t.club.fieldGoalsTried[b];
  }
  EXPECT_GT(kicks, 0);
  EXPECT_GE(t.club.plays20, t.club.plays40);
  EXPECT_GE(t.club.plays40, t.club.plays70);
}

}  // namespace
}  // namespace sideline::testing
