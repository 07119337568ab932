// The sideline command's safe corners, through the real command: snapshot names that are
// plain names, check and export that only read, backups and restores that flush every file
// before the rename that publishes it and the folder after, a failed restore that leaves the
// old league, and nothing said before a command has done its work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "suite/office/office_backup.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

// Google Test builds a new fixture for each test and with it a newly made league, so the first
// snapshot a test takes is numbered 0001. sideline() gives what the command says and its status,
// traced() the system calls behind it.
class SafeCorners : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline")) GTEST_SKIP() << "not built";
  }
  CommandResult sideline(const std::string& arguments) {
    return runSideline(arguments, league.folder.root());
  }
  // The command under strace: the system calls it made, one a line, with the paths of the
  // descriptors (-y). The flushes are wanted here whatever the test run sets.
  std::vector<std::string> traced(const std::string& arguments, const std::string& calls,
                                  int* status = nullptr, const std::string& inject = "") {
    const fs::path trace = league.folder.root() / "trace.txt";
    // The cd makes relative arguments such as --game ./ mean the scratch folder. Leak detection is
    // off because LeakSanitizer cannot work under ptrace, which strace uses. The command's own
    // output is thrown away, so a caller has only the calls and the status to judge by.
    const std::string command =
        "cd '" + league.folder.root().string() +
        "' && env -u SIDELINE_NO_FSYNC ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" +
        (league.folder.root() / "xdg").string() + "' strace -f -qq -y -o '" + trace.string() +
        "' -e trace=" + calls + (inject.empty() ? "" : " -e inject=" + inject) + " '" +
        SIDELINE_BIN_DIR + "/sideline' " + arguments + " >/dev/null 2>&1 </dev/null";
    const int ran = std::system(command.c_str());
    // system() returns a wait status, so the exit code has to be unpacked; -1 stands for an end
    // without one, such as a signal. strace ends with the exit code of the command it ran.
    if (status) *status = WIFEXITED(ran) ? WEXITSTATUS(ran) : -1;
    std::vector<std::string> lines;
    std::istringstream in(readBytes(trace));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(trace);
    return lines;
  }
  // Being installed is not enough, as a container may refuse ptrace, so a real trace of a trivial
  // program is tried.
  static bool straceWorks() { return std::system("strace -qq -o /dev/null true 2>/dev/null") == 0; }

  ToolsLeague league;
};

TEST_F(SafeCorners, LabelsAndSnapshotNamesArePlainNames) {
  // The label goes between single quotes, so the last case becomes four quotes in a row, which a
  // shell reads as an empty label.
  for (const std::string bad :
       {"../../../../sideline-escaped", "a/b", ".hidden", "two words", "x\\;y", "''"}) {
    const CommandResult ran = sideline("backup --game ./ --label '" + bad + "'");
    EXPECT_EQ(ran.status, 1) << bad;
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with these words.
    EXPECT_EQ(ran.output.rfind("sideline: the label ", 0), 0u) << ran.output;
    EXPECT_NE(ran.output.find("letters, digits, '-', '_' and '.', not starting with a dot"),
              std::string::npos)
        << ran.output;
  }
  EXPECT_FALSE(fs::exists(league.folder.root() / "snapshots")) << "nothing was written";
  // Where the first label would lead: after a number, as in
  // snapshots/0001-../../../../sideline-escaped, the first part is a folder called "0001-..", and
  // the three ".." after it climb to snapshots, to the root and to the root's parent.
  EXPECT_FALSE(fs::exists(league.folder.root().parent_path() / "sideline-escaped"));
  // Seen from the snapshots folder, ../data would be the live data folder itself.
  const CommandResult restored = sideline("restore --game ./ ../data");
  EXPECT_EQ(restored.status, 1);
  EXPECT_NE(restored.output.find("sideline: the snapshot \"../data\" is not a plain name"),
            std::string::npos)
      << restored.output;

  // Letters, digits and all three allowed marks in one label. The number 0001 also shows that the
  // refused labels used none up.
  const CommandResult good = sideline("backup --game ./ --label week-3_b.1");
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_EQ(good.output.rfind("Snapshot 0001-week-3_b.1 in ", 0), 0u) << good.output;
}

