// What leaguebalance measures: leagues of the league maker played season after season in
// memory, every match of every club (the manager's among them, its squad turned like the
// others') by the match's model, the season's turn between seasons; how the titles and the
// win shares spread, and how the clubs' strengths and the players' abilities move.
#pragma once

#include <cstdint>
#include <vector>

namespace sideline::suite {

struct LeagueTurns {
  int leagues = 0;
  int seasons = 0;  // a league
  // Over every season of every league: the titles of the season's strongest club (a share
  // between the clubs level on it), and the spread of the clubs' regular-season win shares.
  double strongestTitles = 0;
  double winShareSpread = 0;  // the standard deviation, averaged over the seasons
  // Season by season (index 0 the first), averaged over the leagues: the mean ability of
  // every player of the league, the spread of the clubs' strengths, and the correlation of the
  // clubs' strengths with the first season's.
  std::vector<double> meanAbility;
  std::vector<double> strengthSpread;
  std::vector<double> correlation;
};

// Leagues seed, seed + 1, ...; seasons of each.
LeagueTurns playLeagueTurns(int leagues, int seasons, std::uint32_t seed);

}  // namespace sideline::suite
