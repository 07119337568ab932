// The position tables, constants of the program.
#include "drills/position_tables.h"

#include <array>

#include "common/numbers/failure.h"

namespace sideline {

namespace {

// Two parallel tables share one index, so entry k of each describes the same position; index 0 has
// a title but no position code. Lookups by index throw outside their range, while the search by
// code reports a miss by its return value.
constexpr std::array<std::string_view, 15> Titles{
    "SPEED TRIAL", "WIDE RECEIVERS", "CORNERBACKS", "SAFETIES",     "RUNNING BACKS",
    "LINEBACKERS", "DEFENSIVE ENDS", "TIGHT ENDS",  "QUARTERBACKS", "NOSE TACKLES",
    "CENTERS",     "GUARDS",         "TACKLES",     "KICKERS",      "PUNTERS"};

constexpr std::array<std::string_view, 15> Codes{"",   "WR", "CB", "S", "RB", "LB", "DE", "TE",
                                                 "QB", "NT", "C",  "G", "T",  "K",  "P"};

}  // namespace

std::string_view positionTitles(int k) {
  if (k < 0 || k > 14) throw Failure("Subscript out of range");
  return Titles[static_cast<std::size_t>(k)];
}

std::string_view positionCodes(int k) {
  if (k < 1 || k > 14) throw Failure("Subscript out of range");
  return Codes[static_cast<std::size_t>(k)];
}

int positionIndex(std::string_view code) {
  // Starts at 1, so index 0 cannot match and a result of 0 is free to mean not found.
  for (int k = 1; k <= 14; ++k) {
    if (Codes[static_cast<std::size_t>(k)] == code) return k;
  }
  return 0;
}

}  // namespace sideline
