// The choice between the real terminal and the headless mode.
#include <unistd.h>

#include <cstdlib>

#include "common/console.h"
#include "common/headless_device.h"
#include "common/paced_device.h"
#include "common/terminal_device.h"

namespace sideline {

namespace {

std::optional<std::filesystem::path> screenFileFromEnvironment() {
  const char* path = std::getenv("SIDELINE_SCREEN");
  if (!path || !*path) return std::nullopt;
  return std::filesystem::path(path);
}

}  // namespace

std::unique_ptr<Device> openDevice() {
  if (::isatty(STDIN_FILENO)) {
    auto terminal =
        std::make_unique<TerminalDevice>(stdin, stdout, nullptr, screenFileFromEnvironment());
    // The pace only shortens real pauses; the headless clock is virtual already.
    const double speed = paceFromEnvironment();
    if (speed == 1.0) return terminal;
    return std::make_unique<PacedDevice>(std::move(terminal), speed);
  }
  return std::make_unique<HeadlessDevice>(STDIN_FILENO, startClockFromEnvironment(),
                                          screenFileFromEnvironment());
}

}  // namespace sideline