TEST_F(SafeCorners, NothingIsSaidBeforeTheWorkIsDone) {
  // A flock belongs to the open file description, so the command, which opens the folder for
  // itself, finds it locked. LOCK_NB makes a lock already held fail the test instead of hanging
  // it.
  const int held = ::open(league.folder.data().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  // restoreSnapshot looks the snapshot up before it asks for the lock, so its refusal here can be
  // about the snapshot. The checks below therefore ask for the shape of the output and not for the
  // lock's message.
  for (const std::string command : {"backup --game ./", "restore --game ./ 1"}) {
    const CommandResult ran = sideline(command);
    EXPECT_EQ(ran.status, 1) << command;
    // The whole output is the one line of the failure.
    EXPECT_EQ(ran.output.rfind("sideline: ", 0), 0u) << ran.output;
    EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
  }
  ::close(held);
}

TEST_F(SafeCorners, ErrorsNameTheThingAndTheSystemsReason) {
  // A plain file used as a folder: a path that goes through it fails with ENOTDIR, "Not a
  // directory", whatever user runs the test.
  writeBytes(league.folder.root() / "afile", "x");
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"new --data afile/data", "sideline: cannot make the folder afile/data: Not a directory"},
      {"export --game ./ --out afile/out", "afile/out: Not a directory"},
      {"history --game ./ --plot afile/p.svg", ""},  // no history yet: said first
      {"screenshot nothing.txt --svg x.svg", "sideline: nothing.txt is not a screen file"},
  };
  for (const auto& c : cases) {
    const CommandResult ran = sideline(c.arguments);
    EXPECT_EQ(ran.status, 1) << c.arguments;
    EXPECT_EQ(ran.output.rfind("sideline: ", 0), 0u) << ran.output;
    // The standard library's filesystem_error texts begin with these words, so their absence shows
    // that the raw exception text did not reach the user.
    EXPECT_EQ(ran.output.find("filesystem error"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << c.arguments << ": " << ran.output;
  }
}

// A file the system refuses to open: the finding, and the export's refusal, give the reason.
TEST_F(SafeCorners, AFileThatCannotBeOpenedIsFoundWithTheReason) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const fs::path data = fs::canonical(league.folder.data());
  const fs::path squad = data / "MINI.DAT";
  for (const std::string command : {"check", "export"}) {
    const fs::path out = league.folder.root() / "said.txt";
    // -P limits the tampering to calls on this one path, and every openat of it fails with EACCES.
    // Taking the file's permissions away would not do for a test run as root, which may read it
    // anyway.
    const std::string run = "cd '" + league.folder.root().string() +
                            "' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -P '" +
                            squad.string() + "' -e trace=openat -e inject=openat:error=EACCES '" +
                            SIDELINE_BIN_DIR + "/sideline' " + command + " --data '" +
                            data.string() + "' > '" + out.string() + "' 2>&1";
    const int status = std::system(run.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command;
    EXPECT_NE(readBytes(out).find("MINI.DAT: Path/File access error (Permission denied)"),
              std::string::npos)
        << command << ": " << readBytes(out);
  }
}

TEST_F(SafeCorners, CheckAndExportOnlyRead) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const std::string calls =
      "openat,open,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,truncate";
  // -y prints descriptors with their resolved paths, so the canonical path finds an opened file
  // even where the command named it relatively.
  const std::string data = fs::canonical(league.folder.data()).string();
  for (const std::string command : {"check --game ./", "export --game ./",
                                    "export --data data --format csv --out ../out", "games"}) {
    int status = -1;
    const std::vector<std::string> lines = traced(command, calls, &status);
    EXPECT_LE(status, 1) << command;
    ASSERT_FALSE(lines.empty()) << command;
    bool readAFile = false;
    for (const std::string& line : lines) {
      // Calls elsewhere do not count: export may well write its output, as long as that is outside
      // the data folder.
      if (line.find(data) == std::string::npos) continue;
      const bool open = line.find("open") != std::string::npos;
      readAFile = readAFile || (open && line.find("O_RDONLY") != std::string::npos);
      // The traced calls without "open" in their name make, rename, remove or cut something, so
      // any of them on the data folder counts as a write. An openat with O_RDONLY and no O_CREAT
      // does not.
      const bool writes = line.find("O_WRONLY") != std::string::npos ||
                          line.find("O_RDWR") != std::string::npos ||
                          line.find("O_CREAT") != std::string::npos || !open;
      EXPECT_FALSE(writes) << command << ": " << line;
    }
    // Without this, a trace with no line about the data folder would pass the loop above
    // unnoticed. games is not held to reading a file there.
    if (command != "games") {
      EXPECT_TRUE(readAFile) << command;
    }
  }
}

