// The play model on the in-memory console: each call against each defence counts what it
// did and names the players in it, the defence called and the players' abilities change the
// gains, the field's edges and turnovers keep the ball on the field, and the manager's keys
// make the calls.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "suite/match/match.h"
#include "suite/players/player_maker.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::DefenseCall;
using suite::Match;
using suite::OffenseCall;
using suite::PlayOutcome;
using suite::Side;
using suite::Situation;

constexpr OffenseCall PlayCalls[] = {OffenseCall::InsideRun,  OffenseCall::OutsideRun,
                                     OffenseCall::ShortPass,  OffenseCall::LongPass,
                                     OffenseCall::PlayAction, OffenseCall::ScreenPass};
constexpr DefenseCall Defences[] = {DefenseCall::RunStop, DefenseCall::Balanced,
                                    DefenseCall::PassRush, DefenseCall::Prevent,
                                    DefenseCall::Blitz};

bool isRun(OffenseCall call) {
  return call == OffenseCall::InsideRun || call == OffenseCall::OutsideRun;
}

struct Sample {
  double meanGain = 0;
  double completions = 0;  // share of the passes tried
  double sacks = 0;        // share of the plays
};

class MatchCalls : public ::testing::Test {
 protected:
  LeagueFolder league;
  std::unique_ptr<ScriptedConsole> screen = std::make_unique<ScriptedConsole>("");
  std::unique_ptr<Match> match = std::make_unique<Match>(screen->console, league.files);

  void SetUp() override { reset(""); }

  void reset(const std::string& keys) {
    screen = std::make_unique<ScriptedConsole>(keys);
    match = std::make_unique<Match>(screen->console, league.files);
    match->clubNames = league.maker.clubNames;
    match->squad = league.maker.squad;
    match->lineUp = league.maker.lineUp;
    match->week = league.maker.book.weeks[1];
    match->week.strength = 78;
    match->period = 1;
    match->measureStrengths();
  }

  // The ball to side at its start, first and ten, a full period to play; seed: the draws.
  void startDrive(Side side, int start, std::uint32_t seed) {
    match->state.seed = seed;
    match->state.period = 1;
    match->beginPeriod();
    match->ball.side = side;
    match->ball.next = suite::NextPlay::Scrimmage;
    match->ball.yardLine = start;
    match->ball.down = 1;
    match->ball.toGo = std::min(10, 100 - start);
  }

  int club(suite::Stat k) const { return match->figures.team[k].matchClub; }
  int opponents(suite::Stat k) const { return match->figures.team[k].matchOpponents; }
  int stat(Side side, suite::Stat k) const { return side == Side::Club ? club(k) : opponents(k); }

  bool inSlots(int squadPlace, int first, int last) const {
    for (int s = first; s <= last; ++s) {
      if (match->lineUp[s] == squadPlace) return true;
    }
    return false;
  }
  // The squad place of a line-up player whose surname (after his initial where another player
  // shares it) the line names after the text before.
  int namedAfter(const std::string& line, const std::string& before, int first, int last) const {
    for (int s = first; s <= last; ++s) {
      const int p = match->lineUp[s];
      const std::string& name = match->squad[p].name;
      const std::string surname(suite::surnameOf(name));
      if (line.find(before + surname) != std::string::npos ||
          line.find(before + name.substr(0, 1) + ". " + surname) != std::string::npos) {
        return p;
      }
    }
    return 0;
  }

  Sample sample(Side side, OffenseCall call, DefenseCall defence, int plays, std::uint32_t seed) {
    match->random.setState(suite::stateOfSeed(seed));
    match->figures = suite::PeriodFigures{};
    long gains = 0;
    for (int n = 0; n < plays; ++n) {
      gains += match->playDown(Situation{side, 30, 1, 10}, call, defence).gain;
    }
    const int tried = stat(side, suite::PassesTried);
    return Sample{static_cast<double>(gains) / plays,
                  tried > 0 ? static_cast<double>(stat(side, suite::PassesCompleted)) / tried : 0,
                  static_cast<double>(stat(side, suite::TimesSacked)) / plays};
  }
};

