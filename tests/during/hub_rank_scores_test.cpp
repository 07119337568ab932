// The ranking sort: order in both directions, companions moving with their keys, the random
// pivots drawn from the hub's sequence, and a stack that never overflows on 45 keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

constexpr int Descending = 1;
constexpr int Ascending = 0;

struct Keys {
  const char* name;
  std::function<Real(int, Random&)> key;  // the key of index i (1-based)
};

const Keys keyPatterns[] = {
    {"random", [](int, Random& r) { return std::floor(r.randomUnit() * 100) / 4; }},
    {"sorted up", [](int i, Random&) { return static_cast<Real>(i); }},
    {"sorted down", [](int i, Random&) { return static_cast<Real>(100 - i); }},
    {"all equal", [](int, Random&) { return Real{1}; }},
    {"two values", [](int i, Random&) { return static_cast<Real>(i % 2); }},
    {"organ pipe", [](int i, Random&) { return static_cast<Real>(std::min(i, 46 - i)); }},
};

// Fills keys 1..n by the pattern, companions with their index; returns the keys as filled.
std::vector<Real> fill(Hub& hub, const Keys& pattern, int n, Random& source) {
  std::vector<Real> original(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    original[static_cast<std::size_t>(i)] = pattern.key(i, source);
    hub.scoreKeys[i] = original[static_cast<std::size_t>(i)];
    hub.scoreCompanions[i] = static_cast<Int>(i);
  }
  return original;
}

void expectRanked(const Hub& hub, const std::vector<Real>& original, int lo, int hi,
                  int direction) {
  std::vector<int> seen;
  for (int i = lo; i <= hi; ++i) {
    const int companion = hub.scoreCompanions[i];
    // Each key still travels with the companion it started with.
    EXPECT_EQ(hub.scoreKeys[i], original[static_cast<std::size_t>(companion)]) << "index " << i;
    if (i > lo) {
      if (direction == Descending) {
        EXPECT_GE(hub.scoreKeys[i - 1], hub.scoreKeys[i]);
      } else {
        EXPECT_LE(hub.scoreKeys[i - 1], hub.scoreKeys[i]);
      }
    }
    seen.push_back(companion);
  }
  std::sort(seen.begin(), seen.end());
  for (int i = lo; i <= hi; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i - lo)], i);
}

TEST(HubRankScores, OrdersEveryPatternInBothDirectionsWithoutOverflowingItsStack) {
  HubRig rig;
  for (const Keys& pattern : keyPatterns) {
    for (int direction : {Descending, Ascending}) {
      for (int n : {2, 3, 7, 45}) {
        // Many starting states, so many pivot choices are tried.
        for (std::uint32_t state = 0; state < 0x1000000; state += 0x3A3F1) {
          Random source;
          source.setState(state ^ 0xABCDEF);
          rig.hub.random.setState(state);
          const auto original = fill(rig.hub, pattern, n, source);
          ASSERT_NO_THROW(rig.hub.rankScores(1, n, direction)) << pattern.name << " n=" << n;
          expectRanked(rig.hub, original, 1, n, direction);
          if (HasFailure()) return;
        }
      }
    }
  }
}

TEST(HubRankScores, SortsOnlyTheRangeGiven) {
  HubRig rig;
  Random source;
  const auto original = fill(rig.hub, keyPatterns[0], 45, source);
  rig.hub.rankScores(10, 20, Descending);
  expectRanked(rig.hub, original, 10, 20, Descending);
  for (int i : {1, 9, 21, 45}) {
    EXPECT_EQ(rig.hub.scoreCompanions[i], i);
    EXPECT_EQ(rig.hub.scoreKeys[i], original[static_cast<std::size_t>(i)]);
  }
}

TEST(HubRankScores, EmptyOrSingleRangeChangesNothingAndDrawsNothing) {
  for (auto [lo, hi] : {std::pair{1, 0}, std::pair{5, 5}, std::pair{1, 1}}) {
    HubRig rig;
    Random source;
    const auto original = fill(rig.hub, keyPatterns[2], 10, source);
    const std::uint32_t before = rig.hub.random.state();
    rig.hub.rankScores(lo, hi, Descending);
    EXPECT_EQ(rig.hub.random.state(), before);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(rig.hub.scoreCompanions[i], i);
  }
}

TEST(HubRankScores, PivotsComeFromTheHubsSequenceAndRepeatFromTheSameState) {
  // Two keys: one roll of randomRoll(0.5), always 1, so the pivot is the second key.
  HubRig two;
  two.hub.scoreKeys[1] = 1;
  two.hub.scoreKeys[2] = 2;
  two.hub.scoreCompanions[1] = 1;
  two.hub.scoreCompanions[2] = 2;
  Random expected;
  expected.randomUnit();
  two.hub.rankScores(1, 2, Descending);
  EXPECT_EQ(two.hub.random.state(), expected.state());
  EXPECT_EQ(two.hub.scoreCompanions[1], 2);

  // Equal keys end in an order that only the pivots decide: the same state, the same order.
  std::vector<int> orders[2];
  for (auto& order : orders) {
    HubRig rig;
    rig.hub.random.setState(4242);
    Random source;
    fill(rig.hub, keyPatterns[3], 45, source);
    rig.hub.rankScores(1, 45, Descending);
    for (int i = 1; i <= 45; ++i) order.push_back(rig.hub.scoreCompanions[i]);
  }
  EXPECT_EQ(orders[0], orders[1]);
}

TEST(HubRankScores, ThePivotIsKeyLPlusARollOfRMinusLMinusAHalf) {
  // From state 11837123 the first draw is .5334: randomRoll(1.5) gives 1, so the pivot is the
  // middle key. Traced by hand: 1, 1, 2 swaps its ends, then its middle with itself, and
  // ends as companions 3, 2, 1 after that one draw (a pivot on the last key would need two).
  HubRig rig;
  const Real keys[] = {1, 1, 2};
  for (int i = 1; i <= 3; ++i) {
    rig.hub.scoreKeys[i] = keys[i - 1];
    rig.hub.scoreCompanions[i] = static_cast<Int>(i);
  }
  rig.hub.random.setState(11837123);
  Random expected;
  expected.setState(11837123);
  ASSERT_NEAR(expected.randomUnit(), 0.5334, 1e-4);

  rig.hub.rankScores(1, 3, Descending);

  EXPECT_EQ(rig.hub.scoreCompanions[1], 3);
  EXPECT_EQ(rig.hub.scoreCompanions[2], 2);
  EXPECT_EQ(rig.hub.scoreCompanions[3], 1);
  EXPECT_EQ(rig.hub.random.state(), expected.state());
}

TEST(HubRankScores, ARangeOutsideTheTablesStopsInsteadOfReachingPastThem) {
  HubRig rig;
  EXPECT_THROW(rig.hub.rankScores(1, 46, Descending), Failure);
  EXPECT_THROW(rig.hub.rankScores(0, 3, Descending), Failure);
}

}  // namespace
}  // namespace sideline::hubtest
