// The game of one period: drives that alternate between the club and the opponents, each a
// run of plays on downs towards the goal line, ending in a score, a punt or a turnover. Each
// play is the offence's call against the defence's: the call gives the shape of the gain,
// the defence shifts it, and the abilities of the players in the play (the opponents are one
// strength figure) give the edge; one draw decides what happened, a second how far.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/numbers/number_text.h"
#include "suite/league_maker.h"
#include "suite/match.h"
#include "suite/player_maker.h"
#include "suite/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int Field = 100;  // yard lines 0 (own goal) to 100 (the goal the side attacks)
constexpr int InjuredPenalty = 30;
constexpr Real EdgeScale = 450;  // ability points for an edge of 1
constexpr Real MostEdge = 0.25f;
constexpr std::size_t PlayLineWidth = 74;

// The shape of a call against a balanced defence.
struct CallShape {
  bool pass;
  int low;  // an ordinary gain: low to high yards
  int high;
  Real longGain;  // chance of a long gain: high and longLow to longHigh more
  int longLow;
  int longHigh;
  Real complete;  // passes: chance of a completion
  Real sack;
  Real lost;  // runs: a fumble; passes: an interception
};

constexpr CallShape Shapes[PlayCallCount] = {
    {false, 0, 7, 0.05f, 5, 25, 0, 0, 0.018f},            // run inside
    {false, -2, 10, 0.05f, 5, 25, 0, 0, 0.022f},          // run outside
    {true, 5, 12, 0.05f, 5, 20, 0.76f, 0.041f, 0.012f},   // short pass
    {true, 12, 23, 0.05f, 5, 20, 0.46f, 0.065f, 0.027f},  // long pass
    {true, 6, 14, 0.05f, 5, 20, 0.60f, 0.054f, 0.017f},   // play action
    {true, 1, 9, 0.06f, 5, 20, 0.80f, 0.022f, 0.008f},    // screen
};

// What a defence does to each call: yards, and shifts of the long-gain, completion, sack and
// turnover chances.
struct Counter {
  int yards;
  Real longGain;
  Real complete;
  Real sack;
  Real lost;
};

constexpr Counter Counters[DefenseCallCount][PlayCallCount] = {
    // run stop: runs stall, play action and the long ball find room
    {{-2, -0.03f, 0, 0, 0.004f},
     {-2, -0.04f, 0, 0, 0.003f},
     {1, 0, 0.06f, -0.01f, 0},
     {0, 0.05f, 0.08f, -0.02f, -0.005f},
     {3, 0.06f, 0.08f, 0, 0},
     {-2, -0.04f, -0.08f, 0, 0.004f}},
    // balanced: a little room for the fakes
    {{0, 0, 0, 0, 0},
     {1, 0, 0, 0, 0},
     {0, 0, 0, 0, 0},
     {0, 0.02f, 0.02f, 0, 0},
     {2, 0.02f, 0.02f, 0, 0},
     {0, 0, 0, 0, 0}},
    // pass rush: runs and screens go past it, dropbacks are hurried
    {{3, 0.04f, 0, 0, 0},
     {2, 0.04f, 0, 0, 0},
     {-3, 0, -0.10f, 0.05f, 0.01f},
     {0, -0.02f, -0.06f, 0.07f, 0.015f},
     {-1, 0, -0.07f, 0.07f, 0.01f},
     {6, 0.10f, 0.03f, -0.01f, 0}},
    // prevent: everything underneath is given, nothing deep
    {{2, 0.02f, 0, 0, 0},
     {3, 0.03f, 0, 0, 0},
     {0, -0.03f, 0.08f, -0.02f, 0},
     {-6, -0.10f, -0.20f, -0.02f, 0.03f},
     {-4, -0.06f, -0.12f, 0, 0.015f},
     {2, 0, 0.04f, -0.02f, 0}},
    // blitz: losses and sacks, or a long gain when it is beaten
    {{-1, 0.09f, 0, 0, 0.005f},
     {-2, 0.11f, 0, 0, 0.005f},
     {0, 0.04f, -0.10f, 0.07f, 0.012f},
     {2, 0.08f, -0.08f, 0.10f, 0.01f},
     {2, 0.06f, -0.04f, 0.08f, 0.01f},
     {6, 0.15f, 0, -0.02f, 0}},
};

constexpr const char* OffenseCallNames[] = {
    "Run inside", "Run outside", "Short pass", "Long pass", "Play action",
    "Screen",     "Punt",        "Field goal", "Kneel",     "Spike"};
constexpr const char* DefenseCallNames[] = {"run stop", "balanced", "pass rush", "prevent",
                                            "blitz"};

Real clampReal(Real value, Real low, Real high) {
  return std::clamp(value, low, high);
}

int scaled(Real value, Real scale) {
  return static_cast<int>(std::lround(static_cast<double>(value * scale)));
}

// A whole number from low to high by a draw of 0 to 1.
int spread(Real draw, int low, int high) {
  const int width = high - low + 1;
  return low + std::min(width - 1, static_cast<int>(draw * static_cast<Real>(width)));
}

// The longest field goal a kicker of this ability can make at all.
int longestFieldGoal(Real ability) {
  return 58 + static_cast<int>((ability - 70) / 4);
}

std::string yardsText(int gain) {
  if (gain == 0) return "no gain";
  if (gain < 0) return "a loss of " + commaNumber(-gain);
  return commaNumber(gain) + (gain == 1 ? " yd" : " yds");
}

