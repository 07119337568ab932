// The choice of device in the page: the page's own console when the page plays
// (SIDELINE_PAGE), else the headless mode (the page's test mode and node's tests).
#include <unistd.h>

#include <cstdlib>

#include "common/console/console.h"
#include "common/console/screen_file.h"
#include "common/devices/headless_device.h"
#include "common/devices/paced_device.h"
#include "common/devices/recording_device.h"
#include "common/devices/replay_device.h"
#include "common/program/program.h"
#include "web/page_device.h"

namespace sideline {

std::unique_ptr<Device> openDevice() {
  if (auto replay = replayFromEnvironment()) return replay;
  const char* page = std::getenv("SIDELINE_PAGE");
  const bool onPage = page && *page;
  std::unique_ptr<Device> device;
  if (onPage) {
    device = std::make_unique<web::PageDevice>(screenFileFromEnvironment());
    const double speed = paceFromEnvironment();
    if (speed != 1.0) device = std::make_unique<PacedDevice>(std::move(device), speed);
  } else {
    device = std::make_unique<HeadlessDevice>(STDIN_FILENO, startClockFromEnvironment(),
                                              screenFileFromEnvironment());
  }
  return recordFromEnvironment(std::move(device), onPage);
}

}  // namespace sideline