TEST_F(MatchCalls, EachCallAgainstEachDefenceCountsWhatItDidAndNamesItsPlayers) {
  constexpr int Plays = 150;
  for (const Side side : {Side::Club, Side::Opponents}) {
    for (const OffenseCall call : PlayCalls) {
      for (const DefenseCall defence : Defences) {
        const std::string what = std::string(suite::offenseCallName(call)) + " v " +
                                 std::string(suite::defenseCallName(defence)) +
                                 (side == Side::Club ? " (club)" : " (opponents)");
        match->figures = suite::PeriodFigures{};
        long gains = 0;
        int turnovers = 0;
        for (int n = 0; n < Plays; ++n) {
          const Situation where{side, 40, 2, 7};
          const PlayOutcome out = match->playDown(where, call, defence);
          const std::string& line = match->playLines[match->playLineCount];
          ASSERT_EQ(line.rfind(what.substr(0, what.find(" (")) + ": ", 0), 0u) << line;
          EXPECT_LE(out.gain, 60) << line;
          if (out.turnover) {
            ++turnovers;
            continue;
          }
          gains += out.gain;
          EXPECT_GE(out.gain, -12) << line;
          if (side == Side::Club && out.scorer != 0) {
            // The carrier or the receiver stands in the offence, and the line names him.
            EXPECT_TRUE(inSlots(out.scorer, 1, 11)) << line;
            EXPECT_NE(line.find(std::string(suite::surnameOf(match->squad[out.scorer].name))),
                      std::string::npos)
                << line;
          }
          if (side == Side::Opponents && line.find(", tackle ") != std::string::npos) {
            EXPECT_NE(namedAfter(line, ", tackle ", 12, 22), 0) << line;
          }
        }
        const int lost = stat(side, suite::Fumbles) + stat(side, suite::TimesIntercepted);
        EXPECT_EQ(turnovers, lost) << what;
        if (isRun(call)) {
          EXPECT_EQ(stat(side, suite::Rushes), Plays) << what;
          EXPECT_EQ(stat(side, suite::PassesTried) + stat(side, suite::TimesSacked), 0) << what;
          EXPECT_EQ(stat(side, suite::TimesIntercepted), 0) << what;
        } else {
          EXPECT_EQ(stat(side, suite::Rushes), 0) << what;
          EXPECT_EQ(stat(side, suite::PassesTried) + stat(side, suite::TimesSacked), Plays) << what;
          EXPECT_LE(stat(side, suite::PassesCompleted), stat(side, suite::PassesTried)) << what;
          EXPECT_EQ(stat(side, suite::Fumbles), 0) << what;
          // Without turnovers the gains are the completions' yards less the sacks'.
          if (turnovers == 0) {
            EXPECT_EQ(gains, stat(side, suite::PassingYards) - stat(side, suite::SackYards))
                << what;
          }
        }
        if (isRun(call) && turnovers == 0) {
          EXPECT_EQ(gains, stat(side, suite::RushingYards)) << what;
        }
        // The club's figures go to its players: rushers, receivers, the passer; the
        // opponents' interceptions and sacks to the club's defenders.
        const suite::PeriodFigures& f = match->figures;
        int rushing = 0, receiving = 0, intercepted = 0;
        Real sacks = 0;
        for (int p = 1; p <= SquadSize; ++p) {
          rushing += f.rushing[p].yds;
          receiving += f.receiving[p].yds;
          intercepted += f.interceptions[p].no;
          sacks += f.sacks[p];
        }
        if (side == Side::Club) {
          EXPECT_EQ(rushing, club(suite::RushingYards)) << what;
          EXPECT_EQ(receiving, club(suite::PassingYards)) << what;
          EXPECT_EQ(f.passer[2], club(suite::PassesTried)) << what;
          EXPECT_EQ(f.passer[5], club(suite::TimesIntercepted)) << what;
        } else {
          EXPECT_EQ(rushing + receiving, 0) << what;
          EXPECT_EQ(intercepted, opponents(suite::TimesIntercepted)) << what;
          EXPECT_FLOAT_EQ(sacks, static_cast<Real>(opponents(suite::TimesSacked))) << what;
        }
      }
    }
  }
}