int callIndex(OffenseCall call) {
  return static_cast<int>(call);
}
int callIndex(DefenseCall call) {
  return static_cast<int>(call);
}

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

constexpr std::string_view RusherCodes[] = {"RB", "QB"};
constexpr int RusherWeights[] = {6, 1};
constexpr std::string_view ReceiverCodes[] = {"WR", "TE", "RB"};
constexpr int ReceiverWeights[] = {3, 2, 1};
constexpr std::string_view SackerCodes[] = {"DE", "NT", "LB"};
constexpr int SackerWeights[] = {3, 2, 2};
constexpr std::string_view CoverCodes[] = {"CB", "S", "LB"};
constexpr int CoverWeights[] = {3, 3, 1};
constexpr std::string_view TacklerCodes[] = {"LB", "DE", "NT", "S", "CB"};
constexpr int TacklerWeights[] = {4, 2, 1, 1, 1};

}  // namespace

std::string_view offenseCallName(OffenseCall call) {
  return OffenseCallNames[callIndex(call)];
}
std::string_view defenseCallName(DefenseCall call) {
  return DefenseCallNames[callIndex(call)];
}

int Match::whole(int low, int high) {
  return randomWhole(random, low, high);
}

Real Match::effectiveAbility(int slot) const {
  return placeAbility(place(slot));
}

Real Match::placeAbility(int squadPlace) const {
  const SquadPlayer& player = squad[squadPlace];
  const int penalty = player.injuryWeeks > 0 ? InjuredPenalty : 0;
  return static_cast<Real>(player.ability - penalty);
}

void Match::measureStrengths() {
  Real offense = 0;
  Real defense = 0;
  for (int slot = 1; slot <= 11; ++slot) offense += effectiveAbility(slot);
  for (int slot = 12; slot <= 22; ++slot) defense += effectiveAbility(slot);
  offenseAverage = offense / 11;
  defenseAverage = defense / 11;
}

// The edge of the side with the ball in a play: the club's players in it, taken together with
// their unit, against the opponents' strength.
Real Match::playEdge(Side side, Real player) const {
  const Real opponents = static_cast<Real>(week.strength);
  const Real club =
      side == Side::Club ? (player + offenseAverage) / 2 : (player + defenseAverage) / 2;
  const Real edge = (side == Side::Club ? club - opponents : opponents - club) / EdgeScale;
  return clampReal(edge, -MostEdge, MostEdge);
}

// A slot of firstSlot..lastSlot whose player has one of the codes, drawn by the codes'
// weights; the first slot of the range when none has.
int Match::pickSlot(int firstSlot, int lastSlot, const std::string_view* codes, const int* weights,
                    int count) {
  int total = 0;
  for (int slot = firstSlot; slot <= lastSlot; ++slot) {
    for (int c = 0; c < count; ++c) {
      if (squad[place(slot)].position == codes[c]) total += weights[c];
    }
  }
  if (total == 0) return firstSlot;
  int draw = whole(1, total);
  for (int slot = firstSlot; slot <= lastSlot; ++slot) {
    for (int c = 0; c < count; ++c) {
      if (squad[place(slot)].position != codes[c]) continue;
      draw -= weights[c];
      if (draw <= 0) return slot;
    }
  }
  return firstSlot;
}

int Match::rusher() {
  return place(pickSlot(1, 11, RusherCodes, RusherWeights, 2));
}
int Match::receiver() {
  return place(pickSlot(1, 11, ReceiverCodes, ReceiverWeights, 3));
}
int Match::sackDefender() {
  return place(pickSlot(12, 22, SackerCodes, SackerWeights, 3));
}
int Match::coverDefender() {
  return place(pickSlot(12, 22, CoverCodes, CoverWeights, 3));
}
int Match::runTackler() {
  return place(pickSlot(12, 22, TacklerCodes, TacklerWeights, 5));
}

// The squad place of the first quarterback of the offense (0 when it has none).
int Match::passer() const {
  for (int slot = 1; slot <= 11; ++slot) {
    if (squad[place(slot)].position == "QB") return place(slot);
  }
  return 0;
}

std::string Match::playerName(int squadPlace) const {
  return std::string(surnameOf(squad[squadPlace].name));
}

void Match::count(Side side, Stat stat, int amount) {
  TeamStat& s = figures.team[stat];
  Int& field = side == Side::Club ? s.matchClub : s.matchOpponents;
  field = checkedInt(long{field} + amount);
}

void Match::notePlayLine(const std::string& line) {
  if (playLineCount == PlayLinesShown) {
    for (int k = 1; k < PlayLinesShown; ++k) playLines[k] = playLines[k + 1];
  } else {
    ++playLineCount;
  }
  playLines[playLineCount] = cut(line, PlayLineWidth);
}

// An index of weights (percentages that add up to 100) drawn by its weight.
int Match::weightedPick(const int* weights, int count) {
  int draw = whole(1, 100);
  for (int k = 0; k < count; ++k) {
    draw -= weights[k];
    if (draw <= 0) return k;
  }
  return count - 1;
}

