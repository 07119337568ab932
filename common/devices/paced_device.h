// The pace of the terminal: a device whose clock runs a number of times faster than the one
// it wraps, so that every pause a program times on the clock takes that fraction of its
// time. Everything else goes to the wrapped device as it is.
#pragma once

#include <memory>

#include "common/console/console.h"

namespace sideline {

class PacedDevice : public Device {
 public:
  PacedDevice(std::unique_ptr<Device> inner, double speed);

  Screen initialScreen() override { return inner_->initialScreen(); }
  void present(const Screen& screen) override { inner_->present(screen); }
  int nextByte(bool wait) override { return inner_->nextByte(wait); }
  // Seconds since midnight: from the first reading on, time passes speed times faster.
  double clockSeconds() override;
  void noteActivity() override { inner_->noteActivity(); }
  void bell() override { inner_->bell(); }
  void tone(int frequency, double ticks) override { inner_->tone(frequency, ticks / speed_); }
  void close(const Screen& screen) override { inner_->close(screen); }
  void handOver(const Screen& screen) override { inner_->handOver(screen); }
  void idle() override { inner_->idle(); }

 private:
  std::unique_ptr<Device> inner_;
  double speed_;
  bool started_ = false;
  double origin_ = 0;
};

// The speed SIDELINE_PACE asks for: 10 for "fast", 1 otherwise.
double paceFromEnvironment();

}  // namespace sideline