TEST_F(MatchCalls, TheDefenceCalledDecidesHowACallGoes) {
  constexpr int Plays = 1500;
  const Side club = Side::Club;
  EXPECT_LT(sample(club, OffenseCall::InsideRun, DefenseCall::RunStop, Plays, 1).meanGain + 2,
            sample(club, OffenseCall::InsideRun, DefenseCall::PassRush, Plays, 2).meanGain);
  EXPECT_LT(sample(club, OffenseCall::LongPass, DefenseCall::Prevent, Plays, 3).completions + 0.1,
            sample(club, OffenseCall::LongPass, DefenseCall::RunStop, Plays, 4).completions);
  EXPECT_GT(sample(club, OffenseCall::ShortPass, DefenseCall::Blitz, Plays, 5).sacks,
            sample(club, OffenseCall::ShortPass, DefenseCall::Prevent, Plays, 6).sacks + 0.04);
  EXPECT_GT(sample(club, OffenseCall::ScreenPass, DefenseCall::Blitz, Plays, 7).meanGain,
            sample(club, OffenseCall::ScreenPass, DefenseCall::Balanced, Plays, 8).meanGain + 2);
  EXPECT_GT(sample(club, OffenseCall::PlayAction, DefenseCall::RunStop, Plays, 9).meanGain,
            sample(club, OffenseCall::PlayAction, DefenseCall::Prevent, Plays, 10).meanGain + 2);
}

TEST_F(MatchCalls, BetterPlayersGainMoreAndInjuredOnesLess) {
  constexpr int Plays = 1500;
  const double fit =
      sample(Side::Club, OffenseCall::InsideRun, DefenseCall::Balanced, Plays, 11).meanGain;
  for (int slot = 1; slot <= 11; ++slot) match->squad[match->lineUp[slot]].injuryWeeks = 2;
  match->measureStrengths();
  const double injured =
      sample(Side::Club, OffenseCall::InsideRun, DefenseCall::Balanced, Plays, 11).meanGain;
  EXPECT_LT(injured + 1, fit);

  reset("");
  match->week.strength = 60;
  const double weakOpponents =
      sample(Side::Club, OffenseCall::ShortPass, DefenseCall::Balanced, Plays, 12).completions;
  match->week.strength = 92;
  const double strongOpponents =
      sample(Side::Club, OffenseCall::ShortPass, DefenseCall::Balanced, Plays, 12).completions;
  EXPECT_GT(weakOpponents, strongOpponents + 0.05);
}

TEST_F(MatchCalls, AtTheEdgesOfTheFieldTheBallStaysOnIt) {
  // At the goal line no play gains more than the yard to go, and every gain of it scores.
  for (const OffenseCall call : PlayCalls) {
    match->figures = suite::PeriodFigures{};
    for (int n = 0; n < 200; ++n) {
      const PlayOutcome out =
          match->playDown(Situation{Side::Club, 99, 1, 1}, call, DefenseCall::Balanced);
      EXPECT_LE(out.gain, 1);
      if (out.gain == 1 && !out.turnover) {
        EXPECT_NE(match->playLines[match->playLineCount].find("TOUCHDOWN"), std::string::npos);
      }
    }
    int touchdowns = 0;
    for (int p = 1; p <= SquadSize; ++p) {
      touchdowns += match->figures.rushing[p].td + match->figures.receiving[p].td;
    }
    EXPECT_GT(touchdowns, 0) << suite::offenseCallName(call);
  }
  // Drives from either goal line keep the ball on the field, the down and the distance in
  // their bounds, whatever ends them: punts, turnovers near the goal, safeties, scores.
  int safeties = 0;
  for (const Side side : {Side::Club, Side::Opponents}) {
    for (const int start : {1, 2, 98, 99}) {
      for (int n = 0; n < 100; ++n) {
        startDrive(side, start, static_cast<std::uint32_t>(n * 8 + start));
        const Int before = match->header.clubPoints + match->header.opponentPoints;
        for (int plays = 0; plays < 60 && match->ball.side == side &&
                            match->ball.next == suite::NextPlay::Scrimmage && !match->periodEnded();
             ++plays) {
          match->playStep();
          EXPECT_GE(match->ball.yardLine, 1) << start;
          EXPECT_LE(match->ball.yardLine, 99) << start;
          EXPECT_GE(match->ball.down, 1);
          EXPECT_LE(match->ball.down, 4);
          EXPECT_GE(match->ball.toGo, 0);
          EXPECT_LE(match->ball.toGo, 100 - match->ball.yardLine);
        }
        if (match->header.clubPoints + match->header.opponentPoints == before + 2) ++safeties;
      }
    }
  }
  EXPECT_GT(safeties, 0);
}