namespace {

// What a call is worth against a defence in yards a play, from the model's own tables: the
// ordinary and the long gain by their chances, a sack's loss, a turnover as forty yards.
double callValue(int c, int d) {
  const CallShape& s = Shapes[c];
  const Counter& k = Counters[d][c];
  const double ordinary = (s.low + s.high) / 2.0 + k.yards;
  const double longGain = std::clamp(static_cast<double>(s.longGain + k.longGain), 0.01, 0.45);
  const double gain =
      (1 - longGain) * ordinary + longGain * (s.high + (s.longLow + s.longHigh) / 2.0);
  const double lost = s.lost + k.lost;
  if (!s.pass) return gain - lost * 40;
  const double sack = std::clamp(static_cast<double>(s.sack + k.sack), 0.01, 0.25);
  const double complete = std::clamp(static_cast<double>(s.complete + k.complete), 0.2, 0.92);
  return (1 - sack - lost) * complete * gain - sack * 6 - lost * 40;
}

// How hard a coordinator leans on what it has read: weights fall by this much a yard.
constexpr double Lean = 1.2;
constexpr double OffenceLean = 0.25;
constexpr double Floor = 15;    // every call keeps a part, so that no habit is a certainty
constexpr double Forget = 0.8;  // the weight of a call seen before, at each new one

}  // namespace

int Match::situationClass(const Situation& where) {
  if (where.toGo <= 2) return 0;
  return where.toGo >= 7 && where.down >= 2 ? 2 : 1;
}

void Match::observe(const Situation& where, OffenseCall call, DefenseCall defence) {
  if (callIndex(call) >= PlayCallCount) return;
  const int k = situationClass(where);
  Real* offence = offenceHabit[sideIndex(where.side)][k];
  Real* defend = defenceHabit[sideIndex(other(where.side))][k];
  for (int c = 0; c < PlayCallCount; ++c) offence[c] *= static_cast<Real>(Forget);
  for (int d = 0; d < DefenseCallCount; ++d) defend[d] *= static_cast<Real>(Forget);
  offence[callIndex(call)] += 1;
  defend[callIndex(defence)] += 1;
  // The scouting tally: in the state the period ends with, so a replayed period counts once.
  noteCalls(ball.scouted, week.opponent, where.side == Side::Club, callIndex(call),
            callIndex(defence));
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
  const bool lastPlayOfHalf = (period == 2 || period == RegularPeriods) && ball.clock <= 8;
  const int behind = -margin(where.side);
  const bool late = period >= RegularPeriods && ball.clock <= 240;
  if (kneels(where)) return OffenseCall::Kneel;
  if (lastPlayOfHalf && inRange && (period == 2 || (behind >= 0 && behind <= 3))) {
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
  // The defence's habits on this kind of down, read: the calls that beat them weigh more.
  const Real* seen = defenceHabit[sideIndex(other(where.side))][situationClass(where)];
  double total = 0;
  for (int d = 0; d < DefenseCallCount; ++d) total += seen[d];
  double w[PlayCallCount];
  double value[PlayCallCount];
  double best = -1e9;
  for (int c = 0; c < PlayCallCount; ++c) {
    value[c] = 0;
    for (int d = 0; d < DefenseCallCount; ++d) {
      const double share = total > 0 ? seen[d] / total : (d == 1 ? 1.0 : 0.0);
      value[c] += share * callValue(c, d);
    }
    best = std::max(best, value[c]);
  }
  const double sure = total / (total + 2);
  for (int c = 0; c < PlayCallCount; ++c) {
    w[c] = (weights[c] + Floor) * std::exp(-(best - value[c]) * OffenceLean * sure);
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
  // The offence's habits on this kind of down, read: the defences that stop them weigh more;
  // ahead late, the deep ball is what to stop, behind late the clock.
  const Real* seen = offenceHabit[sideIndex(where.side)][situationClass(where)];
  double total = 0;
  for (int c = 0; c < PlayCallCount; ++c) total += seen[c];
  double w[DefenseCallCount];
  double value[DefenseCallCount];
  double best = 1e9;
  for (int d = 0; d < DefenseCallCount; ++d) {
    value[d] = 0;
    for (int c = 0; c < PlayCallCount; ++c) {
      const double share = total > 0 ? seen[c] / total : 1.0 / PlayCallCount;
      value[d] += share * callValue(c, d);
    }
    best = std::min(best, value[d]);
  }
  const double sure = total / (total + 2);
  const bool late = period >= RegularPeriods && ball.clock <= 300;
  const int lead = -margin(where.side);
  for (int d = 0; d < DefenseCallCount; ++d) {
    w[d] = (weights[d] + Floor) * std::exp(-(value[d] - best) * Lean * sure);
  }
  if (late && lead > 0 && lead <= 8) w[3] += 20;  // prevent
  if (late && lead < 0) w[4] += 15;               // blitz
  return static_cast<DefenseCall>(pickFrom(w, DefenseCallCount));
}

// The period's steps: a kick-off or a down from scrimmage each, the clock run by the play's
// kind and outcome, the ball carried across the period's end within a half.

namespace {

constexpr int TwoMinutes = 120;
constexpr int ExtraPointPercent = 94;
constexpr int TwoPointPercent = 48;

std::uint32_t mixed(std::uint32_t seed, int season, int week, int period, int step) {
  std::uint32_t h = seed ^ 0x9E3779B9u;
  for (const int v : {season, week, period, step}) {
    h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h *= 2654435761u;
  }
  return h ^ (h >> 15);
}

constexpr std::string_view OffenseCallKeys = "IOSLACPFKG";

char offenseKey(OffenseCall call) {
  return OffenseCallKeys[static_cast<std::size_t>(call)];
}

// The third character of a play's calls: 'a' and the flags the manager called, 1 his calls,
// 2 a timeout before the snap, 4 the no-huddle offence.
char clockKey(bool manager, bool timeout, bool hurry) {
  return static_cast<char>('a' + (manager ? 1 : 0) + (timeout ? 2 : 0) + (hurry ? 4 : 0));
}
char defenseKey(DefenseCall call) {
  return "12345"[static_cast<int>(call)];
}

std::string clockText(int seconds) {
  const int s = std::max(0, seconds);
  return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

}  // namespace

std::string periodClockText(int seconds) {
  return clockText(seconds);
}

WeekRecord opponentOfWeek(const SeasonBook& book, int week) {
  const WeekRecord* record = book.week(week);
  return record != nullptr ? *record : WeekRecord{0, DefaultStrength, 0, 0, 0};
}

int Match::pointsOf(Side side) const {
  return side == Side::Club ? header.clubPoints : header.opponentPoints;
}

bool Match::twoMinutePeriod() const {
  return period == 2 || period == RegularPeriods || period == OvertimePeriod;
}

Situation Match::situation() const {
  return Situation{ball.side, ball.yardLine, ball.down, ball.toGo};
}

void Match::seedStep() {
  random.setState(stateOfSeed(mixed(state.seed, state.season, state.week, period, step)));
}

// The calls of this step as recorded by an earlier run of the period, or "" past them.
std::string Match::recordedCalls() {
  const std::size_t at = static_cast<std::size_t>(step - 1) * CallCharacters;
  if (at + CallCharacters > state.calls.size()) return "";
  return state.calls.substr(at, CallCharacters);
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
               clockText(ball.clock) + " to play");
  return true;
}

void Match::beginPeriod() {
  const bool overtime = period == OvertimePeriod;
  if (state.period != period) {
    // A state of another period (a league from before the state file, say): the period
    // begins afresh, a half with its kick-off, the others from the club's 25.
    MatchState fresh = state;
    fresh.period = period;
    fresh.calls.clear();
    fresh.clock = overtime ? OvertimeSeconds : PeriodSeconds;
    fresh.yardLine = 25;
    fresh.down = 1;
    fresh.toGo = 10;
    if (period % 2 == 1) {
      fresh.next = NextPlay::KickOff;
      fresh.side = period == 3 ? state.secondHalfReceiver
                               : ((mixed(state.seed, state.season, state.week, period, 0) & 1) != 0
                                      ? Side::Club
                                      : Side::Opponents);
      const int timeouts = overtime ? TimeoutsInOvertime : TimeoutsPerHalf;
      fresh.timeouts[0] = fresh.timeouts[1] = timeouts;
      if (period == 1) fresh.secondHalfReceiver = other(fresh.side);
    } else {
      fresh.next = NextPlay::Scrimmage;
      fresh.side = Side::Club;
    }
    state = fresh;
  }
  ball = state;
  ball.calls.clear();
  step = 0;
  ended = false;
  decided = false;
  periodScores.clear();
  possessor = other(ball.side);
  lastHuddle = 0;
  managerHurries = false;
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < SituationClasses; ++k) {
      for (Real& seen : offenceHabit[side][k]) seen = 0;
      for (Real& seen : defenceHabit[side][k]) seen = 0;
    }
  }
  watchedToTheEnd = false;
  if (!overtime) ball.overtimePossessions[0] = ball.overtimePossessions[1] = 0;
}

