/*
 * Runs a program's body between device set-up and exit status, and chains programs by exception. A
 * HandOff thrown from the body unwinds to runProgram, which closes the files, finds the next
 * program and replaces the process. A Failure from the body or from that hand-off ends in one
 * outer handler, which abandons the files, shows the message and returns the failure's status.
 */
#include "common/program.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <vector>

#include "common/failure.h"

namespace sideline {

void handOff(Files& files, std::string_view program) {
  files.closeAllFiles();
  throw HandOff{std::string(program)};
}

std::filesystem::path findProgram(const std::filesystem::path& programFolder,
                                  std::string_view name) {
  // With an error code the checks return false instead of throwing filesystem_error, which
  // runProgram does not catch.
  std::error_code error;
  if (!std::filesystem::is_directory(programFolder, error)) {
    throw Failure("Path not found", 1, programFolder.string());
  }
  const std::filesystem::path path = findEntry(programFolder, name);
  if (!std::filesystem::is_regular_file(path, error)) throw Failure("File not found");
  return path;
}

namespace {

// Replaces the process with the program; environment and standard input pass on unchanged.
[[noreturn]] void execProgram(const std::filesystem::path& path, const std::string& name) {
  std::vector<char*> argv{const_cast<char*>(name.c_str()), nullptr};
  ::execv(path.c_str(), argv.data());
  // Reached only when execv fails, as a successful call never returns.
  throw Failure("File not found");
}

}  // namespace

int runProgram(const std::function<void(Console&, Files&)>& body) {
  std::unique_ptr<Device> device;
  try {
    device = openDevice();
  } catch (const Failure& failure) {
    // No console exists yet, so standard error alone carries the message.
    std::cerr << failure.what() << '\n';
    return failure.exitStatus();
  }
  Console console(*device);
  const std::filesystem::path root = std::filesystem::current_path();
  Files files(findEntry(root, DataFolder));
  try {
    try {
      body(console, files);
    } catch (const HandOff& next) {
      files.closeAllFiles();
      // Looked up before the screen is handed over, so a missing program can still be shown on
      // this console.
      const std::filesystem::path path = findProgram(findEntry(root, ProgramFolder), next.program);
      device->noteEnd(EndKind::HandOff, next.program, 0);
      console.handOver();
      execProgram(path, next.program);
    }
  } catch (const Failure& failure) {
    // A text file half written stays uncommitted: the old file is left whole.
    files.abandonAllFiles();
    device->noteEnd(EndKind::Failure, failure.what(), failure.exitStatus());
    // Out of keys, the screen file keeps the screen the program was waiting on.
    if (!failure.outOfKeys()) console.showFailure(failure.what());
    console.close();
    std::cerr << failure.what();
    if (!failure.detail().empty()) std::cerr << ": " << failure.detail();
    std::cerr << '\n';
    return failure.exitStatus();
  }
  files.closeAllFiles();
  device->noteEnd(EndKind::Normal, "", 0);
  console.close();
  return 0;
}

}  // namespace sideline
