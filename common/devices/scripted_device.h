// The headless mode's virtual clock and the in-memory device of the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/console/console.h"

namespace sideline {

// The clock and typing rules of the headless mode: the clock starts at a given second of the
// day and advances 0.01 s at every reading and every empty poll; a poll finds a key only once
// more than 5 s have passed since the program last took a key or printed or cleared.
class VirtualClock {
 public:
  explicit VirtualClock(double startClock);
  double read();
  // True when a poll may take a key now; otherwise the clock advances by one hundredth.
  bool pollFindsKey();
  void noteActivity() { lastActivity_ = hundredths_; }

 private:
  static constexpr std::int64_t Day = 8640000;  // hundredths of a second
  std::int64_t hundredths_;
  std::int64_t lastActivity_;
  void advance() { hundredths_ = (hundredths_ + 1) % Day; }
};

// A device for tests and the headless mode alike: keys from a byte string, the virtual clock
// of the headless mode, nothing drawn.
class ScriptedDevice : public Device {
 public:
  explicit ScriptedDevice(std::string keys, double startClock = 36000.0);
  void present(const Screen&) override {}
  int nextByte(bool wait) override;
  double clockSeconds() override;
  void noteActivity() override;
  void bell() override { ++bells_; }
  void tone(int, double) override { ++tones_; }
  int bells() const { return bells_; }
  int tones() const { return tones_; }
  std::size_t keysLeft() const { return keys_.size() - next_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  VirtualClock clock_;
  int bells_ = 0;
  int tones_ = 0;
};

}  // namespace sideline
