// The game of one period: drives that alternate between the club and the opponents, each a
// run of plays on downs towards the goal line, ending in a score, a punt or a turnover. The
// club's line-up gives its players and strength; the opponents are one strength figure.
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

Side other(Side side) {
  return side == Side::Club ? Side::Opponents : Side::Club;
}

Real clampReal(Real value, Real low, Real high) {
  return std::clamp(value, low, high);
}

int scaled(Real value, Real scale) {
  return static_cast<int>(std::lround(static_cast<double>(value * scale)));
}

constexpr std::string_view RusherCodes[] = {"RB", "QB"};
constexpr int RusherWeights[] = {6, 1};
constexpr std::string_view ReceiverCodes[] = {"WR", "TE", "RB"};
constexpr int ReceiverWeights[] = {3, 2, 1};
constexpr std::string_view SackerCodes[] = {"DE", "NT", "LB"};
constexpr int SackerWeights[] = {3, 2, 2};
constexpr std::string_view CoverCodes[] = {"CB", "S", "LB"};
constexpr int CoverWeights[] = {3, 3, 1};

}  // namespace

int Match::whole(int low, int high) {
  return randomWhole(random, low, high);
}

Real Match::effectiveAbility(int slot) const {
  const SquadPlayer& player = squad[place(slot)];
  const int penalty = player.injuryWeeks > 0 ? InjuredPenalty : 0;
  return static_cast<Real>(player.ability - penalty);
}

