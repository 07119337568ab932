// The run's transaction over the redo log: every change (text file replaced or created, record
// stored, record file created) stays whole at the commit or never reaches the disk; a run
// stopped after its commit point is completed by the next start; each kind of damage to the
// log is told from a torn end; the order of writes and flushes; failures during the commit and
// during the recovery; the lock; a failing listing; the longest name.
#include "common/files/journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::commitThenStop;
using testing::failureOf;
using testing::FileCallTrace;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

using Snapshot = std::map<std::string, std::string>;

// The log's header: the magic, then the mark with the files' stamps, padded; the entries
// follow it.
constexpr std::size_t Header = 4096;

// The 4-byte little-endian number of the log's bytes at at.
std::uint32_t numberAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The n-th call of a kind made to fail with error (and the again-th, when set), and the stop's
// message.
struct Fault {
  const char* kind;
  int n;
  int error;
  const char* message;
  int again = 0;
};

class RunLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv(LockVariable);  // a lock of an earlier test is no hand-off
    ::unsetenv(NoSyncVariable);
    scratch.writeData("SCORE.DAT", std::string("1,2,0,0,0,1\r\n") + std::string(19, '\0'));
    scratch.writeData("MINI.DAT", "\"A\",\"QB\",27,80,0,0\r\n");
    scratch.writeData("team.dat", "3\r\n");
  }
  void TearDown() override { ::unsetenv(LockVariable); }

  Snapshot snapshot() const { return testing::folderBytes(scratch.data()); }
  // The log's entries: its file without the zeros written ahead after them (the whole file
  // when it is no sound log).
  std::string log() const {
    const std::string bytes = readBytes(scratch.data() / JournalName);
    std::size_t at = Header;
    while (at + 16 <= bytes.size() &&
           (bytes.compare(at, 4, "RUN3") == 0 || bytes.compare(at, 4, "STP3") == 0)) {
      at += 16 + numberAt(bytes, at + 4);
    }
    const bool zerosAfter =
        at <= bytes.size() && bytes.find_first_not_of('\0', at) == std::string::npos;
    return zerosAfter ? bytes.substr(0, at) : bytes;
  }

  // One run's worth of every kind of change.
  static void changeEverything(Files& files, int value = 9) {
    files.openTextFile(1, "mini.dat", 'O');  // replaced, spelled otherwise
    files.writeItems(1, {"B", "RB", 30, value, 0, 0});
    files.closeFile(1);
    files.openTextFile(1, "NEW.DAT", 'O');  // created
    files.writeItems(1, {value});
    files.closeFile(1);
    files.openRecordFile(1, "SCORE.DAT", 32);  // stored into, and grown
    files.loadRecord(1, 1);
    files.writeItems(1, {value, 9, 9, 9, 9, 9});
    files.storeRecord(1, 1);
    files.storeRecord(1, 18);
    files.closeFile(1);
    files.openRecordFile(2, "QTRPL.DAT", 4);  // created
    files.writeItems(2, {1});
    files.storeRecord(2, 45);
    files.closeFile(2);
  }

  // One run of changeEverything(value) committed, and its lock given up.
  void commitRunOf(int value) {
    Files files(scratch.data());
    files.beginRun();
    changeEverything(files, value);
    files.commitRun();
    ::unsetenv(LockVariable);
  }

  // One run of changeEverything(value) stopped just after its commit point.
  void stopRunAfterCommitOf(int value) {
    Files stopped(scratch.data());
    stopped.beginRun();
    changeEverything(stopped, value);
    commitThenStop(stopped);
    ::unsetenv(LockVariable);
  }

  // The league after one committed run of changeEverything(value), made in a scratch copy.
  Snapshot committedWith(int value) {
    const Snapshot start = snapshot();
    Snapshot result;
    {
      Files files(scratch.data());
      files.beginRun();
      changeEverything(files, value);
      files.commitRun();
      result = snapshot();
    }
    for (const auto& [name, bytes] : snapshot()) {
      if (start.count(name) == 0) std::filesystem::remove(scratch.data() / name);
    }
    for (const auto& [name, bytes] : start) scratch.writeData(name, bytes);
    std::filesystem::remove(scratch.data() / JournalName);
    ::unsetenv(LockVariable);
    return result;
  }

  ScratchFolder scratch;
};

