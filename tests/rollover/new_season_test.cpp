// The new-season reset: the bytes of every file it writes, its hand-off to STATS, a second run
// that changes nothing, and its failure stops; in process and as the built program.
#include "rollover/new_season.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/files/journal.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

std::string zeros(std::size_t count) {
  return std::string(count, '\0');
}

std::string padded(const std::string& text, std::size_t length) {
  return text + zeros(length - text.size());
}

std::string repeated(const std::string& part, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += part;
  return all;
}

// Last season's files, some under other letter cases than the program spells them.
struct LastSeason {
  std::string score;    // 20 records of 32 bytes
  std::string leader;   // 46 records of 50 bytes: one more than the reset writes
  std::string passing;  // 5 records of 64 bytes, print style
};

LastSeason writeLastSeason(const ScratchFolder& scratch) {
  LastSeason last;
  for (int r = 1; r <= 20; ++r) {
    const std::string text = r == 1    ? "7,12,21,14,3,0\r\nABCDEFGHIJKLMNOP"
                             : r == 18 ? "2\r\nflag-b-tail"
                                       : "record " + std::to_string(r) + "\r\n";
    last.score += padded(text, 32);
  }
  for (int r = 1; r <= 46; ++r) {
    last.leader += padded(" 10 , 45 , 12 , 1 , 2 , 7 , 5 , 0 ,", 50);
  }
  for (int r = 1; r <= 5; ++r) {
    last.passing += padded(" 12 , 20 , 150 , 1 , 0 , 3 , 4 , 40 , 0 , 1 , 9 , 9 ,", 64);
  }
  scratch.writeData("SCORE.DAT", last.score);
  scratch.writeData("s-int.dat", last.leader);
  scratch.writeData("S-RUS.DAT", last.leader);
  scratch.writeData("over.dat", "1,2,3,4\r\n");
  scratch.writeData("QBKP.DAT", last.passing);
  // Sack records of last season with bytes after their line end: the reset writes without
  // loading, so the zero bytes of its fresh buffer replace them.
  scratch.writeData("S-SAC.DAT", repeated(padded("4.5,1\r\nold tail", 16), 45));
  return last;
}

std::string clearedLeaderFile() {
  return repeated(padded("0,0,0,0,0,0,0,0\r\n", 50), 45);
}

// The bytes every file must hold after the reset.
void expectResetFiles(const ScratchFolder& scratch, const LastSeason& last) {
  const std::string line1 = "7,0,0,0,3,1\r\n";
  std::string score = last.score;
  score.replace(0, line1.size(), line1);
  score.replace(17 * 32, 3, "0\r\n");
  EXPECT_EQ(scratch.readData("SCORE.DAT"), score);

  // s-int.dat had a 46th record, which the reset leaves as it was.
  EXPECT_EQ(scratch.readData("s-int.dat"), clearedLeaderFile() + last.leader.substr(45 * 50));
  EXPECT_EQ(scratch.readData("S-RUS.DAT"), clearedLeaderFile() + last.leader.substr(45 * 50));
  for (const char* name : {"S-REC.DAT", "S-PUN.DAT", "S-KIC.DAT"}) {
    EXPECT_EQ(scratch.readData(name), clearedLeaderFile()) << name;
  }
  EXPECT_EQ(scratch.readData("S-SAC.DAT"), repeated(padded("0,0\r\n", 16), 45));
  EXPECT_EQ(scratch.readData("over.dat"), repeated("0\r\n", 72));

  // Each QBKP.DAT record is loaded first, so its tail after the new line end stays.
  const std::string twelveZeros = "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  std::string passing = last.passing;
  for (int r = 0; r < 5; ++r) passing.replace(r * 64, twelveZeros.size(), twelveZeros);
  EXPECT_EQ(scratch.readData("QBKP.DAT"), passing);

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.data())) {
    // The run's log stays beside the files, no league data.
    if (entry.path().filename() != JournalName) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"QBKP.DAT", "S-KIC.DAT", "S-PUN.DAT", "S-REC.DAT",
                                             "S-RUS.DAT", "S-SAC.DAT", "SCORE.DAT", "over.dat",
                                             "s-int.dat"}));
}

