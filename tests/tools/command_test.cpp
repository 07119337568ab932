// The sideline command as a user runs it: exit statuses (0 ok, 1 findings or failure, 2
// usage), and the play command showing the checker's findings before a game starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/data/match_report.h"
#include "common/files/journal.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

using Ran = CommandResult;

Ran sideline(const std::string& arguments, const ScratchFolder& scratch) {
  return runSideline(arguments, scratch.root());
}

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!missingProgram().empty() || !fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline"))
      GTEST_SKIP() << "programs not built";
  }
  ToolsLeague league;
};

TEST_F(Command, ExitStatusesSayOkFindingsOrUsage) {
  const struct {
    std::string arguments;
    int status;
    std::string says;
  } cases[] = {
      {"check --data data", 0, "data: no findings"},
      {"check --game ./", 0, "no findings"},
      {"check --data nowhere", 1, "sideline: nowhere: the data folder is missing"},
      {"check", 1, "xdg/sideline/games/default/data: the data folder is missing"},
      {"check --game ./ --data data", 2, "sideline: --game excludes --data"},
      {"check data", 2, "sideline: "},  // a data folder is named by --data
      {"check --bogus", 2, "--bogus"},
      {"frobnicate", 2, "sideline: frobnicate is not a command; sideline help lists"},
      {"chek --game ./", 2, "chek is not a command (did you mean check?)"},
      {"restor 3", 2, "(did you mean restore?)"},
      {"export --game ./ --format xml", 2, "xml"},
      {"restore --game ./ 99", 1, "sideline: no snapshot 99"},
      {"history --game ./", 1, "sideline: no history yet"},
      {"play --game ./ --seed 3", 2, "sideline: --seed requires --new"},
      {"backup --help", 0, "--list"},
      {"help backup", 0, "Usage: sideline backup [--game NAME|PATH | --data DIR] [--list]"},
      {"help", 0, "  restore "},
      {"help frobnicate", 2, "no command frobnicate"},
      {"--version", 0, "sideline 1.0.0 (commit "},
      {"new --game 'two words'", 1, "the game's name \"two words\" is not a plain name"},
      {"check --game \"$(printf 'a\\nb')\"", 1, "is not a plain name"},
  };
  for (const auto& c : cases) {
    const Ran ran = sideline(c.arguments, league.folder);
    EXPECT_EQ(ran.status, c.status) << c.arguments << ":\n" << ran.output;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << c.arguments << ":\n" << ran.output;
  }
  writeBytes(league.folder.data() / "team.dat", "1\r\n");
  const Ran ran = sideline("check --data data", league.folder);
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.output.rfind("data/team.dat:2: item 1 (slot 2): the file ends here", 0), 0u)
      << ran.output;
}