TEST_F(RunLog, ACommitKeepsEveryKindOfChangeAndARunStoppedBeforeItLeavesNothing) {
  const Snapshot before = snapshot();
  {
    Files files(scratch.data());
    files.beginRun();
    changeEverything(files);
    EXPECT_EQ(snapshot(), before);  // held in memory until the commit
    // The run reads its own changes.
    files.openTextFile(1, "MINI.DAT", 'I');
    std::string name;
    files.readItems(1, name);
    files.closeFile(1);
    EXPECT_EQ(name, "B");
    files.rollBackRun();
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(std::filesystem::exists(scratch.data() / JournalName));

  {
    Files killed(scratch.data());  // ends without commit or rollback, as a kill does
    killed.beginRun();
    changeEverything(killed);
  }
  EXPECT_EQ(snapshot(), before);
  ::unsetenv(LockVariable);

  Files files(scratch.data());
  files.beginRun();
  changeEverything(files);
  files.commitRun();
  const Snapshot committed = snapshot();
  EXPECT_FALSE(journalIsHot(scratch.data()));  // the log stays, every change in the files
  EXPECT_TRUE(std::filesystem::exists(scratch.data() / JournalName));
  EXPECT_EQ(committed.at("MINI.DAT"), "\"B\",\"RB\",30,9,0,0\r\n");
  EXPECT_EQ(committed.at("NEW.DAT"), "9\r\n");
  EXPECT_EQ(committed.at("QTRPL.DAT").size(), 45u * 4);
  EXPECT_EQ(committed.at("SCORE.DAT").size(), 18u * 32);
  EXPECT_EQ(committed.size(), before.size() + 2);  // no temporary file
}

// A run left pending at a hand-off: the program handed off to (holding the run's lock) takes
// it as its own and commits it with its own changes, or rolls it back with them; any other
// start drops it, and the league stands as before that run.
TEST_F(RunLog, APendingRunStandsOnlyWithTheNextProgramsCommit) {
  const Snapshot start = snapshot();
  const Snapshot committed = committedWith(5);
  enum class Next { TakesAndCommits, TakesAndRollsBack, StartedDirectly };
  for (const Next next : {Next::TakesAndCommits, Next::TakesAndRollsBack, Next::StartedDirectly}) {
    const int which = static_cast<int>(next);
    auto handing = std::make_unique<Files>(scratch.data());
    handing->beginRun();
    changeEverything(*handing, 5);
    handing->pendRun();
    EXPECT_EQ(snapshot(), start) << which << ": nothing in place";
    EXPECT_EQ(journalCondition(scratch.data()), LogCondition::Settled)
        << which << ": nothing for a start to apply";
    if (next == Next::StartedDirectly) {
      ::unsetenv(LockVariable);
      handing.reset();  // the handing program's lock gone with it (killed before the exec)
    }
    {
      Files taking(scratch.data());
      taking.beginRun();
      taking.openTextFile(1, "MINI.DAT", 'I');
      std::string name;
      taking.readItems(1, name);
      taking.closeFile(1);
      EXPECT_EQ(name, next == Next::StartedDirectly ? "A" : "B") << which;
      if (next == Next::TakesAndRollsBack) taking.rollBackRun();
      taking.commitRun();
    }  // the lock, the handing program's descriptor, closed with it (as the exec passes it on)
    handing.reset();
    ::unsetenv(LockVariable);
    EXPECT_EQ(snapshot(), next == Next::TakesAndCommits ? committed : start) << which;
    EXPECT_EQ(journalCondition(scratch.data()), LogCondition::Settled) << which;
    // The next start finds the same: nothing pending is ever applied later.
    Files later(scratch.data());
    later.beginRun();
    later.commitRun();
    ::unsetenv(LockVariable);
    EXPECT_EQ(snapshot(), next == Next::TakesAndCommits ? committed : start) << which;
    for (const auto& [name, bytes] : snapshot()) {
      if (start.count(name) == 0) std::filesystem::remove(scratch.data() / name);
    }
    for (const auto& [name, bytes] : start) scratch.writeData(name, bytes);
    std::filesystem::remove(scratch.data() / JournalName);
  }
}

TEST_F(RunLog, ARunThatChangesNothingWritesAndFlushesNothing) {
  FileCallTrace trace;
  Files files(scratch.data());
  files.beginRun();
  Int value = 0;
  files.openTextFile(1, "team.dat", 'I');
  files.readItems(1, value);
  files.closeFile(1);
  files.openRecordFile(1, "SCORE.DAT", 32);
  files.loadRecord(1, 1);
  files.storeRecord(1, 1);  // the same bytes back
  files.closeFile(1);
  files.commitRun();
  for (const std::string& call : trace.calls()) {
    EXPECT_TRUE(call.rfind("openat", 0) == 0 || call.rfind("pread", 0) == 0) << call;
  }
  EXPECT_FALSE(std::filesystem::exists(scratch.data() / JournalName));
}

TEST_F(RunLog, ARunStoppedAfterItsCommitPointIsCompletedByTheNextStartBeforeItReads) {
  const Snapshot committed = committedWith(5);
  for (int earlier : {0, 1}) {  // the log made by the stopped run, or one with a run before
    if (earlier) commitRunOf(7);
    stopRunAfterCommitOf(5);
    EXPECT_TRUE(journalIsHot(scratch.data())) << earlier;
    EXPECT_NE(snapshot(), committed) << earlier;
    Files next(scratch.data());
    next.beginRun();
    EXPECT_FALSE(journalIsHot(scratch.data())) << earlier;
    EXPECT_EQ(snapshot(), committed) << earlier;
    next.commitRun();
    ::unsetenv(LockVariable);
  }
}

TEST_F(RunLog, OnlyTheUnfinishedLastEntryIsDroppedAndTheLogGoesOnAfterIt) {
  const Snapshot before = snapshot();
  commitRunOf(3);
  const Snapshot first = snapshot();
  const std::size_t firstEnd = log().size();
  stopRunAfterCommitOf(4);
  const std::string whole = log();
  ASSERT_GT(whole.size(), firstEnd);
  // Every cut inside the last entry, and a tail the file system grew with zero bytes: the
  // first run stands, the second was never applied, and the tail goes before the next entry.
  std::vector<std::string> torn;
  for (std::size_t cut = firstEnd; cut < whole.size(); ++cut) torn.push_back(whole.substr(0, cut));
  torn.push_back(whole.substr(0, firstEnd) + std::string(300, '\0'));
  for (const std::string& bytes : torn) {
    for (const auto& [name, content] : first) scratch.writeData(name, content);
    writeBytes(scratch.data() / JournalName, bytes);
    Files next(scratch.data());
    next.beginRun();
    EXPECT_EQ(snapshot(), first) << bytes.size();
    EXPECT_EQ(log().substr(Header), whole.substr(Header, firstEnd - Header)) << bytes.size();
    ::unsetenv(LockVariable);
  }
  // Torn while the log itself was being made: nothing had changed yet.
  for (std::size_t cut = 0; cut < 8; ++cut) {
    for (const auto& [name, content] : before) scratch.writeData(name, content);
    for (const char* made : {"NEW.DAT", "QTRPL.DAT"})
      std::filesystem::remove(scratch.data() / made);
    writeBytes(scratch.data() / JournalName, whole.substr(0, cut));
    Files next(scratch.data());
    next.beginRun();
    EXPECT_EQ(snapshot(), before) << cut;
    EXPECT_FALSE(journalIsHot(scratch.data())) << cut;
    ::unsetenv(LockVariable);
  }
}

TEST_F(RunLog, ADamagedOrForeignLogIsNeverApplied) {
  commitRunOf(3);
  stopRunAfterCommitOf(4);
  const std::string whole = log();
  const Snapshot stopped = snapshot();
  struct Case {
    const char* what;
    std::string bytes;
  };
  auto flipped = [&](std::size_t at) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
  };
  // The first entry (a commit: its body opens with its durable end) made to name its first
  // file 200 MB long, both checksums made sound again.
  auto huge = [&] {
    std::string bytes = whole;
    const std::size_t at = Header;
    const std::size_t end = at + 12 + numberAt(bytes, at + 4);
    const std::size_t name = at + 12 + 4 + 2;
    const std::size_t length = static_cast<unsigned char>(bytes[name]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[name + 1]))
                                   << 8;
    const std::size_t size = name + 2 + length;
    for (int i = 0; i < 4; ++i) bytes[size + i] = static_cast<char>((200u << 20) >> (8 * i));
    const std::uint32_t crc = crc32Of(std::string_view(bytes).substr(at, end - at));
    for (int i = 0; i < 4; ++i) bytes[end + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
  };
  const Case cases[] = {
      {"an entry naming a file larger than any of a league", huge()},
      {"a damaged earlier entry", flipped(Header + 44)},
      {"a damaged head of an earlier entry", flipped(Header + 4)},
      {"a damaged header", flipped(3)},
      {"a foreign file", "not a log of ours at all"},
      {"an old rollback journal", "SDLJRNL1" + whole.substr(8)},
  };
  // Cut short below what it held when its last run ended whole (in this boot): bytes lost
  // from its middle, no unfinished append.
  {
    Files files(scratch.data());
    files.beginRun();
    ::unsetenv(LockVariable);
  }
  const Snapshot completed = snapshot();
  const std::string settled = log();
  const Case cut{"a log cut short below its settled end", settled.substr(0, settled.size() - 30)};
  writeBytes(scratch.data() / JournalName, cut.bytes);
  EXPECT_TRUE(journalIsHot(scratch.data()));
  {
    Files next(scratch.data());
    EXPECT_EQ(failureOf([&] { next.beginRun(); }), "Damaged journal");
    EXPECT_TRUE(snapshot() == completed);
    ::unsetenv(LockVariable);
  }
  for (const Case& c : cases) {
    writeBytes(scratch.data() / JournalName, c.bytes);
    EXPECT_TRUE(journalIsHot(scratch.data())) << c.what;
    Files next(scratch.data());
    EXPECT_EQ(failureOf([&] { next.beginRun(); }), "Damaged journal") << c.what;
    EXPECT_TRUE(snapshot() == completed) << c.what;  // nothing applied
    EXPECT_TRUE(log() == c.bytes) << c.what;         // the log kept for a person to look at
    ::unsetenv(LockVariable);
  }
  // A log far larger than any run's (sparse, or made to fill the memory) is never read.
  {
    writeBytes(scratch.data() / JournalName, whole);
    std::filesystem::resize_file(scratch.data() / JournalName, 100u << 20);
    EXPECT_TRUE(journalIsHot(scratch.data()));
    Files next(scratch.data());
    EXPECT_EQ(failureOf([&] { next.beginRun(); }), "Damaged journal");
    EXPECT_TRUE(snapshot() == completed);
    ::unsetenv(LockVariable);
  }
  // A damaged mark only costs the check of every file against the log.
  writeBytes(scratch.data() / JournalName, flipped(12));
  Files next(scratch.data());
  next.beginRun();
  EXPECT_FALSE(journalIsHot(scratch.data()));
  EXPECT_TRUE(snapshot() == completed);
}

