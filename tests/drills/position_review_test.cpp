// Position review: the fit players of one position with their ages and star ratings.
#include <gtest/gtest.h>

#include <cmath>

#include "camp_fixture.h"
#include "common/numbers/failure.h"

namespace sideline::testing {
namespace {

// The rating written out on its own: score, random bonus, then the stars.
int expectedStars(float ability, float age, Random& random) {
  const float e = ability * 30.0f - age * 20.0f;
  const float bonus = (std::floor(random.randomUnit() * (e * 100.0f)) + 1.0f) / 800.0f;
  const float score = e + bonus;
  const float stars = std::floor((score - 1500.0f) / 300.0f);
  return stars < 1 ? 1 : stars > 5 ? 5 : static_cast<int>(stars);
}

// The state from which the next draw leaves the state next (the draw returns next / 2^24).
std::uint32_t stateBeforeDraw(std::uint32_t next) {
  const std::uint32_t multiplier = 16598013u;
  std::uint32_t inverse = multiplier;  // Newton's steps double the bits that are right
  for (int step = 0; step < 5; ++step) inverse *= 2u - multiplier * inverse;
  return ((next - 12820163u) * inverse) & 0xFFFFFFu;
}

void reviewUntilKeysEnd(CampRun& run, int k) {
  try {
    run.camp.positionReview(k);
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
}

class PositionReview : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();

  // Checks the rows from row 13 against the players of the slots, in order.
  void expectRows(CampRun& run, const std::vector<int>& slots, Random& expected, int firstRow) {
    for (std::size_t a = 0; a < slots.size(); ++a) {
      const CampPlayer& p = run.camp.player(slots[a]);
      const int row = firstRow + static_cast<int>(a);
      EXPECT_EQ(trimmed(run.text(row, 22, 28)), std::string(8, ' ') + p.name) << row;
      const std::string age = " " + std::to_string(static_cast<int>(p.age)) + " ";
      EXPECT_EQ(run.text(row, 50, static_cast<int>(age.size())), age) << row;
      const int stars = expectedStars(p.ability, p.age, expected);
      EXPECT_EQ(trimmed(run.text(row, 58, 22)), std::string(static_cast<std::size_t>(stars), '*'))
          << row;
    }
  }
};

TEST_F(PositionReview, ListsFitPlayersInListOrderWithRookiesWaiting) {
  // Scores from about 1500 to about 3300 (after ageing): every star count can show.
  const std::pair<int, int> abilityAndAge[] = {{70, 29}, {85, 23}, {90, 21}, {100, 24}, {112, 19}};
  const std::vector<int> receivers = placesOf(squad, "WR");
  for (std::size_t n = 0; n < receivers.size(); ++n) {
    squad[static_cast<std::size_t>(receivers[n] - 1)].ability = abilityAndAge[n].first;
    squad[static_cast<std::size_t>(receivers[n] - 1)].age = abilityAndAge[n].second;
  }
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  Random expected = run.camp.random();
  reviewUntilKeysEnd(run, 1);  // wide receivers
  std::vector<int> slots = receivers;
  slots.push_back(46);  // rookie A plays WR
  const std::string header = "Bay City WIDE RECEIVERS... 6 ";
  EXPECT_EQ(run.text(9, 34, static_cast<int>(header.size())), header);
  EXPECT_EQ(run.console.cell(9, 34).foreground, 3);
  EXPECT_EQ(run.text(11, 50, 15), "Age     Ability");
  expectRows(run, slots, expected, 13);
  EXPECT_EQ(run.camp.random().state(), expected.state());  // one draw per player, no reseed
  EXPECT_EQ(run.console.cell(13, 30).foreground, 2);
  EXPECT_EQ(run.text(7, 20, 39), "Press <RETURN> to return to SELECT --> ");
}

TEST_F(PositionReview, NameAgeAndStarsEachEndTheirLine) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  run.device.cursorTrace.clear();
  reviewUntilKeysEnd(run, 1);
  const int receivers = static_cast<int>(placesOf(squad, "WR").size());
  // Each of the three items of row 12 + a sends the cursor to column 1 of the row below.
  for (int a = 1; a <= receivers; ++a) EXPECT_EQ(run.device.timesAt(13 + a, 1), 3) << a;
  EXPECT_EQ(run.device.timesAt(14 + receivers, 1), 0);
}

TEST_F(PositionReview, EachRowWaitsASecondBeforeTheNext) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.device.recordRows = true;
  run.begin();
  reviewUntilKeysEnd(run, 1);
  const std::vector<int> receivers = placesOf(squad, "WR");
  double previous = run.device.firstShown(11, 50, "Age     Ability");
  ASSERT_GE(previous, 0);
  for (std::size_t a = 0; a < receivers.size(); ++a) {
    const double shown =
        run.device.firstShown(13 + static_cast<int>(a), 30, run.camp.player(receivers[a]).name);
    ASSERT_GE(shown, 0) << a;
    if (a == 0) {
      EXPECT_LT(shown - previous, 0.1);
    } else {
      EXPECT_GT(shown - previous, 1.0) << a;
      EXPECT_LT(shown - previous, 1.1) << a;
    }
    previous = shown;
  }
  const double prompt = run.device.firstShown(7, 20, "Press <RETURN> to return to SELECT --> ");
  EXPECT_GT(prompt - previous, 1.0);
  EXPECT_LT(prompt - previous, 1.1);
}

