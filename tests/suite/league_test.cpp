// The league: the round robin, the quick matches, the table's order, the bracket and the
// file, each against the rules they keep.
#include "suite/league/league.h"

#include <gtest/gtest.h>

#include <set>

#include "suite/league/schedule.h"
#include "suite/week/league_week.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::League;
using suite::LeagueMatch;

// Plays the whole regular season: the club's results from the function, the rest simulated.
template <class Result>
void playRegularSeason(League& league, Result&& result) {
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    const auto [pointsFor, pointsAgainst] = result(w);
    suite::closeLeagueWeek(league, w, pointsFor, pointsAgainst);
  }
}

TEST(League, TheScheduleIsARoundRobinWithTheBooksOpponents) {
  LeagueFolder folder;
  const League& league = folder.maker.league;
  ASSERT_EQ(league.matchCount, suite::RegularMatches);
  std::set<std::pair<int, int>> pairs;
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    std::set<int> playing;
    for (int i = 1; i <= league.matchCount; ++i) {
      const LeagueMatch& m = league.matches[i];
      if (m.week != w) continue;
      EXPECT_TRUE(playing.insert(m.home).second);
      EXPECT_TRUE(playing.insert(m.away).second);
      EXPECT_TRUE(pairs.insert({std::min(m.home, m.away), std::max(m.home, m.away)}).second);
    }
    EXPECT_EQ(playing.size(), 20u) << "week " << w;
    const LeagueMatch* own = league.clubMatch(w, league.club);
    ASSERT_NE(own, nullptr);
    const int other = own->home == league.club ? own->away : own->home;
    EXPECT_EQ(other, folder.maker.book.weeks[w].opponent);
    EXPECT_EQ(league.clubs[other].strength, folder.maker.book.weeks[w].strength);
  }
  EXPECT_EQ(league.name(league.club), folder.maker.clubNames.clubName);
}

// The other clubs' matches are the match's model, played whole: the same every time from the
// league's seed, a knockout to a winner, the stronger club winning most.
TEST(League, AnotherClubsMatchIsTheSameEveryTimeAndAKnockoutHasAWinner) {
  LeagueFolder folder;
  League league = folder.maker.league;
  int differentScores = 0;
  int ties = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    LeagueMatch once = league.matches[i];
    LeagueMatch twice = league.matches[i];
    suite::playLeagueMatch(league, &folder.maker.squads, once);
    suite::playLeagueMatch(league, &folder.maker.squads, twice);
    EXPECT_EQ(once.played, 1);
    EXPECT_EQ(once.homePoints, twice.homePoints);
    EXPECT_EQ(once.awayPoints, twice.awayPoints);
    ties += once.homePoints == once.awayPoints ? 1 : 0;
    differentScores += once.homePoints != league.matches[1].homePoints ? 1 : 0;
    LeagueMatch knockout = league.matches[i];
    knockout.week = suite::SeasonWeeks + 1;
    suite::playLeagueMatch(league, &folder.maker.squads, knockout);
    EXPECT_NE(knockout.homePoints, knockout.awayPoints);
  }
  EXPECT_GT(differentScores, 20);
  EXPECT_LT(ties, 10);
  // Strength tells: a club far stronger wins most of its matches, at home or away (the clubs'
  // players every one of its strength).
  league.clubs[1].strength = 88;
  for (int c = 2; c <= suite::LeagueSize; ++c) league.clubs[c].strength = 66;
  int won = 0;
  int played = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    LeagueMatch m = league.matches[i];
    if (!m.involves(1)) continue;
    suite::playLeagueMatch(league, nullptr, m);
    ++played;
    won += m.winner() == 1 ? 1 : 0;
  }
  EXPECT_GE(won, played * 3 / 4);
}

