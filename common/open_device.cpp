// The choice between the real terminal and the headless mode.
#include <unistd.h>

#include <cstdlib>

#include "common/console.h"
#include "common/headless_device.h"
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
    return std::make_unique<TerminalDevice>(stdin, stdout, nullptr, screenFileFromEnvironment());
  }
  return std::make_unique<HeadlessDevice>(STDIN_FILENO, startClockFromEnvironment(),
                                          screenFileFromEnvironment());
}

}  // namespace sideline
