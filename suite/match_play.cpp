// The game of one period: drives that alternate between the club and the opponents, each a
// run of plays on downs towards the goal line, ending in a score, a punt or a turnover. Each
// play is the offence's call against the defence's: the call gives the shape of the gain,
// the defence shifts it, and the abilities of the players in the play (the opponents are one
// strength figure) give the edge; one draw decides what happened, a second how far.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/number_text.h"
#include "suite/match.h"
#include "suite/player_maker.h"
#include "suite/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int Field = 100;  // yard lines 0 (own goal) to 100 (the goal the side attacks)
constexpr int MostPlaysPerDrive = 16;
constexpr int InjuredPenalty = 20;
constexpr Real EdgeScale = 250;  // ability points for an edge of 1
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
    {false, -1, 7, 0.06f, 5, 30, 0, 0, 0.018f},          // run inside
    {false, -3, 10, 0.10f, 5, 40, 0, 0, 0.022f},         // run outside
    {true, 3, 12, 0.10f, 5, 30, 0.68f, 0.06f, 0.022f},   // short pass
    {true, 16, 34, 0.18f, 5, 35, 0.44f, 0.09f, 0.045f},  // long pass
    {true, 7, 20, 0.12f, 5, 35, 0.58f, 0.08f, 0.03f},    // play action
    {true, -1, 9, 0.14f, 5, 35, 0.78f, 0.03f, 0.012f},   // screen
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
     {-1, -0.03f, 0, 0, 0.003f},
     {0, 0, 0.04f, -0.01f, 0},
     {0, 0.04f, 0.05f, -0.02f, -0.005f},
     {3, 0.06f, 0.07f, 0, 0},
     {1, 0, 0, 0, 0}},
    // balanced
    {{0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0}},
    // pass rush: runs and screens go past it, dropbacks are hurried
    {{2, 0.03f, 0, 0, 0},
     {1, 0.02f, 0, 0, 0},
     {-1, 0, -0.04f, 0.04f, 0.01f},
     {0, -0.02f, -0.06f, 0.07f, 0.015f},
     {0, 0, -0.05f, 0.06f, 0.01f},
     {4, 0.08f, 0.02f, -0.01f, 0}},
    // prevent: everything underneath is given, nothing deep
    {{2, 0.02f, 0, 0, 0},
     {3, 0.03f, 0, 0, 0},
     {0, -0.03f, 0.08f, -0.02f, 0},
     {-6, -0.10f, -0.16f, -0.02f, 0.025f},
     {-3, -0.05f, -0.08f, 0, 0.01f},
     {2, 0, 0.04f, -0.02f, 0}},
    // blitz: losses and sacks, or a long gain when it is beaten
    {{-1, 0.06f, 0, 0, 0.005f},
     {-2, 0.08f, 0, 0, 0.005f},
     {1, 0.05f, -0.06f, 0.06f, 0.01f},
     {2, 0.08f, -0.08f, 0.10f, 0.01f},
     {2, 0.06f, -0.04f, 0.08f, 0.01f},
     {5, 0.12f, 0, -0.02f, 0}},
};

constexpr const char* OffenseCallNames[] = {"Run inside", "Run outside", "Short pass",
                                            "Long pass",  "Play action", "Screen",
                                            "Punt",       "Field goal"};
constexpr const char* DefenseCallNames[] = {"run stop", "balanced", "pass rush", "prevent",
                                            "blitz"};

Side other(Side side) {
  return side == Side::Club ? Side::Opponents : Side::Club;
}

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

void Match::playPeriod() {
  measureStrengths();
  const bool overtime = period == OvertimePeriod;
  const int drives = overtime ? MostDrivesPerSide : whole(2, MostDrivesPerSide);
  Side side = period % 2 == 1 ? Side::Club : Side::Opponents;
  // A half (and the overtime) begins with a kick-off; the other periods go on from a drive
  // start of the side that has the ball.
  int start = period % 2 == 1 ? kickOffReturn(side) : whole(20, 35);
  for (int d = 0; d < 2 * drives; ++d) {
    const DriveEnd end = playDrive(side, start);
    if (overtime && end.scored) return;
    side = other(side);
    start = end.kickOff ? kickOffReturn(side) : end.nextStart;
  }
}