void Match::measureStrengths() {
  Real offense = 0;
  Real defense = 0;
  for (int slot = 1; slot <= 11; ++slot) offense += effectiveAbility(slot);
  for (int slot = 12; slot <= 22; ++slot) defense += effectiveAbility(slot);
  const Real opponents = static_cast<Real>(week.strength);
  offenseEdge = clampReal((offense / 11 - opponents) / EdgeScale, -0.2f, 0.2f);
  defenseEdge = clampReal((defense / 11 - opponents) / EdgeScale, -0.2f, 0.2f);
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

// The squad place of the first quarterback of the offense (0 when it has none).
int Match::passer() const {
  for (int slot = 1; slot <= 11; ++slot) {
    if (squad[place(slot)].position == "QB") return place(slot);
  }
  return 0;
}

void Match::count(Side side, Stat stat, int amount) {
  TeamStat& s = figures.team[stat];
  Int& field = side == Side::Club ? s.matchClub : s.matchOpponents;
  field = checkedInt(long{field} + amount);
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
  if (receiving == Side::Opponents) return whole(18, 35);
  const int returner = place(whole(27, 28));
  const int yards = whole(14, 34) + (chance() < 0.05f ? whole(10, 35) : 0);
  notePlay(figures.kickReturns[returner], yards, false);
  return yards;
}

DriveEnd Match::playDrive(Side side, int start) {
  const Real edge = side == Side::Club ? offenseEdge : -defenseEdge;
  int yardLine = std::clamp(start, 1, Field - 1);
  int down = 1;
  int toGo = std::min(10, Field - yardLine);
  for (int play = 0; play < MostPlaysPerDrive; ++play) {
    if (down == 4) {
      if (Field - yardLine + 17 <= 52 && !(toGo <= 1 && chance() < 0.3f)) {
        return fieldGoal(side, yardLine);
      }
      if (toGo > 2 || yardLine < 45) return punt(side, yardLine);
      count(side, FourthDownsTried);
    }
    if (down == 3) count(side, ThirdDownsTried);
    const bool passing = chance() < (toGo >= 7 ? 0.62f : 0.45f);
    bool turnover = false;
    int player = 0;
    const int toGoal = Field - yardLine;
    const int gain = passing ? passPlay(side, edge, toGoal, turnover, player)
                             : runPlay(side, edge, toGoal, turnover, player);
    // gain is where the ball went; after a turnover the other side takes it from there.
    if (turnover) return DriveEnd{false, false, std::clamp(Field - yardLine - gain, 1, 99)};
    if (gain >= toGo && down == 3) count(side, ThirdDownsMade);
    if (gain >= toGo && down == 4) count(side, FourthDownsMade);
    yardLine = std::max(1, yardLine + gain);
    if (yardLine >= Field) return touchdown(side, passing, player, gain);
    if (gain >= toGo) {
      down = 1;
      toGo = std::min(10, Field - yardLine);
    } else {
      toGo -= gain;
      if (++down > 4) return DriveEnd{false, false, Field - yardLine};
    }
  }
  return punt(side, yardLine);
}

int Match::runPlay(Side side, Real edge, int toGoal, bool& turnover, int& carrier) {
  int gain = whole(-2, 8) + scaled(edge, 12) + (chance() < 0.1f ? whole(5, 35) : 0);
  gain = std::min(gain, toGoal);
  count(side, Rushes);
  count(side, RushingYards, gain);
  carrier = side == Side::Club ? rusher() : 0;
  if (carrier != 0) notePlay(figures.rushing[carrier], gain, gain == toGoal);
  if (gain < toGoal && chance() < clampReal(0.015f - edge * 0.02f, 0.005f, 0.03f)) {
    count(side, Fumbles);
    turnover = true;
  }
  return gain;
}

int Match::passPlay(Side side, Real edge, int toGoal, bool& turnover, int& catcher) {
  const int thrower = side == Side::Club ? passer() : 0;
  if (chance() < clampReal(0.07f - edge * 0.1f, 0.02f, 0.14f)) {
    const int loss = whole(3, 9);
    count(side, TimesSacked);
    count(side, SackYards, loss);
    if (side == Side::Opponents) {
      if (chance() < 0.2f) {
        figures.sacks[sackDefender()] += 0.5f;
        figures.sacks[sackDefender()] += 0.5f;
      } else {
        figures.sacks[sackDefender()] += 1.0f;
      }
    }
    return -loss;
  }
  count(side, PassesTried);
  if (thrower != 0) figures.passer[2] = checkedInt(long{figures.passer[2]} + 1);
  if (chance() < clampReal(0.035f - edge * 0.05f, 0.01f, 0.08f)) {
    count(side, TimesIntercepted);
    turnover = true;
    const int travel = std::min(whole(5, 25), toGoal - 1);
    int returned = 0;
    if (side == Side::Club) {
      if (thrower != 0) figures.passer[5] = checkedInt(long{figures.passer[5]} + 1);
    } else {
      // The interceptor stands on his own toGoal - travel yard line.
      returned = std::min(whole(0, 25), Field - 1 - (toGoal - travel));
      notePlay(figures.interceptions[coverDefender()], returned, false);
    }
    return travel - returned;
  }
  if (chance() >= clampReal(0.58f + edge, 0.35f, 0.8f)) return 0;
  int gain = std::max(1, whole(3, 16) + scaled(edge, 10) + (chance() < 0.12f ? whole(10, 45) : 0));
  gain = std::min(gain, toGoal);
  count(side, PassesCompleted);
  count(side, PassingYards, gain);
  if (thrower != 0) {
    figures.passer[1] = checkedInt(long{figures.passer[1]} + 1);
    figures.passer[3] = checkedInt(long{figures.passer[3]} + gain);
  }
  catcher = side == Side::Club ? receiver() : 0;
  if (catcher != 0) notePlay(figures.receiving[catcher], gain, gain == toGoal);
  return gain;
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
  if (scorer != 0) what += std::string(surnameOf(squad[scorer].name)) + " ";
  what += commaNumber(yards) + " yd " + (passing ? "pass" : "run");
  what += kickGood ? ", kick good" : ", kick failed";
  addScoringLine(side, what);
  return DriveEnd{true, true, 25};
}

DriveEnd Match::fieldGoal(Side side, int yardLine) {
  const int distance = Field - yardLine + 17;
  const Real ability = side == Side::Club ? effectiveAbility(23) : static_cast<Real>(week.strength);
  const Real odds = clampReal(
      0.99f - static_cast<Real>(distance - 18) * 0.011f + (ability - 75) * 0.005f, 0.2f, 0.98f);
  const bool good = chance() < odds;
  if (side == Side::Club) {
    figures.kicker[4] = checkedInt(long{figures.kicker[4]} + 1);
    if (good) {
      figures.kicker[3] = checkedInt(long{figures.kicker[3]} + 1);
      figures.kicker[5] = static_cast<Int>(std::max(int{figures.kicker[5]}, distance));
    }
  }
  if (!good) return DriveEnd{false, false, std::clamp(Field - yardLine + 7, 20, 80)};
  count(side, FieldGoalsMade);
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  points = checkedInt(long{points} + 3);
  std::string what = "FG ";
  if (side == Side::Club) what += std::string(surnameOf(squad[place(23)].name)) + " ";
  addScoringLine(side, what + commaNumber(distance) + " yd");
  return DriveEnd{true, true, 25};
}

DriveEnd Match::punt(Side side, int yardLine) {
  count(side, Punts);
  const bool club = side == Side::Club;
  const Real ability = club ? effectiveAbility(24) : static_cast<Real>(week.strength);
  auto note = [&](int item, int amount) {
    if (club) figures.punter[item] = checkedInt(long{figures.punter[item]} + amount);
  };
  note(1, 1);
  if (chance() < 0.01f) {
    note(6, 1);
    return DriveEnd{false, false, std::clamp(Field - yardLine, 1, 99)};
  }
  const int distance = std::max(25, whole(36, 50) + scaled(ability - 75, 0.2f));
  note(2, distance);
  if (club) figures.punter[3] = static_cast<Int>(std::max(int{figures.punter[3]}, distance));
  const int landing = yardLine + distance;
  if (landing >= Field) {
    note(4, 1);
    return DriveEnd{false, false, 20};
  }
  int returned = chance() < 0.3f ? 0 : whole(0, 15);
  returned = std::min(returned, landing - 1);
  if (club) {
    note(5, returned);
  } else if (returned > 0) {
    notePlay(figures.puntReturns[place(whole(25, 26))], returned, false);
  }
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
