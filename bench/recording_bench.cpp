// What recording costs a program: one event (a key, a clock reading, an empty poll) written
// to the recording, an end with the hashes of a league's data folder; and what the replay
// reads: a match week's recording whole, and one program's part of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/devices/recording.h"
#include "common/devices/recording_device.h"

namespace {

namespace fs = std::filesystem;
using namespace sideline;

// Answers at once: the cost measured is the recording's own.
class InstantDevice : public Device {
 public:
  void present(const Screen&) override {}
  int nextByte(bool wait) override { return wait ? 'H' : -1; }
  double clockSeconds() override { return 36000.25; }
};

const fs::path Sessions = fs::path(SIDELINE_SOURCE_DIR) / "tests/replay/sessions";

RecordingDevice makeDevice(const fs::path& data) {
  const int fd = ::open("/tmp/sideline-recording-bench.rec", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  return RecordingDevice(std::make_unique<InstantDevice>(), fd, "during", 0, data, false);
}

void waitedKey(benchmark::State& state) {
  RecordingDevice device = makeDevice(Sessions / "match-week.rec.data");
  for (auto _ : state) benchmark::DoNotOptimize(device.nextByte(true));
}
BENCHMARK(waitedKey);

void clockReading(benchmark::State& state) {
  RecordingDevice device = makeDevice(Sessions / "match-week.rec.data");
  for (auto _ : state) benchmark::DoNotOptimize(device.clockSeconds());
}
BENCHMARK(clockReading);

void emptyPoll(benchmark::State& state) {
  RecordingDevice device = makeDevice(Sessions / "match-week.rec.data");
  for (auto _ : state) benchmark::DoNotOptimize(device.nextByte(false));
}
BENCHMARK(emptyPoll);

void endWithHashes(benchmark::State& state) {
  RecordingDevice device = makeDevice(Sessions / "match-week.rec.data");
  for (auto _ : state) device.noteEnd(EndKind::HandOff, "MATCH", 0);
}
BENCHMARK(endWithHashes);

// What the replay reads once, to check the whole recording before it runs anything.
void readWeekRecording(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readRecording(Sessions / "match-week.rec"));
}
BENCHMARK(readWeekRecording);

// What each replayed program reads at its start: its own part (here the first match period).
void readOneProgramsPart(benchmark::State& state) {
  const Recording whole = readRecording(Sessions / "match-week.rec");
  RecordingPlace place;
  for (const RecordedEvent& event : whole.events) {
    if (event.kind == EventKind::Start && event.name == "MATCH") {
      place = {event.line, event.offset};
      break;
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(readRecording(Sessions / "match-week.rec", place, true));
  }
}
BENCHMARK(readOneProgramsPart);

}  // namespace