// The log's checksums are zlib's CRC-32, which a reader of the bytes outside the suite
// checks: each entry's head and whole entry, over lengths of every remainder by eight.
TEST_F(RunLog, EveryEntryCarriesTheCrc32OfItsHeadAndOfItsWhole) {
  const auto crc32 = [](const std::string& bytes, std::size_t from, std::size_t to) {
    std::uint32_t crc = ~0u;
    for (std::size_t i = from; i < to; ++i) {
      crc ^= static_cast<unsigned char>(bytes[i]);
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
  };
  for (int length = 1; length <= 17; ++length) {
    Files files(scratch.data());
    files.beginRun();
    files.openTextFile(1, "NOTE.DAT", 'O');
    files.writeItems(
        1, {std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26))});
    files.closeFile(1);
    files.commitRun();
    ::unsetenv(LockVariable);
  }
  const std::string bytes = log();
  std::size_t at = Header;
  int entries = 0;
  while (at < bytes.size()) {
    ASSERT_LE(at + 16, bytes.size());
    const std::size_t end = at + 12 + numberAt(bytes, at + 4);
    ASSERT_LE(end + 4, bytes.size());
    EXPECT_EQ(numberAt(bytes, at + 8), crc32(bytes, at, at + 8)) << "entry " << entries;
    EXPECT_EQ(numberAt(bytes, end), crc32(bytes, at, end)) << "entry " << entries;
    at = end + 4;
    ++entries;
  }
  EXPECT_EQ(entries, 17);
}