TEST_F(MatchCalls, AFieldGoalScoresOnlyWithinAKickersRange) {
  int fromMidfield = 0;
  for (int n = 0; n < 200; ++n) {
    startDrive(Side::Club, 10, static_cast<std::uint32_t>(n));
    const Int before = match->header.clubPoints;
    match->fieldGoal(Side::Club, 10);  // a 107-yard kick
    EXPECT_EQ(match->header.clubPoints, before);
    EXPECT_EQ(match->ball.side, Side::Opponents);
    match->fieldGoal(Side::Club, 65);  // 52 yards
    if (match->header.clubPoints == before + 3) {
      ++fromMidfield;
      EXPECT_EQ(match->ball.next, suite::NextPlay::KickOff);  // the scorer kicks off
    }
  }
  EXPECT_GT(fromMidfield, 0);
  // A kick is never played as a down.
  for (const OffenseCall kick : {OffenseCall::Punt, OffenseCall::FieldGoal}) {
    EXPECT_THROW(match->playDown(Situation{Side::Club, 30, 4, 10}, kick, DefenseCall::Balanced),
                 Failure);
  }
}

// The manager's key on the play screen and the call it makes.
TEST_F(MatchCalls, TheManagersKeysMakeTheCalls) {
  struct Case {
    Side side;
    int down;
    std::string keys;
    OffenseCall call;
    DefenseCall defence;
    suite::Caller caller;
  };
  const OffenseCall anyCall = OffenseCall::ShortPass;
  const DefenseCall anyDefence = DefenseCall::Balanced;
  const Case cases[] = {
      {Side::Club, 1, "i", OffenseCall::InsideRun, anyDefence, suite::Caller::Manager},
      {Side::Club, 2, "o", OffenseCall::OutsideRun, anyDefence, suite::Caller::Manager},
      {Side::Club, 3, "1S", OffenseCall::ShortPass, anyDefence, suite::Caller::Manager},
      {Side::Club, 1, "FPL", OffenseCall::LongPass, anyDefence, suite::Caller::Manager},
      {Side::Club, 4, "F", OffenseCall::FieldGoal, anyDefence, suite::Caller::Manager},
      {Side::Club, 4, "p", OffenseCall::Punt, anyDefence, suite::Caller::Manager},
      {Side::Club, 4, "A", OffenseCall::PlayAction, anyDefence, suite::Caller::Manager},
      {Side::Club, 1, "?xC", OffenseCall::ScreenPass, anyDefence, suite::Caller::Manager},
      {Side::Club, 1, "K", OffenseCall::Kneel, anyDefence, suite::Caller::Manager},
      {Side::Club, 3, "HG", OffenseCall::Spike, anyDefence, suite::Caller::Manager},
      {Side::Opponents, 1, "S3", anyCall, DefenseCall::PassRush, suite::Caller::Manager},
      {Side::Opponents, 3, "1", anyCall, DefenseCall::RunStop, suite::Caller::Manager},
      {Side::Opponents, 2, std::string("\0;x5", 4), anyCall, DefenseCall::Blitz,
       suite::Caller::Manager},
      {Side::Opponents, 1, "4", anyCall, DefenseCall::Prevent, suite::Caller::Manager},
      {Side::Opponents, 1, "x", anyCall, anyDefence, suite::Caller::CoordinatorForTheDrive},
      {Side::Club, 1, "Z", anyCall, anyDefence, suite::Caller::CoordinatorForThePeriod},
  };
  for (const Case& c : cases) {
    const std::string& keys = c.keys;
    reset(keys);
    match->callingPlays = true;
    OffenseCall call = anyCall;
    DefenseCall defence = anyDefence;
    match->chooseCalls(Situation{c.side, 40, c.down, 6}, call, defence);
    EXPECT_EQ(screen->device.keysLeft(), 0u) << keys;
    EXPECT_EQ(match->caller, c.caller) << keys;
    if (c.caller != suite::Caller::Manager) continue;
    if (c.side == Side::Club) {
      EXPECT_EQ(call, c.call) << keys;
    } else {
      EXPECT_EQ(defence, c.defence) << keys;
    }
  }
}

