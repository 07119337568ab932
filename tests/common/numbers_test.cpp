#include "common/numbers/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers/failure.h"

namespace sideline {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(toInteger(39.5), 40);
  EXPECT_EQ(toInteger(40.5), 40);
  EXPECT_EQ(toInteger(41.5), 42);
  EXPECT_EQ(toInteger(70.4), 70);
}

TEST(RoundHalfEven, IntegersOutside16BitsOverflow) {
  EXPECT_EQ(toInteger(32767.4), 32767);
  EXPECT_EQ(toInteger(-32768.0), -32768);
  EXPECT_THROW(toInteger(32767.5 + 0.5), Failure);
  EXPECT_THROW(toInteger(-32769.0), Failure);
  EXPECT_THROW(checkedInt(40000), Failure);
  try {
    checkedInt(-40000);
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Overflow");
  }
}

TEST(Random, StartsFromTheFixedState) {
  Random random;
  EXPECT_FLOAT_EQ(random.randomUnit(), 0.7055475f);
  EXPECT_EQ(random.state(), 11837123u);
  Random again;
  again.randomUnit();
  EXPECT_EQ(again.randomUnit(), random.randomUnit());
}

TEST(Random, RollStaysInRange) {
  Random random;
  for (int i = 0; i < 1000; ++i) {
    const Real roll = randomRoll(random, 6.0f);
    EXPECT_GE(roll, 1.0f);
    EXPECT_LE(roll, 6.0f);
    EXPECT_EQ(roll, std::floor(roll));
  }
}

TEST(Random, SeedTakesBits32To63OfTheClock) {
  Random random;
  // 36000.0 as a double is 0x40E1940000000000: bits 48-63 0x40E1, bits 32-47 0x9400.
  random.seedFromClock(36000.0f);
  EXPECT_EQ(random.state(), ((0x40E1u ^ 0x9400u) << 8) | (Random::StartState & 0xFF));
}

}  // namespace
}  // namespace sideline