void Match::playPeriod() {
  beginPeriod();
  measureStrengths();
  while (!ended) {
    playStep();
    if (!ended && afterStep) afterStep();
    if (!ended) watchPlay();
  }
  composeScoringLines();
  // The state the next period opens with.
  MatchState next = ball;
  next.calls.clear();
  next.period = period + 1;
  next.clock = PeriodSeconds;
  const bool tied = header.clubPoints == header.opponentPoints;
  if (decided || period == OvertimePeriod || (period == RegularPeriods && !tied)) {
    decided = true;
    next.period = 0;  // no period to come
    next.clock = 0;
  } else if (period == 2 || period == RegularPeriods) {
    next.next = NextPlay::KickOff;
    next.yardLine = 25;
    next.down = 1;
    next.toGo = 10;
    if (period == 2) {
      next.side = state.secondHalfReceiver;
      next.timeouts[0] = next.timeouts[1] = TimeoutsPerHalf;
    } else {
      next.clock = OvertimeSeconds;
      next.side = (mixed(state.seed, state.season, state.week, OvertimePeriod, 0) & 1) != 0
                      ? Side::Club
                      : Side::Opponents;
      next.timeouts[0] = next.timeouts[1] = TimeoutsInOvertime;
    }
  }
  state = next;
}

void Match::playStep() {
  ++step;
  seedStep();
  if (ball.next == NextPlay::Scrimmage) {
    scrimmage();
  } else {
    kickOff(ball.next == NextPlay::FreeKick);
  }
}

void Match::changePossession(Side to, int yardLine) {
  if (caller == Caller::CoordinatorForTheDrive) caller = Caller::Manager;
  ball.side = to;
  ball.next = NextPlay::Scrimmage;
  ball.yardLine = std::clamp(yardLine, 1, Field - 1);
  ball.down = 1;
  ball.toGo = std::min(10, Field - ball.yardLine);
  checkOvertime(false, false);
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
  return period >= RegularPeriods && margin(side) < 0 && ball.clock <= 300;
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
                 clockText(ball.clock) + " to play");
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
  endOfClock();
}

