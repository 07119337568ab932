// The sideline command as a user runs it: exit statuses (0 ok, 1 findings or failure, 2
// usage), and the play command showing the checker's findings before a game starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "common/data/match_report.h"
#include "common/journal.h"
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
      {"check data", 0, "data: no findings"},
      {"check", 0, "data: no findings"},
      {"check nowhere", 1, "nowhere: the data folder is missing"},
      {"check --bogus", 2, "--bogus"},
      {"frobnicate", 2, ""},
      {"export --format xml", 2, "xml"},
      {"restore --game ./ 99", 1, "no snapshot 99"},
      {"history --game ./", 1, "no history yet"},
      {"backup --help", 0, "--list"},
  };
  for (const auto& c : cases) {
    const Ran ran = sideline(c.arguments, league.folder);
    EXPECT_EQ(ran.status, c.status) << c.arguments << ":\n" << ran.output;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << c.arguments << ":\n" << ran.output;
  }
  writeBytes(league.folder.data() / "team.dat", "1\r\n");
  const Ran ran = sideline("check", league.folder);
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.output.rfind("data/team.dat:2: item 1 (slot 2): the file ends here", 0), 0u)
      << ran.output;
}

TEST_F(Command, PlayShowsTheFindingsAndStartsNoLeagueTheProgramsWouldStopOn) {
  const fs::path data = league.folder.data();
  const fs::path team = data / "team.dat";
  const std::string lineUp = readBytes(team);
  writeBytes(team, withLine(lineUp, 5, "46"));  // misread, but read
  Ran ran = sideline("play --game ./", league.folder);
  EXPECT_EQ(ran.status, 3) << "OFFICE ran out of keys:\n" << ran.output;
  EXPECT_NE(ran.output.find("data/team.dat:5: item 1 (slot 5): \"46\" is no squad place"),
            std::string::npos)
      << ran.output;
  EXPECT_TRUE(fs::is_symlink(league.folder.progs() / "OFFICE"));

  writeBytes(team, "1\r\n");  // the hub would stop on it
  ran = sideline("play --game ./", league.folder);
  EXPECT_EQ(ran.status, 1) << ran.output;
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
  const Ran ran = sideline("check", league.folder);
  EXPECT_EQ(ran.status, 0) << ran.output;
}

TEST_F(Command, ANewLeagueIsNeverWrittenOverALeagueInUse) {
  const auto before = folderBytes(league.folder.data());
  const int held = ::open(league.folder.data().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const Ran ran = sideline("new data --force --seed 3", league.folder);
  ::close(held);
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("The league is in use by another program"), std::string::npos)
      << ran.output;
  EXPECT_EQ(folderBytes(league.folder.data()), before);
  EXPECT_EQ(sideline("new data --force --seed 3", league.folder).status, 0);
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
  ASSERT_EQ(sideline("new data --force --seed 3", league.folder).status, 0);
  const auto made = folderBytes(league.folder.data());
  EXPECT_FALSE(journalIsHot(league.folder.data()));
  Files next(league.folder.data());
  next.beginRun();  // what every program does first
  next.commitRun();
  EXPECT_EQ(folderBytes(league.folder.data()), made);
}

TEST_F(Command, GamesAreMadeUnderTheDataHomeAndListed) {
  EXPECT_EQ(sideline("new xdg/sideline/games/spring/data --seed 4", league.folder).status, 0);
  const Ran ran = sideline("games", league.folder);
  EXPECT_EQ(ran.status, 0);
  EXPECT_NE(ran.output.find("spring  "), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("season 1, week 0"), std::string::npos) << ran.output;
}

}  // namespace
}  // namespace sideline::testing
