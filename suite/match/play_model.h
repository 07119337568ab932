// The match model's own terms, shared by its sources (suite/match/*.cpp) and no one else: the
// field, the shape of each call against a balanced defence and what each defence does to it,
// the clock's marks, and the small helpers of draws and play-by-play text.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/numbers/number_text.h"
#include "common/numbers/numbers.h"
#include "suite/match/match.h"

namespace sideline::suite {

inline constexpr int Field = 100;  // yard lines 0 (own goal) to 100 (the goal the side attacks)

inline constexpr int TwoMinutes = 120;  // the warning of the second and fourth periods
inline constexpr int RedZone = 20;      // yards to the goal where completions come harder
inline constexpr Real RedZoneSqueeze = 0.08f;

// The shape of a call against a balanced defence.
struct CallShape {
  bool pass;
  int low;  // an ordinary gain: low to high yards
  int high;
  Real longGain;  // chance of a long gain: high and longLow more, then a breakaway's yards
  int longLow;
  Real complete;  // passes: chance of a completion
  Real sack;
  Real lost;  // runs: a fumble; passes: an interception
};

inline constexpr CallShape Shapes[PlayCallCount] = {
    {false, 1, 6, 0.05f, 10, 0, 0, 0.018f},             // run inside
    {false, -1, 8, 0.05f, 10, 0, 0, 0.022f},            // run outside
    {true, 5, 11, 0.05f, 10, 0.735f, 0.044f, 0.012f},   // short pass
    {true, 12, 22, 0.05f, 10, 0.435f, 0.068f, 0.027f},  // long pass
    {true, 6, 13, 0.05f, 10, 0.575f, 0.057f, 0.017f},   // play action
    {true, 1, 8, 0.06f, 10, 0.775f, 0.025f, 0.008f},    // screen
};

// What a defence does to each call: yards, and shifts of the long-gain, completion, sack and
// turnover chances.
struct Counter {
  int yards;
  Real longGain;
  Real complete;
  Real sack;
  Real lost;
};

inline constexpr Counter Counters[DefenseCallCount][PlayCallCount] = {
    // run stop: runs stall, play action and the long ball find room
    {{-2, -0.03f, 0, 0, 0.004f},
     {-2, -0.04f, 0, 0, 0.003f},
     {1, 0, 0.06f, -0.01f, 0},
     {0, 0.05f, 0.08f, -0.02f, -0.005f},
     {3, 0.06f, 0.08f, 0, 0},
     {-2, -0.04f, -0.08f, 0, 0.004f}},
    // balanced: a little room for the fakes
    {{0, 0, 0, 0, 0},
     {1, 0, 0, 0, 0},
     {0, 0, 0, 0, 0},
     {0, 0.02f, 0.02f, 0, 0},
     {2, 0.02f, 0.02f, 0, 0},
     {0, 0, 0, 0, 0}},
    // pass rush: runs and screens go past it, dropbacks are hurried
    {{3, 0.04f, 0, 0, 0},
     {2, 0.04f, 0, 0, 0},
     {-3, 0, -0.10f, 0.05f, 0.01f},
     {0, -0.02f, -0.06f, 0.07f, 0.015f},
     {-1, 0, -0.07f, 0.07f, 0.01f},
     {6, 0.10f, 0.03f, -0.01f, 0}},
    // prevent: everything underneath is given, nothing deep
    {{2, 0.02f, 0, 0, 0},
     {3, 0.03f, 0, 0, 0},
     {0, -0.03f, 0.08f, -0.02f, 0},
     {-6, -0.10f, -0.20f, -0.02f, 0.03f},
     {-4, -0.06f, -0.12f, 0, 0.015f},
     {2, 0, 0.04f, -0.02f, 0}},
    // blitz: losses and sacks, or a long gain when it is beaten
    {{-1, 0.09f, 0, 0, 0.005f},
     {-2, 0.11f, 0, 0, 0.005f},
     {0, 0.04f, -0.10f, 0.07f, 0.012f},
     {2, 0.08f, -0.08f, 0.10f, 0.01f},
     {2, 0.06f, -0.04f, 0.08f, 0.01f},
     {6, 0.15f, 0, -0.02f, 0}},
};

// A long gain's yards past its first ones: each further yard kept with the chance
// BreakawayKeep, so that now and then one goes the length of the field; by a draw of 0 to 1,
// at most most yards.
inline constexpr Real BreakawayKeep = 0.945f;
inline constexpr double BreakawayMean = BreakawayKeep / (1.0 - BreakawayKeep);
inline int breakaway(Real draw, int most) {
  const Real survive = 1 - draw;
  int yards = 0;
  for (Real reach = BreakawayKeep; yards < most && survive <= reach; reach *= BreakawayKeep) {
    ++yards;
  }
  return yards;
}

inline Real clampReal(Real value, Real low, Real high) {
  return std::clamp(value, low, high);
}

inline int scaled(Real value, Real scale) {
  return static_cast<int>(std::lround(static_cast<double>(value * scale)));
}

// A whole number from low to high by a draw of 0 to 1.
inline int spread(Real draw, int low, int high) {
  const int width = high - low + 1;
  return low + std::min(width - 1, static_cast<int>(draw * static_cast<Real>(width)));
}

// The longest field goal a kicker of this ability can make at all.
inline int longestFieldGoal(Real ability) {
  return 58 + static_cast<int>((ability - 70) / 4);
}

inline std::string yardsText(int gain) {
  if (gain == 0) return "no gain";
  if (gain < 0) return "a loss of " + commaNumber(-gain);
  return commaNumber(gain) + (gain == 1 ? " yd" : " yds");
}

inline int callIndex(OffenseCall call) {
  return static_cast<int>(call);
}
inline int callIndex(DefenseCall call) {
  return static_cast<int>(call);
}

// The third character of a play's calls: 'a' and the flags the manager called, 1 his calls,
// 2 a timeout before the snap, 4 the no-huddle offence.
inline char clockKey(bool manager, bool timeout, bool hurry) {
  return static_cast<char>('a' + (manager ? 1 : 0) + (timeout ? 2 : 0) + (hurry ? 4 : 0));
}

}  // namespace sideline::suite