std::string handOffOf(Files& files) {
  try {
    NewSeason(files).resetSeasonFiles();
  } catch (const HandOff& next) {
    return next.program;
  }
  return "no hand-off";
}

std::string failureOf(Files& files) {
  try {
    NewSeason(files).resetSeasonFiles();
  } catch (const HandOff& next) {
    return "hand-off to " + next.program;
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no end";
}

TEST(NewSeasonReset, WritesEveryFileAndHandsOffToStats) {
  ScratchFolder scratch;
  const LastSeason last = writeLastSeason(scratch);
  Files files(scratch.data());
  EXPECT_EQ(handOffOf(files), "STATS");
  expectResetFiles(scratch, last);
  // Every file is closed at the hand-off.
  EXPECT_THROW(files.closeFile(1), Failure);
}

TEST(NewSeasonReset, SecondRunChangesNothingMore) {
  ScratchFolder scratch;
  const LastSeason last = writeLastSeason(scratch);
  Files files(scratch.data());
  handOffOf(files);
  std::map<std::string, std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.data())) {
    after[entry.path().filename().string()] = testing::readBytes(entry.path());
  }
  EXPECT_EQ(handOffOf(files), "STATS");
  for (const auto& [name, bytes] : after) EXPECT_EQ(scratch.readData(name), bytes) << name;
  expectResetFiles(scratch, last);
}

TEST(NewSeasonReset, FreshFolderFilesAreCreated) {
  ScratchFolder scratch;
  scratch.writeData("score.dat", padded("0,5,0,0,0,0\r\n", 32));
  Files files(scratch.data());
  EXPECT_EQ(handOffOf(files), "STATS");
  EXPECT_EQ(scratch.readData("score.dat"),
            padded("0,0,0,0,0,1\r\n", 32) + zeros(16 * 32) + padded("0\r\n", 32));
  EXPECT_EQ(scratch.readData("QBKP.DAT"), repeated(padded("0,0,0,0,0,0,0,0,0,0,0,0\r\n", 64), 5));
  EXPECT_EQ(scratch.readData("S-KIC.DAT"), clearedLeaderFile());
}

TEST(NewSeasonReset, FailureStops) {
  {
    ScratchFolder scratch;  // no SCORE.DAT: created empty, its record 1 cannot be read
    Files files(scratch.data());
    EXPECT_EQ(failureOf(files), "FIELD overflow");
    EXPECT_EQ(scratch.readData("score.dat"), "");  // a new file takes the name as spelled
    EXPECT_FALSE(std::filesystem::exists(scratch.data() / "OVER.DAT"));
  }
  {
    ScratchFolder scratch;  // an item of record 1 outside 16 bits
    scratch.writeData("SCORE.DAT", padded("32767.5,0,0,0,0,0\r\n", 32));
    scratch.writeData("OVER.DAT", "kept\r\n");
    Files files(scratch.data());
    EXPECT_EQ(failureOf(files), "Overflow");
    EXPECT_EQ(scratch.readData("OVER.DAT"), "kept\r\n");
  }
  {
    ScratchFolder scratch;
    Files files(scratch.root() / "no-data");
    EXPECT_EQ(failureOf(files), "Path not found");
  }
}

