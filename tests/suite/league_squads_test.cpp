// The league's squads: every other club's 45 players made from the league's seed with their
// identities, strengths that are their line-ups', the file read back as written, the season's
// turn by the camp's rule, and a league from before the file given its squads at its next
// week's close.
#include "suite/league/league_squads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/data/season_control.h"
#include "suite/league/league.h"
#include "suite/league/schedule.h"
#include "suite/players/intake.h"
#include "suite/players/player_maker.h"
#include "suite/players/squad_layout.h"
#include "suite/week/league_week.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::LeagueSquads;

// The squad's layout, place by place.
std::string positionOfPlace(int place) {
  for (const suite::PositionCount& group : suite::SquadLayout) {
    if (place <= group.count) return std::string(group.code);
    place -= group.count;
  }
  return "";
}

TEST(LeagueSquads, EveryClubHasASquadOfItsStrengthAndEveryPlayerAnIdentity) {
  LeagueFolder folder;
  const suite::League& league = folder.maker.league;
  const LeagueSquads& squads = folder.maker.squads;
  EXPECT_EQ(squads.club, league.club);
  std::set<int> ids;
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      const suite::LeaguePlayer& player = squads.clubs[c][p];
      EXPECT_TRUE(ids.insert(player.id).second) << c << "/" << p;
      EXPECT_LT(player.id, squads.nextId);
      if (c == league.club) {
        EXPECT_EQ(player.name, folder.maker.squad[p].name);
        continue;
      }
      EXPECT_EQ(player.position, positionOfPlace(p)) << c << "/" << p;
      EXPECT_GE(player.age, suite::YoungestPlayer);
      EXPECT_LE(player.age, suite::OldestPlayer);
      EXPECT_FALSE(player.name.empty());
    }
    if (c == league.club) continue;
    // The league's strength is the line-up's, and the book's weeks carry it.
    EXPECT_EQ(league.clubs[c].strength, squads.strength(c)) << c;
    EXPECT_GE(league.clubs[c].strength, suite::WeakestOpponent);
    EXPECT_LE(league.clubs[c].strength, suite::StrongestOpponent);
  }
  EXPECT_EQ(ids.size(), 900u);
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    const suite::WeekRecord& week = folder.maker.book.weeks[w];
    EXPECT_EQ(week.strength, league.clubs[week.opponent].strength) << w;
  }
  // The file reads back as written, to the byte; the same seed makes the same squads.
  const LeagueSquads read = suite::loadSquads(folder.files);
  EXPECT_EQ(suite::squadsText(read), suite::squadsText(squads));
  LeagueFolder again;
  EXPECT_EQ(suite::squadsText(again.maker.squads), suite::squadsText(squads));
}

TEST(LeagueSquads, TheCampsRuleAgesAPlayer) {
  struct Case {
    Real age;
    Real ability;
    Real newAbility;
  };
  // A point more, less the years past 26 (whole ones) over 2.5.
  for (const Case& c : {Case{24, 70, 71}, Case{25, 70, 71}, Case{26, 70, 70.6f},
                        Case{29, 80, 79.4f}, Case{33, 75, 72.8f}}) {
    Real age = c.age;
    Real ability = c.ability;
    suite::ageOneSeason(age, ability);
    EXPECT_EQ(age, c.age + 1);
    EXPECT_NEAR(ability, c.newAbility, 1e-4) << c.age;
  }
}

// The turn: everyone who stays a year older with the camp's rule applied, the old gone and
// their places taken by rookies of the same position with new identities, the manager's club
// untouched, every strength its new line-up's.
TEST(LeagueSquads, TheSeasonsTurnAgesRetiresAndFillsEverySquad) {
  LeagueFolder folder;
  suite::League league = folder.maker.league;
  LeagueSquads squads = folder.maker.squads;
  const LeagueSquads before = squads;
  Random random;
  random.setState(suite::stateOfSeed(5));
  suite::turnLeagueSquads(squads, league, random);
  int retired = 0;
  std::set<int> ids;
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      const suite::LeaguePlayer& was = before.clubs[c][p];
      const suite::LeaguePlayer& now = squads.clubs[c][p];
      EXPECT_TRUE(ids.insert(now.id).second);
      if (c == league.club) {
        EXPECT_EQ(now.id, was.id);
        continue;
      }
      EXPECT_EQ(now.position, was.position);
      if (now.id == was.id) {
        Real age = static_cast<Real>(was.age);
        Real ability = was.ability;
        suite::ageOneSeason(age, ability);
        EXPECT_EQ(now.age, was.age + 1);
        EXPECT_EQ(now.ability, ability);
        EXPECT_LT(now.age, 32) << "an old player stayed";
      } else {
        ++retired;
        EXPECT_GE(now.id, before.nextId);
        EXPECT_GE(now.age, suite::YoungestRookie);
        EXPECT_LE(now.age, suite::OldestRookie);
      }
    }
    if (c != league.club) {
      EXPECT_EQ(league.clubs[c].strength, squads.strength(c));
    }
  }
  EXPECT_GT(retired, 19 * 2);
  EXPECT_LT(retired, 19 * 20);
}