// The share of matches won first; among clubs level on it, their record against one another,
// then the point difference, the points scored, the list's order.
TEST(League, TheTableOrderFollowsItsTieBreaks) {
  League league;
  for (int c = 1; c <= suite::LeagueSize; ++c) league.clubs[c].name = "C" + std::to_string(c);
  auto add = [&](int week, int home, int away, int hp, int ap) {
    league.matches[++league.matchCount] =
        LeagueMatch{Int(week), Int(home), Int(away), 1, Int(hp), Int(ap)};
  };
  add(1, 5, 7, 20, 10);    // 5 beats 7
  add(2, 6, 5, 13, 7);     // 6 beats 5
  add(3, 7, 6, 10, 6);     // 7 beats 6
  add(4, 6, 9, 28, 20);    // 6: two wins of three
  add(4, 8, 5, 10, 3);     // 8: 1-0, +7; 5 and 7 one win of three
  add(4, 10, 7, 8, 0);     // 10: 1-0, +8
  add(5, 11, 12, 30, 31);  // 12 beats 11 by a point
  add(6, 11, 13, 50, 0);   // 11: one win of two, +49
  add(6, 14, 12, 20, 0);   // 14: 1-0, +20; 12: one win of two, -19
  const auto t = league.table();
  auto rankOf = [&](int club) {
    for (int r = 1; r <= suite::LeagueSize; ++r)
      if (t[r].club == club) return r;
    return 0;
  };
  // Unbeaten clubs by point difference, then the club of two wins in three.
  EXPECT_EQ(rankOf(14), 1);
  EXPECT_EQ(rankOf(10), 2);
  EXPECT_EQ(rankOf(8), 3);
  EXPECT_EQ(rankOf(6), 4);
  // Level on one win in two (and the clubs that have not played, at a half): 12 beat 11, so
  // 12 stands first and 11 last of them, whatever their points.
  EXPECT_EQ(rankOf(12), 5);
  EXPECT_EQ(rankOf(1), 6) << "no match: level among themselves, the list's order";
  EXPECT_EQ(rankOf(11), rankOf(20) + 1);
  // Level on one win in three: 5 beat 7.
  EXPECT_LT(rankOf(5), rankOf(7));
  EXPECT_EQ(rankOf(13), 20);
  EXPECT_EQ(t[rankOf(6)].streak, "W1");
  EXPECT_EQ(t[rankOf(7)].streak, "L1");
  EXPECT_EQ(t[rankOf(5)].played(), 3);
}

// A tie is half a win, in the table's share and in the games among level clubs.
TEST(League, ATieIsHalfAWinInTheTableAndAmongLevelClubs) {
  League league;
  for (int c = 1; c <= suite::LeagueSize; ++c) league.clubs[c].name = "C" + std::to_string(c);
  auto add = [&](int week, int home, int away, int hp, int ap) {
    league.matches[++league.matchCount] =
        LeagueMatch{Int(week), Int(home), Int(away), 1, Int(hp), Int(ap)};
  };
  add(1, 2, 3, 10, 10);  // 2 and 3 tie
  add(2, 2, 9, 40, 0);   // 2: won, tied, lost: a half, +39
  add(3, 10, 2, 1, 0);
  add(2, 3, 4, 10, 7);  // 3: tied, won, lost: a half, -17
  add(3, 11, 3, 20, 0);
  add(3, 4, 12, 50, 0);  // 4: lost, won: a half, +47
  add(4, 5, 6, 14, 14);  // 5: two ties, a half
  add(5, 5, 7, 3, 3);
  add(4, 13, 14, 21, 0);  // 13: one win, one tie: three quarters
  add(5, 13, 15, 7, 7);
  const auto t = league.table();
  auto rankOf = [&](int club) {
    for (int r = 1; r <= suite::LeagueSize; ++r)
      if (t[r].club == club) return r;
    return 0;
  };
  // Three quarters above a half, two ties a half: above the clubs of no win.
  EXPECT_LT(rankOf(13), rankOf(5));
  EXPECT_LT(rankOf(5), rankOf(12));
  // Among the clubs of a half, 3 has a win and a tie against them (three quarters), 2 a tie
  // (a half, with the point difference of the level clubs that played none), 4 a loss.
  EXPECT_LT(rankOf(3), rankOf(2));
  EXPECT_LT(rankOf(2), rankOf(4));
  EXPECT_EQ(t[rankOf(5)].tied, 2);
}