TEST_F(RunLog, ALeagueHeldByAnotherRunIsLeftUntouched) {
  {
    Files stopped(scratch.data());
    stopped.beginRun();
    changeEverything(stopped);
    commitThenStop(stopped);
  }
  const Snapshot pending = snapshot();
  ::unsetenv(LockVariable);  // the other holder is another program, not the one handing off
  Files first(scratch.data());
  first.beginRun();
  ::unsetenv(LockVariable);
  const Snapshot completed = snapshot();
  EXPECT_NE(completed, pending);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Files second(scratch.data());
    EXPECT_EQ(failureOf([&] { second.beginRun(); }), "The league is in use by another program");
    EXPECT_EQ(failureOf([&] { second.rollBackRun(); }), "no failure");
    ::unsetenv(LockVariable);
  }
  EXPECT_EQ(snapshot(), completed);
  first.rollBackRun();
}

TEST_F(RunLog, TheLogIsWrittenAndFlushedOnceBeforeAnyFileAndFlushedNoMore) {
  FileCallTrace trace;
  auto changes = [](const std::vector<std::string>& calls) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
      if (call.rfind("pread", 0) != 0 && call.rfind("openat", 0) != 0) kept.push_back(call);
    }
    return kept;
  };
  auto run = [&](int value) {
    ::unsetenv(LockVariable);
    Files files(scratch.data());
    files.beginRun();
    trace.clear();
    changeEverything(files, value);
    files.openTextFile(1, "BIG.DAT", 'O');  // so that the log grows fast: 30 runs fill it
    const int lines = static_cast<int>(JournalCheckpointSize / 512);
    for (int line = 0; line < lines; ++line) files.writeItems(1, {value, line, "some text"});
    files.closeFile(1);
    files.commitRun();
    return changes(trace.calls());
  };
  // The first commit makes the log: its entry, then the log and the folder flushed, then the
  // files in place, never flushed, then the log marked settled (not flushed either).
  const std::vector<std::string> first = run(1);
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(first[0], "pwrite SIDELINE.JNL");
  EXPECT_EQ(first[1], "fdatasync SIDELINE.JNL");
  EXPECT_EQ(first[2], "fsync .");
  EXPECT_EQ(first.back(), "pwrite SIDELINE.JNL");
  for (std::size_t i = 3; i + 1 < first.size(); ++i) {
    EXPECT_TRUE(first[i].rfind("pwrite ", 0) == 0 || first[i].rfind("ftruncate ", 0) == 0)
        << first[i];
    EXPECT_NE(first[i], "pwrite SIDELINE.JNL");
  }
  // Made with zeros written ahead, which the later entries overwrite: the file keeps its size,
  // so a commit's flush has no size to write.
  const std::size_t made = readBytes(scratch.data() / JournalName).size();
  EXPECT_GT(made, log().size() + 64 * 1024);
  // Later commits: one write and one flush of the log, no folder flush.
  const std::vector<std::string> second = run(2);
  EXPECT_EQ(readBytes(scratch.data() / JournalName).size(), made);
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[0], "pwrite SIDELINE.JNL");
  EXPECT_EQ(second[1], "fdatasync SIDELINE.JNL");
  EXPECT_EQ(std::count_if(second.begin(), second.end(),
                          [](const std::string& c) {
                            return c.rfind("fsync", 0) == 0 || c.rfind("fdatasync", 0) == 0;
                          }),
            1);
  // Once the log has grown: every file flushed, then the log emptied, marked and flushed,
  // before the run's own entry.
  int value = 3;
  std::vector<std::string> emptying;
  while (emptying.empty() || emptying[0] != "syncfs .") {
    ASSERT_LT(value, 100);
    emptying = run(value++);
  }
  ASSERT_GE(emptying.size(), 6u);
  EXPECT_EQ(emptying[1], "ftruncate SIDELINE.JNL");
  EXPECT_EQ(emptying[2], "pwrite SIDELINE.JNL");
  EXPECT_EQ(emptying[3], "fdatasync SIDELINE.JNL");
  EXPECT_EQ(emptying[4], "pwrite SIDELINE.JNL");
  EXPECT_EQ(emptying[5], "fdatasync SIDELINE.JNL");
  EXPECT_LE(log().size(), JournalCheckpointSize);
  // Without the flushes for scripted runs: the same writes, no fsync or syncfs.
  ::setenv(NoSyncVariable, "1", 1);
  for (const std::string& call : run(value)) {
    EXPECT_TRUE(call.rfind("fsync", 0) != 0 && call.rfind("fdatasync", 0) != 0 &&
                call.rfind("syncfs", 0) != 0)
        << call;
  }
  ::unsetenv(NoSyncVariable);
}

