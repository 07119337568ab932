// Snapshots: OFFICE keeps one before each week and the draft, the last 20 stay; a restore
// brings a folder back byte for byte and keeps the folder it replaces; nothing is copied
// while a run holds the lock or left its journal.
#include "tools/backup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/numbers/failure.h"
#include "suite/office/office_backup.h"
#include "tools/run_lock.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

TEST(Backup, ARestoreBringsTheFolderBackByteForByteAndKeepsTheOneItReplaces) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  const auto before = folderBytes(data);
  const std::string taken = tools::backupNow(data, "by-hand");
  EXPECT_EQ(taken, "0001-by-hand");
  EXPECT_EQ(folderBytes(suite::snapshotsOf(data) / taken), before);

  // A bad week: a file changed, one removed, one added.
  writeBytes(data / "MINI.DAT", "garbage");
  fs::remove(data / "QTRPL.DAT");
  writeBytes(data / "extra.txt", "x");
  const auto damaged = folderBytes(data);

  const tools::Restored restored = tools::restoreSnapshot(data, "by-hand");
  EXPECT_EQ(restored.snapshot, taken);
  EXPECT_EQ(folderBytes(data), before);
  EXPECT_EQ(folderBytes(suite::snapshotsOf(data) / restored.kept), damaged);
  EXPECT_FALSE(fs::exists(league.folder.root() / "data.restoring~"));
  // The restore is not undone into a league the programs would stop on: the checker refuses
  // the kept folder, and the league stays as restored.
  try {
    tools::restoreSnapshot(data, restored.kept);
    ADD_FAILURE() << "a damaged league restored";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("would not pass the checker"), std::string::npos)
        << failure.what();
    EXPECT_NE(std::string(failure.what()).find("MINI.DAT"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(folderBytes(data), before);
  EXPECT_FALSE(fs::exists(league.folder.root() / "data.restoring~"));
}

// Without its sums (a snapshot from before them), a snapshot is still checked: a lost file,
// an empty one or a flipped byte in a number are refused with the checker's finding.
TEST(Backup, ASnapshotWithoutItsSumsIsCheckedBeforeItComesBack) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* found;
  };
  const std::vector<Case> cases = {
      {"an empty squad", [](const fs::path& f) { writeBytes(f / "MINI.DAT", ""); }, "MINI.DAT"},
      {"the season control gone", [](const fs::path& f) { fs::remove(f / "SCORE.DAT"); },
       "SCORE.DAT"},
      {"a line-up slot flipped",
       [](const fs::path& f) {
         writeBytes(f / "team.dat", withLine(readBytes(f / "team.dat"), 3, "x9"));
       },
       "team.dat"},
  };
  for (const Case& c : cases) {
    ToolsLeague league;
    const fs::path data = league.folder.data();
    const std::string taken = tools::backupNow(data, "by-hand");
    const fs::path snapshot = suite::snapshotsOf(data) / taken;
    fs::remove(suite::snapshotsOf(data) / (taken + ".sum"));
    c.damage(snapshot);
    writeBytes(data / "extra.txt", "the league of now");
    const auto now = folderBytes(data);
    try {
      tools::restoreSnapshot(data, "by-hand");
      ADD_FAILURE() << c.what << ": restored";
    } catch (const Failure& failure) {
      const std::string said = failure.what();
      EXPECT_NE(said.find("would not pass the checker"), std::string::npos) << c.what << said;
      EXPECT_NE(said.find(c.found), std::string::npos) << c.what << ": " << said;
    }
    EXPECT_EQ(folderBytes(data), now) << c.what;
    EXPECT_FALSE(fs::exists(league.folder.root() / "data.restoring~")) << c.what;
  }
}

TEST(Backup, AWeekNumberFindsTheNewestSnapshotBeforeThatWeek) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  Files files(data);
  suite::snapshotBeforeWeek(files, 1, 3);
  suite::snapshotBeforeWeek(files, 1, 4);
  suite::snapshotBeforeWeek(files, 2, 3);
  // Two snapshots are for a week 3, numbers 0001 and 0003, and the higher number wins.
  EXPECT_EQ(tools::findSnapshot(data, "3"), "0003-season-2-week-3");
  // The full label still reaches the older one that the bare week number passes over.
  EXPECT_EQ(tools::findSnapshot(data, "season-1-week-3"), "0001-season-1-week-3");
  EXPECT_THROW(tools::findSnapshot(data, "5"), Failure);
}

TEST(Backup, TheLastTwentyAreKept) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  // Two more than are kept: of 0001 to 0022 the first two go. Numbers are not given out again, so
  // the list starts at 0003.
  for (int i = 1; i <= suite::KeptSnapshots + 2; ++i) suite::takeSnapshot(data, "n");
  const std::vector<std::string> names = suite::listSnapshots(data);
  // An ASSERT, because front() and back() below need a list that is not empty.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(suite::KeptSnapshots));
  EXPECT_EQ(names.front(), "0003-n");
  EXPECT_EQ(names.back(), "0022-n");
  // Their sums go with them.
  EXPECT_FALSE(fs::exists(suite::snapshotsOf(data) / "0002-n.sum"));
  EXPECT_TRUE(fs::exists(suite::snapshotsOf(data) / "0003-n.sum"));
}

