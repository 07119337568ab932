// Making players: names from the built-in lists, and the size, shirt numbers and ability
// that suit each position. Shared by the new-league generator, the intake writer and the match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/numbers/numbers.h"

namespace sideline::suite {

struct PositionProfile {
  std::string_view code;
  int shortestInches;  // height range, in inches
  int tallestInches;
  int lightest;  // weight range, in lbs
  int heaviest;
  int firstShirt;  // shirt numbers the position wears
  int lastShirt;
};

// The profile of a position code; the kicker's for a code outside the fourteen.
const PositionProfile& profileOf(std::string_view code);
bool knownPosition(std::string_view code);

// The random state a seed starts from (any seed gives a valid 24-bit state).
std::uint32_t stateOfSeed(std::uint32_t seed);

// A whole number from low to high, each equally likely.
int randomWhole(Random& random, int low, int high);

// "First Last" from the built-in lists.
std::string makeName(Random& random);
std::string_view makeCollege(Random& random);
// Height as the camp shows it through "#.##": feet, then inches as two decimals (6.03 is
// 6 ft 3 in).
Real makeHeight(Random& random, const PositionProfile& profile);
Real heightOf(int inches);
int makeWeight(Random& random, const PositionProfile& profile);

// The surname of a "First Last" name (the whole name when it has no blank).
std::string_view surnameOf(std::string_view name);

}  // namespace sideline::suite
