// The real terminal through ncursesw: the cells in colour with their code page 437 glyphs,
// keys read raw without echo, the terminal restored on every way out.
#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>

#include "common/console/console.h"

namespace sideline {

class TerminalDevice : public Device {
 public:
  // in and out: the terminal's streams (a file in the benchmark); terminalType as TERM names
  // it, or nullptr for the environment's. handOverFile: where the screen goes at the end.
  TerminalDevice(std::FILE* in, std::FILE* out, const char* terminalType,
                 std::optional<std::filesystem::path> screenFile);
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  Screen initialScreen() override;
  void present(const Screen& screen) override;
  int nextByte(bool wait) override;
  double clockSeconds() override;
  void bell() override;
  void tone(int frequency, double ticks) override;
  void close(const Screen& screen) override;
  void handOver(const Screen& screen) override;
  void idle() override;

  // Draws the whole screen again, as after a resize.
  void redraw();
  // Sends the cells changed since the last refresh. Presenting only notes the new screen; the
  // terminal is brought up to date before a key is read, the clock is read, a sound is made
  // or the run ends, so a screen drawn by many operations goes out in one go.
  void refresh();

 private:
  struct Impl;
  Impl* impl_;
};

// False for a terminal type that is unknown or cannot place the cursor (TERM=dumb): the
// screen could not be shown on it.
bool terminalAddressesCursor(const char* terminalType, int fd);

}  // namespace sideline
