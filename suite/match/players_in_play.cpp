// Who is in a play: the abilities of the club's players (an injured one plays well below his
// own), the units' averages, the edge of a play against the opponents' one strength figure,
// the player of each role drawn from the line-up, and the play's figures and line.
#include <algorithm>
#include <string>

#include "suite/match/match.h"
#include "suite/match/play_model.h"
#include "suite/players/player_maker.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int InjuredPenalty = 30;

constexpr Real EdgeScale = 450;  // ability points for an edge of 1

constexpr Real MostEdge = 0.25f;
constexpr Real HomeEdge = 0.009f;  // the home side's, about four points of ability
// A side well ahead eases off and one well behind presses: an edge a point of the margin, up
// to a margin of LeadCap.
constexpr Real LeadEase = 0.0022f;
constexpr int LeadCap = 21;

constexpr std::size_t PlayLineWidth = 74;

constexpr std::string_view RusherCodes[] = {"RB", "QB"};
constexpr int RusherWeights[] = {6, 1};
constexpr std::string_view ReceiverCodes[] = {"WR", "TE", "RB"};
constexpr int ReceiverWeights[] = {3, 2, 1};
constexpr std::string_view DeepCodes[] = {"WR", "TE"};
constexpr int DeepWeights[] = {4, 1};
constexpr std::string_view ScreenCodes[] = {"RB", "WR", "TE"};
constexpr int ScreenWeights[] = {3, 1, 1};
constexpr std::string_view SackerCodes[] = {"DE", "NT", "LB"};
constexpr int SackerWeights[] = {3, 2, 2};
constexpr std::string_view CoverCodes[] = {"CB", "S", "LB"};
constexpr int CoverWeights[] = {3, 3, 1};
constexpr std::string_view TacklerCodes[] = {"LB", "DE", "NT", "S", "CB"};
constexpr int TacklerWeights[] = {4, 2, 1, 1, 1};

struct RoleDraw {
  int firstSlot;
  int lastSlot;
  const std::string_view* codes;
  const int* weights;
  int count;
};
// In the order of Role.
constexpr RoleDraw RoleDraws[] = {
    {1, 11, RusherCodes, RusherWeights, 2},   {1, 11, ReceiverCodes, ReceiverWeights, 3},
    {1, 11, DeepCodes, DeepWeights, 2},       {1, 11, ScreenCodes, ScreenWeights, 3},
    {12, 22, SackerCodes, SackerWeights, 3},  {12, 22, CoverCodes, CoverWeights, 3},
    {12, 22, TacklerCodes, TacklerWeights, 5}};

}  // namespace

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
  // The home side's edge: the club's when it plays at home, the opponents' away.
  const Real home = (side == Side::Club) == clubAtHome ? HomeEdge : -HomeEdge;
  const Real ease = LeadEase * static_cast<Real>(std::clamp(margin(side), -LeadCap, LeadCap));
  const Real edge =
      (side == Side::Club ? club - opponents : opponents - club) / EdgeScale + home - ease;
  return clampReal(edge, -MostEdge, MostEdge);
}

// A player of the role in a line-up, drawn by the weights of the role's positions among its
// slots; the first slot's when none has one.
int rolePlace(const Squad& squad, const LineUp& lineUp, Random& random, Role role) {
  const RoleDraw& draw = RoleDraws[static_cast<int>(role)];
  int total = 0;
  for (int slot = draw.firstSlot; slot <= draw.lastSlot; ++slot) {
    for (int c = 0; c < draw.count; ++c) {
      if (squad[lineUp[slot]].position == draw.codes[c]) total += draw.weights[c];
    }
  }
  if (total == 0) return lineUp[draw.firstSlot];
  int left = randomWhole(random, 1, total);
  for (int slot = draw.firstSlot; slot <= draw.lastSlot; ++slot) {
    for (int c = 0; c < draw.count; ++c) {
      if (squad[lineUp[slot]].position != draw.codes[c]) continue;
      left -= draw.weights[c];
      if (left <= 0) return lineUp[slot];
    }
  }
  return lineUp[draw.firstSlot];
}

int Match::rolePlayer(Role role) {
  return rolePlace(squad, lineUp, random, role);
}

int Match::creditOpponent(Role role) {
  return rolePlace(opponentSquad, opponentLineUp, credit, role);
}

// The club's target of a pass: the long ball goes deep, the screen to a back.
Role passTargetRole(OffenseCall call) {
  if (call == OffenseCall::LongPass) return Role::DeepReceiver;
  if (call == OffenseCall::ScreenPass) return Role::ScreenReceiver;
  return Role::Receiver;
}

int Match::passer() const {
  for (int slot = 1; slot <= 11; ++slot) {
    if (squad[place(slot)].position == "QB") return place(slot);
  }
  return 0;
}

int Match::opponentPasser() const {
  for (int slot = 1; slot <= 11; ++slot) {
    if (opponentSquad[opponentLineUp[slot]].position == "QB") return opponentLineUp[slot];
  }
  return 0;
}

void Match::creditOpponentPass(int item, int amount) {
  if (!opponentsCredited) return;
  Int& figure = opponentFigures.passer[item];
  figure = checkedInt(long{figure} + amount);
}

void Match::creditFumbleReturn(Side side, int clubReturner) {
  Int* figure = nullptr;
  if (side == Side::Club && clubReturner != 0) {
    figure = &figures.fumbleTouchdowns[clubReturner];
  } else if (side == Side::Opponents && opponentsCredited) {
    figure = &opponentFigures.fumbleTouchdowns[creditOpponent(Role::Tackler)];
  }
  if (figure != nullptr) *figure = checkedInt(long{*figure} + 1);
}

// The surname, with the first initial where another player of the squad shares it.
std::string Match::playerName(int squadPlace) const {
  const std::string& name = squad[squadPlace].name;
  const std::string_view surname = surnameOf(name);
  for (int p = 1; p <= SquadSize; ++p) {
    if (p != squadPlace && surnameOf(squad[p].name) == surname && surname != name) {
      return name.substr(0, 1) + ". " + std::string(surname);
    }
  }
  return std::string(surname);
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

}  // namespace sideline::suite
