// The page's suite: one module holds every program and runs them in turn. Each program runs
// as in its own process (runProgram, a fresh console and data folder, no globals kept); its
// hand-off unwinds it whole and the loop starts the next one, as exec would.
#include <errno.h>
#include <stdlib.h>
#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "common/failure.h"
#include "common/replay_device.h"
#include "tools/replay/verdict.h"
#include "web/platform.h"
#include "web/program_table.h"

extern "C" {
void sideline_finished(int status);
}

namespace {

const sideline::web::ProgramEntry* findProgram(const std::string& name) {
  for (const sideline::web::ProgramEntry& entry : sideline::web::programTable()) {
    if (entry.name.size() == name.size() &&
        ::strncasecmp(entry.name.data(), name.data(), name.size()) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

int runChain(std::string program) {
  for (;;) {
    const sideline::web::ProgramEntry* entry = findProgram(program);
    if (!entry) {
      std::cerr << "File not found: " << program << '\n';
      return 1;
    }
    // As exec sets argv[0]: the name a recording or a replay knows the program by.
    static std::string current;
    current = entry->name;
    program_invocation_name = program_invocation_short_name = current.data();
    try {
      return entry->main();
    } catch (const sideline::web::ReplacedBy& next) {
      program = next.program;
    }
  }
}

// A recorded session (SIDELINE_REPLAY names it) replays from its first event, reported into
// replay-report.txt and judged as `sideline replay` judges it, into replay-verdict.txt.
int replayChain(const char* recordingPath) {
  using sideline::ReplayDevice;
  try {
    const sideline::Recording recording = sideline::readRecording(recordingPath);
    if (recording.events.empty()) throw sideline::Failure("The recording holds no events");
    const sideline::RecordedEvent& first = recording.events.front();
    ::setenv(ReplayDevice::StartVariable, sideline::placeText({first.line, first.offset}).c_str(),
             1);
    ::setenv(ReplayDevice::ReportVariable, "replay-report.txt", 1);
    const int status = runChain(first.name);
    const sideline::replay::Verdict verdict =
        sideline::replay::judgeReplay(recording, "replay-report.txt");
    std::ofstream out("replay-verdict.txt", std::ios::binary | std::ios::trunc);
    out << (verdict.exact ? "exact\n" : "not exact\n") << verdict.said;
    return status;
  } catch (const sideline::Failure& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
}

}  // namespace

// argv[1]: the first program (OFFICE when none).
int main(int argc, char** argv) {
  const char* recording = std::getenv(sideline::ReplayDevice::RecordingVariable);
  const int status =
      recording && *recording ? replayChain(recording) : runChain(argc > 1 ? argv[1] : "OFFICE");
  std::cout.flush();
  std::cerr.flush();
  sideline_finished(status);
  return status;
}
