// The virtual clock and typing rules of the headless mode, and the in-memory device of tests.
#include "common/devices/scripted_device.h"

#include <cmath>

#include "common/console/console.h"
#include "common/numbers/failure.h"
#include "common/numbers/numbers.h"

namespace sideline {

namespace {

constexpr std::int64_t PollQuiet = 500;  // hundredths: a poll finds a key after 5 s of quiet

}  // namespace

VirtualClock::VirtualClock(double startClock) {
  double start = std::isfinite(startClock) ? truncatedRemainder(startClock, 86400.0) : 36000.0;
  if (start < 0) start += 86400.0;
  hundredths_ = static_cast<std::int64_t>(roundHalfAway(start * 100.0)) % Day;
  lastActivity_ = hundredths_;
}

double VirtualClock::read() {
  const double seconds = static_cast<double>(hundredths_) / 100.0;
  advance();
  return seconds;
}

bool VirtualClock::pollFindsKey() {
  const std::int64_t quiet = (hundredths_ - lastActivity_ + Day) % Day;
  if (quiet > PollQuiet) return true;
  advance();
  return false;
}

ScriptedDevice::ScriptedDevice(std::string keys, double startClock)
    : keys_(std::move(keys)), clock_(startClock) {}

int ScriptedDevice::nextByte(bool wait) {
  if (!wait && !clock_.pollFindsKey()) return -1;
  if (next_ >= keys_.size()) throw Failure("No more keys", 3);
  clock_.noteActivity();
  return static_cast<unsigned char>(keys_[next_++]);
}

double ScriptedDevice::clockSeconds() {
  return clock_.read();
}

void ScriptedDevice::noteActivity() {
  clock_.noteActivity();
}

}  // namespace sideline
