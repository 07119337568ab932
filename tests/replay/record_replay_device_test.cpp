// The recording device and the replay device together, in memory: what a program saw through
// the one it sees again through the other, and a program that asks for something else is
// stopped where it left the recording.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "common/devices/recording_device.h"
#include "common/devices/replay_device.h"
#include "common/devices/scripted_device.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// What a program took from its device: polls until a key, clock readings and a waited key.
struct Seen {
  std::vector<int> bytes;
  std::vector<double> clocks;
  bool operator==(const Seen&) const = default;
};

Seen drive(Device& device) {
  Seen seen;
  for (int byte = -1; byte < 0;) {
    byte = device.nextByte(false);
    seen.bytes.push_back(byte);
  }
  seen.clocks.push_back(device.clockSeconds());
  seen.clocks.push_back(device.clockSeconds());
  seen.bytes.push_back(device.nextByte(true));
  return seen;
}

class RecordReplay : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::filesystem::path recording = folder.root() / "session.rec";
  std::filesystem::path report = folder.root() / "report.txt";

  Seen record() {
    testing::writeBytes(recording, "sideline-recording 1\ndata session.rec.data\n");
    const int fd = ::open(recording.c_str(), O_WRONLY | O_APPEND);
    folder.writeData("SCORE.DAT", "1,2\r\n");
    RecordingDevice device(std::make_unique<ScriptedDevice>("PQ", 36000.5), fd, "OFFICE", 0,
                           folder.data(), false);
    const Seen seen = drive(device);
    device.noteEnd(EndKind::HandOff, "during", 0);
    return seen;
  }

  ReplayDevice replayer() {
    ReplaySettings settings;
    settings.recording = recording;
    settings.start = {3, std::string_view("sideline-recording 1\ndata session.rec.data\n").size()};
    settings.report = report;
    settings.dataFolder = folder.data();
    return ReplayDevice(settings, "OFFICE");
  }
};

TEST_F(RecordReplay, TheReplayGivesWhatTheProgramSawAndTheEndMatches) {
  const Seen recorded = record();
  ASSERT_GT(recorded.bytes.size(), 100u);  // the virtual clock makes 5 s of empty polls
  const std::string text = testing::readBytes(recording);
  // The run of empty polls is one line, not hundreds.
  EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 12);

  ReplayDevice device = replayer();
  EXPECT_EQ(drive(device), recorded);
  device.noteEnd(EndKind::HandOff, "during", 0);
  const std::string said = testing::readBytes(report);
  EXPECT_NE(said.find("start 3 OFFICE"), std::string::npos) << said;
  EXPECT_NE(said.find("OFFICE hand-off to during"), std::string::npos) << said;
  EXPECT_EQ(said.find("differ"), std::string::npos) << said;

  // A changed data file is named at that end.
  ReplayDevice again = replayer();
  drive(again);
  folder.writeData("SCORE.DAT", "1,3\r\n");
  again.noteEnd(EndKind::HandOff, "during", 0);
  EXPECT_NE(testing::readBytes(report).find(" SCORE.DAT"), std::string::npos)
      << testing::readBytes(report);
}

TEST_F(RecordReplay, AskingForSomethingElseStopsWhereTheRunLeftTheRecording) {
  record();
  struct Case {
    const char* name;
    std::function<void(Device&)> ask;
    const char* asked;
  };
  const Case cases[] = {
      {"a key where the recording polls", [](Device& d) { d.nextByte(true); }, "waited for a key"},
      {"the clock where it polls", [](Device& d) { d.clockSeconds(); }, "read the clock"},
      {"a poll where it has a key",
       [](Device& d) {
         while (d.nextByte(false) < 0) {
         }
         d.clockSeconds();
         d.clockSeconds();
         d.nextByte(false);
       },
       "polled for a key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(report);
    ReplayDevice device = replayer();
    try {
      c.ask(device);
      ADD_FAILURE() << "no stop";
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Replay stopped");
    }
    const std::string said = testing::readBytes(report);
    EXPECT_NE(said.find("left "), std::string::npos) << said;
    EXPECT_NE(said.find(c.asked), std::string::npos) << said;
  }
}

TEST_F(RecordReplay, AnotherProgramStartingIsAFailure) {
  record();
  ReplaySettings settings;
  settings.recording = recording;
  settings.start = {3, std::string_view("sideline-recording 1\ndata session.rec.data\n").size()};
  settings.report = report;
  EXPECT_THROW(ReplayDevice(settings, "MATCH"), Failure);
  EXPECT_NE(testing::readBytes(report).find("where MATCH started"), std::string::npos);
}

}  // namespace
}  // namespace sideline
