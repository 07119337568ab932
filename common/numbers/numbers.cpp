#include "common/numbers/numbers.h"

#include <cmath>
#include <cstring>

#include "common/numbers/failure.h"

namespace sideline {

double roundHalfEven(double x) {
  return std::nearbyint(x);
}  // default mode: ties to even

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
