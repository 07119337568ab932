// A match week stopped at every key: the script runs out of keys in each program of the road
// in turn (the office, the hub, MATCH, the doctor's report, the vote, the roundup), which rolls
// that program's run back; playing on from the office then ends the week with a league equal,
// file by file, to the week never stopped: no period skipped or played twice, no injury or MVP
// point counted twice or lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/files/journal.h"
#include "suite/league/season_book.h"
#include "suite/office/office_backup.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

const std::string WeekKeys = "PH H H H H H HRQ";

class StoppedWeek : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingProgram();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not built yet";
  }

  static RunResult play(const LeagueFolder& league, const std::string& keys) {
    return runHeadless("OFFICE", league.folder.root(), keys, {{"SIDELINE_CLOCK", "36000"}});
  }

  // The keys that finish the week from where a stopped script left it: none but the quit once
  // the hub is done with the match, else the whole week's (the office ignores the rest).
  static std::string resumeKeys(LeagueFolder& league) {
    league.files.openRecordFile(1, SeasonControlFile, SeasonControlRecordLength);
    league.files.loadRecord(1, 1);
    const SeasonControl control = readSeasonControl(league.files, 1);
    league.files.closeAllFiles();
    const MatchReportHeader header = suite::loadMatchReportHeader(league.files);
    // matchWeek: 0 no week yet, else the week under way or (below 0) the week closed.
    return control.matchWeek != 0 && header.matchStage == 0 ? "Q" : WeekKeys;
  }
};

TEST_F(StoppedWeek, OutOfKeysAnywhereThenPlayingOnEndsTheWeekAsIfNeverStopped) {
  LeagueFolder whole;
  letMatchesRun(whole);
  linkPrograms(whole.folder);
  ASSERT_EQ(play(whole, WeekKeys).status, 0);
  const auto expected = folderBytes(whole.folder.data());
  const auto start = folderBytes(LeagueFolder().folder.data());
  ASSERT_NE(expected, start);

  for (std::size_t keys = 0; keys < WeekKeys.size() - 1; ++keys) {
    LeagueFolder stopped;
    letMatchesRun(stopped);
    linkPrograms(stopped.folder);
    const RunResult first = play(stopped, WeekKeys.substr(0, keys));
    EXPECT_EQ(first.status, 3) << keys << " keys: " << first.errors;
    EXPECT_FALSE(journalIsHot(stopped.folder.data())) << keys;
    const RunResult rest = play(stopped, resumeKeys(stopped));
    EXPECT_EQ(rest.status, 0) << keys << " keys: " << rest.errors;
    EXPECT_TRUE(folderBytes(stopped.folder.data()) == expected)
        << "stopped after " << keys << " keys";
  }
}

