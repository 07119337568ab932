// The page's suite: one module holds every program and runs them in turn. Each program runs
// as in its own process (runProgram, a fresh console and data folder, no globals kept); its
// hand-off unwinds it whole and the loop starts the next one, as exec would.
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
    try {
      return entry->main();
    } catch (const sideline::web::ReplacedBy& next) {
      program = next.program;
    }
  }
}

}  // namespace

// argv[1]: the first program (OFFICE when none).
int main(int argc, char** argv) {
  const int status = runChain(argc > 1 ? argv[1] : "OFFICE");
  // A replay is judged as `sideline replay` judges it, into replay-verdict.txt.
  if (const char* recording = std::getenv(sideline::ReplayDevice::RecordingVariable)) {
    try {
      const sideline::replay::Verdict verdict = sideline::replay::judgeReplay(
          sideline::readRecording(recording), std::getenv(sideline::ReplayDevice::ReportVariable),
          "screen.txt");
      std::ofstream out("replay-verdict.txt", std::ios::binary | std::ios::trunc);
      out << (verdict.exact ? "exact\n" : "inexact\n") << verdict.said;
    } catch (const sideline::Failure& failure) {
      std::cerr << failure.what() << '\n';
    }
  }
  std::cout.flush();
  std::cerr.flush();
  sideline_finished(status);
  return status;
}