// A disk with room for the entry but not for the zeros written ahead after it still takes the
// commit; the zeros are written ahead again at a later one.
TEST_F(RunLog, ADiskTooFullForTheZerosWrittenAheadTakesTheEntryAlone) {
  {
    Files files(scratch.data());
    files.beginRun();
    changeEverything(files);
    FileCallTrace trace;
    trace.failAt("pwrite", 1, ENOSPC, "SIDELINE.JNL");
    EXPECT_EQ(failureOf([&] { files.commitRun(); }), "no failure");
    ::unsetenv(LockVariable);
  }
  const std::string alone = readBytes(scratch.data() / JournalName);
  EXPECT_EQ(alone, log());
  EXPECT_EQ(snapshot().at("NEW.DAT"), "9\r\n");
  commitRunOf(4);
  EXPECT_EQ(log().substr(Header, alone.size() - Header), alone.substr(Header));  // after the mark
  EXPECT_GT(readBytes(scratch.data() / JournalName).size(), log().size() + 64 * 1024);
}

TEST_F(RunLog, AFailedCommitLeavesNothingOfTheRunAndNoTemporaryFile) {
  const Snapshot before = snapshot();
  // The log's write (and, for a log made with zeros written ahead, its entry written alone)
  // and its flush; the first write in place and a later one (the entry is then taken off
  // again and every file put back).
  const Fault cases[] = {
      {"pwrite", 1, ENOSPC, "Disk full", 2},           {"fdatasync", 1, EIO, "Device I/O error"},
      {"pwrite", 2, EIO, "Device I/O error"},          {"pwrite", 4, ENOSPC, "Disk full"},
      {"openat", 1, EACCES, "Path/File access error"},
  };
  for (const bool logExists : {false, true}) {
    if (logExists) {
      committedWith(1);
      Files files(scratch.data());
      files.beginRun();
      files.openTextFile(1, "team.dat", 'O');
      files.writeItems(1, {3});
      files.closeFile(1);
      files.commitRun();
      ::unsetenv(LockVariable);
      ASSERT_EQ(snapshot(), before);
    }
    for (const Fault& c : cases) {
      std::string message;
      {
        Files files(scratch.data());
        files.beginRun();
        changeEverything(files);
        files.closeAllFiles();
        {
          FileCallTrace trace;
          trace.failAt(c.kind, c.n, c.error);
          if (c.again > 0) trace.failAt(c.kind, c.again, c.error);
          message = failureOf([&] { files.commitRun(); });
        }
        files.rollBackRun();
      }
      EXPECT_EQ(message, c.message) << c.kind << c.n << logExists;
      EXPECT_EQ(snapshot(), before) << c.kind << c.n << logExists;
      EXPECT_FALSE(journalIsHot(scratch.data())) << c.kind << c.n << logExists;
      ::unsetenv(LockVariable);
      // Nor anything for the next start to apply: it finds the files as they were.
      {
        Files next(scratch.data());
        next.beginRun();
        next.commitRun();
      }
      EXPECT_EQ(snapshot(), before) << "after the next start: " << c.kind << c.n << logExists;
      ::unsetenv(LockVariable);
    }
  }
}

TEST_F(RunLog, AFailureDuringTheRecoveryStopsTheStartAndTheNextStartCompletesIt) {
  const Snapshot committed = committedWith(6);
  stopRunAfterCommitOf(6);
  const Fault cases[] = {
      {"pwrite", 1, ENOSPC, "Disk full"},     {"pwrite", 2, EIO, "Device I/O error"},
      {"pread", 2, EIO, "Device I/O error"},  // the log itself (the first reads its mark)
      {"pread", 4, EIO, "Device I/O error"},  // a file it names
      {"openat", 1, EIO, "Device I/O error"},
  };
  for (const Fault& c : cases) {
    Files next(scratch.data());
    {
      FileCallTrace trace;
      trace.failAt(c.kind, c.n, c.error);
      EXPECT_EQ(failureOf([&] { next.beginRun(); }), c.message) << c.kind << c.n;
    }
    ::unsetenv(LockVariable);
    EXPECT_TRUE(journalIsHot(scratch.data())) << c.kind << c.n;
  }
  Files next(scratch.data());
  next.beginRun();
  EXPECT_EQ(snapshot(), committed);
  EXPECT_FALSE(journalIsHot(scratch.data()));
}

