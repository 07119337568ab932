/*
 * Plays whole leagues in memory for several seasons and averages how abilities, strengths, titles
 * and win shares develop. For each league playLeagueTurns has a LeagueMaker build the tables and
 * enters the manager's club among the league's squads. Each season is then measured, played out by
 * playSeason, read for its champion and table, and turned into the next. The league, squads and
 * book belong to the maker and are changed in place, so a season's figures must be taken before
 * the turn.
 */
#include "suite/newleague/league_turns.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/files/files.h"
#include "suite/league/league_squads.h"
#include "suite/league/schedule.h"
#include "suite/match/match.h"
#include "suite/newleague/league_maker.h"
#include "suite/players/player_maker.h"
#include "suite/week/league_week.h"

namespace sideline::suite {

namespace {

double meanOf(const std::vector<double>& v) {
  double sum = 0;
  for (const double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// The sum is divided by the full count, not by one less: the values 2 and 4 have mean 3 and spread
// 1.
double spreadOf(const std::vector<double>& v) {
  const double mean = meanOf(v);
  double sum = 0;
  for (const double x : v) sum += (x - mean) * (x - mean);
  return v.empty() ? 0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// b must be at least as long as a. When either list has no spread the answer is 0, which avoids a
// division by zero.
double correlationOf(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = meanOf(a);
  const double mb = meanOf(b);
  double ab = 0;
  double aa = 0;
  double bb = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    ab += (a[k] - ma) * (b[k] - mb);
    aa += (a[k] - ma) * (a[k] - ma);
    bb += (b[k] - mb) * (b[k] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

std::vector<double> strengths(const League& league) {
  std::vector<double> s;
  for (int c = 1; c <= LeagueSize; ++c) s.push_back(league.clubs[c].strength);
  return s;
}

double meanAbility(const LeagueSquads& squads) {
  double sum = 0;
  for (int c = 1; c <= LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) sum += squads.clubs[c][p].ability;
  }
  return sum / (LeagueSize * SquadSize);
}

// Every match of the season, the playoffs with the manager's club among them.
void playSeason(League& league, LeagueSquads& squads) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    for (int i = 1; i <= league.matchCount; ++i) {
      LeagueMatch& m = league.matches[i];
      if (m.week == w && m.played == 0) playWeekMatch(league, &squads, m);
    }
    strengthsFromLineUps(league, squads);
  }
  for (int round = 0; round < PlayoffRounds; ++round) {
    advancePlayoffs(league, &squads);
    for (int i = 1; i <= league.matchCount; ++i) {
      LeagueMatch& m = league.matches[i];
      if (m.played == 0) playWeekMatch(league, &squads, m);
    }
  }
  // One more call after the last round takes in its results before the caller asks for the
  // champion.
  advancePlayoffs(league, &squads);
}

}  // namespace

LeagueTurns playLeagueTurns(int leagues, int seasons, std::uint32_t seed) {
  Files files(std::filesystem::temp_directory_path());  // nothing is read or written
  LeagueTurns t;
  t.leagues = leagues;
  t.seasons = seasons;
  t.meanAbility.assign(static_cast<std::size_t>(seasons), 0);
  t.strengthSpread.assign(static_cast<std::size_t>(seasons), 0);
  t.correlation.assign(static_cast<std::size_t>(seasons), 0);
  for (int l = 0; l < leagues; ++l) {
    LeagueMaker maker(files, seed + static_cast<std::uint32_t>(l));
    maker.makeTables();
    League& league = maker.league;
    LeagueSquads& squads = maker.squads;
    // The manager's club turns like the others here: its squad in the league's squads.
    ClubSquad& own = squads.clubs[league.club];
    for (int p = 1; p <= SquadSize; ++p) {
      own[p].position = maker.squad[p].position;
      own[p].age = maker.squad[p].age;
      own[p].ability = static_cast<Real>(maker.squad[p].ability);
      own[p].particulars = maker.particulars[p];
    }
    // Clubs are numbered from 1, so 0 marks none of them as the manager's.
    squads.club = 0;
    Random random;
    // The turns draw from a sequence apart from the maker's: with seed 1 the first two leagues are
    // made from 1 and 2 but turned from 31 and 32.
    random.setState(stateOfSeed(seed * 31u + static_cast<std::uint32_t>(l)));
    std::vector<double> first;
    for (int s = 0; s < seasons; ++s) {
      const auto k = static_cast<std::size_t>(s);
      const std::vector<double> now = strengths(league);
      if (s == 0) first = now;
      // Each addition is already divided by the number of leagues, so the finished sum is the
      // average.
      t.meanAbility[k] += meanAbility(squads) / leagues;
      t.strengthSpread[k] += spreadOf(now) / leagues;
      t.correlation[k] += correlationOf(first, now) / leagues;
      playSeason(league, squads);
      // The titles of the strongest, a share each where several are level.
      const double top = *std::max_element(now.begin(), now.end());
      const int champion = league.champion();
      const long level = std::count(now.begin(), now.end(), top);
      // now was copied before the season was played, so changes in strength during it do not alter
      // who counts as strongest. If two clubs were level at the top and one is champion, 0.5 is
      // added.
      if (champion != 0 && now[static_cast<std::size_t>(champion - 1)] == top) {
        t.strongestTitles += 1.0 / static_cast<double>(level);
      }
      const Table<Standing, LeagueSize> table = league.table();
      std::vector<double> shares;
      for (int r = 1; r <= LeagueSize; ++r) {
        const Standing& st = table[r];
        // A tie counts as half a win: 10 won and 1 tied of 17 give 10.5 / 17, about 0.618. The
        // maximum keeps a club without matches from dividing by zero.
        shares.push_back((st.won + 0.5 * st.tied) / std::max(1, st.played()));
      }
      t.winShareSpread += spreadOf(shares);
      turnLeagueSquads(squads, league, random);
      league.season = static_cast<Int>(league.season + 1);
      maker.book.control.carriedA = league.season;
      nextLeagueSeason(random, squads.strength(league.club), league, maker.book);
    }
  }
  const double all = static_cast<double>(leagues) * seasons;
  t.strongestTitles /= all;
  t.winShareSpread /= all;
  return t;
}

}  // namespace sideline::suite