TEST_F(PositionReview, ScoreIsWorkedStepByStepInThirtyTwoBitReals) {
  // Ability 75 and age 19 give e = 1870. The draw 16507973 / 2^24 times 187000 lies just
  // below 183999; as a 32-bit real the product is 183999, so the bonus is 184000 / 800 = 230
  // and the score exactly 2100: two stars. Worked exactly, the bonus falls short by 1/800
  // and the player shows one star.
  squad[0].ability = 75;
  squad[0].age = 19;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  run.camp.random().setState(stateBeforeDraw(16507973u));
  reviewUntilKeysEnd(run, 1);
  EXPECT_EQ(trimmed(run.text(13, 22, 28)), std::string(8, ' ') + squad[0].name);
  EXPECT_EQ(trimmed(run.text(13, 58, 22)), "**");
}

TEST_F(PositionReview, InjuredPlayersAreLeftOut) {
  const std::vector<int> tackles = placesOf(squad, "T");
  squad[static_cast<std::size_t>(tackles[0] - 1)].injuryWeeks = 3;
  squad[static_cast<std::size_t>(tackles[2] - 1)].injuryWeeks = -1;  // not 0: left out too
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  Random expected = run.camp.random();
  reviewUntilKeysEnd(run, 12);
  EXPECT_EQ(run.text(9, 34, 21), "Bay City TACKLES... 2");
  expectRows(run, {tackles[1], tackles[3]}, expected, 13);
  EXPECT_EQ(run.text(15, 22, 58), std::string(58, ' '));
}

TEST_F(PositionReview, PositionWithNoFitPlayerShowsTheHeaderAndThePrompt) {
  for (int place : placesOf(squad, "P")) squad[static_cast<std::size_t>(place - 1)].injuryWeeks = 1;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  reviewUntilKeysEnd(run, 14);
  EXPECT_EQ(run.text(9, 34, 22), "Bay City PUNTERS... 0 ");
  EXPECT_EQ(run.text(11, 50, 15), "Age     Ability");
  for (int row = 12; row <= 24; ++row) {
    EXPECT_EQ(run.text(row, 22, 58), std::string(58, ' ')) << row;
  }
  EXPECT_EQ(run.text(7, 20, 39), "Press <RETURN> to return to SELECT --> ");
}

TEST_F(PositionReview, StarsRiseEveryThreeHundredPointsFromOneToFive) {
  const std::pair<float, int> cases[] = {{-500, 1},    {1000, 1}, {2099.9f, 1}, {2100, 2},
                                         {2399.9f, 2}, {2400, 3}, {2700, 4},    {2999.5f, 4},
                                         {3000, 5},    {12000, 5}};
  for (const auto& [score, stars] : cases) EXPECT_EQ(Camp::starCount(score), stars) << score;
}

TEST_F(PositionReview, WeakOldPlayerStillGetsOneStar) {
  squad[43].ability = 10;  // the kicker: e = 300 - age x 20 is below 0
  squad[43].age = 40;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.begin();
  reviewUntilKeysEnd(run, 13);
  EXPECT_EQ(trimmed(run.text(13, 58, 21)), "*");
}

TEST_F(PositionReview, MoreThanTwelvePlayersAreShownAPageAtATime) {
  for (int place = 26; place <= 33; ++place)
    squad[static_cast<std::size_t>(place - 1)].position = "LB";
  writeCampFiles(folder, squad, {});
  const std::vector<int> backers = placesOf(squad, "LB");
  ASSERT_EQ(backers.size(), 14u);

  CampRun firstPage(folder, "");
  firstPage.begin();
  Random expected = firstPage.camp.random();
  reviewUntilKeysEnd(firstPage, 5);
  EXPECT_EQ(firstPage.text(9, 34, 26), "Bay City LINEBACKERS... 14");
  expectRows(firstPage, {backers.begin(), backers.begin() + 12}, expected, 13);
  EXPECT_EQ(firstPage.text(7, 20, 35), "Press any key for more players --> ");

  CampRun secondPage(folder, "m");
  secondPage.begin();
  Random again = secondPage.camp.random();
  for (int a = 0; a < 12; ++a) expectedStars(1, 1, again);  // the first page's draws
  reviewUntilKeysEnd(secondPage, 5);
  expectRows(secondPage, {backers[12], backers[13]}, again, 13);
  for (int row = 15; row <= 24; ++row) {
    EXPECT_EQ(secondPage.text(row, 22, 58), std::string(58, ' ')) << row;
  }
  EXPECT_EQ(secondPage.text(7, 20, 39), "Press <RETURN> to return to SELECT --> ");
  // The frame stays whole: nothing scrolled.
  EXPECT_EQ(secondPage.text(25, 21, 1), std::string(1, char(192)));
  EXPECT_EQ(secondPage.text(1, 1, 1), std::string(1, char(218)));
  EXPECT_EQ(secondPage.text(9, 2, 15), "A - SPEED TRIAL");
}

}  // namespace
}  // namespace sideline::testing
