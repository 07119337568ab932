// The fast pace: the clock a program reads runs ten times faster, so a pause timed on it
// takes a tenth of its time on the wrapped clock, also across midnight.
#include "common/devices/paced_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "common/console/furniture.h"
#include "common/devices/scripted_device.h"

namespace sideline {
namespace {

// How far the wrapped virtual clock moves while the console pauses for two seconds.
double wrappedSecondsOfAPause(double speed, double start) {
  auto inner = std::make_unique<ScriptedDevice>("", start);
  ScriptedDevice& wrapped = *inner;
  PacedDevice paced(std::move(inner), speed);
  Console console(paced);
  pauseTwoSeconds(console);
  double passed = wrapped.clockSeconds() - start;
  if (passed < 0) passed += 86400.0;
  return passed;
}

TEST(PacedDevice, APauseTakesATenthOfItsTimeAtTheFastPace) {
  for (const double start : {36000.0, 86399.5}) {
    const double normal = wrappedSecondsOfAPause(1.0, start);
    const double fast = wrappedSecondsOfAPause(10.0, start);
    EXPECT_NEAR(normal, 2.02, 0.015) << start;
    EXPECT_NEAR(fast, 0.22, 0.015) << start;  // two readings of 0.01 s more than 2 / 10
  }
}

TEST(PacedDevice, TheClockStartsAtTheWrappedTimeAndWrapsAtMidnight) {
  PacedDevice paced(std::make_unique<ScriptedDevice>("", 86399.9), 10.0);
  EXPECT_DOUBLE_EQ(paced.clockSeconds(), 86399.9);
  EXPECT_NEAR(paced.clockSeconds(), 0.0, 1e-9);  // 0.01 s later, a tenth of a second paced
  EXPECT_NEAR(paced.clockSeconds(), 0.1, 1e-9);
}

TEST(PacedDevice, OnlyFastAsksForTheFastPace) {
  const char* saved = std::getenv("SIDELINE_PACE");
  const std::string before = saved ? saved : "";
  for (const auto& [value, speed] : {std::pair{"fast", 10.0}, {"slow", 1.0}, {"", 1.0}}) {
    ::setenv("SIDELINE_PACE", value, 1);
    EXPECT_EQ(paceFromEnvironment(), speed) << value;
  }
  if (saved) {
    ::setenv("SIDELINE_PACE", before.c_str(), 1);
  } else {
    ::unsetenv("SIDELINE_PACE");
  }
}

}  // namespace
}  // namespace sideline
