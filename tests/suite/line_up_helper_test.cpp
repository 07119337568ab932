// The line-up helper: the best fit player of each slot, nobody twice, the injured left out;
// only the injured replaced when the matches run by themselves; the office's key, its
// warning, and team.dat written only on acceptance.
#include <gtest/gtest.h>

#include <set>

#include "suite/office/line_up_screen.h"
#include "suite/office/office.h"
#include "suite/players/line_up.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::proposeLineUp;
using suite::replaceInjured;

// Slots 1 to 22 hold nobody twice, the returners nobody of slots 1 to 22 and nobody twice.
void expectHubsLimits(const LineUp& lineUp) {
  std::set<int> field;
  for (int slot = 1; slot <= 22; ++slot) {
    EXPECT_TRUE(field.insert(lineUp[slot]).second) << "slot " << slot;
  }
  std::set<int> returners;
  for (int slot = 25; slot <= 28; ++slot) {
    EXPECT_EQ(field.count(lineUp[slot]), 0u) << "slot " << slot;
    EXPECT_TRUE(returners.insert(lineUp[slot]).second) << "slot " << slot;
  }
}

int bestFitOf(const Squad& squad, std::string_view position, int except = 0) {
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    if (p == except || squad[p].position != position || squad[p].injuryWeeks > 0) continue;
    if (best == 0 || squad[p].ability > squad[best].ability) best = p;
  }
  return best;
}

TEST(LineUpHelper, ANewLeaguesLineUpIsAlreadyTheBest) {
  LeagueFolder league;
  const LineUp proposed = proposeLineUp(league.maker.squad, league.maker.lineUp);
  for (int slot = 1; slot <= LineUpSize; ++slot)
    EXPECT_EQ(proposed[slot], league.maker.lineUp[slot]);
}

TEST(LineUpHelper, TheInjuredMakeWayForTheBestFitPlayerOfTheirPosition) {
  LeagueFolder league;
  Squad squad = league.maker.squad;
  const LineUp start = league.maker.lineUp;
  // The quarterback and a wide receiver injured; a bench receiver grown better than both
  // starters, as a signed rookie would be.
  squad[start[1]].injuryWeeks = 3;
  squad[start[4]].injuryWeeks = 1;
  int benchReceiver = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    bool inLineUp = false;
    for (int slot = 1; slot <= LineUpSize; ++slot) inLineUp = inLineUp || start[slot] == p;
    if (squad[p].position == "WR" && !inLineUp) benchReceiver = p;
  }
  ASSERT_NE(benchReceiver, 0);
  squad[benchReceiver].ability = 99;

  const LineUp best = proposeLineUp(squad, start);
  expectHubsLimits(best);
  EXPECT_EQ(best[1], bestFitOf(squad, "QB"));
  EXPECT_NE(best[1], start[1]);
  EXPECT_TRUE(best[4] == benchReceiver || best[5] == benchReceiver);
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    if (slot == 23 || slot == 24) {
      EXPECT_EQ(best[slot], start[slot]) << "the kicker and the punter stay";
      continue;
    }
    EXPECT_LE(squad[best[slot]].injuryWeeks, 0) << "slot " << slot;
  }

  // With the matches left to run only the injured go: the bench receiver stays out.
  const LineUp replaced = replaceInjured(squad, start);
  expectHubsLimits(replaced);
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    if (slot == 1 || slot == 4) {
      EXPECT_NE(replaced[slot], start[slot]);
      EXPECT_EQ(squad[replaced[slot]].position, squad[start[slot]].position);
      EXPECT_LE(squad[replaced[slot]].injuryWeeks, 0);
    } else if (replaced[slot] != start[slot]) {
      // A returner who moved into the field is replaced on the bench in turn.
      EXPECT_GE(slot, 25) << "slot " << slot;
    }
  }
  EXPECT_EQ(suite::injuredInLineUp(squad, start), 2);
  EXPECT_EQ(suite::injuredInLineUp(squad, replaced), 0);
}

TEST(LineUpHelper, ASlotWithNobodyFitOfItsPositionTakesARelatedPosition) {
  LeagueFolder league;
  Squad squad = league.maker.squad;
  for (int p = 1; p <= SquadSize; ++p) {
    if (squad[p].position == "NT") squad[p].injuryWeeks = 2;  // both nose tackles out
  }
  const LineUp best = proposeLineUp(squad, league.maker.lineUp);
  expectHubsLimits(best);
  EXPECT_LE(squad[best[14]].injuryWeeks, 0);
  const std::string front = squad[best[14]].position;
  EXPECT_TRUE(front == "DE" || front == "LB") << "a player of the defence's front: " << front;
}

class OfficeHelper : public ::testing::Test {
 protected:
  LeagueFolder league;
  std::unique_ptr<ScriptedConsole> screen;
  std::string run(const std::string& keys) {
    screen = std::make_unique<ScriptedConsole>(keys);
    suite::Office office(screen->console, league.files);
    try {
      office.run();
      return "(quit)";
    } catch (const HandOff& next) {
      return next.program;
    } catch (const Failure&) {
      return "(no more keys)";
    }
  }
  // The starting quarterback injured for weeks.
  int injureQuarterback(int weeks) {
    Squad squad = league.maker.squad;
    const int q = league.maker.lineUp[1];
    squad[q].injuryWeeks = static_cast<Int>(weeks);
    storeSquad(league.files, squad);
    return q;
  }
};

TEST_F(OfficeHelper, TheHelperWritesTheLineUpOnlyWhenAccepted) {
  const int q = injureQuarterback(2);
  const std::string before = league.folder.readData("team.dat");
  EXPECT_EQ(run("UNQ"), "(quit)");
  EXPECT_TRUE(screen->shows("! 1 injured in the line-up: U"));
  EXPECT_EQ(league.folder.readData("team.dat"), before);
  EXPECT_EQ(run("U"), "(no more keys)");
  EXPECT_TRUE(screen->shows("1 change proposed"));
  EXPECT_EQ(run("UYQ"), "(quit)");
  LineUp now;
  loadLineUp(league.files, now);
  EXPECT_NE(now[1], q);
  EXPECT_FALSE(screen->shows("injured in the line-up"));
}

// The hub counts the line-up's periods from team.dat: the replacement must be there before it.
TEST_F(OfficeHelper, WithTheMatchesLeftToRunTheWeekStartsWithoutTheInjuredStarter) {
  const int q = injureQuarterback(2);
  EXPECT_EQ(run("P"), "during");
  LineUp now;
  loadLineUp(league.files, now);
  EXPECT_EQ(now[1], q) << "the manager calls the plays: his line-up stays, with the warning";
  LeagueFolder fresh;
  letMatchesRun(fresh);
  Squad squad = fresh.maker.squad;
  squad[fresh.maker.lineUp[1]].injuryWeeks = 2;
  storeSquad(fresh.files, squad);
  screen = std::make_unique<ScriptedConsole>("P");
  suite::Office office(screen->console, fresh.files);
  EXPECT_EQ(handOffOf([&] { office.run(); }), "during");
  loadLineUp(fresh.files, now);
  EXPECT_NE(now[1], fresh.maker.lineUp[1]);
  EXPECT_EQ(squad[now[1]].position, "QB");
  for (int slot = 2; slot <= 22; ++slot) EXPECT_EQ(now[slot], fresh.maker.lineUp[slot]);
}

}  // namespace
}  // namespace sideline::testing