// A snapshot stopped part-way is no snapshot: not listed, not found, gone at the next one.
TEST(Backup, ASnapshotStoppedPartWayIsNeitherListedNorKept) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  suite::takeSnapshot(data, "whole");
  // The name a copy has until it is complete; the next snapshot takes the ending as the sign of
  // one that was stopped.
  const fs::path left = suite::snapshotsOf(data) / "0002-torn.part~";
  fs::create_directories(left);
  writeBytes(left / "MINI.DAT", "half");
  const fs::path sums = suite::snapshotsOf(data) / "0002-torn.sum";  // written before the rename
  writeBytes(sums, "SIDELINE SUMS 1\n");
  // Neither the unfinished folder nor its lone sums file may show up as a snapshot.
  EXPECT_EQ(suite::listSnapshots(data), std::vector<std::string>{"0001-whole"});
  EXPECT_THROW(tools::findSnapshot(data, "0002-torn.part~"), Failure);
  // The stopped copy used up no number, so 0002 is given to the next one, which also clears both
  // leftovers away.
  EXPECT_EQ(suite::takeSnapshot(data, "next"), "0002-next");
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(sums));
  EXPECT_EQ(suite::listSnapshots(data), (std::vector<std::string>{"0001-whole", "0002-next"}));
  // A snapshot labelled like sums is a snapshot all the same.
  EXPECT_EQ(suite::takeSnapshot(data, "x.sum"), "0003-x.sum");
  // One more snapshot gives the clearing of leftovers its chance to mistake 0003-x.sum for sums
  // without a snapshot; the list shows that it did not.
  suite::takeSnapshot(data, "after");
  EXPECT_EQ(suite::listSnapshots(data),
            (std::vector<std::string>{"0001-whole", "0002-next", "0003-x.sum", "0004-after"}));
  // An empty string means undamaged. The sums of this one lie beside it as 0003-x.sum.sum.
  EXPECT_EQ(suite::snapshotDamage(data, "0003-x.sum"), "");
}

// The office's weekly snapshots are not flushed: one a power cut left short is told by its
// sums, marked in the list and never brought back. One without sums is from before them.
TEST(Backup, ASnapshotThatIsNotAsItWasCopiedIsNeverRestored) {
  // The test runs the built command, so it is skipped where that has not been built.
  if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline")) GTEST_SKIP() << "not built";
  struct Case {
    const char* what;
    // Gets the snapshot's folder and the file of its sums, and spoils one of them.
    std::function<void(const fs::path& folder, const fs::path& sums)> damage;
    const char* found;  // "" for a whole snapshot
  };
  const std::vector<Case> cases = {
      {"a file's bytes lost",
       [](const fs::path& f, const fs::path&) { writeBytes(f / "MINI.DAT", ""); },
       "MINI.DAT is not as it was copied"},
      {"a file torn in its middle",
       [](const fs::path& f, const fs::path&) {
         std::string bytes = readBytes(f / "MINI.DAT");
         // One byte changes and the length stays, so a check of sizes alone would not notice.
         bytes[bytes.size() / 2] = '\0';
         writeBytes(f / "MINI.DAT", bytes);
       },
       "MINI.DAT is not as it was copied"},
      {"a file gone", [](const fs::path& f, const fs::path&) { fs::remove(f / "QTRPL.DAT"); },
       "QTRPL.DAT is missing"},
      {"a file that was not there",
       [](const fs::path& f, const fs::path&) { writeBytes(f / "X.DAT", "x"); },
       "X.DAT was not in it when it was taken"},
      {"the sums cut short",
       [](const fs::path&, const fs::path& sums) {
         const std::string text = readBytes(sums);
         // The sums still begin as they should, so the loss can only be noticed at their end.
         writeBytes(sums, text.substr(0, text.size() - 3));
       },
       "its sums are cut short"},
      {"the sums empty", [](const fs::path&, const fs::path& sums) { writeBytes(sums, ""); },
       "its sums are cut short"},
      {"no sums (from before them)",
       [](const fs::path&, const fs::path& sums) { fs::remove(sums); }, ""},
  };
  // Every case gets a new league, so the snapshot is 0001 each time and no damage carries over to
  // the next.
  for (const Case& c : cases) {
    ToolsLeague league;
    const fs::path data = league.folder.data();
    const auto taken = folderBytes(data);
    {
      // The block ends the Files object before the snapshot is spoiled and the command works on
      // the same folder.
      Files files(data);
      suite::snapshotBeforeWeek(files, 1, 2);
    }
    const std::string name = "0001-season-1-week-2";
    // Whole before the damage, so what is found afterwards comes from the damage alone.
    ASSERT_EQ(suite::snapshotDamage(data, name), "") << c.what;
    c.damage(suite::snapshotsOf(data) / name, suite::snapshotsOf(data) / (name + ".sum"));
    EXPECT_EQ(suite::snapshotDamage(data, name), c.found) << c.what;
    // The league moves on after the snapshot, so that a restore that went through can be told from
    // one that was refused.
    writeBytes(data / "MINI.DAT", "the league of now");
    const auto now = folderBytes(data);
    // The command runs in the folder above data, so ./ is the game, and the file that catches its
    // output does not get into the bytes compared.
    const CommandResult listed = runSideline("backup --game ./ --list", league.folder.root());
    // The 2 is the week, which leads to season-1-week-2.
    const CommandResult restored = runSideline("restore --game ./ 2", league.folder.root());
    // Without sums there is nothing to check against, so the snapshot is listed unmarked and
    // restored like a whole one.
    if (*c.found == '\0') {
      EXPECT_EQ(listed.output, name + "\n") << c.what;
      EXPECT_EQ(restored.status, 0) << c.what << ": " << restored.output;
      EXPECT_EQ(folderBytes(data), taken) << c.what;
      continue;
    }
    EXPECT_EQ(listed.output, name + " (damaged: " + c.found + ")\n") << c.what;
    EXPECT_EQ(restored.status, 1) << c.what;
    EXPECT_NE(restored.output.find("the snapshot " + name + " is damaged (" + c.found + ")"),
              std::string::npos)
        << c.what << ": " << restored.output;
    // A refused restore leaves no trace: the data as it was, no half-made folder beside it, and no
    // snapshot of a replaced folder in the list.
    EXPECT_EQ(folderBytes(data), now) << c.what;
    EXPECT_FALSE(fs::exists(league.folder.root() / "data.restoring~")) << c.what;
    EXPECT_EQ(suite::listSnapshots(data), std::vector<std::string>{name}) << c.what;
  }
}