TEST_F(RunLog, AFolderListingThatFailsStopsTheOpenAndWritesNothing) {
  const Snapshot before = snapshot();
  Files files(scratch.data());
  files.beginRun();
  {
    FileCallTrace trace;
    trace.failAt("openat", 1, EIO, ".");
    EXPECT_EQ(failureOf([&] { files.openTextFile(1, "MINI.DAT", 'O'); }), "Device I/O error");
  }
  files.rollBackRun();
  EXPECT_EQ(snapshot(), before);
  // Listed once a run: the opens after the first list nothing again.
  FileCallTrace trace;
  changeEverything(files);
  files.openTextFile(1, "team.dat", 'I');
  files.closeFile(1);
  EXPECT_EQ(std::count(trace.calls().begin(), trace.calls().end(), "openat ."), 1);
}

TEST_F(RunLog, TheLongestFileNameIsCommittedAndRecoveredAndALongerOneRefused) {
  const std::string longest(255, 'L');
  {
    Files stopped(scratch.data());
    stopped.beginRun();
    stopped.openTextFile(1, longest, 'O');
    stopped.writeItems(1, {1});
    stopped.closeFile(1);
    commitThenStop(stopped);
  }
  ::unsetenv(LockVariable);
  {
    Files next(scratch.data());
    next.beginRun();
    EXPECT_EQ(scratch.readData(longest), "1\r\n");
    next.openTextFile(1, std::string(256, 'L'), 'O');
    EXPECT_EQ(failureOf([&] { next.closeFile(1); }), "Path/File access error");
    next.rollBackRun();
  }
  EXPECT_FALSE(journalIsHot(scratch.data()));
  EXPECT_EQ(snapshot().count(longest), 1u);
}

TEST_F(RunLog, ACommittedStepStaysAndWhatFollowsIsRolledBackAlone) {
  const Snapshot before = snapshot();
  Snapshot afterStep;
  {
    Files files(scratch.data());
    files.beginRun();
    files.openTextFile(1, "team.dat", 'O');
    files.writeItems(1, {7});  // still open: the step closes it and commits it with the rest
    files.commitStep();
    afterStep = snapshot();
    EXPECT_EQ(afterStep.at("team.dat"), "7\r\n");
    EXPECT_FALSE(journalIsHot(scratch.data()));
    ::unsetenv(LockVariable);
    Files other(scratch.data());  // the run goes on holding the lock
    EXPECT_EQ(failureOf([&] { other.beginRun(); }), "The league is in use by another program");
    changeEverything(files);
    files.rollBackRun();
  }
  EXPECT_EQ(snapshot(), afterStep);
  EXPECT_NE(afterStep, before);
}

// Kept steps (a match's plays): one write of the log each, nothing flushed or written in place.
// A kill keeps them all; a power cut may lose or tear any of the unflushed ones, and the start
// after it keeps those before the first gap, even when the run's flushed commit followed them
// and was itself not yet on the disk. A gap before the log's flushed part is damage.
TEST_F(RunLog, KeptStepsSurviveAKillAndAPowerCutTakesBackOnlyTheUnflushedOnes) {
  {
    Files files(scratch.data());
    files.beginRun();
    changeEverything(files, 3);
    files.commitRun();
  }
  const Snapshot committed = snapshot();
  std::vector<std::size_t> stepEnds{log().size()};
  std::string steps, afterCommit;
  {
    ::unsetenv(LockVariable);
    FileCallTrace trace;
    Files files(scratch.data());
    files.beginRun();
    for (int value : {4, 5, 6}) {
      trace.clear();
      files.openTextFile(1, "team.dat", 'O');
      files.writeItems(1, {value});
      files.keepStep();
      std::vector<std::string> writes;
      for (const std::string& call : trace.calls()) {
        if (call.rfind("pread", 0) != 0 && call.rfind("openat", 0) != 0) writes.push_back(call);
      }
      EXPECT_EQ(writes, std::vector<std::string>{"pwrite SIDELINE.JNL"}) << value;
      stepEnds.push_back(log().size());
    }
    EXPECT_EQ(snapshot().at("team.dat"), committed.at("team.dat"));
    EXPECT_TRUE(journalIsHot(scratch.data()));
    steps = log();
    files.commitRun();
    // As a power cut may leave it: the settled mark, never flushed, lost.
    afterCommit = log().replace(8, Header - 8, Header - 8, '\0');
  }
  auto startOn = [&](std::string bytes) {
    ::unsetenv(LockVariable);
    for (const auto& [name, content] : committed) scratch.writeData(name, content);
    writeBytes(scratch.data() / JournalName, bytes);
    Files next(scratch.data());
    const std::string failure = failureOf([&] { next.beginRun(); });
    return failure == "no failure" ? snapshot().at("team.dat") : failure;
  };
  auto gapIn = [&](std::string bytes, std::size_t entry) {
    std::fill(bytes.begin() + static_cast<long>(stepEnds[entry]),
              bytes.begin() + static_cast<long>(stepEnds[entry + 1]), '\0');
    return bytes;
  };
  {
    ::unsetenv(LockVariable);  // a kill after the third step; the start flushes the log first
    for (const auto& [name, content] : committed) scratch.writeData(name, content);
    writeBytes(scratch.data() / JournalName, steps);
    FileCallTrace trace;
    Files next(scratch.data());
    next.beginRun();
    EXPECT_EQ(snapshot().at("team.dat"), "6\r\n");
    const std::vector<std::string> calls = trace.calls();
    const auto flushed = std::find(calls.begin(), calls.end(), "fdatasync SIDELINE.JNL");
    const auto written = std::find(calls.begin(), calls.end(), "pwrite team.dat");
    EXPECT_TRUE(flushed < written && written != calls.end());
  }
  struct Cut {
    const char* what;
    std::string log;
    const char* team;
  };
  const std::vector<Cut> cuts{
      {"the third step torn", steps.substr(0, stepEnds[3] - 5), "5\r\n"},
      {"a gap at the second step", gapIn(steps, 1), "4\r\n"},
      {"a gap at the first step", gapIn(steps, 0), "3\r\n"},
      {"a gap before the unflushed commit", gapIn(afterCommit, 1), "4\r\n"},
      {"a gap in the flushed part", std::string(afterCommit).replace(Header, 8, 8, '\0'),
       "Damaged journal"},
  };
  for (const Cut& cut : cuts) EXPECT_EQ(startOn(cut.log), cut.team) << cut.what;
}

