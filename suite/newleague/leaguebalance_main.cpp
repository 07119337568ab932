// leaguebalance: how a league lives season after season. It plays leagues of the league maker
// in memory, every match of every club by the match's model and the season's turn between
// seasons (suite/newleague/league_turns.h), and prints the strongest club's share of the
// titles, the spread of the win shares, and season by season the players' mean ability, the
// spread of the clubs' strengths and their correlation with the first season's.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/numbers/failure.h"
#include "suite/newleague/league_turns.h"

using namespace sideline;
using namespace sideline::suite;

namespace {

int usage() {
  std::cerr << "usage: leaguebalance [--leagues N] [--seasons S] [--seed X] [--json]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int leagues = 20;
  int seasons = 10;
  std::uint32_t seed = 1;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool valued = i + 1 < argc;
    try {
      if (arg == "--leagues" && valued) {
        leagues = std::stoi(argv[++i]);
      } else if (arg == "--seasons" && valued) {
        seasons = std::stoi(argv[++i]);
      } else if (arg == "--seed" && valued) {
        seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      } else if (arg == "--json") {
        json = true;
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  if (leagues < 1 || seasons < 1) return usage();
  try {
    const LeagueTurns t = playLeagueTurns(leagues, seasons, seed);
    if (json) {
      std::printf(
          "{\"leagues\": %d, \"seasons\": %d, \"strongest_title_share\": %.4f, "
          "\"win_share_spread\": %.4f, \"by_season\": [",
          t.leagues, t.seasons, t.strongestTitles, t.winShareSpread);
      for (int s = 0; s < t.seasons; ++s) {
        const auto k = static_cast<std::size_t>(s);
        std::printf(
            "%s{\"season\": %d, \"mean_ability\": %.2f, \"strength_spread\": %.2f, "
            "\"correlation_with_first\": %.3f}",
            s > 0 ? ", " : "", s + 1, t.meanAbility[k], t.strengthSpread[k], t.correlation[k]);
      }
      std::printf("]}\n");
      return 0;
    }
    std::printf(
        "%d leagues of %d seasons: the strongest club took %.1f%% of the titles; the "
        "spread of the win shares %.3f\n\n",
        t.leagues, t.seasons, 100 * t.strongestTitles, t.winShareSpread);
    std::printf("| season | mean ability | spread of strengths | correlation with the first |\n");
    std::printf("|---:|---:|---:|---:|\n");
    for (int s = 0; s < t.seasons; ++s) {
      const auto k = static_cast<std::size_t>(s);
      std::printf("| %d | %.2f | %.2f | %.3f |\n", s + 1, t.meanAbility[k], t.strengthSpread[k],
                  t.correlation[k]);
    }
  } catch (const Failure& failure) {
    std::cerr << "leaguebalance: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