TEST(LeagueSquads, ANewNameAtAPlaceIsANewPlayer) {
  LeagueFolder folder;
  LeagueSquads squads = folder.maker.squads;
  Squad squad = folder.maker.squad;
  const int before = squads.clubs[squads.club][7].id;
  squad[7].name = "Rookie Newman";
  suite::syncClubIds(squads, squad);
  EXPECT_EQ(squads.clubs[squads.club][7].name, "Rookie Newman");
  EXPECT_NE(squads.clubs[squads.club][7].id, before);
  EXPECT_EQ(squads.clubs[squads.club][7].id, squads.nextId - 1);
  EXPECT_EQ(squads.clubs[squads.club][8].id, folder.maker.squads.clubs[squads.club][8].id);
}

// The other clubs' players are hurt in their matches as the hub's doctor hurts the club's
// (never the kicker or the punter, at most four a match) and heal a week a match; a club's
// line-up leaves its injured out, and its strength is that line-up's.
TEST(LeagueSquads, TheOtherClubsPlayersAreHurtAndHealWeekByWeek) {
  LeagueFolder folder;
  suite::League league = folder.maker.league;
  LeagueSquads squads = folder.maker.squads;
  int hurt = 0;
  int healed = 0;
  for (int w = 1; w <= 4; ++w) {
    const LeagueSquads before = squads;
    suite::closeLeagueWeek(league, w, 20, 17, &squads);
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      if (c == league.club) continue;
      int newlyHurt = 0;
      for (int p = 1; p <= SquadSize; ++p) {
        const int was = before.clubs[c][p].injuryWeeks;
        const int now = squads.clubs[c][p].injuryWeeks;
        if (p <= 2) {
          EXPECT_EQ(now, 0);
        }
        if (now > was || (was > 0 && now >= was)) ++newlyHurt;
        if (was > 0 && now == was - 1) ++healed;
        EXPECT_GE(now, std::max(0, was - 1));
        EXPECT_LE(now, 9);
      }
      EXPECT_LE(newlyHurt, 4) << "club " << c << " week " << w;
      hurt += newlyHurt;
      const Squad squad = squads.squad(c);
      const LineUp lineUp = squads.lineUp(c);
      for (int slot = 1; slot <= 22; ++slot) {
        EXPECT_LE(squad[lineUp[slot]].injuryWeeks, 0) << "an injured player in the line-up";
      }
      EXPECT_EQ(league.clubs[c].strength, squads.strength(c));
    }
  }
  EXPECT_GT(hurt, 19 * 4 / 2);  // about one a match or more
  EXPECT_LT(hurt, 19 * 4 * 4);
  EXPECT_GT(healed, 0);
}

// A league from before SQUADS.DAT: its next week's close makes the squads from its seed (the
// same ones every time), plays the week with them and keeps them.
TEST(LeagueSquads, ALeagueWithoutSquadsGetsThemAtItsNextWeeksClose) {
  LeagueFolder folder;
  std::filesystem::remove(folder.folder.data() / std::string(suite::SquadsFile));
  suite::SeasonBook book = suite::loadSeasonBook(folder.files);
  book.control.matchWeek = 1;
  book.control.lastPointsFor = 21;
  book.control.lastPointsAgainst = 14;
  MatchReportHeader report;
  ASSERT_TRUE(suite::closeWeek(folder.files, book, report, folder.maker.clubNames));
  ASSERT_TRUE(suite::squadsFileExists(folder.files));
  // The players made from the seed, as the week's doctor left them.
  LeagueSquads kept = suite::loadSquads(folder.files);
  int injured = 0;
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      injured += kept.clubs[c][p].injuryWeeks > 0 ? 1 : 0;
      kept.clubs[c][p].injuryWeeks = 0;
    }
  }
  EXPECT_GT(injured, 0);
  EXPECT_EQ(suite::squadsText(kept), suite::squadsText(folder.maker.squads));
  const suite::League league = suite::loadLeague(folder.files);
  EXPECT_TRUE(league.weekComplete(1));
}

}  // namespace
}  // namespace sideline::testing
