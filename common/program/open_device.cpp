// The choice between the real terminal and the headless mode.
#include <unistd.h>

#include <cstdlib>

#include "common/console/console.h"
#include "common/console/screen_file.h"
#include "common/devices/headless_device.h"
#include "common/devices/paced_device.h"
#include "common/devices/recording_device.h"
#include "common/devices/replay_device.h"
#include "common/devices/terminal_device.h"
#include "common/program/program.h"

namespace sideline {

std::unique_ptr<Device> openDevice() {
  if (auto replay = replayFromEnvironment()) return replay;
  const bool terminal = ::isatty(STDIN_FILENO);
  std::unique_ptr<Device> device;
  if (terminal) {
    device = std::make_unique<TerminalDevice>(stdin, stdout, nullptr, screenFileFromEnvironment());
    // The pace only shortens real pauses; the headless clock is virtual already.
    const double speed = paceFromEnvironment();
    if (speed != 1.0) device = std::make_unique<PacedDevice>(std::move(device), speed);
  } else {
    device = std::make_unique<HeadlessDevice>(STDIN_FILENO, startClockFromEnvironment(),
                                              screenFileFromEnvironment());
  }
  // Outermost, so the recording holds what the program itself saw.
  return recordFromEnvironment(std::move(device), terminal);
}

}  // namespace sideline