TEST_F(MatchCalls, ThePlayScreenShowsTheDownTheLastPlaysAndTheKeys) {
  reset("?");
  match->callingPlays = true;
  match->notePlayLine("Kick-off: Somebody returns it to the 25");
  OffenseCall call = OffenseCall::ShortPass;
  DefenseCall defence = DefenseCall::Balanced;
  match->drawPlayScreen(Situation{Side::Club, 62, 3, 4});
  EXPECT_TRUE(screen->shows(" Call the play "));
  EXPECT_TRUE(screen->shows("3rd and 4 on the " + match->teamName(Side::Opponents) + " 38"));
  EXPECT_TRUE(screen->shows("Kick-off: Somebody returns it to the 25"));
  EXPECT_NE(screen->row(25).find("F1 ?: help"), std::string::npos);
  EXPECT_FALSE(screen->shows("P  punt"));  // not on third down
  match->drawPlayScreen(Situation{Side::Club, 95, 4, 5});
  EXPECT_TRUE(screen->shows("4th and goal on the " + match->teamName(Side::Opponents) + " 5"));
  EXPECT_TRUE(screen->shows("P  punt            F  field goal"));
  match->drawPlayScreen(Situation{Side::Opponents, 50, 2, 3});
  EXPECT_TRUE(screen->shows(match->teamName(Side::Opponents) + " ball, 2nd and 3 at midfield"));
  EXPECT_TRUE(screen->shows("5  blitz"));
  // A later period opens with how the last one ended.
  match->header.clubPoints = 10;
  match->header.opponentPoints = 7;
  match->period = match->state.period = 3;
  match->beginPeriod();
  match->drawPlayScreen(Situation{Side::Opponents, 50, 2, 3});
  EXPECT_TRUE(screen->shows("End of the second quarter: " + match->teamName(Side::Club) + " 10, " +
                            match->teamName(Side::Opponents) + " 7"));
  // ? asks for the help of the screen; the script runs out of keys there.
  EXPECT_THROW(match->chooseCalls(Situation{Side::Opponents, 10, 3, 1}, call, defence), Failure);
  EXPECT_TRUE(screen->shows(" CALLING THE DEFENCE "));
  EXPECT_TRUE(screen->shows("blitz"));
  // The opponents' punt on fourth and long deep in their end asks for no defence.
  reset("");
  match->callingPlays = true;
  EXPECT_NO_THROW(match->chooseCalls(Situation{Side::Opponents, 10, 4, 12}, call, defence));
  EXPECT_EQ(call, OffenseCall::Punt);
}

// The rest of the drive goes to the coordinator: the next screen is the other side's drive.
TEST_F(MatchCalls, LettingTheDriveRunHandsBackAtTheNextDrive) {
  reset("X");
  match->callingPlays = true;
  startDrive(Side::Club, 25, 5);
  match->playStep();
  EXPECT_EQ(match->caller, suite::Caller::CoordinatorForTheDrive);
  EXPECT_THROW(
      {
        for (int plays = 0; plays < 200; ++plays) match->playStep();
      },
      Failure);  // it asks for a defence once the opponents have the ball
  EXPECT_EQ(match->caller, suite::Caller::Manager);
  EXPECT_EQ(match->ball.side, Side::Opponents);
  EXPECT_TRUE(screen->shows(" Call the defence "));
  EXPECT_TRUE(screen->shows(" to play   timeouts: "));
}

// The manager's timeout stops the clock where the last play ended, once for each timeout
// left; the hurry-up is his until he turns it off.
TEST_F(MatchCalls, TheManagersClockKeys) {
  reset("TTTTSHI");
  match->callingPlays = true;
  startDrive(Side::Club, 30, 9);
  match->ball.timeouts[0] = 2;
  match->useTime(6, false, false);  // a run in bounds: the huddle runs the clock
  const int ranOn = match->ball.clock;
  ASSERT_LT(ranOn, suite::PeriodSeconds - 6);
  OffenseCall call = OffenseCall::InsideRun;
  DefenseCall defence = DefenseCall::Balanced;
  match->chooseCalls(Situation{Side::Club, 30, 2, 4}, call, defence);
  EXPECT_EQ(call, OffenseCall::ShortPass);
  EXPECT_EQ(match->ball.clock, suite::PeriodSeconds - 6);  // back to the play's end
  EXPECT_EQ(match->ball.timeouts[0], 1);  // one timeout for one huddle, the others refused
  EXPECT_TRUE(match->stepTimeout);
  EXPECT_TRUE(screen->shows("timeouts: " + match->teamName(Side::Club) + " 1"));
  match->chooseCalls(Situation{Side::Club, 30, 3, 4}, call, defence);
  EXPECT_EQ(call, OffenseCall::InsideRun);
  EXPECT_TRUE(match->managerHurries);
  EXPECT_TRUE(screen->shows("NO HUDDLE"));
}

