/*
 * Gives tests throwaway folders, runs programs inside them and swaps the library's file calls for
 * traced ones that can fail or stop on demand. Programs run either through fork and execve, with
 * keys fed from a file as standard input, or through a shell command; both ways hand back an exit
 * status and captured output. Tracing works through one file-wide pointer: creating a
 * FileCallTrace sets it and installs the wrappers, faults are then added, and destroying it
 * restores the system calls. Work to be traced must therefore happen while that object lives.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/files/files.h"
#include "common/files/journal.h"
#include "common/numbers/failure.h"

// POSIX leaves it to the program to declare this variable; no header has to.
extern char** environ;

namespace sideline::testing {

namespace fs = std::filesystem;

// The process id keeps parallel test processes apart, the counter keeps folders within one process
// apart, and the random number guards against a leftover folder from an earlier process with the
// same id.
ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  std::random_device device;
  root_ = fs::temp_directory_path() / ("sideline-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++) + "-" + std::to_string(device()));
  fs::create_directories(root_ / "data");
  fs::create_directories(root_ / "progs");
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports trouble instead of throwing, which would end the process
  // if it happened in a destructor.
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
  // The stand-in takes over what the run before it left pending, as the program would.
  writeBytes(path, "#!/bin/sh\nexec '" + (fs::path(SIDELINE_BIN_DIR) / "next_program").string() +
                       "' " + std::string(program) + "\n");
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::string ScratchFolder::ranLog() const {
  std::error_code error;
  // A log that does not exist yet reads as empty text; readBytes alone would throw.
  if (!fs::exists(root_ / "ran.log", error)) return "";
  return readBytes(root_ / "ran.log");
}

// Only Failure is turned into text. Other exceptions pass through to the test, so an unexpected
// kind of error is not mistaken for the expected one.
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
  // An empty file inserts no characters and sets only the fail state of out, so the result is an
  // empty string, not an exception.
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

pid_t startHeadless(std::string_view program, const fs::path& folder, std::string_view keys,
                    const std::vector<std::string>& environment) {
  writeBytes(folder / ".keys", keys);
  const std::string keyFile = (folder / ".keys").string();
  const std::string errorFile = (folder / ".stderr").string();
  const std::string binary = std::string(SIDELINE_BIN_DIR) + "/" + std::string(program);
  // argv needs writable characters, which a string_view cannot give, hence the copy.
  std::string name(program);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {name.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leaves through _exit so that it neither runs the parent's exit handlers nor
    // flushes its copied stdio buffers. Status 126 means the setup failed, 127 that execve did.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open(keyFile.c_str(), O_RDONLY);
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || err < 0 || out < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(binary.c_str(), argv, envp.data());
    ::_exit(127);
  }
  return pid;
}

RunResult runHeadless(std::string_view program, const fs::path& folder, std::string_view keys,
                      const std::map<std::string, std::string>& extraEnvironment) {
  // Going through a map lets an extra variable replace an inherited one instead of standing beside
  // it as a duplicate.
  std::map<std::string, std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    const auto eq = entry.find('=');
    // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c".
    if (eq != std::string::npos) environment[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : extraEnvironment) environment[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);

  const pid_t pid = startHeadless(program, folder, keys, entries);
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult result;
  // A child ended by a signal has no exit code and is reported as -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = readBytes(folder / ".stderr");
  std::error_code error;
  fs::remove(folder / ".keys", error);
  fs::remove(folder / ".stderr", error);
  return result;
}

// Puts a carriage return before each newline: "a\nb" becomes "a\r\nb". Text that already has
// "\r\n" would end up with "\r\r\n", so pass plain newlines.
std::string crlf(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// Maps file names to contents for the top level only; subfolders are skipped. Two snapshots can be
// compared with ==.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The run's log is no league data once its changes stand in the files.
    if (entry.is_regular_file() && entry.path().filename() != JournalName) {
      bytes[entry.path().filename().string()] = readBytes(entry.path());
    }
  }
  return bytes;
}

// The arguments are pasted into the shell command as they stand, so the caller does any quoting.
// Standard output and error land in one file, which is removed afterwards so that it does not show
// up in a later folderBytes.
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

namespace sideline::testing {

namespace {

struct TraceState {
  std::vector<std::string> calls;
  // Open descriptors mapped to the file names they were opened under.
  std::map<int, std::string> names;
  // Keyed by kind, newline and the fault's name; an empty name counts calls of that kind on any
  // file.
  std::map<std::string, int> counts;
  struct Fault {
    std::string kind;
    int n = 0;
    int error = 0;  // 0: stop
    std::string name;
  };
  std::vector<Fault> faults;
};

// Null unless a FileCallTrace is alive. The wrappers capture nothing and reach their state through
// this pointer, so only one trace may exist at a time.
TraceState* trace = nullptr;

std::string nameOf(int fd) {
  const auto it = trace->names.find(fd);
  return it == trace->names.end() ? "." : it->second;
}

// Notes the call; false with errno set when it is to fail.
bool note(const std::string& kind, const std::string& name) {
  trace->calls.push_back(kind + " " + name);
  // Each call counts once for every kind and name faults are set on, however many they are.
  std::set<std::string> counted;
  // Counting starts at 1 and only once a matching fault is set. With pwrite faults at 1 and 3
  // under the same name, both share one counter: the first call fails, the second passes at count
  // 2, the third fails.
  for (const TraceState::Fault& fault : trace->faults) {
    if (fault.kind != kind || (!fault.name.empty() && fault.name != name)) continue;
    const std::string key = kind + "\n" + fault.name;
    if (counted.insert(key).second) ++trace->counts[key];
    if (trace->counts[key] != fault.n) continue;
    // Thrown before the real call is made, so the file stays as the preceding calls left it.
    if (fault.error == 0) throw FileCallTrace::Stopped{};
    errno = fault.error;
    return false;
  }
  return true;
}

FileCalls traced() {
  return FileCalls{[](int folder, const char* name, int flags, mode_t mode) {
                     const std::string shown =
                         std::string(name) == "." ? "."
                                                  : std::filesystem::path(name).filename().string();
                     if (!note("openat", shown)) return -1;
                     const int fd = systemFileCalls().openat(folder, name, flags, mode);
                     // Remembered because later calls carry only the descriptor.
                     if (fd >= 0) trace->names[fd] = shown;
                     return fd;
                   },
                   [](int fd, void* bytes, std::size_t count, off_t at) -> ssize_t {
                     if (!note("pread", nameOf(fd))) return -1;
                     return ::pread(fd, bytes, count, at);
                   },
                   [](int fd, const void* bytes, std::size_t count, off_t at) -> ssize_t {
                     if (!note("pwrite", nameOf(fd))) return -1;
                     return ::pwrite(fd, bytes, count, at);
                   },
                   [](int fd, off_t size) {
                     if (!note("ftruncate", nameOf(fd))) return -1;
                     return ::ftruncate(fd, size);
                   },
                   [](int fd) {
                     if (!note("fsync", nameOf(fd))) return -1;
                     return ::fsync(fd);
                   },
                   [](int fd) {
                     if (!note("fdatasync", nameOf(fd))) return -1;
                     return ::fdatasync(fd);
                   },
                   [](int fd) {
                     if (!note("syncfs", nameOf(fd))) return -1;
                     return ::syncfs(fd);
                   },
                   [](int folder, const char* name, int flags) {
                     if (!note("unlinkat", name)) return -1;
                     return ::unlinkat(folder, name, flags);
                   },
                   [](int fd) {
                     // The system reuses descriptor numbers, so a stale name could otherwise be
                     // reported for another file.
                     trace->names.erase(fd);
                     return ::close(fd);
                   }};
}

}  // namespace

FileCallTrace::FileCallTrace() {
  trace = new TraceState;
  fileCalls() = traced();
}

FileCallTrace::~FileCallTrace() {
  // The system calls go back in first, so the wrappers are out of use before their state is
  // deleted.
  fileCalls() = systemFileCalls();
  delete trace;
  trace = nullptr;
}

const std::vector<std::string>& FileCallTrace::calls() const {
  return trace->calls;
}

// Forgets the recorded calls only; faults, their counts and the descriptor names stay.
void FileCallTrace::clear() {
  trace->calls.clear();
}

void FileCallTrace::failAt(std::string kind, int n, int error, std::string name) {
  trace->faults.push_back({std::move(kind), n, error, std::move(name)});
}

void FileCallTrace::stopAt(std::string kind, int n, std::string name) {
  trace->faults.push_back({std::move(kind), n, 0, std::move(name)});
}

void commitThenStop(Files& files) {
  // Done before the trace exists, so writes made while closing do not count towards the second
  // pwrite.
  files.closeAllFiles();
  FileCallTrace trace;
  // The first write is the log's entry, the second the first in place.
  trace.stopAt("pwrite", 2);
  try {
    files.commitRun();
  } catch (const FileCallTrace::Stopped&) {
    // Leaving the function destroys the trace, so the caller goes on with the system's file calls.
    return;
  }
  throw std::logic_error("the commit wrote nothing in place");
}

}  // namespace sideline::testing
