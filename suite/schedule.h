// A season's schedule: sixteen different opponents from the league's clubs (never the club
// itself), each with a strength on the squad's ability scale.
#pragma once

#include <string_view>

#include "common/numbers.h"
#include "suite/season_book.h"

namespace sideline::suite {

inline constexpr int WeakestOpponent = 68;
inline constexpr int StrongestOpponent = 88;

// Fills the sixteen weeks of the book afresh: opponents and strengths, nothing played.
void drawSchedule(Random& random, std::string_view clubName, SeasonBook& book);

}  // namespace sideline::suite
