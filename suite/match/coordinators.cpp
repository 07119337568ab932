// The coordinators: each side's offence and defence call by the down, the distance, the score
// and the clock, and lean towards what beats the other side's habits, read from the calls it
// has made this match (the older ones fading), the earlier periods' read again from the state.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "suite/match/match.h"
#include "suite/match/play_model.h"

namespace sideline::suite {

namespace {

// What a call is worth against a defence in yards a play, from the model's own tables: the
// ordinary and the long gain by their chances, a sack's loss, a turnover as forty yards.
double callValue(int c, int d) {
  const CallShape& s = Shapes[c];
  const Counter& k = Counters[d][c];
  const double ordinary = (s.low + s.high) / 2.0 + k.yards;
  const double longGain = std::clamp(static_cast<double>(s.longGain + k.longGain), 0.01, 0.45);
  const double gain = (1 - longGain) * ordinary + longGain * (s.high + s.longLow + BreakawayMean);
  const double lost = s.lost + k.lost;
  if (!s.pass) return gain - lost * 40;
  const double sack = std::clamp(static_cast<double>(s.sack + k.sack), 0.01, 0.25);
  const double complete = std::clamp(static_cast<double>(s.complete + k.complete), 0.2, 0.92);
  return (1 - sack - lost) * complete * gain - sack * 6 - lost * 40;
}

// How hard a coordinator leans on what it has read: weights fall by this much a yard.
constexpr double Lean = 1.2;
constexpr double OffenceLean = 0.5;
constexpr double Floor = 15;  // every call keeps a part, so that no habit is a certainty

}  // namespace

// A club's styles shift its coordinator's weights: a run-heavy offence runs more, a
// pass-heavy one throws more; an aggressive defence rushes and blitzes more, a cautious one
// keeps back. The manager's club has no style of its own.
double Match::offenceStyle(Side side, int call) const {
  const Int style = side == Side::Club ? clubOffence : opponentOffence;
  if (style == 0 || style == static_cast<Int>(Offence::Balanced)) return 1;
  const bool run = call <= callIndex(OffenseCall::OutsideRun);
  const bool runHeavy = style == static_cast<Int>(Offence::RunHeavy);
  return run == runHeavy ? 1.5 : 0.7;
}

double Match::defenceStyle(Side side, int defence) const {
  const Int style = side == Side::Club ? clubDefence : opponentDefence;
  if (style == 0) return 1;
  const bool pressure =
      defence == callIndex(DefenseCall::PassRush) || defence == callIndex(DefenseCall::Blitz);
  const bool aggressive = style == static_cast<Int>(Defence::Aggressive);
  return pressure == aggressive ? 1.15 : 0.9;
}

int Match::situationClass(const Situation& where) {
  if (where.toGo <= 2) return 0;
  return where.toGo >= 7 && where.down >= 2 ? 2 : 1;
}

void Match::observe(const Situation& where, OffenseCall call, DefenseCall defence) {
  if (callIndex(call) >= PlayCallCount) return;
  const int k = situationClass(where);
  const int down = std::clamp(where.down, 1, 4);
  readDown(where.side, k, down, callIndex(call), callIndex(defence));
  // Kept for the periods to come; the oldest go first, long faded.
  if (ball.read.size() + ReadCharacters > static_cast<std::size_t>(MostReadText)) {
    ball.read.erase(0, ReadCharacters);
  }
  ball.read += static_cast<char>('a' + sideIndex(where.side) * DownKinds + k);
  ball.read += static_cast<char>('0' + down);
  ball.read += PlayKeys[static_cast<std::size_t>(callIndex(call))];
  ball.read += DefenseCallKeys[static_cast<std::size_t>(callIndex(defence))];
  // The scouting tally: in the state the period ends with, so a replayed period counts once.
  noteCalls(ball.scouted, week.opponent, where.side == Side::Club, callIndex(call),
            callIndex(defence));
}

void Match::readDown(Side offence, int kind, int down, int call, int defence) {
  offenceRead[sideIndex(offence)].observe(kind, down, call);
  defenceRead[sideIndex(other(offence))].observe(kind, down, defence);
}

void Match::readAgain(std::string_view read) {
  for (int side = 0; side < 2; ++side) {
    offenceRead[side] = {};
    defenceRead[side] = {};
  }
  for (std::size_t at = 0; at + ReadCharacters <= read.size(); at += ReadCharacters) {
    const int sideAndKind = read[at] - 'a';
    const int down = read[at + 1] - '0';
    const std::size_t call = PlayKeys.find(read[at + 2]);
    const std::size_t defence = DefenseCallKeys.find(read[at + 3]);
    if (sideAndKind < 0 || sideAndKind >= 2 * DownKinds || down < 1 || down > 4 ||
        call == std::string_view::npos || defence == std::string_view::npos) {
      continue;  // the checker names it; MATCH stops on it before
    }
    readDown(sideAndKind < DownKinds ? Side::Club : Side::Opponents, sideAndKind % DownKinds, down,
             static_cast<int>(call), static_cast<int>(defence));
  }
}

int Match::pickFrom(const double* weights, int count) {
  double total = 0;
  for (int k = 0; k < count; ++k) total += weights[k];
  double draw = static_cast<double>(chance()) * total;
  for (int k = 0; k < count; ++k) {
    draw -= weights[k];
    if (draw < 0) return k;
  }
  return count - 1;
}

OffenseCall Match::coordinatorOffense(const Situation& where) {
  const int kick = Field - where.yardLine + 17;
  const Real kicker =
      where.side == Side::Club ? effectiveAbility(23) : static_cast<Real>(week.strength);
  const bool inRange = kick <= std::min(56, longestFieldGoal(kicker));
  const int behind = -margin(where.side);
  // Behind late, or behind at all in the overtime, where a punt hands the other side the win.
  const bool late = (period == RegularPeriods && ball.clock <= 240) || period == OvertimePeriod;
  if (kneels(where)) return OffenseCall::Kneel;
  if (twoMinutePeriod() && lastSnap(where.side) && inRange &&
      (period == 2 || (behind >= 0 && behind <= 3))) {
    return OffenseCall::FieldGoal;
  }
  if (where.down == 4) {
    // Behind late: a field goal only when it draws level or leads, else go for it.
    if (late && behind > 0) {
      if (inRange && behind <= 3) return OffenseCall::FieldGoal;
      return where.toGo <= 3 ? OffenseCall::ShortPass : OffenseCall::LongPass;
    }
    if (inRange && !(where.toGo <= 1 && chance() < 0.3f)) return OffenseCall::FieldGoal;
    const bool goForIt = (where.toGo <= 4 && where.yardLine >= 45) ||
                         (where.toGo <= 3 && where.yardLine >= 40) ||
                         (where.toGo <= 1 && where.yardLine >= 30);
    if (!goForIt) return OffenseCall::Punt;
    return where.toGo <= 1 ? OffenseCall::InsideRun : OffenseCall::ShortPass;
  }
  // Weights of run inside, run outside, short pass, long pass, play action and screen.
  static constexpr int ShortYardage[] = {45, 15, 20, 5, 15, 0};
  static constexpr int Ordinary[] = {36, 22, 18, 6, 10, 8};
  static constexpr int LongYardage[] = {12, 8, 38, 16, 12, 14};
  static constexpr int Hurrying[] = {5, 10, 40, 25, 5, 15};
  static constexpr int RunningItOut[] = {60, 30, 5, 0, 5, 0};
  const bool longYardage = where.toGo >= 7 && where.down >= 2;
  const int* weights = where.toGo <= 2 ? ShortYardage : longYardage ? LongYardage : Ordinary;
  if (hurries(where.side)) weights = Hurrying;
  if (late && behind < 0) weights = RunningItOut;
  // The defence read, its habits and its sequences: the calls that beat it weigh more.
  static constexpr double Balanced[DefenseCallCount] = {0, 1, 0, 0, 0};
  const CallReading<DefenseCallCount>& read = defenceRead[sideIndex(other(where.side))];
  const int kind = situationClass(where);
  double share[DefenseCallCount];
  read.forecast(kind, where.down, Balanced, share);
  const double total = read.seen(kind);
  double w[PlayCallCount];
  double value[PlayCallCount];
  double best = -1e9;
  for (int c = 0; c < PlayCallCount; ++c) {
    value[c] = 0;
    for (int d = 0; d < DefenseCallCount; ++d) value[c] += share[d] * callValue(c, d);
    best = std::max(best, value[c]);
  }
  const double sure = total / (total + 2);
  for (int c = 0; c < PlayCallCount; ++c) {
    w[c] = (weights[c] * offenceStyle(where.side, c) + Floor) *
           std::exp(-(best - value[c]) * OffenceLean * sure);
  }
  return static_cast<OffenseCall>(pickFrom(w, PlayCallCount));
}

DefenseCall Match::coordinatorDefense(const Situation& where) {
  // Weights of run stop, balanced, pass rush, prevent and blitz.
  static constexpr int ShortYardage[] = {55, 25, 0, 0, 20};
  static constexpr int Ordinary[] = {20, 45, 20, 0, 15};
  static constexpr int PassingDown[] = {0, 20, 35, 30, 15};
  const int* weights = where.toGo <= 2                      ? ShortYardage
                       : where.toGo >= 7 && where.down >= 3 ? PassingDown
                                                            : Ordinary;
  // The offence read, its habits and its sequences: the defences that stop it weigh more;
  // ahead late, the deep ball is what to stop, behind late the clock.
  static constexpr double Even[PlayCallCount] = {1.0 / 6, 1.0 / 6, 1.0 / 6,
                                                 1.0 / 6, 1.0 / 6, 1.0 / 6};
  const CallReading<PlayCallCount>& read = offenceRead[sideIndex(where.side)];
  const int kind = situationClass(where);
  double share[PlayCallCount];
  read.forecast(kind, where.down, Even, share);
  const double total = read.seen(kind);
  double w[DefenseCallCount];
  double value[DefenseCallCount];
  double best = 1e9;
  for (int d = 0; d < DefenseCallCount; ++d) {
    value[d] = 0;
    for (int c = 0; c < PlayCallCount; ++c) value[d] += share[c] * callValue(c, d);
    best = std::min(best, value[d]);
  }
  const double sure = total / (total + 2);
  const bool late = period >= RegularPeriods && ball.clock <= 300;
  const int lead = -margin(where.side);
  for (int d = 0; d < DefenseCallCount; ++d) {
    w[d] = (weights[d] * defenceStyle(other(where.side), d) + Floor) *
           std::exp(-(value[d] - best) * Lean * sure);
  }
  if (late && lead > 0 && lead <= 8) w[3] += 20;  // prevent
  if (late && lead < 0) w[4] += 15;               // blitz
  return static_cast<DefenseCall>(pickFrom(w, DefenseCallCount));
}

OffenseCall ClubPolicy::offenceCall(const Situation& where, OffenseCall coordinators) {
  if (coordinators == OffenseCall::Kneel) return coordinators;
  const bool kick = coordinators == OffenseCall::Punt || coordinators == OffenseCall::FieldGoal;
  std::size_t key = std::string_view::npos;
  if (!byDown.empty()) {
    if (where.down > 3) return coordinators;
    key = PlayKeys.find(byDown[static_cast<std::size_t>(where.down - 1) % byDown.size()]);
  } else if (!offence.empty()) {
    if (where.down == 4 && kick) return coordinators;
    key = PlayKeys.find(offence[offenceTurn++ % offence.size()]);
  }
  return key == std::string_view::npos ? coordinators : static_cast<OffenseCall>(key);
}

DefenseCall ClubPolicy::defenceCall(DefenseCall coordinators) {
  if (defence.empty()) return coordinators;
  const std::size_t key = DefenseCallKeys.find(defence[defenceTurn++ % defence.size()]);
  return key == std::string_view::npos ? coordinators : static_cast<DefenseCall>(key);
}

}  // namespace sideline::suite
