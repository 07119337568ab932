// The intake writer: twelve rookies the camp can sign into the squad, written in the form the
// camp reads.
#include "suite/players/intake.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/data/camp_files.h"
#include "suite/players/player_maker.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

// Draws one intake from a fixed seed for a new league before each fixture test, then checks it on
// two sides: the rookies in memory against the squad, and the same rookies after a trip through
// rooky.dat. The squad reference points into the league, so the league must stay declared before
// it. The last test needs no league and checks the number and name helpers alone.
class Intake : public ::testing::Test {
 protected:
  LeagueFolder league;
  const Squad& squad = league.maker.squad;
  Rookies drawn;

  void SetUp() override {
    Random random;
    random.setState(suite::stateOfSeed(5));
    suite::draftIntake(random, squad, drawn);
  }
};

TEST_F(Intake, RookiesAreYoungOnTheSquadsScaleAndOfPositionsTheSquadHas) {
  // The extremes start reversed so that the first squad player replaces both.
  Int weakest = 999;
  Int strongest = -999;
  std::map<std::string, int> squadCount;
  std::set<std::string> names;
  for (int p = 1; p <= SquadSize; ++p) {
    weakest = std::min(weakest, squad[p].ability);
    strongest = std::max(strongest, squad[p].ability);
    ++squadCount[squad[p].position];
    names.insert(squad[p].name);
  }
  std::map<std::string, int> rookieCount;
  for (int r = 1; r <= RookieCount; ++r) {
    const Rookie& k = drawn[r];
    EXPECT_GT(squadCount[k.position], 0) << k.position;  // someone he can replace
    ++rookieCount[k.position];
    // The set already holds the squad's names, so the insert fails for a rookie named like a squad
    // player as well as for two rookies alike.
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_GE(k.age, 21);
    EXPECT_LE(k.age, 23);
    EXPECT_GE(k.ability, weakest);
    EXPECT_LE(k.ability, strongest);
    EXPECT_FALSE(k.college.empty());
    const suite::PositionProfile& profile = suite::profileOf(k.position);
    EXPECT_GE(k.weight, static_cast<Real>(profile.lightest));
    EXPECT_LE(k.weight, static_cast<Real>(profile.heaviest));
    // Heights compare correctly in this form because inches take two decimals: 71 inches is 5.11,
    // below 72 inches at 6.00.
    EXPECT_GE(k.height, suite::heightOf(profile.shortestInches));
    EXPECT_LE(k.height, suite::heightOf(profile.tallestInches));
  }
  // Two at most a position (one kicker, one punter): a position's review list of squad and
  // waiting players stays within the camp's panel.
  for (const auto& [code, n] : rookieCount) {
    EXPECT_LE(n, code == "K" || code == "P" ? 1 : 2) << code;
    EXPECT_LE(n + squadCount[code], 11) << code;
  }
}

TEST_F(Intake, RookyDatHoldsTheFlagThenTwelveRookiesOfSevenItems) {
  suite::storeIntake(league.files, drawn);
  const std::string bytes = league.folder.readData("rooky.dat");
  EXPECT_EQ(bytes.substr(0, 3), "1\r\n");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 13);
  const Rookie& first = drawn[1];
  EXPECT_NE(
      bytes.find("\"" + first.name + "\",\"" + first.position + "\",\"" + first.college + "\","),
      std::string::npos);

  Rookies back;
  EXPECT_EQ(loadRookies(league.files, back), 1);
  for (int r = 1; r <= RookieCount; ++r) {
    EXPECT_EQ(back[r].name, drawn[r].name);
    EXPECT_EQ(back[r].position, drawn[r].position);
    EXPECT_EQ(back[r].college, drawn[r].college);
    EXPECT_EQ(back[r].age, drawn[r].age);
    EXPECT_EQ(back[r].ability, drawn[r].ability);
    // The height has a fraction and passes through decimal text, so it is compared with a small
    // tolerance.
    EXPECT_FLOAT_EQ(back[r].height, drawn[r].height);
    EXPECT_EQ(back[r].weight, drawn[r].weight);
  }
}

TEST(PlayerMaker, HeightsAreFeetAndInchesAndWholeDrawsStayInRange) {
  // 75 inches are 6 feet and 3 inches, giving 6 + 3/100.
  EXPECT_FLOAT_EQ(suite::heightOf(75), 6.03f);
  EXPECT_FLOAT_EQ(suite::heightOf(72), 6.0f);
  EXPECT_FLOAT_EQ(suite::heightOf(71), 5.11f);
  EXPECT_EQ(suite::surnameOf("Joe Smith"), "Smith");
  EXPECT_EQ(suite::surnameOf("Smith"), "Smith");
  Random random;
  std::set<int> seen;
  for (int n = 0; n < 2000; ++n) {
    const int v = suite::randomWhole(random, 3, 7);
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 7);
    seen.insert(v);
  }
  // Both bounds can be drawn: 3 to 7 gives five values.
  EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace sideline::testing
