#include "common/program/program.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "common/numbers/failure.h"

namespace sideline {

void handOff(Files& files, std::string_view program, bool joined) {
  files.closeAllFiles();
  throw HandOff{std::string(program), joined};
}

std::filesystem::path findProgram(const std::filesystem::path& programFolder,
                                  std::string_view name) {
  std::error_code error;
  if (!std::filesystem::is_directory(programFolder, error)) {
    throw Failure("Path not found", 1, programFolder.string());
  }
  const std::filesystem::path path = findEntry(programFolder, name);
  // Checked before the run commits: a hand-off that cannot happen keeps nothing of the run.
  if (!std::filesystem::is_regular_file(path, error) || ::access(path.c_str(), X_OK) != 0) {
    throw Failure("File not found");
  }
  return path;
}

sigset_t handOffSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
  return set;
}

void acceptHandOffSignals() {
  const sigset_t set = handOffSignals();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

namespace {

// One line to the standard error. Plain stdio: the streams' start-up (their locale and eight
// stream objects) would cost every program's start for a line almost no run prints.
void sayOnError(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

// Replaces the process with the program; environment and standard input pass on unchanged,
// and so does the mask that holds the signals back until the next program can handle them.
[[noreturn]] void execProgram(const std::filesystem::path& path, const std::string& name) {
  std::vector<char*> argv{const_cast<char*>(name.c_str()), nullptr};
  const sigset_t set = handOffSignals();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  ::execv(path.c_str(), argv.data());
  acceptHandOffSignals();
  throw Failure("File not found");
}

}  // namespace

int runProgram(const std::function<void(Console&, Files&)>& body) {
  std::unique_ptr<Device> device;
  try {
    device = openDevice();
  } catch (const Failure& failure) {
    sayOnError(failure.what());
    return failure.exitStatus();
  }
  Console console(*device);
  const std::filesystem::path root = std::filesystem::current_path();
  std::unique_ptr<Files> files;
  try {
    // Both folders of the working folder from its one listing.
    const std::vector<std::filesystem::path> folders =
        findEntries(root, {DataFolder, ProgramFolder});
    try {
      files = std::make_unique<Files>(folders[0]);
      // Before any file is read: the lock, and the rollback of a run that was killed.
      files->beginRun();
      // The terminal's and the run's handlers stand: a signal held back since the hand-off
      // that started this program is taken now.
      acceptHandOffSignals();
      body(console, *files);
      files->closeAllFiles();
      files->commitRun();
    } catch (const HandOff& next) {
      files->closeAllFiles();
      const std::filesystem::path path = findProgram(folders[1], next.program);
      if (next.joined) {
        files->pendRun();
      } else {
        files->commitRun();
      }
      files->passLockOn();
      // After the commit: the recording's hashes are of the files the next program finds.
      device->noteEnd(EndKind::HandOff, next.program, 0);
      console.handOver();
      execProgram(path, next.program);
    }
  } catch (const Failure& failure) {
    // Every other end leaves the data folder as the run found it, with the steps it kept
    // written in place (a kill leaves those in the log for the next start).
    std::string rollBackFailure;
    try {
      if (files) {
        files->rollBackRun();
        files->commitRun();
      }
    } catch (const Failure& rollBack) {
      rollBackFailure = rollBack.what();  // the log stays: the next start completes it
    }
    device->noteEnd(EndKind::Failure, failure.what(), failure.exitStatus());
    // Out of keys, the screen file keeps the screen the program was waiting on.
    if (!failure.outOfKeys()) console.showFailure(failure.what());
    console.close();
    sayOnError(failure.detail().empty() ? failure.what()
                                        : std::string(failure.what()) + ": " + failure.detail());
    if (!rollBackFailure.empty() && rollBackFailure != failure.what()) sayOnError(rollBackFailure);
    return failure.exitStatus();
  }
  device->noteEnd(EndKind::Normal, "", 0);
  console.close();
  return 0;
}

}  // namespace sideline
