// Helpers shared by the tests: scratch folders with data/ and progs/, whole-file bytes, the
// recorder programs that stand in for the next program of a hand-off, and running a built
// program headless with keys on standard input.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sideline {
class Files;
}

namespace sideline::testing {

// A fresh folder under the system's temporary folder with data/ and progs/, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path data() const { return root_ / "data"; }
  std::filesystem::path progs() const { return root_ / "progs"; }

  void writeData(std::string_view name, std::string_view bytes) const;
  std::string readData(std::string_view name) const;
  // Puts a program into progs/ that appends its name to ran.log, commits what the program
  // handing off to it left pending (as the real one would at its first commit) and ends with
  // status 0.
  void addRecorder(std::string_view program) const;
  // The names of the recorder programs that ran, one per line, in order.
  std::string ranLog() const;

 private:
  std::filesystem::path root_;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

struct RunResult {
  int status = -1;     // exit status, or -1 when killed by a signal
  std::string errors;  // what the program wrote on standard error
};

// Every regular file of a folder by name, as bytes; the run's log is left out (no league data
// once its changes stand in the files: journalIsHot says whether they do).
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder);

// What the sideline command said (standard output and error together) and its status.
struct CommandResult {
  int status = -1;
  std::string output;
};
// Runs SIDELINE_BIN_DIR/sideline with arguments in folder, no standard input, its games
// under folder/xdg.
CommandResult runSideline(const std::string& arguments, const std::filesystem::path& folder);

// Runs SIDELINE_BIN_DIR/program in folder with keys as standard input (not a terminal), so
// the program runs headless. extraEnvironment adds or replaces variables.
// The same started and not waited for: the child's pid. environment: the whole of it,
// "NAME=value" each; its standard error goes to folder/.stderr. The child calls nothing but
// chdir, open, dup2 and execve, so it may be started beside other threads.
pid_t startHeadless(std::string_view program, const std::filesystem::path& folder,
                    std::string_view keys, const std::vector<std::string>& environment);
RunResult runHeadless(std::string_view program, const std::filesystem::path& folder,
                      std::string_view keys,
                      const std::map<std::string, std::string>& extraEnvironment = {});

// The file layer's system calls, recorded while the object lives: each call as "call NAME"
// (the name the descriptor was opened under; "." for the data folder itself), e.g.
// "pwrite SIDELINE.JNL", "fsync .", "syncfs .". failAt makes the n-th call (from 1) of a
// kind fail with error; stopAt throws Stopped from it, before it is made, as a kill would
// leave the disk.
class FileCallTrace {
 public:
  struct Stopped {};
  FileCallTrace();
  ~FileCallTrace();
  FileCallTrace(const FileCallTrace&) = delete;
  FileCallTrace& operator=(const FileCallTrace&) = delete;

  const std::vector<std::string>& calls() const;
  void clear();
  // kind: "pwrite", "fsync", "openat", ...; name: only calls on that name count ("" any).
  void failAt(std::string kind, int n, int error, std::string name = "");
  void stopAt(std::string kind, int n, std::string name = "");
};

// Commits the run of files as a kill just after its commit point leaves it: the log's entry
// on the disk, no file written in place.
void commitThenStop(Files& files);

// The message of the Failure that action throws, or "no failure".
std::string failureOf(const std::function<void()>& action);

// Text with every line ended by CR LF: crlf("1\n2\n") == "1\r\n2\r\n".
std::string crlf(std::string_view text);

}  // namespace sideline::testing
