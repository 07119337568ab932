// Numbers of the suite: 16-bit integers, 32-bit reals, the rounding rules and the one random
// sequence per program.
#pragma once

#include <cstdint>

namespace sideline {

using Int = std::int16_t;  // every integer of the data model
using Real = float;        // every real of the data model

// The nearest whole number; a value exactly halfway goes to the even neighbour.
double roundHalfEven(double x);

// The nearest whole number; a value exactly halfway goes away from zero.
double roundHalfAway(double x);

// What is left of x once the whole multiples of y (y > 0) that fit are taken away, with the
// sign of x; an infinite or not-a-number x gives not a number.
double truncatedRemainder(double x, double y);

// These three are exact in plain arithmetic, the same results as the maths library's
// nearbyint, round and fmod, so that the programs need no maths library at all: loading one is
// a measurable part of a program's start.

// A real that becomes an integer: rounded half to even, "Overflow" outside 16 bits.
Int toInteger(double x);

// An integer result that must fit 16 bits: "Overflow" outside them, never a silent wrap.
Int checkedInt(long value);

// The largest whole number not above x, as the Parts write "floor".
Real floorReal(Real x);

// The program's random sequence: a 24-bit state, the same start in every program.
class Random {
 public:
  static constexpr std::uint32_t StartState = 327680;

  // The next value u of the sequence, 0 <= u < 1, a whole multiple of 1/16777216.
  Real randomUnit();
  // Restarts the sequence from a clock reading (seconds since midnight).
  void seedFromClock(Real clockSeconds);

  std::uint32_t state() const { return state_; }
  void setState(std::uint32_t state) { state_ = state & 0xFFFFFF; }

 private:
  std::uint32_t state_ = StartState;
};

// floor(randomUnit() * x) + 1: for a whole x >= 1 a whole number from 1 to x.
Real randomRoll(Random& random, Real x);

}  // namespace sideline
