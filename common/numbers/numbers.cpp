#include "common/numbers/numbers.h"

#include <cmath>
#include <cstring>

#include "common/numbers/failure.h"

namespace sideline {

namespace {

// From here on every double is a whole number.
constexpr double AllWhole = 4503599627370496.0;  // 2^52

}  // namespace

double roundHalfEven(double x) {
  if (!(x > -AllWhole && x < AllWhole)) return x;  // whole already, or not a number
  // Adding 2^52 and taking it away again leaves a whole number, rounded in the default mode:
  // ties to even. A zero result keeps the sign of x.
  const double whole = x < 0 ? (x - AllWhole) + AllWhole : (x + AllWhole) - AllWhole;
  return std::copysign(whole, x);
}

double roundHalfAway(double x) {
  if (!(x > -AllWhole && x < AllWhole)) return x;
  const double toward = static_cast<double>(static_cast<std::int64_t>(x));  // toward zero
  const double rest = x - toward;                                           // exact
  if (rest >= 0.5) return toward + 1.0;
  if (rest <= -0.5) return toward - 1.0;
  return std::copysign(toward, x);
}

double truncatedRemainder(double x, double y) {
  if (!(x - x == 0)) return x - x;  // an infinity or not a number: not a number
  double rest = std::fabs(x);
  // Long division in binary: from the largest y * 2^k that fits down to y, each taken away
  // when it fits, and exactly (the two are then within a factor of two of each other).
  double part = y;
  while (part <= rest / 2) part *= 2;
  while (part >= y) {
    if (rest >= part) rest -= part;
    part /= 2;
  }
  return std::copysign(rest, x);
}

Int toInteger(double x) {
  const double r = roundHalfEven(x);
  if (!(r >= -32768.0 && r <= 32767.0)) throw Failure("Overflow");
  return static_cast<Int>(r);
}

Int checkedInt(long value) {
  if (value < -32768 || value > 32767) throw Failure("Overflow");
  return static_cast<Int>(value);
}

Real floorReal(Real x) {
  return std::floor(x);
}

Real Random::randomUnit() {
  state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 16598013u + 12820163u) % 16777216u);
  return static_cast<Real>(state_) / 16777216.0f;
}

void Random::seedFromClock(Real clockSeconds) {
  const double t = clockSeconds;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);
  const std::uint32_t w = static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFF);
  state_ = (w << 8) | (state_ & 0xFF);
}

Real randomRoll(Random& random, Real x) {
  return std::floor(random.randomUnit() * x) + 1.0f;
}

}  // namespace sideline