// The oldest snapshot still kept comes back whole, though keeping the folder it replaces
// pushes it out of the twenty.
TEST(Backup, TheOldestKeptSnapshotIsRestoredWhole) {
  if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline")) GTEST_SKIP() << "not built";
  ToolsLeague league;
  const fs::path data = league.folder.data();
  std::map<std::string, std::string> oldest;
  for (int i = 1; i <= suite::KeptSnapshots + 2; ++i) {
    writeBytes(data / "NOTES.TXT", "week " + std::to_string(i) + "\r\n");
    if (i == 3) oldest = folderBytes(data);
    const CommandResult ran =
        runSideline("backup --game ./ --label week-" + std::to_string(i), league.folder.root());
    ASSERT_EQ(ran.status, 0) << ran.output;
  }
  ASSERT_EQ(suite::listSnapshots(data).front(), "0003-week-3");
  const CommandResult ran = runSideline("restore --game ./ 0003-week-3", league.folder.root());
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output,
            "Restored 0003-week-3; the folder before it is kept as 0023-before-restore\n");
  EXPECT_EQ(folderBytes(data), oldest);
  const std::vector<std::string> names = suite::listSnapshots(data);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(suite::KeptSnapshots));
  EXPECT_EQ(names.front(), "0004-week-4");
}

TEST(Backup, NothingIsCopiedWhileARunHoldsTheLockOrLeftItsJournal) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  // A snapshot that can be restored, so the refusals below are not for want of one.
  tools::backupNow(data, "good");
  {
    const tools::FolderLock run(data);
    // Without the lock the two checks below would show nothing about it.
    ASSERT_TRUE(run.held());
    EXPECT_THROW(tools::backupNow(data, "locked"), Failure);
    EXPECT_THROW(tools::restoreSnapshot(data, "good"), Failure);
  }
  // The lock went with the block above, so from here the journal is the only reason to refuse.
  writeBytes(data / "SIDELINE.JNL", "journal");
  EXPECT_THROW(tools::backupNow(data, "hot"), Failure);
  EXPECT_THROW(tools::restoreSnapshot(data, "good"), Failure);
  // No refused call left anything: no locked or hot snapshot, and none of the folder a restore
  // would have replaced.
  EXPECT_EQ(suite::listSnapshots(data), std::vector<std::string>{"0001-good"});
}

// OFFICE snapshots from inside its own run: whatever journal that run keeps stays out.
TEST(Backup, ASnapshotNeverHoldsAJournal) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  auto expected = folderBytes(data);
  writeBytes(data / "SIDELINE.JNL", "journal");
  const std::string name = suite::takeSnapshot(data, "in-a-run");
  EXPECT_EQ(folderBytes(suite::snapshotsOf(data) / name), expected);
  // On the snapshot's own files: folderBytes leaves every log out.
  for (const auto& entry : fs::directory_iterator(suite::snapshotsOf(data) / name)) {
    EXPECT_NE(entry.path().filename(), "SIDELINE.JNL");
  }
  EXPECT_EQ(suite::snapshotDamage(data, name), "");
}

}  // namespace
}  // namespace sideline::testing