// The club's try in the fourth period and its kick-off there: the manager's keys (the try's
// play among them), Enter the coordinator's choice either way.
TEST_F(MatchCalls, TheManagerChoosesTheTryAndTheKickOff) {
  struct Case {
    std::string keys;
    bool coordinators;
    bool two;
    std::optional<OffenseCall> play;
  };
  for (const Case& c :
       {Case{"\r", false, false, {}}, Case{"\r", true, true, {}}, Case{"x2K", true, false, {}},
        Case{"?xS", false, true, OffenseCall::ShortPass},
        Case{"1I", false, true, OffenseCall::InsideRun}}) {
    reset(c.keys);
    match->period = suite::RegularPeriods;
    std::optional<OffenseCall> play;
    EXPECT_EQ(match->chooseTwoPoints(c.coordinators, play), c.two) << c.keys;
    EXPECT_EQ(play, c.play) << c.keys;
    EXPECT_EQ(screen->device.keysLeft(), 0u) << c.keys;
  }
  EXPECT_TRUE(screen->shows(" The try "));
  EXPECT_TRUE(screen->shows("the coordinator's choice"));
  for (const Case& c : {Case{"\r", false, false, {}}, Case{"\r", true, true, {}},
                        Case{"xD", true, false, {}}, Case{"xN", false, true, {}}}) {
    reset(c.keys);
    match->period = suite::RegularPeriods;
    EXPECT_EQ(match->chooseOnside(c.coordinators), c.two) << c.keys;
    EXPECT_EQ(screen->device.keysLeft(), 0u) << c.keys;
  }
}

// The try's play counts: against each defence the inside run and the short pass go in more
// often than the long pass, and the defence that stops runs stops the run more than the pass;
// the manager's play is the one tried, kept in the calls as its own record.
TEST_F(MatchCalls, TheTwoPointTrysPlayCounts) {
  using suite::DefenseCall;
  match->measureStrengths();
  for (int d = 0; d < suite::DefenseCallCount; ++d) {
    const auto defence = static_cast<DefenseCall>(d);
    EXPECT_GT(match->twoPointChance(Side::Club, OffenseCall::InsideRun, defence),
              match->twoPointChance(Side::Club, OffenseCall::LongPass, defence));
    EXPECT_GT(match->twoPointChance(Side::Club, OffenseCall::ShortPass, defence),
              match->twoPointChance(Side::Club, OffenseCall::LongPass, defence));
  }
  EXPECT_LT(match->twoPointChance(Side::Club, OffenseCall::InsideRun, DefenseCall::RunStop),
            match->twoPointChance(Side::Club, OffenseCall::InsideRun, DefenseCall::Balanced));
  EXPECT_GT(match->twoPointChance(Side::Club, OffenseCall::PlayAction, DefenseCall::RunStop),
            match->twoPointChance(Side::Club, OffenseCall::PlayAction, DefenseCall::Balanced));
  match->ball.calls.clear();
  match->twoPointTry(Side::Club, OffenseCall::LongPass);
  ASSERT_EQ(match->ball.calls.size(), 3u);
  EXPECT_EQ(match->ball.calls.substr(0, 2), "TL");
}

// Two players of the squad with one surname are told apart by their initials.
TEST_F(MatchCalls, PlayersWhoShareASurnameAreNamedWithTheirInitials) {
  match->squad[match->lineUp[2]].name = "Al Evans";
  match->squad[match->lineUp[3]].name = "Bo Evans";
  match->random.setState(suite::stateOfSeed(3));
  int named = 0;
  for (int n = 0; n < 60; ++n) {
    match->playDown(Situation{Side::Club, 30, 1, 10}, OffenseCall::InsideRun,
                    DefenseCall::Balanced);
    const std::string& line = match->playLines[match->playLineCount];
    if (line.find("Evans") == std::string::npos) continue;
    ++named;
    EXPECT_TRUE(line.find("A. Evans") != std::string::npos ||
                line.find("B. Evans") != std::string::npos)
        << line;
  }
  EXPECT_GT(named, 10);
}