// Every help the command prints: within 80 columns, no line ending in blanks, the usage line
// a synopsis of the command's options.
// A control byte read from a league's file reaches a terminal shown, not obeyed: here an
// escape that would clear the screen, in a finding of the checker run on a pseudo-terminal.
TEST_F(Command, ControlBytesReadFromFilesAreShownOnATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  const fs::path squads = league.folder.data() / "SQUADS.DAT";
  std::string bytes = readBytes(squads);
  const std::size_t line3 = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
  const std::size_t position = bytes.find("\"K\"", line3);
  bytes.replace(position, 3, "\"\x1b[2J\"");
  writeBytes(squads, bytes);
  const fs::path out = league.folder.root() / "terminal.txt";
  const std::string command = "cd '" + league.folder.root().string() + "' && script -qec \"'" +
                              SIDELINE_BIN_DIR + "/sideline' check --data data\" /dev/null > '" +
                              out.string() + "' 2>&1 </dev/null";
  std::system(command.c_str());
  const std::string shown = readBytes(out);
  EXPECT_NE(shown.find("(position): \"\\x1b[2J\""), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\x1b[2J"), std::string::npos) << shown;
}

TEST_F(Command, TheHelpFitsEightyColumns) {
  std::vector<std::string> helps = {"help", "--help"};
  for (const std::string command : {"play", "games", "new", "check", "backup", "restore", "export",
                                    "history", "replay", "screenshot", "help"}) {
    helps.push_back("help " + command);
    helps.push_back(command + " --help");
  }
  for (const std::string& asked : helps) {
    const Ran ran = sideline(asked, league.folder);
    EXPECT_EQ(ran.status, 0) << asked;
    std::istringstream lines(ran.output);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_LE(line.size(), 80u) << asked << ": " << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << asked << ": \"" << line << "\"";
    }
    EXPECT_GT(count, 3) << asked;
  }
  // docs/tools.md gives each command's synopsis as the help prints it.
  const std::string doc = readBytes(fs::path(SIDELINE_SOURCE_DIR) / "docs" / "tools.md");
  for (const std::string command : {"play", "games", "new", "check", "backup", "restore", "export",
                                    "history", "replay", "screenshot", "help"}) {
    const std::string help = sideline("help " + command, league.folder).output;
    const std::size_t start = help.find("Usage: ");
    const std::string usage = help.substr(start, help.find("\n\n", start) - start);
    std::string indented = "    ";
    for (char c : usage) indented += c == '\n' ? std::string("\n    ") : std::string(1, c);
    EXPECT_NE(doc.find(indented + "\n"), std::string::npos) << "docs/tools.md lacks:\n" << indented;
  }
  EXPECT_EQ(sideline("help play", league.folder).output,
            sideline("play --help", league.folder).output);
}

TEST_F(Command, NewleagueAnswersItsHelp) {
  const fs::path out = league.folder.root() / "help.txt";
  const int status = std::system(
      ("'" + std::string(SIDELINE_BIN_DIR) + "/newleague' --help > '" + out.string() + "' 2>&1")
          .c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readBytes(out).rfind("usage: newleague [--seed N]", 0), 0u) << readBytes(out);
}

TEST_F(Command, PlayShowsTheFindingsAndStartsNoLeagueTheProgramsWouldStopOn) {
  const fs::path data = league.folder.data();
  const fs::path team = data / "team.dat";
  const std::string lineUp = readBytes(team);
  const std::string table = readBytes(data / "LEAGUE.DAT");
  writeBytes(data / "LEAGUE.DAT", withStrengthMisread(table));  // misread, but read
  Ran ran = sideline("play --game ./", league.folder);
  EXPECT_EQ(ran.status, 3) << "OFFICE ran out of keys:\n" << ran.output;
  EXPECT_NE(ran.output.find("data/LEAGUE.DAT:3: item 3 (strength): \""), std::string::npos)
      << ran.output;
  writeBytes(data / "LEAGUE.DAT", table);
  EXPECT_TRUE(fs::is_symlink(league.folder.progs() / "OFFICE"));

  writeBytes(team, "1\r\n");  // the hub would stop on it
  ran = sideline("play --game ./", league.folder);
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("the programs would stop"), std::string::npos) << ran.output;

  // A damaged log: every program stops on it, so play starts none.
  writeBytes(team, lineUp);
  writeBytes(data / "SIDELINE.JNL", "no log of ours");
  ran = sideline("play --game ./", league.folder);
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("the log is damaged"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("the programs would stop"), std::string::npos) << ran.output;
}

TEST_F(Command, AMatchUnderWayPassesTheChecker) {
  linkPrograms(league.folder);
  // Matches that run by themselves, kick-off and two periods, then out of keys at the hub's menu.
  const RunResult result = runHeadless("OFFICE", league.folder.root(), "MPH H H");
  ASSERT_EQ(result.status, 3) << result.errors;
  MatchReportHeader header;
  ScoringLines lines;
  loadMatchReport(league.files, header, lines);
  ASSERT_GE(header.matchStage, 2);
  const Ran ran = sideline("check --game ./", league.folder);
  EXPECT_EQ(ran.status, 0) << ran.output;
}

TEST_F(Command, ANewLeagueIsNeverWrittenOverALeagueInUse) {
  const auto before = folderBytes(league.folder.data());
  const int held = ::open(league.folder.data().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const Ran ran = sideline("new --data data --force --seed 3", league.folder);
  ::close(held);
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("The league is in use by another program"), std::string::npos)
      << ran.output;
  EXPECT_EQ(folderBytes(league.folder.data()), before);
  EXPECT_EQ(sideline("new --data data --force --seed 3", league.folder).status, 0);
  EXPECT_NE(folderBytes(league.folder.data()), before);
}

TEST_F(Command, ANewLeagueOverAStoppedRunStaysAtTheNextStart) {
  {  // A run stopped just after its commit point: its log holds a change still to apply.
    Files stopped(league.folder.data());
    stopped.beginRun();
    stopped.openTextFile(1, "OVER.DAT", 'O');
    stopped.writeItems(1, {1});
    stopped.closeFile(1);
    commitThenStop(stopped);
  }
  ::unsetenv(LockVariable);
  ASSERT_TRUE(journalIsHot(league.folder.data()));
  ASSERT_EQ(sideline("new --data data --force --seed 3", league.folder).status, 0);
  const auto made = folderBytes(league.folder.data());
  EXPECT_FALSE(journalIsHot(league.folder.data()));
  Files next(league.folder.data());
  next.beginRun();  // what every program does first
  next.commitRun();
  EXPECT_EQ(folderBytes(league.folder.data()), made);
}