// A file a kept step changed and the run then put back as the disk holds it: the commit logs
// the change back, and what the run rolls back to afterwards is that commit, not the step.
TEST_F(RunLog, AKeptChangeUndoneBeforeTheCommitStaysUndone) {
  const std::string team = snapshot().at("team.dat");
  {
    Files first(scratch.data());  // the log made, so that the step is only kept
    first.beginRun();
    changeEverything(first);
    first.commitRun();
  }
  ::unsetenv(LockVariable);
  {
    Files files(scratch.data());
    files.beginRun();
    files.openTextFile(1, "team.dat", 'O');
    files.writeItems(1, {4});
    files.keepStep();
    files.openTextFile(1, "team.dat", 'O');
    files.writeItems(1, {3});
    files.commitStep();
    files.openTextFile(1, "MINI.DAT", 'O');
    files.writeItems(1, {"C", "K", 30, 50, 0, 0});
    files.closeFile(1);
    files.rollBackRun();
    files.commitRun();
    EXPECT_EQ(snapshot().at("team.dat"), team);
  }
  ::unsetenv(LockVariable);
  Files next(scratch.data());
  next.beginRun();
  EXPECT_EQ(snapshot().at("team.dat"), team);
}

// After a restart of the system the mark counts for nothing (it is never flushed): as here,
// where it is lost. A start then applies the log whole, when the files are a state its own
// writes could have left, or refuses it and writes nothing: never a part of it, never an
// older league over newer files.
TEST_F(RunLog, AfterARestartALogIsAppliedWholeOrRefusedNeverInPart) {
  const Snapshot before = snapshot();
  commitRunOf(3);
  const Snapshot first = snapshot();
  const std::size_t firstEnd = log().size();
  commitRunOf(4);
  const Snapshot last = snapshot();
  const std::string whole = log();
  const auto rebooted = [](std::string bytes) {
    return bytes.replace(8, Header - 8, Header - 8, '\0');
  };
  const auto flipped = [&](std::size_t at) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return rebooted(bytes);
  };
  // Another league: its own files, two runs of its own.
  std::string foreign;
  {
    ScratchFolder other;
    other.writeData("SCORE.DAT", std::string("5,2,0,0,0,1\r\n") + std::string(19, '\0'));
    other.writeData("MINI.DAT", "\"O\",\"WR\",22,61,0,0\r\n");
    other.writeData("team.dat", "8\r\n");
    for (int value : {7, 8}) {
      Files files(other.data());
      files.beginRun();
      changeEverything(files, value);
      files.commitRun();
      ::unsetenv(LockVariable);
    }
    foreign = readBytes(other.data() / JournalName);
  }
  Snapshot edited = last;
  edited["MINI.DAT"] += "\"Z\",\"K\",40,70,0,0\r\n";  // a player added
  Snapshot editedUntouched = last;                    // a byte no entry wrote
  editedUntouched["SCORE.DAT"][40] = 'x';
  const std::string applied = "applied";
  struct Case {
    const char* what;
    std::string log;
    Snapshot files;
    std::string outcome;  // applied, or the failure; on a failure the files stay as they were
    Snapshot result;
  };
  const std::string stopped = "Damaged journal";
  const std::vector<Case> cases{
      {"the whole log over the files it left", rebooted(whole), last, applied, last},
      {"the whole log over the files before its last run", rebooted(whole), first, applied, last},
      {"the whole log over the files before it", rebooted(whole), before, applied, last},
      {"cut after its first entry, over the first run's files", rebooted(whole.substr(0, firstEnd)),
       first, applied, first},
      {"cut after its first entry, over the second run's files",
       rebooted(whole.substr(0, firstEnd)), last, stopped, last},
      {"cut inside its last entry, over the first run's files",
       rebooted(whole.substr(0, whole.size() - 7)), first, applied, first},
      {"cut inside its last entry, over the second run's files",
       rebooted(whole.substr(0, whole.size() - 7)), last, stopped, last},
      // Nothing whole is left to check the files against; nothing is applied.
      {"cut inside its first entry", rebooted(whole.substr(0, Header + 30)), last, applied, last},
      {"a byte of the magic", flipped(5), last, stopped, last},
      {"a byte of the mark's boot", flipped(10), last, applied, last},
      {"a byte of the mark's end", flipped(26), last, applied, last},
      {"a byte of the mark's stamps", flipped(34), last, applied, last},
      {"a byte of the first entry's tag", flipped(Header + 1), last, stopped, last},
      {"a byte of the first entry's length", flipped(Header + 5), last, stopped, last},
      {"a byte of the first entry's head sum", flipped(Header + 9), last, stopped, last},
      {"a byte of the first entry's body", flipped(Header + 60), last, stopped, last},
      {"a byte of the first entry's sum", flipped(firstEnd - 2), last, stopped, last},
      {"a byte of the last entry's body", flipped(firstEnd + 60), last, stopped, last},
      {"another league's log", rebooted(foreign), last, stopped, last},
      {"a file edited by hand", rebooted(whole), edited, stopped, edited},
      {"a byte edited by hand where no entry wrote", rebooted(whole), editedUntouched, stopped,
       editedUntouched},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : snapshot()) {
      if (c.files.count(name) == 0) std::filesystem::remove(scratch.data() / name);
    }
    for (const auto& [name, bytes] : c.files) scratch.writeData(name, bytes);
    writeBytes(scratch.data() / JournalName, c.log);
    const bool refused = c.outcome != applied;
    EXPECT_EQ(journalCondition(scratch.data()), refused ? LogCondition::Damaged
                                                : c.files == c.result
                                                    ? LogCondition::Settled
                                                    : LogCondition::ChangesToApply)
        << c.what;
    Files next(scratch.data());
    EXPECT_EQ(failureOf([&] { next.beginRun(); }), refused ? c.outcome : "no failure") << c.what;
    EXPECT_TRUE(snapshot() == c.result) << c.what;
    if (refused) {
      EXPECT_TRUE(readBytes(scratch.data() / JournalName) == c.log) << c.what;
    }
    ::unsetenv(LockVariable);
  }
}

