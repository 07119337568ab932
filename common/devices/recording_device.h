// Recording a session: a decorator around the device that notes, one line an event, every
// key, empty poll, clock reading, terminal size and end that the program sees, so the
// session can be replayed headless. SIDELINE_RECORD names the recording.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/console/console.h"
#include "common/devices/recording.h"

namespace sideline {

class RecordingDevice : public Device {
 public:
  // fd: the recording, open for appending; epoch: when the session began (seconds since
  // 1970); dataFolder: hashed at every end; watchSize: note the terminal's size changes.
  // startScreen: for a session's first program, where its first screen goes when it is not
  // blank (the replay starts from it).
  RecordingDevice(std::unique_ptr<Device> inner, int fd, const std::string& program, double epoch,
                  std::filesystem::path dataFolder, bool watchSize,
                  std::optional<std::filesystem::path> startScreen = std::nullopt);
  ~RecordingDevice() override;
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  Screen initialScreen() override;
  void present(const Screen& screen) override {
    shown_ = screen;
    inner_->present(screen);
  }
  int nextByte(bool wait) override;
  double clockSeconds() override;
  void noteActivity() override { inner_->noteActivity(); }
  void bell() override { inner_->bell(); }
  void tone(int frequency, double ticks) override { inner_->tone(frequency, ticks); }
  void close(const Screen& screen) override;
  void handOver(const Screen& screen) override;
  void idle() override;
  void noteEnd(EndKind kind, std::string_view detail, int status) override;

  // Seconds since 1970 by the wall clock.
  static double wallSeconds();

 private:
  std::unique_ptr<Device> inner_;
  int fd_;
  double epoch_;
  std::filesystem::path dataFolder_;
  bool watchSize_;
  std::optional<std::filesystem::path> startScreen_;
  int columns_ = 0;
  int rows_ = 0;
  int emptyPolls_ = 0;  // empty polls not yet written: a run of them is one line
  double emptyPollTime_ = 0;
  bool writeFailed_ = false;
  Screen shown_;  // as last presented: its hash goes with each end

  void write(RecordedEvent event, const std::string& extra = "");
  void flushEmptyPolls();
  void checkSize();
  void reportWriteFailure();
};

// inner as it is when SIDELINE_RECORD is not set; otherwise inner wrapped in a recording
// device. The first program of a session starts the recording: it must not exist yet (or be
// empty); the data folder is copied beside it as RECORDING.data, and a first screen that is
// not blank is kept as the screen file RECORDING.screen.
std::unique_ptr<Device> recordFromEnvironment(std::unique_ptr<Device> inner, bool terminal);

}  // namespace sideline
