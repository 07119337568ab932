#include "support/test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/failure.h"

extern char** environ;

namespace sideline::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  std::random_device device;
  root_ = fs::temp_directory_path() / ("sideline-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++) + "-" + std::to_string(device()));
  fs::create_directories(root_ / "data");
  fs::create_directories(root_ / "progs");
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  fs::remove_all(root_, error);
}

void ScratchFolder::writeData(std::string_view name, std::string_view bytes) const {
  writeBytes(data() / name, bytes);
}

std::string ScratchFolder::readData(std::string_view name) const {
  return readBytes(data() / name);
}

void ScratchFolder::addRecorder(std::string_view program) const {
  const fs::path path = progs() / program;
  writeBytes(path, "#!/bin/sh\necho " + std::string(program) + " >> ran.log\n");
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::string ScratchFolder::ranLog() const {
  std::error_code error;
  if (!fs::exists(root_ / "ran.log", error)) return "";
  return readBytes(root_ / "ran.log");
}

std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RunResult runHeadless(std::string_view program, const fs::path& folder, std::string_view keys,
                      const std::map<std::string, std::string>& extraEnvironment) {
  const fs::path keyFile = folder / ".keys";
  const fs::path errorFile = folder / ".stderr";
  writeBytes(keyFile, keys);
  const std::string binary = std::string(SIDELINE_BIN_DIR) + "/" + std::string(program);

  std::map<std::string, std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) environment[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : extraEnvironment) environment[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open(keyFile.c_str(), O_RDONLY);
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || err < 0 || out < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::string name(program);
    char* argv[] = {name.data(), nullptr};
    ::execve(binary.c_str(), argv, envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = readBytes(errorFile);
  std::error_code error;
  fs::remove(keyFile, error);
  fs::remove(errorFile, error);
  return result;
}

std::string crlf(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) bytes[entry.path().filename().string()] = readBytes(entry.path());
  }
  return bytes;
}

CommandResult runSideline(const std::string& arguments, const std::filesystem::path& folder) {
  const std::filesystem::path out = folder / "sideline-output.txt";
  const std::string command = "cd '" + folder.string() + "' && XDG_DATA_HOME='" +
                              (folder / "xdg").string() + "' '" + SIDELINE_BIN_DIR + "/sideline' " +
                              arguments + " </dev/null >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  CommandResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out)};
  std::filesystem::remove(out);
  return result;
}

}  // namespace sideline::testing