// Between runs in one boot the log is settled and passed over unread; files changed by hand
// since (or copied over from a snapshot) are noticed by their stamps at the next commit, and
// the log is emptied before it, so no restart later applies its older entries over them.
TEST_F(RunLog, AHandEditBetweenRunsSurvivesTheNextRunAndARestart) {
  commitRunOf(3);
  const std::string edit = "\"Z\",\"K\",40,70,0,0,1\r\n";
  scratch.writeData("MINI.DAT", edit);
  {
    Files files(scratch.data());
    files.beginRun();
    files.openTextFile(1, "team.dat", 'O');
    files.writeItems(1, {6});
    files.closeFile(1);
    files.commitRun();
    ::unsetenv(LockVariable);
  }
  const Snapshot played = snapshot();
  EXPECT_EQ(played.at("MINI.DAT"), edit);
  EXPECT_EQ(played.at("team.dat"), "6\r\n");
  // The restart: the mark lost.
  std::string bytes = readBytes(scratch.data() / JournalName);
  bytes.replace(8, Header - 8, Header - 8, '\0');
  writeBytes(scratch.data() / JournalName, bytes);
  Files next(scratch.data());
  EXPECT_EQ(failureOf([&] { next.beginRun(); }), "no failure");
  EXPECT_TRUE(snapshot() == played);
}

// A log of the build before (header "SDLREDO2", entries without the files' sums) is applied
// as it was, then emptied and begun again as one of this layer.
TEST_F(RunLog, ALogOfTheBuildBeforeIsAppliedAndBegunAgain) {
  const auto number = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
  };
  std::string body = number(0, 4) + number(1, 2) + number(8, 2) + "team.dat" + number(3, 4) +
                     number(1, 4) + number(0, 4) + number(3, 4) + "5\r\n";
  std::string entry = "RUN2" + number(static_cast<std::uint32_t>(body.size()), 4);
  entry += number(crc32Of(entry), 4) + body;
  entry += number(crc32Of(entry), 4);
  const std::string old = "SDLREDO2" + std::string(28, '\0') + entry;
  writeBytes(scratch.data() / JournalName, old);
  EXPECT_EQ(journalCondition(scratch.data()), LogCondition::ChangesToApply);
  {
    Files files(scratch.data());
    files.beginRun();
    EXPECT_EQ(snapshot().at("team.dat"), "5\r\n");
    ::unsetenv(LockVariable);
  }
  EXPECT_EQ(readBytes(scratch.data() / JournalName).substr(0, 8), "SDLREDO3");
  EXPECT_EQ(log().size(), Header);  // emptied
  commitRunOf(2);
  EXPECT_EQ(snapshot().at("team.dat"), "5\r\n");
  EXPECT_EQ(snapshot().at("NEW.DAT"), "2\r\n");
}

}  // namespace
}  // namespace sideline
