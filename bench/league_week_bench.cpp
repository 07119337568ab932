// The cost of a league's week: the nine matches of the other clubs played whole by the match's
// model with their box scores, as the run that closes the club's week plays them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "common/files/files.h"
#include "suite/league/league.h"
#include "suite/match/match.h"
#include "suite/newleague/league_maker.h"

namespace {

using namespace sideline;

void BM_TheOtherClubsMatchesOfAWeek(benchmark::State& state) {
  Files files(std::filesystem::temp_directory_path());  // nothing is read or written
  suite::LeagueMaker maker(files, 7);
  maker.makeTables();
  const suite::League& league = maker.league;
  int week = 0;
  for (auto _ : state) {
    week = week % suite::SeasonWeeks + 1;
    int points = 0;
    for (int k = 1; k <= league.matchCount; ++k) {
      suite::LeagueMatch m = league.matches[k];
      if (m.week != week || m.involves(league.club)) continue;
      suite::MatchBox box;
      suite::playLeagueMatch(league, &maker.squads, m, nullptr, &box);
      points += m.homePoints + m.awayPoints + static_cast<int>(box.lines.size());
    }
    benchmark::DoNotOptimize(points);
  }
}
BENCHMARK(BM_TheOtherClubsMatchesOfAWeek)->Unit(benchmark::kMillisecond);

}  // namespace
