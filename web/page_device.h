// The page's console device: the cells drawn by the page's script, keys from the page's
// keyboard and key row, the browser's clock. A key wait gives the page back its turn
// (Asyncify), so the programs wait for keys as on a terminal.
#pragma once

#include <filesystem>
#include <optional>

#include "common/console/console.h"

namespace sideline::web {

class PageDevice : public Device {
 public:
  explicit PageDevice(std::optional<std::filesystem::path> screenFile);

  Screen initialScreen() override;
  void present(const Screen& screen) override;
  int nextByte(bool wait) override;
  double clockSeconds() override;
  void bell() override;
  void tone(int frequency, double ticks) override;
  void close(const Screen& screen) override;
  void idle() override;

 private:
  std::optional<std::filesystem::path> screenFile_;
};

}  // namespace sideline::web