TEST(League, ThePlayoffsFollowTheTableAndEndWithOneChampion) {
  LeagueFolder folder;
  League league = folder.maker.league;
  playRegularSeason(league, [](int w) { return std::pair{w % 3 == 0 ? 10 : 24, 17}; });
  const auto t = league.table();
  int pointsFor = 0;
  int pointsAgainst = 0;
  for (int r = 1; r <= suite::LeagueSize; ++r) {
    EXPECT_EQ(t[r].played(), suite::SeasonWeeks);
    pointsFor += t[r].pointsFor;
    pointsAgainst += t[r].pointsAgainst;
  }
  EXPECT_EQ(pointsFor, pointsAgainst);
  ASSERT_EQ(league.matchesOf(17), 4);
  const int seeds[][2] = {{1, 8}, {4, 5}, {2, 7}, {3, 6}};
  int k = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    const LeagueMatch& m = league.matches[i];
    if (m.week != 17) continue;
    EXPECT_EQ(m.home, t[seeds[k][0]].club);
    EXPECT_EQ(m.away, t[seeds[k][1]].club);
    ++k;
  }
  // The club (11-5) is in: its rounds wait for it; it wins them all.
  ASSERT_NE(league.playoffSeed(league.club), 0);
  for (int week = 17; week <= suite::FinalWeek; ++week) {
    EXPECT_EQ(league.clubPlayoffWeek(), week);
    EXPECT_FALSE(league.weekComplete(week)) << "nothing of the round before the club's match";
    suite::closeLeagueWeek(league, week, 21, 20);
    EXPECT_TRUE(league.weekComplete(week));
  }
  EXPECT_EQ(league.champion(), league.club);
  EXPECT_EQ(suite::clubFinish(league), "champion");
  EXPECT_EQ(league.matchCount, suite::MostLeagueMatches);
}

TEST(League, AClubOutOfThePlayoffsSeesThemPlayedAtOnce) {
  LeagueFolder folder;
  League league = folder.maker.league;
  playRegularSeason(league, [](int) { return std::pair{0, 35}; });
  EXPECT_EQ(league.playoffSeed(league.club), 0);
  EXPECT_TRUE(league.clubEliminated());
  EXPECT_NE(league.champion(), 0);
  EXPECT_EQ(league.clubPlayoffWeek(), 0);
  EXPECT_EQ(suite::clubFinish(league), "missed the playoffs");
  EXPECT_FALSE(suite::goalMet(league));
}

TEST(League, TheFileKeepsEverythingAndAnOldLeagueIsMadeFromItsBook) {
  LeagueFolder folder;
  League league = folder.maker.league;
  playRegularSeason(league, [](int w) { return std::pair{w, 3}; });
  suite::storeLeague(folder.files, league);
  const League back = suite::loadLeague(folder.files);
  ASSERT_EQ(back.matchCount, league.matchCount);
  for (int i = 1; i <= league.matchCount; ++i) {
    EXPECT_EQ(back.matches[i].homePoints, league.matches[i].homePoints);
    EXPECT_EQ(back.matches[i].away, league.matches[i].away);
  }
  EXPECT_EQ(back.clubs[7].name, league.clubs[7].name);
  EXPECT_EQ(back.goal, league.goal);
  const std::string bytes = folder.folder.readData("LEAGUE.DAT");
  EXPECT_EQ(bytes.substr(0, bytes.find('\r')),
            "1,20," + std::to_string(league.club) + "," + std::to_string(league.seed) + "," +
                std::to_string(league.goal) + "," + std::to_string(league.matchCount));

  // A folder without the file: the book's opponents and results kept.
  suite::SeasonBook book = folder.maker.book;
  for (int w = 1; w <= 5; ++w) book.weeks[w] = {book.weeks[w].opponent, 80, 1, Int(20 + w), 7};
  std::filesystem::remove(folder.folder.data() / "LEAGUE.DAT");
  // Read afresh: the files object above still holds the league it wrote.
  Files fresh(folder.folder.data());
  const League made = suite::loadOrMakeLeague(fresh, book, folder.maker.clubNames);
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    const LeagueMatch* m = made.clubMatch(w, made.club);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->home == made.club ? m->away : m->home, book.weeks[w].opponent);
    EXPECT_EQ(m->played, w <= 5 ? 1 : 0);
    EXPECT_EQ(made.weekComplete(w), w <= 5);
  }
  EXPECT_EQ(made.clubMatch(3, made.club)->winner(), made.club);
}

}  // namespace
}  // namespace sideline::testing
