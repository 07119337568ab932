// A down from scrimmage: the offence's call against the defence's. The call gives the shape of
// the gain, the defence shifts it, and the abilities of the players in the play (the opponents
// are one strength figure) give the edge; one draw decides what happened, a second how far.
// Then what the down did to the ball: a first down, a turnover, a safety or a touchdown.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/numbers/failure.h"
#include "suite/match/match.h"
#include "suite/match/play_model.h"

namespace sideline::suite {

namespace {

constexpr const char* OffenseCallNames[] = {
    "Run inside", "Run outside", "Short pass", "Long pass", "Play action",
    "Screen",     "Punt",        "Field goal", "Kneel",     "Spike"};
constexpr const char* DefenseCallNames[] = {"run stop", "balanced", "pass rush", "prevent",
                                            "blitz"};

// The call's shape, what the defence called does to it, the side with the ball and its
// yards to the goal.
struct PlayTerms {
  const CallShape& shape;
  const Counter& counter;
  Side side;
  bool club;
  int toGoal;
};

PlayTerms termsOf(const Situation& where, OffenseCall call, DefenseCall defence) {
  return PlayTerms{Shapes[callIndex(call)], Counters[callIndex(defence)][callIndex(call)],
                   where.side, where.side == Side::Club, Field - where.yardLine};
}

}  // namespace

std::string_view offenseCallName(OffenseCall call) {
  return OffenseCallNames[callIndex(call)];
}

std::string_view defenseCallName(DefenseCall call) {
  return DefenseCallNames[callIndex(call)];
}

void Match::playCalls(const Situation& where, OffenseCall call, DefenseCall defence, bool hurry) {
  const Side side = where.side;
  if (call == OffenseCall::Punt) {
    punt(side, where.yardLine);
    return;
  }
  if (call == OffenseCall::FieldGoal) {
    fieldGoal(side, where.yardLine);
    return;
  }
  if (call == OffenseCall::Kneel || call == OffenseCall::Spike) {
    clockPlay(where, call);
    return;
  }
  if (penaltyBeforeSnap(where, call, defence)) return;
  if (where.down == 4) count(side, FourthDownsTried);
  if (where.down == 3) count(side, ThirdDownsTried);
  hurryYards = hurry ? 1 : 0;  // no huddle: less time a play and a little less gain
  const PlayOutcome outcome = playDown(where, call, defence);
  hurryYards = 0;
  if (watcher != nullptr) watcher->down(side, outcome);
  observe(where, call, defence);
  resolveDown(where, outcome, hurry);
}

// What the down did to the ball: a turnover, a safety, a touchdown, a first down or the next
// down (a turnover on downs after the fourth), and the clock it took.
void Match::resolveDown(const Situation& where, const PlayOutcome& outcome, bool hurry) {
  const Side side = where.side;
  const Side defenceSide = other(side);
  const int action = outcome.incomplete ? 5 : whole(5, 8);
  const int gain = outcome.gain;
  if (outcome.turnover) {
    const int spot = Field - (where.yardLine + gain);
    if (outcome.returnTouchdown) {
      if (!outcome.passing) creditFumbleReturn(defenceSide, outcome.returner);
      ++ball.own[sideIndex(defenceSide)].returnTouchdowns;
      count(defenceSide, Touchdowns);
      useTime(action, true, false);
      touchdown(defenceSide, outcome.passing ? "interception return" : "fumble return");
      return;
    }
    useTime(action, true, false);
    changePossession(defenceSide, spot);
    return;
  }
  if (gain >= where.toGo && where.down == 3) count(side, ThirdDownsMade);
  if (gain >= where.toGo && where.down == 4) count(side, FourthDownsMade);
  const int newLine = where.yardLine + gain;
  if (newLine <= 0) {
    useTime(action, true, false);
    safety(defenceSide);
    return;
  }
  if (newLine >= Field) {
    count(side, Touchdowns);
    count(side, outcome.passing ? PassingTouchdowns : RushingTouchdowns);
    const int thrower = passer();
    if (side == Side::Club && outcome.passing && thrower != 0) {
      figures.passer[4] = checkedInt(long{figures.passer[4]} + 1);
    }
    if (side == Side::Opponents && outcome.passing) creditOpponentPass(4, 1);
    std::string how;
    if (outcome.scorer != 0) how = playerName(outcome.scorer) + " ";
    how += commaNumber(gain) + " yd " + (outcome.passing ? "pass" : "run");
    useTime(action, true, false);
    touchdown(side, how);
    return;
  }
  ball.yardLine = newLine;
  if (gain >= where.toGo) {
    ball.down = 1;
    ball.toGo = std::min(10, Field - newLine);
  } else {
    ball.toGo -= gain;
    if (++ball.down > 4) {
      notePlayLine("Turnover on downs");
      useTime(action, true, false);
      changePossession(defenceSide, Field - newLine);
      return;
    }
  }
  const bool late =
      twoMinutePeriod() && ball.clock <= (period == RegularPeriods ? 300 : TwoMinutes);
  useTime(action, outcome.incomplete || (outcome.outOfBounds && late), hurry);
}

// A penalty called on the play before it counts: false start and offside stop it before
// the snap, holding takes it back (in the offence's own end zone it is a safety), pass
// interference gives the ball at the foul's spot. Near a
// goal line a penalty is half the distance to it; where that is no yard at all, the play goes
// on as if no flag had come.
bool Match::penaltyBeforeSnap(const Situation& where, OffenseCall call, DefenseCall defenceCall) {
  const Side offence = where.side;
  const Side defence = other(offence);
  const Real draw = chance();
  const bool pass = Shapes[callIndex(call)].pass;
  // The flag's line names its yards; a foul that costs points instead (yards 0) names none.
  auto flag = [&](Side on, int yards, const std::string& what) {
    OwnFigures& f = ball.own[sideIndex(on)];
    f.penalties = std::min(9999, f.penalties + 1);
    f.penaltyYards = std::min(9999, f.penaltyYards + std::abs(yards));
    std::string line = std::string(offenseCallName(call)) + " v " +
                       std::string(defenseCallName(defenceCall)) + ": FLAG, " + what + ", " +
                       teamName(on);
    if (yards != 0) {
      line += ", " + commaNumber(std::abs(yards)) + (std::abs(yards) == 1 ? " yd" : " yds");
    }
    notePlayLine(line);
  };
  if (draw < 0.027f) {
    const int yards = std::min(5, ball.yardLine / 2);
    if (yards == 0) return false;
    flag(offence, yards, "false start");
    ball.yardLine -= yards;
    ball.toGo += yards;
    useTime(0, true, false);
    return true;
  }
  if (draw < 0.044f) {
    const int yards = std::min(5, (Field - ball.yardLine) / 2);
    if (yards == 0) return false;
    flag(defence, yards, "offside");
    ball.yardLine += yards;
    ball.toGo -= yards;
    if (ball.toGo <= 0) {
      ball.down = 1;
      ball.toGo = std::min(10, Field - ball.yardLine);
    }
    useTime(0, true, false);
    return true;
  }
  if (draw < 0.082f) {
    if (ball.yardLine <= 10) {  // held in its own end zone
      flag(offence, 0, "holding in the end zone");
      useTime(6, true, false);
      safety(defence);
      return true;
    }
    const int yards = std::min(10, ball.yardLine / 2);
    if (yards == 0) return false;
    flag(offence, yards, "holding");
    ball.yardLine = std::max(1, ball.yardLine - yards);
    ball.toGo += yards;
    useTime(6, true, false);
    return true;
  }
  if (pass && draw < 0.092f) {
    const int yards = std::min(whole(8, 25), Field - 1 - ball.yardLine);
    if (yards == 0) return false;
    flag(defence, yards, "pass interference");
    ball.yardLine += yards;
    ball.down = 1;
    ball.toGo = std::min(10, Field - ball.yardLine);
    useTime(6, true, false);
    return true;
  }
  return false;
}

PlayOutcome Match::playDown(const Situation& where, OffenseCall call, DefenseCall defence) {
  // A kick is no down: its tables stop at the six plays.
  if (callIndex(call) >= PlayCallCount) throw Failure("Subscript out of range");
  std::string line =
      std::string(offenseCallName(call)) + " v " + std::string(defenseCallName(defence)) + ": ";
  const PlayOutcome outcome = Shapes[callIndex(call)].pass ? passPlay(where, call, defence, line)
                                                           : runPlay(where, call, defence, line);
  notePlayLine(line);
  return outcome;
}

PlayOutcome Match::runPlay(const Situation& where, OffenseCall call, DefenseCall defence,
                           std::string& line) {
  const auto [shape, counter, side, club, toGoal] = termsOf(where, call, defence);
  const int carrier = club ? rolePlayer(Role::Rusher) : 0;
  const int tackler = club ? 0 : rolePlayer(Role::Tackler);
  const Real edge = playEdge(side, placeAbility(club ? carrier : tackler));

  const Real fumble = clampReal(shape.lost + counter.lost - edge * 0.02f, 0.003f, 0.04f);
  const Real longGain = clampReal(shape.longGain + counter.longGain + edge * 0.2f, 0.01f, 0.4f);
  const Real what = chance();
  const Real howFar = chance();
  int gain = spread(howFar, shape.low, shape.high) + counter.yards + scaled(edge, 16) - hurryYards;
  if (what >= fumble && what < fumble + longGain) {
    gain = shape.high + shape.longLow + breakaway(howFar, Field);
  }
  gain = std::min(gain, toGoal);
  count(side, Rushes);
  count(side, RushingYards, gain);
  if (carrier != 0) notePlay(figures.rushing[carrier], gain, gain == toGoal);
  if (!club && opponentsCredited) {
    notePlay(opponentFigures.rushing[creditOpponent(Role::Rusher)], gain, gain == toGoal);
  }

  PlayOutcome outcome{gain, false, false, carrier};
  outcome.outOfBounds = chance() < (call == OffenseCall::OutsideRun ? 0.25f : 0.06f);
  line += (club ? playerName(carrier) : teamName(side)) + " for " + yardsText(gain);
  if (gain == toGoal) {
    line += ", TOUCHDOWN";
  } else if (what < fumble) {
    count(side, Fumbles);
    outcome.turnover = true;
    outcome.returnTouchdown = chance() < 0.06f;
    if (!club) outcome.returner = rolePlayer(Role::Tackler);
    line += ", FUMBLE, " + teamName(other(side)) + " ball";
    if (outcome.returnTouchdown) line += ", returned for a TOUCHDOWN";
  } else if (!club) {
    line += ", tackle " + playerName(tackler);
  }
  return outcome;
}

PlayOutcome Match::passPlay(const Situation& where, OffenseCall call, DefenseCall defence,
                            std::string& line) {
  const auto [shape, counter, side, club, toGoal] = termsOf(where, call, defence);
  PassPlayers who;
  who.thrower = club ? passer() : 0;
  who.target = club ? rolePlayer(passTargetRole(call)) : 0;
  who.defender = club ? 0 : rolePlayer(Role::Cover);
  const Real passerAbility = who.thrower != 0 ? placeAbility(who.thrower) : offenseAverage;
  const Real edge = playEdge(
      side, club ? (passerAbility + placeAbility(who.target)) / 2 : placeAbility(who.defender));
  if (club) who.thrown = who.thrower != 0 ? playerName(who.thrower) : teamName(side);

  const Real sack = clampReal(shape.sack + counter.sack - edge * 0.1f, 0.01f, 0.25f);
  const Real intercept = clampReal(shape.lost + counter.lost - edge * 0.05f, 0.004f, 0.1f);
  // Near the goal the field is short and the windows tight.
  const Real squeeze = toGoal <= RedZone ? RedZoneSqueeze : 0;
  const Real complete = clampReal(shape.complete + counter.complete + edge - squeeze, 0.2f, 0.92f);
  const Real longGain = clampReal(shape.longGain + counter.longGain + edge * 0.2f, 0.01f, 0.45f);
  const Real what = chance();
  const Real howFar = chance();

  if (what < sack) return sacked(side, who, howFar, line);
  count(side, PassesTried);
  if (who.thrower != 0) figures.passer[2] = checkedInt(long{figures.passer[2]} + 1);
  if (!club) creditOpponentPass(2, 1);
  if (what < sack + intercept) return intercepted(side, toGoal, who, howFar, line);
  // The rest of the draw splits into completions, long ones first, and incompletions.
  const Real rest = (what - sack - intercept) / (1 - sack - intercept);
  if (rest >= complete) {
    line += club ? who.thrown + " to " + playerName(who.target) + ", incomplete"
                 : "incomplete, " + playerName(who.defender) + " covering";
    PlayOutcome outcome{0, false, true, 0};
    outcome.incomplete = true;
    return outcome;
  }
  int gain = spread(howFar, shape.low, shape.high) + counter.yards + scaled(edge, 13) - hurryYards;
  if (rest < complete * longGain) gain = shape.high + shape.longLow + breakaway(howFar, Field);
  gain = std::min(std::max(gain, -3), toGoal);
  count(side, PassesCompleted);
  count(side, PassingYards, gain);
  if (who.thrower != 0) {
    figures.passer[1] = checkedInt(long{figures.passer[1]} + 1);
    figures.passer[3] = checkedInt(long{figures.passer[3]} + gain);
  }
  if (who.target != 0) notePlay(figures.receiving[who.target], gain, gain == toGoal);
  if (!club && opponentsCredited) {
    creditOpponentPass(1, 1);
    creditOpponentPass(3, gain);
    notePlay(opponentFigures.receiving[creditOpponent(passTargetRole(call))], gain, gain == toGoal);
  }
  line += club ? who.thrown + " to " + playerName(who.target) + ", " + yardsText(gain)
               : "complete, " + yardsText(gain);
  if (gain == toGoal) {
    line += ", TOUCHDOWN";
  } else if (!club) {
    line += ", tackle " + playerName(who.defender);
  }
  PlayOutcome outcome{gain, false, true, who.target};
  outcome.outOfBounds = chance() < 0.2f;
  return outcome;
}

// The passer sacked: the loss, and the club's sacker (or two sharing it) credited.
PlayOutcome Match::sacked(Side side, const PassPlayers& who, Real howFar, std::string& line) {
  const int loss = spread(howFar, 3, 9);
  count(side, TimesSacked);
  count(side, SackYards, loss);
  if (side == Side::Club) {
    line += who.thrown + " sacked for " + yardsText(-loss);
    if (opponentsCredited) {
      const int first = creditOpponent(Role::Sacker);
      if (credit.randomUnit() < 0.2f) {
        opponentFigures.sacks[first] += 0.5f;
        opponentFigures.sacks[creditOpponent(Role::Sacker)] += 0.5f;
      } else {
        opponentFigures.sacks[first] += 1.0f;
      }
    }
  } else {
    const int first = rolePlayer(Role::Sacker);
    line += playerName(first) + " sacks the passer for " + yardsText(-loss);
    if (chance() < 0.2f) {
      const int second = rolePlayer(Role::Sacker);
      figures.sacks[first] += 0.5f;
      figures.sacks[second] += 0.5f;
      if (second != first) line += " with " + playerName(second);
    } else {
      figures.sacks[first] += 1.0f;
    }
  }
  return PlayOutcome{-loss, false, true, 0};
}

// The pass intercepted: where the interceptor catches it, and his return, all the way now and
// then.
PlayOutcome Match::intercepted(Side side, int toGoal, const PassPlayers& who, Real howFar,
                               std::string& line) {
  const bool club = side == Side::Club;
  count(side, TimesIntercepted);
  const int travel = std::min(spread(howFar, 5, 25), toGoal - 1);
  // The interceptor stands on his own toGoal - travel yard line.
  const int toHisGoal = Field - (toGoal - travel);
  const bool allTheWay = chance() < 0.09f;
  int returned = allTheWay ? toHisGoal : std::min(whole(0, 25), toHisGoal - 1);
  if (club) {
    if (who.thrower != 0) figures.passer[5] = checkedInt(long{figures.passer[5]} + 1);
    if (opponentsCredited) {
      notePlay(opponentFigures.interceptions[creditOpponent(Role::Cover)], returned, allTheWay);
    }
    line += who.thrown + " to " + playerName(who.target) + ", INTERCEPTED";
    if (allTheWay) line += ", returned for a TOUCHDOWN";
  } else {
    notePlay(figures.interceptions[who.defender], returned, allTheWay);
    creditOpponentPass(5, 1);
    line += "INTERCEPTED by " + playerName(who.defender) + ", returned " + yardsText(returned);
    if (allTheWay) line += ", TOUCHDOWN";
  }
  PlayOutcome outcome{travel - returned, true, true, 0};
  outcome.returnTouchdown = allTheWay;
  outcome.returner = club ? 0 : who.defender;
  return outcome;
}

}  // namespace sideline::suite
