// The headless mode.
#include "common/devices/headless_device.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/console/screen_file.h"
#include "common/numbers/failure.h"

namespace sideline {

HeadlessDevice::HeadlessDevice(int keysFd, double startClock,
                               std::optional<std::filesystem::path> screenFile)
    : keysFd_(keysFd), clock_(startClock), screenFile_(std::move(screenFile)) {}

Screen HeadlessDevice::initialScreen() {
  if (!screenFile_) return Screen{};
  return readScreenFile(*screenFile_).value_or(Screen{});
}

int HeadlessDevice::nextByte(bool wait) {
  // An empty poll returns -1 before the descriptor is touched, so the virtual clock alone decides
  // when a poll sees a key; once it does, the read below may block.
  if (!wait && !clock_.pollFindsKey()) return -1;
  // One byte at a time, so whatever is unread passes on to the next program.
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = ::read(keysFd_, &byte, 1);
    if (got == 1) break;
    // An interrupted read is tried again, while end of input or another error throws Failure.
    if (got < 0 && errno == EINTR) continue;
    throw Failure("No more keys", 3);
  }
  clock_.noteActivity();
  return byte;
}

void HeadlessDevice::close(const Screen& screen) {
  if (screenFile_) writeScreenFile(*screenFile_, screen);
}

double startClockFromEnvironment() {
  const char* text = std::getenv("SIDELINE_CLOCK");
  if (!text || !*text) return 36000.0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The whole text must be one finite number: "12x" leaves end on the x and gives 36000, and so
  // does "inf".
  if (end == text || *end != '\0' || !std::isfinite(value)) return 36000.0;
  return value;
}

}  // namespace sideline
