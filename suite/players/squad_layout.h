// The squad's layout: which positions fill the 45 squad places, which the line-up's slots
// take, and the ranges a player's age and ability keep to.
#pragma once

#include <string_view>

namespace sideline::suite {

// How the 45 squad places are filled, in place order: the kicker and the punter first
// (places 1 and 2, which the doctor never injures), the quarterbacks at places 3 to 5.
struct PositionCount {
  std::string_view code;
  int count;
};
inline constexpr PositionCount SquadLayout[] = {
    {"K", 1}, {"P", 1}, {"QB", 3}, {"RB", 4}, {"WR", 5}, {"TE", 3}, {"C", 2},
    {"G", 4}, {"T", 4}, {"DE", 4}, {"NT", 2}, {"LB", 5}, {"CB", 4}, {"S", 3}};

// The positions of the line-up slots 1 to 22 (offense, then defense); slots 23 and 24 take
// the kicker and the punter, 25 to 28 the returners.
inline constexpr int FieldSlots = 22;
inline constexpr int KickerSlot = 23;
inline constexpr int PunterSlot = 24;
inline constexpr std::string_view SlotPositions[FieldSlots] = {
    "QB", "RB", "RB", "WR", "WR", "TE", "C",  "G",  "G",  "T", "T",
    "DE", "DE", "NT", "LB", "LB", "LB", "LB", "CB", "CB", "S", "S"};
inline constexpr std::string_view ReturnerPositions[4] = {"WR", "CB", "RB", "WR"};

inline constexpr int YoungestPlayer = 22;
inline constexpr int OldestPlayer = 33;
inline constexpr int WeakestPlayer = 60;
inline constexpr int StrongestPlayer = 92;

}  // namespace sideline::suite