// A log no start applies (here, written over a file edited since, after a restart): recover
// names it and what it would write, refuses to apply it, and sets it aside on the word, the
// files kept as they stand and as a snapshot; a log with changes to apply it applies whole.
TEST_F(Command, RecoverShowsALogAndAppliesItWholeOrSetsItAside) {
  const fs::path data = league.folder.data();
  const auto stopRun = [&](int value) {
    Files stopped(data);
    stopped.beginRun();
    stopped.openTextFile(1, "OVER.DAT", 'O');
    stopped.writeItems(1, {value});
    stopped.closeFile(1);
    commitThenStop(stopped);
    ::unsetenv(LockVariable);
  };
  const std::string original = readBytes(data / "OVER.DAT");
  stopRun(1);
  Ran ran = sideline("recover --data data", league.folder);
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("a run did not finish"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("  OVER.DAT: "), std::string::npos) << ran.output;
  ran = sideline("recover --data data --apply", league.folder);
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(readBytes(data / "OVER.DAT"), "1\r\n");
  EXPECT_FALSE(journalIsHot(data));

  stopRun(2);
  const std::string edited = original + "5\r\n";  // longer than the log ever made it
  writeBytes(data / "OVER.DAT", edited);
  std::string log = readBytes(data / JournalName);
  log.replace(8, 4088, 4088, '\0');  // a restart: the mark counts for nothing
  writeBytes(data / JournalName, log);
  ASSERT_EQ(journalCondition(data), LogCondition::Damaged);
  ran = sideline("check --data data", league.folder);
  EXPECT_NE(ran.output.find("sideline recover --set-aside"), std::string::npos) << ran.output;
  ran = sideline("recover --data data --apply", league.folder);
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("the files changed under it"), std::string::npos) << ran.output;
  EXPECT_EQ(readBytes(data / JournalName), log);
  ran = sideline("recover --data data --set-aside", league.folder);
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_FALSE(fs::exists(data / JournalName));
  EXPECT_EQ(readBytes(league.folder.root() / "SIDELINE-1.JNL"), log);
  EXPECT_EQ(readBytes(data / "OVER.DAT"), edited);
  EXPECT_NE(ran.output.find("before-set-aside"), std::string::npos) << ran.output;
  Files next(data);
  next.beginRun();
  EXPECT_EQ(readBytes(data / "OVER.DAT"), edited);
}

TEST_F(Command, GamesAreMadeUnderTheDataHomeAndListed) {
  EXPECT_EQ(sideline("new --game spring --seed 4", league.folder).status, 0);
  const Ran ran = sideline("games", league.folder);
  EXPECT_EQ(ran.status, 0);
  EXPECT_NE(ran.output.find("spring  "), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("season 1, no week played yet"), std::string::npos) << ran.output;
}

}  // namespace
}  // namespace sideline::testing

namespace sideline::testing {
namespace {

// The signal masks of /proc/PID/status: "SigIgn" -> the set as bits.
unsigned long long signalSet(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field + ":", 0) == 0)
      return std::stoull(line.substr(field.size() + 1), nullptr, 16);
  }
  return ~0ULL;
}

// Started by a parent that ignores SIGINT, the launcher still hands the chain a SIGINT that is
// not ignored, and the program of the chain has it neither ignored nor blocked.
TEST_F(Command, TheChainNeverInheritsAnIgnoredCtrlC) {
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  const pid_t launcher = ::fork();
  if (launcher == 0) {
    ::dup2(keys[0], STDIN_FILENO);
    ::close(keys[1]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::signal(SIGINT, SIG_IGN);
    ::chdir(league.folder.root().c_str());
    ::setenv("XDG_DATA_HOME", (league.folder.root() / "xdg").c_str(), 1);
    const std::string sideline = std::string(SIDELINE_BIN_DIR) + "/sideline";
    ::execl(sideline.c_str(), "sideline", "play", "--game", "./", "--yes", nullptr);
    ::_exit(127);
  }
  ::close(keys[0]);
  // OFFICE waits for its first key (blocked in a read of standard input): its start, and any
  // commit during which signals wait, is over.
  pid_t office = 0;
  for (int tries = 0; tries < 400 && office == 0; ++tries) {
    const pid_t child = childOf(launcher);
    std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
    std::string name;
    std::getline(comm, name);
    std::ifstream call("/proc/" + std::to_string(child) + "/syscall");
    std::string number, fd;
    call >> number >> fd;
    if (name == "OFFICE" && number == "0" && fd == "0x0") office = child;
    if (office == 0) ::usleep(50'000);
  }
  ASSERT_NE(office, 0);
  const int bit = 1 << (SIGINT - 1);
  EXPECT_EQ(signalSet(office, "SigIgn") & bit, 0u);
  EXPECT_EQ(signalSet(office, "SigBlk") & bit, 0u);
  ::close(keys[1]);  // out of keys: OFFICE ends with status 3, and so does the launcher
  int status = 0;
  ::waitpid(launcher, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
}

}  // namespace
}  // namespace sideline::testing