int Match::kickOffReturn(Side receiving) {
  if (receiving == Side::Opponents) {
    const int yards = whole(18, 35);
    notePlayLine("Kick-off: " + teamName(receiving) + " return to their " + commaNumber(yards));
    return yards;
  }
  const int returner = place(whole(27, 28));
  const int yards = whole(14, 34) + (chance() < 0.05f ? whole(10, 35) : 0);
  notePlayLine("Kick-off: " + playerName(returner) + " returns it to the " + commaNumber(yards));
  notePlay(figures.kickReturns[returner], yards, false);
  return yards;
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

OffenseCall Match::coordinatorOffense(const Situation& where) {
  if (where.down == 4) {
    if (Field - where.yardLine + 17 <= 52 && !(where.toGo <= 1 && chance() < 0.3f)) {
      return OffenseCall::FieldGoal;
    }
    if (where.toGo > 2 || where.yardLine < 45) return OffenseCall::Punt;
    return where.toGo <= 1 ? OffenseCall::InsideRun : OffenseCall::ShortPass;
  }
  // Weights of run inside, run outside, short pass, long pass, play action and screen.
  static constexpr int ShortYardage[] = {45, 15, 20, 5, 15, 0};
  static constexpr int Ordinary[] = {30, 20, 20, 7, 13, 10};
  static constexpr int LongYardage[] = {10, 8, 37, 18, 12, 15};
  const bool longYardage = where.toGo >= 7 && where.down >= 2;
  const int* weights = where.toGo <= 2 ? ShortYardage : longYardage ? LongYardage : Ordinary;
  return static_cast<OffenseCall>(weightedPick(weights, PlayCallCount));
}

DefenseCall Match::coordinatorDefense(const Situation& where) {
  // Weights of run stop, balanced, pass rush, prevent and blitz.
  static constexpr int ShortYardage[] = {55, 25, 0, 0, 20};
  static constexpr int Ordinary[] = {20, 45, 20, 0, 15};
  static constexpr int PassingDown[] = {0, 20, 35, 30, 15};
  const int* weights = where.toGo <= 2                      ? ShortYardage
                       : where.toGo >= 7 && where.down >= 3 ? PassingDown
                                                            : Ordinary;
  return static_cast<DefenseCall>(weightedPick(weights, DefenseCallCount));
}

DriveEnd Match::playDrive(Side side, int start) {
  if (caller == Caller::CoordinatorForTheDrive) caller = Caller::Manager;
  Situation where{side, std::clamp(start, 1, Field - 1), 1, 0};
  where.toGo = std::min(10, Field - where.yardLine);
  for (int play = 0; play < MostPlaysPerDrive; ++play) {
    OffenseCall call = OffenseCall::ShortPass;
    DefenseCall defence = DefenseCall::Balanced;
    chooseCalls(where, call, defence);
    if (call == OffenseCall::Punt) return punt(side, where.yardLine);
    if (call == OffenseCall::FieldGoal) return fieldGoal(side, where.yardLine);
    if (where.down == 4) count(side, FourthDownsTried);
    if (where.down == 3) count(side, ThirdDownsTried);
    const PlayOutcome outcome = playDown(where, call, defence);
    const int gain = outcome.gain;
    // gain is where the ball went; after a turnover the other side takes it from there.
    if (outcome.turnover) {
      return DriveEnd{false, false, std::clamp(Field - where.yardLine - gain, 1, 99)};
    }
    if (gain >= where.toGo && where.down == 3) count(side, ThirdDownsMade);
    if (gain >= where.toGo && where.down == 4) count(side, FourthDownsMade);
    where.yardLine = std::max(1, where.yardLine + gain);
    if (where.yardLine >= Field) return touchdown(side, outcome.passing, outcome.scorer, gain);
    if (gain >= where.toGo) {
      where.down = 1;
      where.toGo = std::min(10, Field - where.yardLine);
    } else {
      where.toGo -= gain;
      if (++where.down > 4) {
        notePlayLine("Turnover on downs");
        return DriveEnd{false, false, Field - where.yardLine};
      }
    }
  }
  notePlayLine("The period's clock allows no more plays on this drive");
  return punt(side, where.yardLine);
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
  int gain = spread(howFar, shape.low, shape.high) + counter.yards + scaled(edge, 12);
  if (what >= fumble && what < fumble + longGain) {
    gain = shape.high + spread(howFar, shape.longLow, shape.longHigh);
  }
  gain = std::min(gain, toGoal);
  count(side, Rushes);
  count(side, RushingYards, gain);
  if (carrier != 0) notePlay(figures.rushing[carrier], gain, gain == toGoal);

  PlayOutcome outcome{gain, false, false, carrier};
  line += (club ? playerName(carrier) : teamName(side)) + " for " + yardsText(gain);
  if (gain == toGoal) {
    line += ", TOUCHDOWN";
  } else if (what < fumble) {
    count(side, Fumbles);
    outcome.turnover = true;
    line += ", FUMBLE, " + teamName(other(side)) + " ball";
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
    int returned = 0;
    if (club) {
      if (thrower != 0) figures.passer[5] = checkedInt(long{figures.passer[5]} + 1);
      line += thrown + " to " + playerName(target) + ", INTERCEPTED";
    } else {
      // The interceptor stands on his own toGoal - travel yard line.
      returned = std::min(whole(0, 25), Field - 1 - (toGoal - travel));
      notePlay(figures.interceptions[defender], returned, false);
      line += "INTERCEPTED by " + playerName(defender) + ", returned " + yardsText(returned);
    }
    return PlayOutcome{travel - returned, true, true, 0};
  }
  // The rest of the draw splits into completions, long ones first, and incompletions.
  const Real rest = (what - sack - intercept) / (1 - sack - intercept);
  if (rest >= complete) {
    line += club ? thrown + " to " + playerName(target) + ", incomplete"
                 : "incomplete, " + playerName(defender) + " covering";
    return PlayOutcome{0, false, true, 0};
  }
  int gain = spread(howFar, shape.low, shape.high) + counter.yards + scaled(edge, 10);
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
  return PlayOutcome{gain, false, true, target};
}

DriveEnd Match::touchdown(Side side, bool passing, int scorer, int yards) {
  count(side, Touchdowns);
  count(side, passing ? PassingTouchdowns : RushingTouchdowns);
  const int thrower = passer();
  if (side == Side::Club && passing && thrower != 0) {
    figures.passer[4] = checkedInt(long{figures.passer[4]} + 1);
  }
  const bool kickGood = chance() < 0.96f;
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  points = checkedInt(long{points} + (kickGood ? 7 : 6));
  if (side == Side::Club) {
    figures.kicker[2] = checkedInt(long{figures.kicker[2]} + 1);
    if (kickGood) figures.kicker[1] = checkedInt(long{figures.kicker[1]} + 1);
  }
  std::string what = "TD ";
  if (scorer != 0) what += playerName(scorer) + " ";
  what += commaNumber(yards) + " yd " + (passing ? "pass" : "run");
  what += kickGood ? ", kick good" : ", kick failed";
  notePlayLine("The extra point is " + std::string(kickGood ? "good" : "no good") + ": " +
               scoreText());
  addScoringLine(side, what);
  return DriveEnd{true, true, 25};
}

DriveEnd Match::fieldGoal(Side side, int yardLine) {
  const int distance = Field - yardLine + 17;
  const Real ability = side == Side::Club ? effectiveAbility(23) : static_cast<Real>(week.strength);
  // A manager may kick from anywhere on fourth down; past any kicker's range it never scores.
  constexpr int LongestFieldGoal = 65;
  const Real odds =
      distance > LongestFieldGoal
          ? 0.0f
          : clampReal(0.99f - static_cast<Real>(distance - 18) * 0.011f + (ability - 75) * 0.005f,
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
  if (!good) {
    notePlayLine("Field goal: " + kicker + commaNumber(distance) + " yd kick is no good");
    return DriveEnd{false, false, std::clamp(Field - yardLine + 7, 20, 80)};
  }
  count(side, FieldGoalsMade);
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  points = checkedInt(long{points} + 3);
  notePlayLine("Field goal: " + kicker + commaNumber(distance) +
               " yd kick is good: " + scoreText());
  std::string what = "FG ";
  if (side == Side::Club) what += playerName(place(23)) + " ";
  addScoringLine(side, what + commaNumber(distance) + " yd");
  return DriveEnd{true, true, 25};
}

DriveEnd Match::punt(Side side, int yardLine) {
  count(side, Punts);
  const bool club = side == Side::Club;
  const Real ability = club ? effectiveAbility(24) : static_cast<Real>(week.strength);
  const std::string punter = club ? playerName(place(24)) : teamName(side);
  auto note = [&](int item, int amount) {
    if (club) figures.punter[item] = checkedInt(long{figures.punter[item]} + amount);
  };
  note(1, 1);
  if (chance() < 0.01f) {
    note(6, 1);
    notePlayLine("Punt: " + punter + "'s punt is BLOCKED");
    return DriveEnd{false, false, std::clamp(Field - yardLine, 1, 99)};
  }
  const int distance = std::max(25, whole(36, 50) + scaled(ability - 75, 0.2f));
  note(2, distance);
  if (club) figures.punter[3] = static_cast<Int>(std::max(int{figures.punter[3]}, distance));
  const int landing = yardLine + distance;
  if (landing >= Field) {
    note(4, 1);
    notePlayLine("Punt: " + punter + " " + commaNumber(distance) + " yds, a touchback");
    return DriveEnd{false, false, 20};
  }
  int returned = chance() < 0.3f ? 0 : whole(0, 15);
  returned = std::min(returned, landing - 1);
  std::string line = "Punt: " + punter + " " + commaNumber(distance) + " yds, ";
  if (club) {
    note(5, returned);
    line += returned > 0 ? "returned " + yardsText(returned) : "fair catch";
  } else if (returned > 0) {
    const int returner = place(whole(25, 26));
    notePlay(figures.puntReturns[returner], returned, false);
    line += playerName(returner) + " returns it " + yardsText(returned);
  } else {
    line += "fair catch";
  }
  notePlayLine(line);
  return DriveEnd{false, false, Field - landing + returned};
}

void Match::addScoringLine(Side side, const std::string& what) {
  if (header.scoringLineCount >= MaxScoringLines) return;  // cannot happen: 25 at most
  const std::string score = scoreText();
  std::string description = teamName(side) + " " + what;
  description = cut(description, 49 - score.size()) + " " + score;
  header.scoringLineCount = static_cast<Int>(header.scoringLineCount + 1);
  scoringLines[header.scoringLineCount] = commaNumber(period) + " " + description;
}

}  // namespace sideline::suite
