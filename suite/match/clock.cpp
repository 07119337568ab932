// The clock: the seconds a play and its huddle take, the two-minute warning, the timeouts of
// the manager and the coordinators, the hurry-up, the kneel-down and the spike, and the
// period's end, the overtime's rule among them.
#include <algorithm>
#include <string>

#include "suite/match/match.h"
#include "suite/match/play_model.h"

namespace sideline::suite {

std::string periodClockText(int seconds) {
  const int s = std::max(0, seconds);
  return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

bool Match::twoMinutePeriod() const {
  return period == 2 || period == RegularPeriods || period == OvertimePeriod;
}

bool Match::managerTimeout() {
  int& left = ball.timeouts[0];
  if (left <= 0 || lastHuddle <= 0) return false;
  --left;
  ball.clock += lastHuddle;
  int& held = ball.own[sideIndex(ball.side)].possessionSeconds;
  held = std::max(0, held - lastHuddle);
  lastHuddle = 0;
  notePlayLine("Timeout, " + teamName(Side::Club) + " (" + std::to_string(left) + " left), " +
               periodClockText(ball.clock) + " to play");
  return true;
}

// The overtime's rule: both sides have the ball unless the first possession ends in a
// touchdown; a touchdown or a safety ends it at once; otherwise it ends when a possession
// ends (or a score is made) with both sides having had the ball and the points apart.
void Match::checkOvertime(bool touchdownScored, bool safetyScored) {
  if (period != OvertimePeriod || decided) return;
  const bool apart = header.clubPoints != header.opponentPoints;
  const bool bothHadIt = ball.overtimePossessions[0] > 0 && ball.overtimePossessions[1] > 0;
  if (touchdownScored || safetyScored || (bothHadIt && apart)) {
    decided = true;
    ended = true;
  }
}

void Match::endOfClock() {
  if (ball.clock > 0 || ended) return;
  const bool tied = header.clubPoints == header.opponentPoints;
  if (period == OvertimePeriod && tied && isKnockoutWeek(state.week)) {
    ball.clock = OvertimeSeconds;  // a knockout week plays on until a score
    ball.timeouts[0] = ball.timeouts[1] = TimeoutsInOvertime;
    notePlayLine("The overtime is over with the score level: another overtime");
    return;
  }
  ended = true;
  if (period == OvertimePeriod || (period == RegularPeriods && !tied)) decided = true;
}

bool Match::hurries(Side side) const {
  if (period == 2) return ball.clock <= TwoMinutes;
  if (period < RegularPeriods) return false;
  const int m = margin(side);
  return (m < 0 && ball.clock <= 300) || (m == 0 && ball.clock <= TwoMinutes);
}

// The last snap the offence can count on before the clock runs out: a play and its huddle
// would take the rest, and no timeout is left to stop it.
bool Match::lastSnap(Side offence) const {
  if (ball.clock <= 8) return true;
  if (ball.timeouts[sideIndex(offence)] > 0) return false;
  return ball.clock <= (hurries(offence) ? 24 : 45);
}

// The coordinator's timeouts: the side behind late in the match stops the clock on defence;
// an offence in a hurry stops it near the end of a half.
bool Match::coordinatorTimeout(Side offence) {
  const Side defence = other(offence);
  auto use = [&](Side side) {
    int& left = ball.timeouts[sideIndex(side)];
    if (left <= 0 || (side == Side::Club && stepByManager)) return false;
    --left;
    notePlayLine("Timeout, " + teamName(side) + " (" + std::to_string(left) + " left), " +
                 periodClockText(ball.clock) + " to play");
    return true;
  };
  if (period >= RegularPeriods && margin(defence) <= 0 && margin(defence) >= -16 &&
      ball.clock <= 150) {
    return use(defence);
  }
  if (hurries(offence) && ball.clock <= (period == 2 ? 40 : 90)) return use(offence);
  return false;
}

// The play took actionSeconds; the clock runs on through the huddle unless it stops.
void Match::useTime(int actionSeconds, bool clockStops, bool hurry) {
  const Side offence = ball.side;
  const int before = ball.clock;
  auto spend = [&](int seconds) {
    const int spent = std::min(seconds, ball.clock);
    ball.clock -= spent;
    int& held = ball.own[sideIndex(offence)].possessionSeconds;
    held = std::min(9999, held + spent);
  };
  spend(actionSeconds);
  lastHuddle = 0;
  bool stops = clockStops;
  if (twoMinutePeriod() && before > TwoMinutes && ball.clock <= TwoMinutes && ball.clock > 0) {
    notePlayLine("Two-minute warning");
    stops = true;
  }
  if (!stops && ball.clock > 0 && !coordinatorTimeout(offence)) {
    const int huddle = hurry ? whole(10, 15) : whole(31, 37);
    const int clockBefore = ball.clock;
    if (twoMinutePeriod() && ball.clock > TwoMinutes && ball.clock - huddle <= TwoMinutes) {
      spend(ball.clock - TwoMinutes);
      notePlayLine("Two-minute warning");
    } else {
      spend(huddle);
      lastHuddle = clockBefore - ball.clock;
    }
  }
}

// A kneel-down runs the clock at a yard's cost, a spike stops it; each takes a down.
void Match::clockPlay(const Situation& where, OffenseCall call) {
  const Side side = where.side;
  if (where.down == 4) count(side, FourthDownsTried);
  if (where.down == 3) count(side, ThirdDownsTried);
  const int thrower = side == Side::Club ? passer() : 0;
  const std::string who = thrower != 0 ? playerName(thrower) : teamName(side);
  const bool kneel = call == OffenseCall::Kneel;
  if (kneel) {
    const int loss = where.yardLine > 1 ? 1 : 0;
    count(side, Rushes);
    count(side, RushingYards, -loss);
    if (thrower != 0) notePlay(figures.rushing[thrower], -loss, false);
    if (side == Side::Opponents && opponentsCredited && opponentPasser() != 0) {
      notePlay(opponentFigures.rushing[opponentPasser()], -loss, false);
    }
    notePlayLine("Kneel: " + who + " takes a knee, " + yardsText(-loss));
    ball.yardLine -= loss;
    ball.toGo += loss;
  } else {
    count(side, PassesTried);
    if (thrower != 0) figures.passer[2] = checkedInt(long{figures.passer[2]} + 1);
    if (side == Side::Opponents) creditOpponentPass(2, 1);
    notePlayLine("Spike: " + who + " throws the ball down, the clock stopped");
  }
  if (++ball.down > 4) {
    notePlayLine("Turnover on downs");
    useTime(kneel ? 2 : 1, true, false);
    changePossession(other(side), Field - ball.yardLine);
    return;
  }
  useTime(kneel ? 2 : 1, !kneel, false);
}

// Ahead late, the offence kneels when the downs it has left run out the clock; at the end
// of the first half deep in its own end it kneels too.
bool Match::kneels(const Situation& where) const {
  if (where.down > 3) return false;
  if (period == 2) return ball.clock <= 20 && where.yardLine < 40;
  if (period < RegularPeriods || margin(where.side) <= 0) return false;
  const int kneelsLeft = 4 - where.down;
  const int stopped = std::min(kneelsLeft, ball.timeouts[sideIndex(other(where.side))]);
  return ball.clock <= (kneelsLeft - stopped) * 33 + stopped * 2;
}

}  // namespace sideline::suite
