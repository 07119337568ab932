// The run's transaction: every change (text file replaced or created, record stored, record
// file created) stays whole at the commit or goes whole at a rollback; a killed run's hot
// journal is rolled back by the next run; a torn journal loses only its unfinished last entry,
// a foreign or damaged one is never applied; a second program on a held league touches nothing.
#include "common/journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "common/failure.h"
#include "common/files.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::failureOf;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const ScratchFolder& scratch) {
  return testing::folderBytes(scratch.data());
}

class RunJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv(LockVariable);  // a lock of an earlier test is no hand-off
    ::setenv(NoSyncVariable, "1", 1);
    scratch.writeData("SCORE.DAT", std::string("1,2,0,0,0,1\r\n") + std::string(19, '\0'));
    scratch.writeData("MINI.DAT", "\"A\",\"QB\",27,80,0,0\r\n");
    scratch.writeData("team.dat", "3\r\n");
  }
  void TearDown() override { ::unsetenv(NoSyncVariable); }

  // One run's worth of every kind of change.
  static void changeEverything(Files& files) {
    files.openTextFile(1, "mini.dat", 'O');  // replaced, spelled otherwise
    files.writeItems(1, {"B", "RB", 30, 70, 0, 0});
    files.closeFile(1);
    files.openTextFile(1, "NEW.DAT", 'O');  // created
    files.writeItems(1, {1});
    files.closeFile(1);
    files.openRecordFile(1, "SCORE.DAT", 32);  // stored into, and grown
    files.loadRecord(1, 1);
    files.writeItems(1, {9, 9, 9, 9, 9, 9});
    files.storeRecord(1, 1);
    files.storeRecord(1, 18);
    files.closeFile(1);
    files.openRecordFile(2, "QTRPL.DAT", 4);  // created
    files.writeItems(2, {1});
    files.storeRecord(2, 45);
    files.closeFile(2);
  }

  ScratchFolder scratch;
};

TEST_F(RunJournal, ARollbackPutsBackEveryKindOfChangeAndACommitKeepsIt) {
  const Snapshot before = snapshot(scratch);
  {
    Files files(scratch.data());
    files.beginRun();
    changeEverything(files);
    EXPECT_TRUE(journalIsHot(scratch.data()));
    files.rollBackRun();
  }
  EXPECT_EQ(snapshot(scratch), before);

  Snapshot committed;
  {
    Files files(scratch.data());
    files.beginRun();
    changeEverything(files);
    files.commitRun();
    EXPECT_FALSE(journalIsHot(scratch.data()));
    committed = snapshot(scratch);
  }
  EXPECT_NE(committed, before);
  EXPECT_EQ(committed.count("QTRPL.DAT"), 1u);
  EXPECT_EQ(committed.count("NEW.DAT"), 1u);
  EXPECT_EQ(committed.size(), before.size() + 2);  // no journal, no temporary file
}

TEST_F(RunJournal, AReadOnlyRunWritesNoJournal) {
  Files files(scratch.data());
  files.beginRun();
  Int value = 0;
  files.openTextFile(1, "team.dat", 'I');
  files.readItems(1, value);
  files.closeFile(1);
  files.openRecordFile(1, "SCORE.DAT", 32);
  files.loadRecord(1, 1);
  files.closeFile(1);
  EXPECT_FALSE(journalIsHot(scratch.data()));
  files.commitRun();
  EXPECT_FALSE(journalIsHot(scratch.data()));
}

TEST_F(RunJournal, AKilledRunIsRolledBackByTheNextRunBeforeItReadsAFile) {
  const Snapshot before = snapshot(scratch);
  {
    Files killed(scratch.data());  // ends without commit or rollback, as a kill does
    killed.beginRun();
    changeEverything(killed);
  }
  ASSERT_TRUE(journalIsHot(scratch.data()));
  Files next(scratch.data());
  next.beginRun();
  EXPECT_FALSE(journalIsHot(scratch.data()));
  EXPECT_EQ(snapshot(scratch), before);
}

TEST_F(RunJournal, ATornLastEntryIsDroppedAndItsFileWasNeverChanged) {
  // The last entry is that of a record file the run was about to create, as when a kill
  // comes while its entry is being written: every cut inside that entry rolls back the rest.
  const Snapshot before = snapshot(scratch);
  std::size_t lastEntryStart = 0;
  {
    Files killed(scratch.data());
    killed.beginRun();
    killed.openTextFile(1, "MINI.DAT", 'O');
    killed.closeFile(1);
    lastEntryStart = readBytes(scratch.data() / JournalName).size();
    killed.openRecordFile(1, "NEW.DAT", 4);
    killed.closeFile(1);
  }
  const std::string journal = readBytes(scratch.data() / JournalName);
  ASSERT_GT(journal.size(), lastEntryStart);
  const std::string emptied = scratch.readData("MINI.DAT");
  auto rollBackCut = [&](const std::string& bytes, const std::string& mini) {
    std::filesystem::remove(scratch.data() / "NEW.DAT");
    scratch.writeData("MINI.DAT", mini);
    writeBytes(scratch.data() / JournalName, bytes);
    rollBackJournal(scratch.data());
  };
  for (std::size_t cut = lastEntryStart; cut < journal.size(); ++cut) {
    rollBackCut(journal.substr(0, cut), emptied);
    EXPECT_EQ(snapshot(scratch), before) << cut;
  }
  // Torn while it was being made: nothing had changed yet.
  for (std::size_t cut = 0; cut < 8; ++cut) {
    rollBackCut(journal.substr(0, cut), before.at("MINI.DAT"));
    EXPECT_EQ(snapshot(scratch), before) << cut;
  }
  // A tail the file system extended with zero bytes is torn too.
  rollBackCut(journal.substr(0, lastEntryStart) + std::string(40, '\0'), emptied);
  EXPECT_EQ(snapshot(scratch), before);
}

TEST_F(RunJournal, AForeignOrDamagedJournalIsNeverApplied) {
  std::string journal;
  {
    Files killed(scratch.data());
    killed.beginRun();
    changeEverything(killed);
  }
  journal = readBytes(scratch.data() / JournalName);
  const Snapshot killedState = snapshot(scratch);
  std::string flipped = journal;
  flipped[20] = static_cast<char>(flipped[20] ^ 0x40);  // inside the first entry of several
  for (const std::string& bad : {std::string("not a journal of ours at all"), flipped}) {
    writeBytes(scratch.data() / JournalName, bad);
    Snapshot damaged = killedState;
    damaged[std::string(JournalName)] = bad;
    Files next(scratch.data());
    EXPECT_EQ(failureOf([&] { next.beginRun(); }), "Damaged journal");
    EXPECT_EQ(snapshot(scratch), damaged);  // nothing applied, the journal kept
  }
}

TEST_F(RunJournal, ALeagueHeldByAnotherProgramIsLeftUntouched) {
  {
    Files killed(scratch.data());
    killed.beginRun();
    changeEverything(killed);
  }
  const Snapshot hot = snapshot(scratch);
  ::unsetenv(LockVariable);  // the other holder is another program, not the one handing off
  const int other = ::open(scratch.data().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  {
    Files second(scratch.data());
    EXPECT_EQ(failureOf([&] { second.beginRun(); }), "The league is in use by another program");
    EXPECT_EQ(failureOf([&] { second.rollBackRun(); }), "no failure");
    EXPECT_EQ(snapshot(scratch), hot);
  }
  ::close(other);
}

}  // namespace
}  // namespace sideline
