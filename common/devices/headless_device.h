// The headless mode: keys from standard input one byte at a time, the virtual clock, nothing
// drawn, the screen carried in the file that SIDELINE_SCREEN names.
#pragma once

#include <filesystem>
#include <optional>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"

namespace sideline {

class HeadlessDevice : public Device {
 public:
  // keysFd: where the keys come from; screenFile: the screen file, when there is one.
  HeadlessDevice(int keysFd, double startClock, std::optional<std::filesystem::path> screenFile);

  Screen initialScreen() override;
  void present(const Screen&) override {}
  int nextByte(bool wait) override;
  double clockSeconds() override { return clock_.read(); }
  void noteActivity() override { clock_.noteActivity(); }
  void close(const Screen& screen) override;

 private:
  int keysFd_;
  VirtualClock clock_;
  std::optional<std::filesystem::path> screenFile_;
};

// The start of the clock that SIDELINE_CLOCK gives; 36000 when unset or not a number.
double startClockFromEnvironment();

}  // namespace sideline
