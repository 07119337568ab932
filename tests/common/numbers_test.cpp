/*
 * Checks the number rules underneath the programs: rounding, remainders, conversion to 16-bit
 * integers and the random generator. The plain arithmetic is held against the standard maths
 * functions, while the generator is held against known states, since a given state must lead to
 * the same draws.
 */
#include "common/numbers/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The three roundings in plain arithmetic against the maths library, bit for bit (the sign of
// a zero included): ties, neighbours of ties, the ends of the whole-number range, tiny and huge
// values, infinities and not-a-number, and a spread of values drawn at random.
TEST(PlainArithmetic, RoundsAndRemaindersAsTheMathsLibrary) {
  const double huge = 1e300, tiny = 5e-324, inf = INFINITY;
  // 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting would wrongly
  // give 1. 4503599627370495.5 is the last value with a half, as from 2^52 on every double is
  // whole.
  std::vector<double> xs{0.0,
                         -0.0,
                         0.5,
                         -0.5,
                         1.5,
                         -1.5,
                         2.5,
                         -2.5,
                         0.49999999999999994,
                         -0.49999999999999994,
                         4503599627370495.5,
                         -4503599627370495.5,
                         4503599627370496.0,
                         9007199254740993.0,
                         86399.995,
                         86400.0,
                         172800.25,
                         -86400.5,
                         1e17 + 0.5,
                         tiny,
                         -tiny,
                         huge,
                         -huge,
                         inf,
                         -inf,
                         NAN};
  // The fixed start makes every run test the same values, so a failure can be repeated.
  std::uint64_t state = 88172645463325252ull;  // xorshift: any bits, any exponent
  for (int i = 0; i < 5000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    double x = 0;
    std::memcpy(&x, &state, sizeof x);
    xs.push_back(x);
    // Random bits rarely give ties, so this adds multiples of 1/64 from -150000 to just under
    // 162500, among which exact halves are common.
    xs.push_back(static_cast<double>(state % 20000000) / 64.0 - 150000.0);
  }
  // Two NaNs count as equal whatever their bits; everything else must match bytewise, which tells
  // -0.0 from 0.0.
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (const double x : xs) {
    // nearbyint follows the current rounding mode, which by default sends ties to even.
    EXPECT_TRUE(same(roundHalfEven(x), std::nearbyint(x))) << x;
    EXPECT_TRUE(same(roundHalfAway(x), std::round(x))) << x;
    for (const double y : {86400.0, 1.0, 0.75, 3e-310}) {
      // The remainder takes the sign of x: -86400.5 by 86400 leaves -0.5.
      EXPECT_TRUE(same(truncatedRemainder(x, y), std::fmod(x, y))) << x << " " << y;
    }
  }
}

// The range is judged after rounding: 32767.4 becomes 32767 and fits, while 32768 does not.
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
  // Both generators are at their second draw here, so equal results show that they share no state.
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
  // 0x40E1 ^ 0x9400 is 0xD4E1, which fills the upper 16 of 24 bits; the low byte stays as it was
  // at the start.
  EXPECT_EQ(random.state(), ((0x40E1u ^ 0x9400u) << 8) | (Random::StartState & 0xFF));
}

}  // namespace
}  // namespace sideline