// The files that exist after a stop show how far the reset came, and so its order.
std::vector<std::string> dataNames(const ScratchFolder& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.data())) {
    // The run's log stays beside the files, no league data.
    if (entry.path().filename() != JournalName) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(NewSeasonReset, StepsRunInTheirOrder) {
  {
    // A stop at the season control record: the leader files are done, nothing after them.
    ScratchFolder scratch;
    scratch.writeData("SCORE.DAT", "junk");
    Files files(scratch.data());
    EXPECT_EQ(failureOf(files), "FIELD overflow");
    EXPECT_EQ(dataNames(scratch),
              (std::vector<std::string>{"S-INT.DAT", "S-KIC.DAT", "S-PUN.DAT", "S-REC.DAT",
                                        "S-RUS.DAT", "SCORE.DAT"}));
    EXPECT_EQ(scratch.readData("S-KIC.DAT"), clearedLeaderFile());
    EXPECT_EQ(scratch.readData("SCORE.DAT"), "junk");
  }
  {
    // S-REC.DAT cannot be opened: the kinds before it in the list are cleared, none after.
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.data() / "S-REC.DAT");
    Files files(scratch.data());
    EXPECT_NE(failureOf(files), "hand-off to STATS");
    EXPECT_EQ(dataNames(scratch),
              (std::vector<std::string>{"S-INT.DAT", "S-REC.DAT", "S-RUS.DAT"}));
    EXPECT_EQ(scratch.readData("S-RUS.DAT"), clearedLeaderFile());
  }
  {
    // S-SAC.DAT comes before OVER.DAT, which comes before QBKP.DAT.
    ScratchFolder scratch;
    writeLastSeason(scratch);
    std::filesystem::remove(scratch.data() / "S-SAC.DAT");
    std::filesystem::create_directory(scratch.data() / "S-SAC.DAT");
    Files files(scratch.data());
    EXPECT_NE(failureOf(files), "hand-off to STATS");
    EXPECT_EQ(scratch.readData("SCORE.DAT").substr(0, 13), "7,0,0,0,3,1\r\n");
    EXPECT_EQ(scratch.readData("over.dat"), "1,2,3,4\r\n");
  }
  {
    ScratchFolder scratch;
    const LastSeason last = writeLastSeason(scratch);
    std::filesystem::remove(scratch.data() / "over.dat");
    std::filesystem::create_directory(scratch.data() / "OVER.DAT");
    Files files(scratch.data());
    EXPECT_NE(failureOf(files), "hand-off to STATS");
    EXPECT_EQ(scratch.readData("S-SAC.DAT"), repeated(padded("0,0\r\n", 16), 45));
    EXPECT_EQ(scratch.readData("QBKP.DAT"), last.passing);
  }
}

TEST(NewSeasonReset, SeasonControlRecordCutShortStopsWithFieldOverflow) {
  const std::string line = "7,12,21,14,3,0\r\n";
  // Up to the CR an item still runs into the zero bytes and past the record's end.
  for (std::size_t cut = 0; cut <= line.size(); ++cut) {
    ScratchFolder scratch;
    scratch.writeData("SCORE.DAT", padded(line.substr(0, cut), 32));
    Files files(scratch.data());
    const std::string end = failureOf(files);
    if (cut >= line.find('\r') + 1) {
      EXPECT_EQ(end, "hand-off to STATS") << cut;
    } else {
      EXPECT_EQ(end, "FIELD overflow") << cut;
    }
  }
}

// The built program, started as the camp's hand-off starts it.
TEST(RolloverProgram, RunsHeadlessAndStartsStats) {
  ScratchFolder scratch;
  const LastSeason last = writeLastSeason(scratch);
  scratch.addRecorder("STATS");
  const testing::RunResult result = testing::runHeadless("ROLLOVER", scratch.root(), "");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(scratch.ranLog(), "STATS\n");
  expectResetFiles(scratch, last);
}

TEST(RolloverProgram, FailureStopEndsWithStatusOneAndNoHandOff) {
  ScratchFolder scratch;
  scratch.addRecorder("STATS");
  const testing::RunResult result = testing::runHeadless("ROLLOVER", scratch.root(), "");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("FIELD overflow"), std::string::npos) << result.errors;
  EXPECT_EQ(scratch.ranLog(), "");
}

TEST(RolloverProgram, JunkSeasonControlFileStopsWithStatusOne) {
  ScratchFolder scratch;
  scratch.addRecorder("STATS");
  scratch.writeData("score.DAT", std::string(40, '9'));
  const testing::RunResult result = testing::runHeadless("ROLLOVER", scratch.root(), "");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("FIELD overflow"), std::string::npos) << result.errors;
  EXPECT_EQ(scratch.ranLog(), "");
  EXPECT_EQ(scratch.readData("score.DAT"), std::string(40, '9'));
}

TEST(RolloverProgram, MissingStatsProgramStopsWithFileNotFound) {
  ScratchFolder scratch;
  writeLastSeason(scratch);
  const testing::RunResult result = testing::runHeadless("ROLLOVER", scratch.root(), "");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("File not found"), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace sideline
