// Replaying a recorded session: the recorded data folder is restored in a game folder, the
// first program runs there headless with the replay's device, and the hand-offs carry the
// replay on; at the end the report of the programs is read back and judged.
#include "tools/replay/replay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "common/devices/ansi_frames.h"
#include "common/devices/recording.h"
#include "common/devices/replay_device.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"
#include "tools/replay/verdict.h"

namespace sideline::replay {

namespace fs = std::filesystem;

namespace {

// Marks a game folder made by a replay, whose data folder a later replay may replace.
constexpr const char* ReplayMark = ".sideline-replay";

fs::path ownFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

fs::path freshFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sideline-replay-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw Failure("Cannot make a game folder for the replay");
  return pattern;
}

// The game folder with the recorded data folder and links to the programs.
void prepareGame(const fs::path& game, const fs::path& snapshot, const fs::path& programs) {
  std::error_code error;
  fs::create_directories(game, error);
  if (!fs::is_directory(game)) throw Failure("Cannot make the game folder " + game.string());
  const fs::path data = game / "data";
  const bool used = fs::exists(data) && !fs::is_empty(data, error);
  if (used && !fs::exists(game / ReplayMark)) {
    throw Failure("The game folder " + game.string() +
                  " already holds a data folder that no replay made; give an empty folder");
  }
  std::ofstream(game / ReplayMark).put('\n');
  if (!fs::is_directory(snapshot)) {
    throw Failure("The recording's data folder " + snapshot.string() + " is missing");
  }
  copyFolderFiles(snapshot, data);
  if (fs::is_directory(game / "progs")) return;
  fs::create_directories(game / "progs");
  for (const std::string_view program : SuitePrograms) {
    const fs::path built = programs / program;
    if (fs::exists(built)) fs::create_symlink(fs::absolute(built), game / "progs" / program);
  }
}

// Runs the first program in the game folder with the replay's environment; the hand-offs
// replace the process, so it ends when the session does.
void runSession(const fs::path& game, const std::string& first,
                const std::vector<std::pair<std::string, std::string>>& environment) {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child < 0) throw Failure("Cannot start the replay");
  if (child == 0) {
    if (::chdir(game.c_str()) != 0) ::_exit(127);
    for (const char* name : {"SIDELINE_RECORD", "SIDELINE_RECORD_EPOCH", "SIDELINE_HANDOVER_SCREEN",
                             "SIDELINE_HANDOVER_KEYS", "SIDELINE_CLOCK"}) {
      ::unsetenv(name);
    }
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    // Close-on-exec: only the duplicates reach the programs of the session.
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int errors = ::open("replay-errors.log", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (input >= 0) ::dup2(input, STDIN_FILENO);
    if (errors >= 0) ::dup2(errors, STDERR_FILENO);
    const std::string path = (fs::path("progs") / first).string();
    char* argv[] = {const_cast<char*>(first.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ReplayResult runReplay(const ReplayOptions& options, std::ostream& progress) {
  const fs::path recordingPath = fs::absolute(options.recording);
  const Recording recording = readRecording(recordingPath);
  if (recording.events.empty()) throw Failure("The recording holds no events");
  ReplayResult result;
  result.game = options.game ? fs::absolute(*options.game) : freshFolder();
  prepareGame(result.game, recordingPath.parent_path() / recording.snapshot,
              options.programs ? *options.programs : ownFolder());
  result.screenFile = result.game / "screen.txt";
  const fs::path report = result.game / "replay-report.txt";
  std::error_code error;
  fs::remove(result.screenFile, error);
  fs::remove(report, error);
  // The session's first screen, when it was not blank.
  fs::copy_file(recordingPath.string() + ".screen", result.screenFile, error);

  std::vector<std::pair<std::string, std::string>> environment = {
      {ReplayDevice::RecordingVariable, recordingPath.string()},
      {ReplayDevice::StartVariable,
       placeText({recording.events.front().line, recording.events.front().offset})},
      {ReplayDevice::ReportVariable, report.string()},
      {"SIDELINE_SCREEN", result.screenFile.string()},
  };
  if (options.until > 0) {
    environment.emplace_back(ReplayDevice::UntilVariable, std::to_string(options.until));
  }
  if (options.step) environment.emplace_back(ReplayDevice::StepVariable, "1");
  if (options.cast) {
    const fs::path cast = fs::absolute(*options.cast);
    std::ofstream out(cast, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure("Cannot write " + cast.string());
    out << "{\"version\": 2, \"width\": 80, \"height\": 25, \"env\": {\"TERM\": "
           "\"xterm-256color\"}}\n"
        << castFrame(0, "\x1b[0m\x1b[H\x1b[2J");
    environment.emplace_back(ReplayDevice::CastVariable, cast.string());
  }
  runSession(result.game, recording.events.front().name, environment);

  // Judge the run by what the programs reported.
  const Verdict verdict =
      judgeReplay(recording, report, result.screenFile, result.game / "replay-errors.log");
  result.exact = verdict.exact;
  result.status = verdict.clean ? 0 : 1;
  result.report = verdict.said;
  progress << result.report;
  return result;
}

}  // namespace sideline::replay