void Match::kickOff(bool freeKick) {
  if (caller == Caller::CoordinatorForTheDrive) caller = Caller::Manager;
  const Side receiving = ball.side;
  const Side kicking = other(receiving);
  // The side behind late tries an onside kick.
  bool onside = !freeKick && period >= RegularPeriods && margin(kicking) < 0 &&
                margin(kicking) >= -16 && ball.clock <= 180;
  const std::string recorded = recordedCalls();
  if (!recorded.empty()) {
    onside = recorded[0] == 'N';
  } else if (!freeKick && kicking == Side::Club && managerCalls() && period >= RegularPeriods) {
    onside = chooseOnside();
  }
  ball.calls += onside ? "NK" : "KK";
  ball.calls += clockKey(managerCalls(), false, false);
  if (onside) {
    const bool recovered = chance() < 0.12f;
    notePlayLine(
        "Onside kick by the " + teamName(kicking) + ": " +
        (recovered ? "RECOVERED by the " + teamName(kicking) : teamName(receiving) + " ball"));
    ball.side = receiving;
    useTime(3, true, false);
    changePossession(recovered ? kicking : receiving, recovered ? 46 : 54);
    return;
  }
  if (!freeKick && chance() < 0.6f) {
    notePlayLine("Kick-off by the " + teamName(kicking) + ": a touchback, " + teamName(receiving) +
                 " ball on their 25");
    changePossession(receiving, 25);
    return;
  }
  const bool allTheWay = chance() < 0.005f;
  int yards = freeKick ? whole(25, 40) : whole(18, 38) + (chance() < 0.05f ? whole(10, 35) : 0);
  if (allTheWay) yards = Field;
  ball.side = receiving;
  useTime(6, true, false);
  std::string who = teamName(receiving);
  if (receiving == Side::Club) {
    const int returner = place(whole(27, 28));
    notePlay(figures.kickReturns[returner], std::min(yards, 99), allTheWay);
    who = playerName(returner);
  }
  const std::string kick = freeKick ? "Free kick: " : "Kick-off: ";
  if (allTheWay) {
    notePlayLine(kick + who + " returns it all the way, TOUCHDOWN");
    ++ball.own[sideIndex(receiving)].returnTouchdowns;
    count(receiving, Touchdowns);
    touchdown(receiving, "kick-off return");
    return;
  }
  notePlayLine(kick + who + " returns it to the " + commaNumber(yards));
  changePossession(receiving, yards);
}