// Enter is the coordinator's whole call: its hurry-up and its timeouts come with it, as with Z.
TEST_F(MatchCalls, EnterIsTheCoordinatorsWholeCall) {
  for (const std::string& keys : {std::string("\r"), std::string("Z")}) {
    reset(keys);
    match->callingPlays = true;
    startDrive(Side::Club, 40, 5);
    match->period = suite::RegularPeriods;
    match->state.period = suite::RegularPeriods;
    match->ball.clock = 80;
    match->header.clubPoints = 10;
    match->header.opponentPoints = 14;
    match->playStep();
    // The club behind late hurries: its play's call records no manager, so a replay and the
    // coordinator's clock agree.
    const char clock = match->ball.calls[2];
    EXPECT_EQ((clock - 'a') & 1, 0) << keys;
  }
}

// The clock: where each kind of play leaves it, the two-minute warning, the timeouts of the
// side behind late, the end of a period and of the overtime.
TEST_F(MatchCalls, TheClockRunsAndStopsAsTheSportsRulesSay) {
  struct Case {
    const char* what;
    int period;
    int clock;
    int action;
    bool stops;
    bool hurry;
    int clubPoints;  // the club has the ball; the opponents have 14
    int week;
    int lowest;  // the clock after the play
    int highest;
    int clubTimeoutsAfter;
    int opponentTimeoutsAfter;
    bool ended;
  };
  const Case cases[] = {
      {"a run in bounds", 1, 600, 6, false, false, 14, 1, 600 - 6 - 37, 600 - 6 - 31, 3, 3, false},
      {"an incompletion", 1, 600, 5, true, false, 14, 1, 595, 595, 3, 3, false},
      {"no huddle", 3, 600, 6, false, true, 14, 1, 600 - 6 - 15, 600 - 6 - 10, 3, 3, false},
      {"the huddle meets the two-minute warning", 2, 150, 6, false, false, 14, 1, 120, 120, 3, 3,
       false},
      {"the play itself passes it", 4, 123, 6, true, false, 14, 1, 117, 117, 3, 3, false},
      {"no warning in the first period", 1, 150, 6, false, false, 14, 1, 107, 113, 3, 3, false},
      {"the overtime has its warning", 5, 150, 6, false, false, 10, 1, 120, 120, 3, 3, false},
      {"the side behind stops the clock on defence", 4, 100, 6, false, false, 21, 1, 94, 94, 3, 2,
       false},
      {"the side ahead lets it run", 4, 100, 6, false, false, 10, 1, 57, 63, 3, 3, false},
      {"the last play of a period", 1, 20, 6, false, false, 14, 1, 0, 0, 3, 3, true},
      {"a level overtime ends tied", 5, 4, 6, true, false, 14, 1, 0, 0, 3, 3, true},
      {"a knockout week plays on", 5, 4, 6, true, false, 14, 17, suite::OvertimeSeconds,
       suite::OvertimeSeconds, 2, 2, false},
  };
  for (const Case& c : cases) {
    match->period = 1;
    startDrive(Side::Club, 40, 3);
    match->period = c.period;
    match->state.week = c.week;
    match->ball.clock = c.clock;
    match->header.clubPoints = static_cast<Int>(c.clubPoints);
    match->header.opponentPoints = 14;
    match->useTime(c.action, c.stops, c.hurry);
    match->endOfClock();  // as the end of each step does
    EXPECT_GE(match->ball.clock, c.lowest) << c.what;
    EXPECT_LE(match->ball.clock, c.highest) << c.what;
    EXPECT_EQ(match->ball.timeouts[0], c.clubTimeoutsAfter) << c.what;
    EXPECT_EQ(match->ball.timeouts[1], c.opponentTimeoutsAfter) << c.what;
    EXPECT_EQ(match->periodEnded(), c.ended) << c.what;
    if (c.week <= suite::SeasonWeeks) {
      EXPECT_EQ(match->ball.own[0].possessionSeconds, c.clock - match->ball.clock) << c.what;
    }
  }
}

