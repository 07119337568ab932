// The choice between the real terminal and the headless mode.
#include <unistd.h>

#include <cstdlib>

#include "common/console.h"
#include "common/headless_device.h"
#include "common/paced_device.h"
#include "common/recording_device.h"
#include "common/replay_device.h"
#include "common/screen_file.h"
#include "common/terminal_device.h"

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