// A penalty called on the play before it counts: false start and offside stop it before
// the snap, holding takes it back, pass interference gives the ball at the foul's spot.
bool Match::penaltyBeforeSnap(const Situation& where, OffenseCall call, DefenseCall defenceCall) {
  const Side offence = where.side;
  const Side defence = other(offence);
  const Real draw = chance();
  const bool pass =
      ball.calls.size() >= 2 &&
      std::string_view("SLAC").find(ball.calls[ball.calls.size() - 2]) != std::string_view::npos;
  auto flag = [&](Side on, int yards, const std::string& what) {
    OwnFigures& f = ball.own[sideIndex(on)];
    f.penalties = std::min(9999, f.penalties + 1);
    f.penaltyYards = std::min(9999, f.penaltyYards + std::abs(yards));
    notePlayLine(std::string(offenseCallName(call)) + " v " +
                 std::string(defenseCallName(defenceCall)) + ": FLAG, " + what + ", " +
                 teamName(on) + ", " + commaNumber(std::abs(yards)) +
                 (std::abs(yards) == 1 ? " yd" : " yds"));
  };
  if (draw < 0.03f) {
    const int yards = std::min(5, ball.yardLine / 2);
    flag(offence, yards, "false start");
    ball.yardLine -= yards;
    ball.toGo += yards;
    useTime(0, true, false);
    return true;
  }
  if (draw < 0.047f) {
    const int yards = std::min(5, (Field - ball.yardLine) / 2);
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
  if (draw < 0.09f) {
    const int yards = std::min(10, ball.yardLine / 2);
    flag(offence, yards, "holding");
    ball.yardLine = std::max(1, ball.yardLine - yards);
    ball.toGo += yards;
    useTime(6, true, false);
    return true;
  }
  if (pass && draw < 0.11f) {
    const int yards = std::min(whole(8, 25), Field - 1 - ball.yardLine);
    flag(defence, yards, "pass interference");
    ball.yardLine += yards;
    ball.down = 1;
    ball.toGo = std::min(10, Field - ball.yardLine);
    useTime(6, true, false);
    return true;
  }
  return false;
}

void Match::scrimmage() {
  const Situation where = situation();
  const Side side = where.side;
  if (period == OvertimePeriod && side != possessor) {
    possessor = side;
    int& held = ball.overtimePossessions[sideIndex(side)];
    held = std::min(999, held + 1);
  }
  OffenseCall call = OffenseCall::ShortPass;
  DefenseCall defence = DefenseCall::Balanced;
  const std::string recorded = recordedCalls();
  bool manager = managerCalls();
  bool hurry = hurries(side);
  if (recorded.empty()) {
    stepTimeout = false;
    chooseCalls(where, call, defence);
    manager = manager && managerCalls();  // X or Z hands this play to the coordinator
    if (manager && side == Side::Club) hurry = managerHurries;
  } else {
    call = coordinatorOffense(where);  // the same draws as the run that made the calls
    defence = coordinatorDefense(where);
    const std::size_t o = OffenseCallKeys.find(recorded[0]);
    const std::size_t d = std::string_view("12345").find(recorded[1]);
    if (o != std::string_view::npos) call = static_cast<OffenseCall>(o);
    if (d != std::string_view::npos) defence = static_cast<DefenseCall>(d);
    const int flags = recorded[2] - 'a';
    manager = (flags & 1) != 0;
    stepTimeout = (flags & 2) != 0;
    if (stepTimeout) managerTimeout();
    if (manager && side == Side::Club) hurry = (flags & 4) != 0;
  }
  ball.calls += offenseKey(call);
  ball.calls += defenseKey(defence);
  ball.calls += clockKey(manager, stepTimeout, manager && side == Side::Club && hurry);
  // The coordinator's timeouts read the manager's part as it stood for this play.
  stepByManager = manager;
  playCalls(where, call, defence, hurry);
  stepByManager = false;
}

void Match::playCalls(const Situation& where, OffenseCall call, DefenseCall defence, bool hurry) {
  const Side side = where.side;
  const Side defenceSide = other(side);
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
  PlayOutcome outcome = playDown(where, call, defence);
  hurryYards = 0;
  observe(where, call, defence);
  const int action = outcome.incomplete ? 5 : whole(5, 8);
  const int gain = outcome.gain;
  if (outcome.turnover) {
    const int spot = Field - (where.yardLine + gain);
    if (outcome.returnTouchdown) {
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
    notePlayLine("Kneel: " + who + " takes a knee, " + yardsText(-loss));
    ball.yardLine -= loss;
    ball.toGo += loss;
  } else {
    count(side, PassesTried);
    if (thrower != 0) figures.passer[2] = checkedInt(long{figures.passer[2]} + 1);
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

void Match::addScore(Side side, int points, const std::string& what) {
  Int& total = side == Side::Club ? header.clubPoints : header.opponentPoints;
  total = checkedInt(long{total} + points);
  periodScores.push_back(teamName(side) + " " + what);
}

void Match::safety(Side scoring) {
  ++ball.own[sideIndex(scoring)].safeties;
  notePlayLine("SAFETY: two points to the " + teamName(scoring));
  addScore(scoring, 2, "safety");
  periodScores.back() += "|" + scoreText();
  // The side scored on kicks off from its 20.
  ball.side = scoring;
  ball.next = NextPlay::FreeKick;
  checkOvertime(false, true);
}

void Match::touchdown(Side side, const std::string& how) {
  std::string what = "TD " + how;
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  points = checkedInt(long{points} + 6);
  if (period == OvertimePeriod) {  // the overtime ends at once: no try
    notePlayLine("TOUCHDOWN, " + teamName(side) + ": " + scoreText() + ", the match is over");
    periodScores.push_back(teamName(side) + " " + what + "|" + scoreText());
    checkOvertime(true, false);
    return;
  }
  const int m = margin(side);
  const bool late = period == RegularPeriods || (period == 3 && ball.clock <= 300);
  bool forTwo = late && (m == -2 || m == -5 || m == -10 || m == -13 || m == 1 || m == 5 || m == 12);
  // The try is the manager's when he calls the plays; a period played again takes it as it
  // was chosen, kept in the clock's character of the play's calls (flag 8).
  const std::string recorded = recordedCalls();
  if (!recorded.empty()) {
    forTwo = ((recorded[2] - 'a') & 8) != 0;
  } else if (side == Side::Club && managerCalls() && period >= RegularPeriods) {
    forTwo = chooseTwoPoints();
  }
  if (forTwo && !ball.calls.empty()) ball.calls.back() = static_cast<char>(ball.calls.back() + 8);
  OwnFigures& own = ball.own[sideIndex(side)];
  if (forTwo) {
    own.twoPointTries = std::min(9999, own.twoPointTries + 1);
    const bool good = whole(1, 100) <= TwoPointPercent;
    if (good) {
      own.twoPointMade = std::min(9999, own.twoPointMade + 1);
      points = checkedInt(long{points} + 2);
    }
    what += good ? ", two-point try good" : ", two-point try failed";
    notePlayLine("The two-point try is " + std::string(good ? "good" : "no good") + ": " +
                 scoreText());
  } else {
    const bool kickGood = whole(1, 100) <= ExtraPointPercent;
    if (side == Side::Club) {
      figures.kicker[2] = checkedInt(long{figures.kicker[2]} + 1);
      if (kickGood) figures.kicker[1] = checkedInt(long{figures.kicker[1]} + 1);
    }
    if (kickGood) points = checkedInt(long{points} + 1);
    what += kickGood ? ", kick good" : ", kick failed";
    notePlayLine("The extra point is " + std::string(kickGood ? "good" : "no good") + ": " +
                 scoreText());
  }
  periodScores.push_back(teamName(side) + " " + what + "|" + scoreText());
  ball.side = other(side);
  ball.next = NextPlay::KickOff;
}

void Match::fieldGoal(Side side, int yardLine) {
  const int distance = Field - yardLine + 17;
  const Real ability = side == Side::Club ? effectiveAbility(23) : static_cast<Real>(week.strength);
  const Real odds =
      distance > longestFieldGoal(ability)
          ? 0.0f
          : clampReal(0.99f - static_cast<Real>(distance - 18) * 0.008f + (ability - 75) * 0.005f,
                      0.2f, 0.98f);
  const bool good = chance() < odds;
  if (side == Side::Club) {
    figures.kicker[4] = checkedInt(long{figures.kicker[4]} + 1);
    if (good) {
      figures.kicker[3] = checkedInt(long{figures.kicker[3]} + 1);
      figures.kicker[5] = static_cast<Int>(std::max(int{figures.kicker[5]}, distance));
    }
  }
  const std::string kicker =
      side == Side::Club ? playerName(place(23)) + "'s " : teamName(side) + " ";
  useTime(5, true, false);
  if (!good) {
    notePlayLine("Field goal: " + kicker + commaNumber(distance) + " yd kick is no good");
    changePossession(other(side), std::clamp(Field - yardLine + 7, 20, 80));
    return;
  }
  count(side, FieldGoalsMade);
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  points = checkedInt(long{points} + 3);
  notePlayLine("Field goal: " + kicker + commaNumber(distance) +
               " yd kick is good: " + scoreText());
  std::string what = "FG ";
  if (side == Side::Club) what += playerName(place(23)) + " ";
  periodScores.push_back(teamName(side) + " " + what + commaNumber(distance) + " yd|" +
                         scoreText());
  ball.side = other(side);
  ball.next = NextPlay::KickOff;
  checkOvertime(false, false);
}

void Match::punt(Side side, int yardLine) {
  count(side, Punts);
  const bool club = side == Side::Club;
  const Real ability = club ? effectiveAbility(24) : static_cast<Real>(week.strength);
  const std::string punter = club ? playerName(place(24)) : teamName(side);
  auto note = [&](int item, int amount) {
    if (club) figures.punter[item] = checkedInt(long{figures.punter[item]} + amount);
  };
  note(1, 1);
  useTime(8, true, false);
  if (chance() < 0.01f) {
    note(6, 1);
    notePlayLine("Punt: " + punter + "'s punt is BLOCKED");
    changePossession(other(side), Field - yardLine);
    return;
  }
  const int distance = std::max(25, whole(36, 50) + scaled(ability - 75, 0.2f));
  note(2, distance);
  if (club) figures.punter[3] = static_cast<Int>(std::max(int{figures.punter[3]}, distance));
  const int landing = yardLine + distance;
  if (landing >= Field) {
    note(4, 1);
    notePlayLine("Punt: " + punter + " " + commaNumber(distance) + " yds, a touchback");
    changePossession(other(side), 20);
    return;
  }
  const bool allTheWay = chance() < 0.008f;
  int returned = chance() < 0.3f ? 0 : whole(0, 15);
  returned = std::min(returned, landing - 1);
  if (allTheWay) returned = landing;  // from his own Field - landing to the goal
  std::string line = "Punt: " + punter + " " + commaNumber(distance) + " yds, ";
  if (club) {
    note(5, returned);
    line += returned > 0 ? "returned " + yardsText(returned) : "fair catch";
  } else if (returned > 0) {
    const int returner = place(whole(25, 26));
    notePlay(figures.puntReturns[returner], std::min(returned, 99), allTheWay);
    line += playerName(returner) + " returns it " + yardsText(returned);
  } else {
    line += "fair catch";
  }
  if (allTheWay) {
    notePlayLine(line + ", TOUCHDOWN");
    ball.side = other(side);
    ++ball.own[sideIndex(other(side))].returnTouchdowns;
    count(other(side), Touchdowns);
    touchdown(other(side), "punt return");
    return;
  }
  notePlayLine(line);
  changePossession(other(side), Field - landing + returned);
}

// Every score of the period on the hub's lines: at most six a period and one in overtime
// (and never past the report's last line); when a period scores more, its last line tells
// the scores it holds and the last of them, with the score after it.
void Match::composeScoringLines() {
  const int limit = period == OvertimePeriod ? MostLinesInOvertime : MostLinesPerPeriod;
  const int room = MaxScoringLines - (firstNewLine - 1);
  const int scores = static_cast<int>(periodScores.size());
  const int lines = std::min({scores, limit, room});
  header.scoringLineCount = static_cast<Int>(firstNewLine - 1);
  for (int k = 0; k < lines; ++k) {
    const bool last = k == lines - 1;
    const std::string& entry = periodScores[static_cast<std::size_t>(last ? scores - 1 : k)];
    const std::size_t bar = entry.find('|');
    std::string description = entry.substr(0, bar);
    const std::string score = bar == std::string::npos ? scoreText() : entry.substr(bar + 1);
    if (last && scores > lines) {
      description = std::to_string(scores - lines + 1) + " scores, last " + description;
    }
    description = cut(description, 49 - score.size()) + " " + score;
    header.scoringLineCount = static_cast<Int>(header.scoringLineCount + 1);
    scoringLines[header.scoringLineCount] = commaNumber(period) + " " + description;
  }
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
  const int carrier = club ? rusher() : 0;
  const int tackler = club ? 0 : runTackler();
  const Real edge = playEdge(side, placeAbility(club ? carrier : tackler));

  const Real fumble = clampReal(shape.lost + counter.lost - edge * 0.02f, 0.003f, 0.04f);
  const Real longGain = clampReal(shape.longGain + counter.longGain + edge * 0.2f, 0.01f, 0.4f);
  const Real what = chance();
  const Real howFar = chance();
  int gain = spread(howFar, shape.low, shape.high) + counter.yards + scaled(edge, 16) - hurryYards;
  if (what >= fumble && what < fumble + longGain) {
    gain = shape.high + spread(howFar, shape.longLow, shape.longHigh);
  }
  gain = std::min(gain, toGoal);
  count(side, Rushes);
  count(side, RushingYards, gain);
  if (carrier != 0) notePlay(figures.rushing[carrier], gain, gain == toGoal);

  PlayOutcome outcome{gain, false, false, carrier};
  outcome.outOfBounds = chance() < (call == OffenseCall::OutsideRun ? 0.25f : 0.06f);
  line += (club ? playerName(carrier) : teamName(side)) + " for " + yardsText(gain);
  if (gain == toGoal) {
    line += ", TOUCHDOWN";
  } else if (what < fumble) {
    count(side, Fumbles);
    outcome.turnover = true;
    outcome.returnTouchdown = chance() < 0.06f;
    if (!club) outcome.returner = runTackler();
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
  const int thrower = club ? passer() : 0;
  int target = 0;
  if (club) {
    static constexpr std::string_view DeepCodes[] = {"WR", "TE"};
    static constexpr int DeepWeights[] = {4, 1};
    static constexpr std::string_view ScreenCodes[] = {"RB", "WR", "TE"};
    static constexpr int ScreenWeights[] = {3, 1, 1};
    if (call == OffenseCall::LongPass) {
      target = place(pickSlot(1, 11, DeepCodes, DeepWeights, 2));
    } else if (call == OffenseCall::ScreenPass) {
      target = place(pickSlot(1, 11, ScreenCodes, ScreenWeights, 3));
    } else {
      target = receiver();
    }
  }
  const int defender = club ? 0 : coverDefender();
  const Real passerAbility = thrower != 0 ? placeAbility(thrower) : offenseAverage;
  const Real edge =
      playEdge(side, club ? (passerAbility + placeAbility(target)) / 2 : placeAbility(defender));
  const std::string thrown = club ? (thrower != 0 ? playerName(thrower) : teamName(side)) : "";

  const Real sack = clampReal(shape.sack + counter.sack - edge * 0.1f, 0.01f, 0.25f);
  const Real intercept = clampReal(shape.lost + counter.lost - edge * 0.05f, 0.004f, 0.1f);
  const Real complete = clampReal(shape.complete + counter.complete + edge, 0.2f, 0.92f);
  const Real longGain = clampReal(shape.longGain + counter.longGain + edge * 0.2f, 0.01f, 0.45f);
  const Real what = chance();
  const Real howFar = chance();

  if (what < sack) {
    const int loss = spread(howFar, 3, 9);
    count(side, TimesSacked);
    count(side, SackYards, loss);
    if (club) {
      line += thrown + " sacked for " + yardsText(-loss);
    } else {
      const int first = sackDefender();
      line += playerName(first) + " sacks the passer for " + yardsText(-loss);
      if (chance() < 0.2f) {
        const int second = sackDefender();
        figures.sacks[first] += 0.5f;
        figures.sacks[second] += 0.5f;
        if (second != first) line += " with " + playerName(second);
      } else {
        figures.sacks[first] += 1.0f;
      }
    }
    return PlayOutcome{-loss, false, true, 0};
  }
  count(side, PassesTried);
  if (thrower != 0) figures.passer[2] = checkedInt(long{figures.passer[2]} + 1);
  if (what < sack + intercept) {
    count(side, TimesIntercepted);
    const int travel = std::min(spread(howFar, 5, 25), toGoal - 1);
    // The interceptor stands on his own toGoal - travel yard line.
    const int toHisGoal = Field - (toGoal - travel);
    const bool allTheWay = chance() < 0.04f;
    int returned = allTheWay ? toHisGoal : std::min(whole(0, 25), toHisGoal - 1);
    if (club) {
      if (thrower != 0) figures.passer[5] = checkedInt(long{figures.passer[5]} + 1);
      line += thrown + " to " + playerName(target) + ", INTERCEPTED";
      if (allTheWay) line += ", returned for a TOUCHDOWN";
    } else {
      notePlay(figures.interceptions[defender], returned, allTheWay);
      line += "INTERCEPTED by " + playerName(defender) + ", returned " + yardsText(returned);
      if (allTheWay) line += ", TOUCHDOWN";
    }
    PlayOutcome outcome{travel - returned, true, true, 0};
    outcome.returnTouchdown = allTheWay;
    outcome.returner = club ? 0 : defender;
    return outcome;
  }
  // The rest of the draw splits into completions, long ones first, and incompletions.
  const Real rest = (what - sack - intercept) / (1 - sack - intercept);
  if (rest >= complete) {
    line += club ? thrown + " to " + playerName(target) + ", incomplete"
                 : "incomplete, " + playerName(defender) + " covering";
    PlayOutcome outcome{0, false, true, 0};
    outcome.incomplete = true;
    return outcome;
  }
  int gain = spread(howFar, shape.low, shape.high) + counter.yards + scaled(edge, 13) - hurryYards;
  if (rest < complete * longGain) gain = shape.high + spread(howFar, shape.longLow, shape.longHigh);
  gain = std::min(std::max(gain, -3), toGoal);
  count(side, PassesCompleted);
  count(side, PassingYards, gain);
  if (thrower != 0) {
    figures.passer[1] = checkedInt(long{figures.passer[1]} + 1);
    figures.passer[3] = checkedInt(long{figures.passer[3]} + gain);
  }
  if (target != 0) notePlay(figures.receiving[target], gain, gain == toGoal);
  line += club ? thrown + " to " + playerName(target) + ", " + yardsText(gain)
               : "complete, " + yardsText(gain);
  if (gain == toGoal) {
    line += ", TOUCHDOWN";
  } else if (!club) {
    line += ", tackle " + playerName(defender);
  }
  PlayOutcome outcome{gain, false, true, target};
  outcome.outOfBounds = chance() < 0.2f;
  return outcome;
}

}  // namespace sideline::suite
