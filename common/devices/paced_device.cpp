// The paced clock.
#include "common/devices/paced_device.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "common/numbers/numbers.h"

namespace sideline {

namespace {

constexpr double Day = 86400.0;

}  // namespace

PacedDevice::PacedDevice(std::unique_ptr<Device> inner, double speed)
    : inner_(std::move(inner)), speed_(speed) {}

double PacedDevice::clockSeconds() {
  const double now = inner_->clockSeconds();
  if (!started_) {
    started_ = true;
    origin_ = now;
  }
  // The day wraps at midnight for the wrapped clock and for this one alike.
  double elapsed = now - origin_;
  if (elapsed < 0) elapsed += Day;
  const double paced = truncatedRemainder(origin_ + elapsed * speed_, Day);
  return roundHalfAway(paced * 100.0) / 100.0;
}

double paceFromEnvironment() {
  const char* pace = std::getenv("SIDELINE_PACE");
  return pace != nullptr && std::string_view(pace) == "fast" ? 10.0 : 1.0;
}

}  // namespace sideline
