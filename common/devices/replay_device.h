// Replaying a recorded session: the device of each program that the replay starts. It feeds
// the program the recorded keys, empty polls and clock readings in order, checks that the
// program asks for what the recording holds, and notes in the replay's report each start,
// each end with the first file that differs, and where the run left the recording.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/console/console.h"
#include "common/devices/recording.h"

namespace sideline {

struct ReplaySettings {
  std::filesystem::path recording;
  RecordingPlace start;  // this program's start event
  std::filesystem::path report;
  std::filesystem::path dataFolder;  // compared with the recorded hashes at every end
  int untilLine = 0;                 // stop before any event after this line; 0: no stop
  std::optional<std::filesystem::path> cast;
  std::optional<std::filesystem::path> screenFile;
  bool step = false;  // print each start and end on standard output
};

class ReplayDevice : public Device {
 public:
  ReplayDevice(ReplaySettings settings, const std::string& program);
  ReplayDevice(const ReplayDevice&) = delete;
  ReplayDevice& operator=(const ReplayDevice&) = delete;

  Screen initialScreen() override;
  void present(const Screen& screen) override;
  int nextByte(bool wait) override;
  double clockSeconds() override;
  void close(const Screen& screen) override;
  void noteEnd(EndKind kind, std::string_view detail, int status) override;

  // The environment the next program of a hand-off reads its settings from.
  static constexpr const char* RecordingVariable = "SIDELINE_REPLAY";
  static constexpr const char* StartVariable = "SIDELINE_REPLAY_AT";
  static constexpr const char* ReportVariable = "SIDELINE_REPLAY_REPORT";
  static constexpr const char* UntilVariable = "SIDELINE_REPLAY_UNTIL";
  static constexpr const char* CastVariable = "SIDELINE_REPLAY_CAST";
  static constexpr const char* StepVariable = "SIDELINE_REPLAY_STEP";

 private:
  ReplaySettings settings_;
  Recording recording_;
  std::string program_;
  std::size_t next_ = 0;    // the next event to give
  int emptyPollsUsed_ = 0;  // of the nokey run at next_
  double time_ = 0;         // the time of the last event given
  Screen shown_;
  Screen castShown_;
  bool castPending_ = false;
  bool stopped_ = false;
  bool startedBlank_ = false;  // the recorded program did not find a screen handed over

  void report(const std::string& line) const;
  // The report's lines for a recording that ends here and for a run that left it.
  std::string cutLine() const;
  std::string leftLine(const RecordedEvent& found, const std::string& did) const;
  void flushCast();
  const RecordedEvent& peek();
  [[noreturn]] void leave(const RecordedEvent& found, const std::string& asked);
  [[noreturn]] void stop(const std::string& reportLine);
  void given();
};

// The form of a place in SIDELINE_REPLAY_AT, "LINE:OFFSET"; nothing for any other text.
std::string placeText(const RecordingPlace& place);
std::optional<RecordingPlace> placeOf(std::string_view text);

// A replay device when SIDELINE_REPLAY is set; nothing otherwise.
std::unique_ptr<Device> replayFromEnvironment();

}  // namespace sideline
