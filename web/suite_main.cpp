// The page's suite: one module holds every program and runs them in turn. Each program runs
// as in its own process (runProgram, a fresh console and data folder, no globals kept); its
// hand-off unwinds it whole and the loop starts the next one, as exec would.
#include <errno.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "common/data/squad.h"
#include "common/devices/replay_device.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "suite/league/season_book.h"
#include "suite/newleague/league_maker.h"
#include "tools/check.h"
#include "tools/replay/verdict.h"
#include "web/platform.h"
#include "web/program_table.h"

extern "C" {
void sideline_started(const char* program);
void sideline_finished(int status);
}

namespace {

int runChain(std::string program) {
  for (;;) {
    const sideline::web::ProgramEntry* entry = sideline::web::findProgramEntry(program);
    if (!entry) {
      std::cerr << "File not found: " << program << '\n';
      return 1;
    }
    // As exec sets argv[0]: the name a recording or a replay knows the program by.
    static std::string current;
    current = entry->name;
    program_invocation_name = program_invocation_short_name = current.data();
    sideline_started(current.c_str());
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

// The page's list of games: the club, the season, the next week and whether the season is
// over, one a line.
int describeLeague() {
  sideline::Files files("data");
  const sideline::ClubNames names = sideline::loadClubNames(files);
  const sideline::suite::SeasonBook book = sideline::suite::loadSeasonBook(files);
  std::cout << names.nameText2 << '\n'
            << book.season() << '\n'
            << book.nextWeek() << '\n'
            << (book.seasonOver() ? 1 : 0) << '\n';
  return 0;
}

int newLeague(const std::string& seedText) {
  std::uint32_t seed = 0;
  try {
    seed = static_cast<std::uint32_t>(std::stoul(seedText));
  } catch (const std::exception&) {
    throw sideline::Failure("Not a seed: " + seedText);
  }
  std::cout << sideline::suite::writeNewLeague("data", seed, false, false) << '\n';
  return 0;
}

// The checker's findings on data/, worst first; status 1 when there are any.
int checkLeague() {
  const std::vector<sideline::tools::Finding> found = sideline::tools::Checker("data").run();
  return sideline::tools::printFindings(found, std::cout);
}

// The files a league has: those a new league is written with.
int leagueFiles() {
  const std::filesystem::path scratch = "league-files";
  sideline::suite::writeNewLeague(scratch / "data", 1, false, false);
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "data")) {
    std::cout << entry.path().filename().string() << '\n';
  }
  std::filesystem::remove_all(scratch);
  return 0;
}

// A run that changes nothing: the journal a stopped run left is rolled back, as the next
// program would at its start, so what is left is the league as last committed.
int recoverLeague() {
  sideline::Files files("data");
  files.beginRun();
  files.commitRun();
  return 0;
}

int runModule(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "OFFICE";
  try {
    if (first == "--describe") return describeLeague();
    if (first == "--new-league" && argc > 2) return newLeague(argv[2]);
    if (first == "--check") return checkLeague();
    if (first == "--league-files") return leagueFiles();
    if (first == "--recover") return recoverLeague();
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
  const char* recording = std::getenv(sideline::ReplayDevice::RecordingVariable);
  return recording && *recording ? replayChain(recording) : runChain(first);
}

}  // namespace

// In a game folder: PROGRAM runs the suite from PROGRAM (OFFICE when none); --describe says
// the league's club, season and next week; --new-league SEED writes a new league in data/;
// --check checks data/ as `sideline check` does; --league-files names the files a league has;
// --recover rolls back what a stopped run left.
int main(int argc, char** argv) {
  const int status = runModule(argc, argv);
  std::cout.flush();
  std::cerr.flush();
  sideline_finished(status);
  return status;
}