// Killed as the hub hands off (its kick-off of a period to MATCH, its post-match road to the
// roundup), before the next program has committed anything: the week then ends as if never
// stopped, whether the office or the hub itself is started next. The hub started directly
// once played the match again and counted the week twice.
TEST_F(StoppedWeek, AKillAtTheHubsHandOffLeavesTheWeekToBeCountedOnce) {
  if (std::system("strace -qq -o /dev/null true 2>/dev/null") != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  LeagueFolder whole;
  letMatchesRun(whole);
  linkPrograms(whole.folder);
  ASSERT_EQ(play(whole, WeekKeys).status, 0);
  const auto expected = folderBytes(whole.folder.data());
  for (const std::string next : {"MATCH", "ROUNDUP"}) {
    for (const std::string resumedBy : {"OFFICE", "during"}) {
      LeagueFolder killed;
      letMatchesRun(killed);
      linkPrograms(killed.folder);
      const fs::path root = killed.folder.root();
      // The first start of that program is killed as it begins.
      const std::string command =
          "(cd '" + root.string() + "' && printf '" + WeekKeys +
          "' | env SIDELINE_CLOCK=36000 ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null "
          "-e trace=execve -e inject=execve:signal=KILL:when=1 -P '" +
          (root / "progs" / next).string() + "' progs/OFFICE >/dev/null 2>&1) 2>/dev/null";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << next << ": " << status;
      const std::string keys = resumedBy == "OFFICE" ? resumeKeys(killed) : "H H H H H HRQ";
      const RunResult rest = runHeadless(resumedBy, root, keys, {{"SIDELINE_CLOCK", "36000"}});
      EXPECT_EQ(rest.status, 0) << next << ", " << resumedBy << ": " << rest.errors;
      EXPECT_TRUE(folderBytes(killed.folder.data()) == expected)
          << "killed at " << next << "'s start, resumed by " << resumedBy;
    }
  }
}

TEST_F(StoppedWeek, AHandOffToAMissingOrUnusableProgramKeepsNothingOfTheRun) {
  struct Case {
    const char* how;
    void (*plant)(const ScratchFolder&);
  };
  const Case cases[] = {
      {"missing", [](const ScratchFolder&) {}},
      {"not executable",
       [](const ScratchFolder& f) { writeBytes(f.progs() / "MATCH", "#!/bin/sh\n"); }},
      {"a folder", [](const ScratchFolder& f) { fs::create_directory(f.progs() / "MATCH"); }},
  };
  for (const Case& c : cases) {
    LeagueFolder league;
    linkPrograms(league.folder, {"OFFICE", "during"});
    c.plant(league.folder);
    // The office starts the week (committed at its hand-off); the hub's kick-off cannot hand
    // off and so keeps nothing: the stage is not advanced, QTRPL.DAT and team.dat untouched.
    ASSERT_EQ(play(league, "P").status, 3) << c.how;
    const auto before = folderBytes(league.folder.data());
    const RunResult result =
        runHeadless("during", league.folder.root(), "H", {{"SIDELINE_CLOCK", "36000"}});
    EXPECT_EQ(result.status, 1) << c.how;
    EXPECT_NE(result.errors.find("File not found"), std::string::npos) << c.how;
    EXPECT_TRUE(folderBytes(league.folder.data()) == before) << c.how;
  }
}

// The snapshot before a week belongs to the week's step: when the step cannot go on (here no
// hub to hand off to) it goes with the rest of the run; when the week starts it stays.
TEST_F(StoppedWeek, AWeekThatCannotStartLeavesNoSnapshot) {
  LeagueFolder league;
  linkPrograms(league.folder, {"OFFICE"});
  const std::vector<std::string> before = suite::listSnapshots(league.folder.data());
  const RunResult failed = play(league, "P");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.errors.find("File not found"), std::string::npos) << failed.errors;
  EXPECT_EQ(suite::listSnapshots(league.folder.data()), before);
  EXPECT_FALSE(fs::exists(suite::snapshotsOf(league.folder.data()) / "0001-season-1-week-1.sum"));
  linkPrograms(league.folder, {"during"});
  ASSERT_EQ(play(league, "P").status, 3);  // the hub, out of keys
  EXPECT_EQ(suite::listSnapshots(league.folder.data()).size(), before.size() + 1);
}

// A link in the data folder is never followed: with any one of the league's files a link to a
// copy outside the game, a week played through the chain writes nothing through it; a program
// that meets it stops with the file layer's "Path/File access error".
TEST_F(StoppedWeek, NoProgramWritesThroughALinkInTheDataFolder) {
  const LeagueFolder made;
  int stopped = 0;
  for (const auto& [name, bytes] : folderBytes(made.folder.data())) {
    LeagueFolder league;
    linkPrograms(league.folder, {"OFFICE", "during", "MATCH", "ROUNDUP"});
    letMatchesRun(league);
    const fs::path outside = league.folder.root() / "outside";
    fs::create_directories(outside);
    const fs::path target = outside / name;
    fs::rename(league.folder.data() / name, target);
    fs::create_symlink(target, league.folder.data() / name);
    const std::string before = readBytes(target);
    const RunResult result = play(league, WeekKeys);
    EXPECT_EQ(readBytes(target), before) << name << " written through its link";
    EXPECT_TRUE(fs::is_symlink(league.folder.data() / name)) << name;
    if (result.status == 1) {
      EXPECT_NE(result.errors.find("Path/File access error"), std::string::npos)
          << name << ": " << result.errors;
      ++stopped;
    }
  }
  EXPECT_GT(stopped, 10);
}

TEST_F(StoppedWeek, ASecondProgramOnALeagueInUseStopsAndTouchesNothing) {
  LeagueFolder league;
  linkPrograms(league.folder);
  writeBytes(league.folder.data() / JournalName, "a run under way");  // not for it to undo
  const auto before = folderBytes(league.folder.data());
  const int held = ::open(league.folder.data().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const RunResult result = play(league, WeekKeys);
  ::close(held);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("The league is in use by another program"), std::string::npos);
  EXPECT_TRUE(folderBytes(league.folder.data()) == before);
}

}  // namespace
}  // namespace sideline::testing