// The order of the calls that matter: each copied file flushed before the rename that
// publishes its folder, the folder flushed before it is renamed, its parent after.
TEST_F(SafeCorners, BackupAndRestoreFlushBeforeTheyPublish) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const std::string calls = "openat,fsync,rename,renameat,renameat2";
  // Group 1 is the path as the call gave it, group 2 the path -y shows for the new descriptor, the
  // form in which fsync lines name it too, so the two can be compared.
  const std::regex openFor(R"re(openat\(.*"([^"]*)", O_WRONLY\|O_CREAT\|O_EXCL.*= \d+<([^>]*)>)re");
  const std::regex flushed(R"re(fsync\(\d+<([^>]*)>\) = 0)re");
  // Matches rename, renameat and renameat2, and only when they return 0. Group 1 is the old path.
  const std::regex renamed(R"re(rename(?:at2?)?\(.*?"([^"]*)",.*?"([^"]*)".*\) = 0)re");
  const auto check = [&](const std::string& command, const std::string& staged,
                         const std::string& published) {
    int status = -1;
    const std::vector<std::string> lines = traced(command, calls, &status);
    ASSERT_EQ(status, 0) << command;
    std::vector<std::string> written, synced;
    bool published_ = false;
    bool parentSynced = false;
    for (const std::string& line : lines) {
      std::smatch m;
      if (std::regex_search(line, m, openFor) && m[2].str().find(staged) != std::string::npos) {
        written.push_back(m[2]);
      } else if (std::regex_search(line, m, flushed)) {
        synced.push_back(m[1]);
        // Only a flush after the rename counts, since one before it does not cover the new name.
        if (published_ && fs::path(m[1].str()) == fs::path(published).parent_path())
          parentSynced = true;
      } else if (std::regex_search(line, m, renamed) &&
                 m[1].str().find(staged) != std::string::npos) {
        // Every file of the staged folder and the folder itself already flushed.
        for (const std::string& file : written) {
          // The lines are read in order, so synced holds just the flushes that came before this
          // rename.
          EXPECT_NE(std::find(synced.begin(), synced.end(), file), synced.end())
              << command << ": " << file << " published unflushed";
        }
        EXPECT_FALSE(written.empty()) << command;
        // The staged folder's path is taken from its first file, which lies directly in it.
        const std::string folder = fs::path(written.front()).parent_path().string();
        EXPECT_NE(std::find(synced.begin(), synced.end(), folder), synced.end())
            << command << ": the folder " << folder << " published unflushed";
        published_ = true;
      }
    }
    EXPECT_TRUE(published_) << command;
    EXPECT_TRUE(parentSynced) << command << ": the folder of " << published
                              << " never flushed after the rename";
  };
  const std::string root = fs::canonical(league.folder.root()).string();
  // The order matters: the restore brings back the snapshot this backup makes, found as "one"
  // because findSnapshot also compares the name without its first five characters, "0001-".
  check("backup --game ./ --label one", "0001-one.part~", root + "/snapshots/0001-one");
  check("restore --game ./ one", "data.restoring~", root + "/data");
}

TEST_F(SafeCorners, ARestoreThatFailsLeavesTheOldLeague) {
  if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
  ASSERT_EQ(sideline("backup --game ./ --label good").status, 0);
  // Makes the current league differ from the snapshot; otherwise a swap that went through would
  // leave the same bytes and go unseen.
  writeBytes(league.folder.data() / "MINI.DAT", "the league of now");
  const auto before = folderBytes(league.folder.data());
  // The swap itself fails; then a flush of the staged copy fails.
  for (const std::string inject : {"renameat2:error=EIO", "fsync:error=EIO:when=3"}) {
    // EIO is neither EINVAL nor ENOSYS, so swapFolders throws instead of falling back to two
    // renames. when=3 fails the third fsync only, and traced() unsets SIDELINE_NO_FSYNC so that
    // there are flushes to fail.
    int status = -1;
    traced("restore --game ./ good", "renameat2,fsync", &status, inject);
    EXPECT_EQ(status, 1) << inject;
    EXPECT_EQ(folderBytes(league.folder.data()), before) << inject;
    EXPECT_FALSE(fs::exists(league.folder.root() / "data.restoring~")) << inject;
  }
  // And one that succeeds brings the snapshot back whole.
  ASSERT_EQ(sideline("restore --game ./ good").status, 0);
  // A restore keeps the current folder as a before-restore snapshot, but under a later number, so
  // the one labelled good is still 0001.
  EXPECT_EQ(folderBytes(league.folder.data()),
            folderBytes(league.folder.root() / "snapshots" / "0001-good"));
}

}  // namespace
}  // namespace sideline::testing
