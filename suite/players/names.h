// The small built-in lists the stand-ins draw names from: first names and surnames of
// players, colleges, and the clubs of the league (a city and a nickname each).
#pragma once

#include <span>
#include <string_view>

namespace sideline::suite {

struct LeagueClub {
  std::string_view city;
  std::string_view nickname;
};

std::span<const std::string_view> firstNames();
std::span<const std::string_view> surnames();
std::span<const std::string_view> colleges();
// The clubs of the league; index 1.. as the season book stores an opponent.
std::span<const LeagueClub> leagueClubs();
// The nickname of league club index (1-based); "VISITORS" for an index outside the list.
std::string_view opponentName(int index);

}  // namespace sideline::suite