// Periods played one after the other: the ball goes on across the first and third periods'
// ends, the second half opens with the other side receiving, a tie brings the overtime's kick.
TEST_F(MatchCalls, ThePossessionCarriesAcrossThePeriodBreaks) {
  int overtimes = 0;
  for (std::uint32_t seed = 1; seed <= 80; ++seed) {
    match->header = MatchReportHeader{};
    match->state = suite::newMatchState(seed, 1, 1, Side::Club);
    match->state.period = 0;
    Side opening = Side::Club;
    for (int p = 1; p <= suite::OvertimePeriod; ++p) {
      match->period = p;
      match->figures = suite::PeriodFigures{};
      match->firstNewLine = match->header.scoringLineCount + 1;
      match->playPeriod();
      const suite::MatchState& end = match->ball;
      const suite::MatchState& next = match->state;
      if (p == 1) opening = other(end.secondHalfReceiver);
      if (match->matchDecided()) {
        EXPECT_EQ(next.period, 0);
        break;
      }
      EXPECT_EQ(next.period, p + 1);
      EXPECT_TRUE(next.calls.empty());
      if (p == 1 || p == 3) {
        EXPECT_EQ(next.clock, suite::PeriodSeconds);
        EXPECT_EQ(next.side, end.side);
        EXPECT_EQ(next.next, end.next);
        EXPECT_EQ(next.yardLine, end.yardLine);
        EXPECT_EQ(next.down, end.down);
        EXPECT_EQ(next.toGo, end.toGo);
        EXPECT_EQ(next.timeouts[0], end.timeouts[0]);
      } else if (p == 2) {
        EXPECT_EQ(next.next, suite::NextPlay::KickOff);
        EXPECT_EQ(next.side, other(opening));
        EXPECT_EQ(next.timeouts[0], suite::TimeoutsPerHalf);
        EXPECT_EQ(next.timeouts[1], suite::TimeoutsPerHalf);
      } else {
        ++overtimes;
        EXPECT_EQ(match->header.clubPoints, match->header.opponentPoints);
        EXPECT_EQ(next.next, suite::NextPlay::KickOff);
        EXPECT_EQ(next.clock, suite::OvertimeSeconds);
        EXPECT_EQ(next.timeouts[0], suite::TimeoutsInOvertime);
      }
    }
  }
  EXPECT_GT(overtimes, 0);
}

// The coordinators read the other side: a call repeated through a drive makes the opponents'
// defence lean to what stops it, and a defence repeated makes the offence lean to what beats it.
TEST_F(MatchCalls, ACallRepeatedForADriveChangesTheOpponentsCalls) {
  struct Case {
    OffenseCall repeated;
    DefenseCall answer;
  };
  const Case cases[] = {{OffenseCall::InsideRun, DefenseCall::RunStop},
                        {OffenseCall::LongPass, DefenseCall::Prevent},
                        {OffenseCall::ScreenPass, DefenseCall::RunStop}};
  const Situation firstDown{Side::Club, 40, 1, 10};
  auto answerShare = [&](DefenseCall answer) {
    match->random.setState(suite::stateOfSeed(77));
    int answered = 0;
    for (int n = 0; n < 400; ++n) answered += match->coordinatorDefense(firstDown) == answer;
    return answered / 400.0;
  };
  for (const Case& c : cases) {
    startDrive(Side::Club, 40, 1);
    const double before = answerShare(c.answer);
    for (int play = 0; play < 8; ++play) {
      match->observe(firstDown, c.repeated, DefenseCall::Balanced);
    }
    const double after = answerShare(c.answer);
    EXPECT_GT(after, before + 0.15) << suite::offenseCallName(c.repeated);
    EXPECT_GT(after, 0.4) << suite::offenseCallName(c.repeated);
  }
  // The other way: a prevent called on every down invites the runs under it.
  startDrive(Side::Club, 40, 1);
  auto runs = [&] {
    match->random.setState(suite::stateOfSeed(78));
    int run = 0;
    for (int n = 0; n < 400; ++n) {
      const OffenseCall call = match->coordinatorOffense(firstDown);
      run += call == OffenseCall::InsideRun || call == OffenseCall::OutsideRun;
    }
    return run / 400.0;
  };
  const double runsBefore = runs();
  for (int play = 0; play < 8; ++play) {
    match->observe(firstDown, OffenseCall::ShortPass, DefenseCall::Prevent);
  }
  EXPECT_GT(runs(), runsBefore + 0.05);
}

}  // namespace
}  // namespace sideline::testing
