// Position profiles and the random makers of names and sizes.
#include "suite/players/player_maker.h"

#include <array>
#include <cmath>

#include "suite/players/names.h"

namespace sideline::suite {

namespace {

// Each row holds the code, the heights in inches, the weights and the shirt numbers, both ends
// included. The kicker must stay at index 12, where profileOf takes its fallback from.
constexpr std::array<PositionProfile, 14> Profiles = {{
    {"WR", 70, 75, 180, 210, 80, 89},
    {"CB", 69, 73, 180, 200, 20, 39},
    {"S", 71, 74, 195, 215, 40, 49},
    {"RB", 69, 73, 195, 225, 20, 39},
    {"LB", 73, 76, 230, 250, 50, 59},
    {"DE", 75, 78, 260, 285, 90, 99},
    {"TE", 75, 78, 240, 260, 80, 89},
    {"QB", 73, 77, 205, 230, 1, 19},
    {"NT", 73, 76, 300, 330, 90, 99},
    {"C", 74, 77, 290, 310, 50, 69},
    {"G", 75, 78, 295, 320, 60, 69},
    {"T", 76, 79, 300, 330, 70, 79},
    {"K", 70, 74, 180, 200, 1, 19},
    {"P", 72, 75, 200, 215, 1, 19},
}};

// Takes one draw from the sequence. The list must not be empty, as index 0 would then be read from
// nothing.
template <class List>
auto pick(Random& random, const List& list) {
  return list[static_cast<std::size_t>(randomWhole(random, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

const PositionProfile& profileOf(std::string_view code) {
  for (const PositionProfile& p : Profiles) {
    if (p.code == code) return p;
  }
  return Profiles[12];
}

// Tells a real "K" from the kicker's profile that profileOf hands out for an unknown code.
bool knownPosition(std::string_view code) {
  for (const PositionProfile& p : Profiles) {
    if (p.code == code) return true;
  }
  return false;
}

// The product wraps at 32 bits and the mask keeps the low 24: seed 0 gives 12345. Seeds that are
// 16777216 apart start from the same state.
std::uint32_t stateOfSeed(std::uint32_t seed) {
  return (seed * 2654435761u + 12345u) & 0xFFFFFFu;
}

// Both ends can come up as long as the unit draw is below 1. For 3 to 5 the span is 3, so a draw
// of 0.5 gives floor(1.5) = 1 and the result 4.
int randomWhole(Random& random, int low, int high) {
  const double span = static_cast<double>(high - low + 1);
  return low + static_cast<int>(std::floor(static_cast<double>(random.randomUnit()) * span));
}

// One draw for both halves: two draws in a row of the sequence are too alike.
std::string makeName(Random& random) {
  const auto first = firstNames();
  const auto last = surnames();
  // The number drawn codes a pair: 125 is 2 * 60 + 5, so first name 2 and surname 5, "Ben Brooks".
  const int both = randomWhole(random, 0, static_cast<int>(first.size() * last.size()) - 1);
  const auto f = static_cast<std::size_t>(both) / last.size();
  const auto l = static_cast<std::size_t>(both) % last.size();
  return std::string(first[f]) + " " + std::string(last[l]);
}

std::string_view makeCollege(Random& random) {
  return pick(random, colleges());
}

// The decimals are inches, not parts of a foot: 75 inches give 6.03 and 71 give 5.11. Heights in
// this form can be compared but not added.
Real heightOf(int inches) {
  return static_cast<Real>(inches / 12) + static_cast<Real>(inches % 12) / 100.0f;
}

// The draw is made in whole inches and converted afterwards; a draw on the converted scale could
// give a height such as 5.50, which has no meaning.
Real makeHeight(Random& random, const PositionProfile& profile) {
  return heightOf(randomWhole(random, profile.shortestInches, profile.tallestInches));
}

int makeWeight(Random& random, const PositionProfile& profile) {
  return randomWhole(random, profile.lightest, profile.heaviest);
}

// The result points into the text passed in, so that text must outlive it.
std::string_view surnameOf(std::string_view name) {
  const auto blank = name.rfind(' ');
  return blank == std::string_view::npos ? name : name.substr(blank + 1);
}

}  // namespace sideline::suite
