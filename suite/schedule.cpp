// Drawing a schedule: a shuffle of the other clubs, the first sixteen of it played in order.
#include "suite/schedule.h"

#include <vector>

#include "suite/names.h"
#include "suite/player_maker.h"

namespace sideline::suite {

void drawSchedule(Random& random, std::string_view clubName, SeasonBook& book) {
  std::vector<Int> others;
  const auto clubs = leagueClubs();
  for (std::size_t i = 0; i < clubs.size(); ++i) {
    if (clubs[i].nickname != clubName) others.push_back(static_cast<Int>(i + 1));
  }
  for (std::size_t i = others.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(randomWhole(random, 0, static_cast<int>(i) - 1));
    std::swap(others[i - 1], others[j]);
  }
  for (int w = 1; w <= SeasonWeeks; ++w) {
    WeekRecord week;
    week.opponent = others[static_cast<std::size_t>(w - 1)];
    week.strength = static_cast<Int>(randomWhole(random, WeakestOpponent, StrongestOpponent));
    book.weeks[w] = week;
  }
}

}  // namespace sideline::suite
