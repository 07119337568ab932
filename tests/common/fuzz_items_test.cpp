// Random, truncated and junk files through the item reader and the data readers: every read
// either yields an item or stops with one of the reader's messages, always within a bounded
// number of reads, and never strays outside its bytes (the test build runs under the
// sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// Bytes drawn mostly from the characters that steer the reader.
std::string randomBytes(std::mt19937& random, std::size_t size) {
  static const std::string alphabet = std::string("0123456789 ,\r\n\"-.E+aZ\x1a", 23) + '\0';
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    bytes.push_back(random() % 8 == 0 ? static_cast<char>(anyByte(random))
                                      : alphabet[pick(random)]);
  }
  return bytes;
}

// Reads items of random kinds until a failure; returns its message and the reads done.
std::pair<std::string, int> readUntilFailure(Files& files, std::mt19937& random, int limit,
                                             bool textFile) {
  int reads = 0;
  try {
    for (; reads <= limit; ++reads) {
      switch (random() % 3) {
        case 0: {
          Int value = 0;
          files.readItems(1, value);
          break;
        }
        case 1: {
          Real value = 0;
          files.readItems(1, value);
          break;
        }
        default: {
          std::string value;
          files.readItems(1, value);
          EXPECT_EQ(value.find('\0'), std::string::npos);
          if (textFile) {
            EXPECT_EQ(value.find('\x1a'), std::string::npos);  // it ends the file
          }
        }
      }
    }
  } catch (const Failure& failure) {
    return {failure.what(), reads};
  }
  return {"no failure", reads};
}

TEST(ItemReaderFuzz, RandomTextFilesEndWithTheirMessage) {
  std::mt19937 random(20240611);
  ScratchFolder scratch;
  Files files(scratch.data());
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = randomBytes(random, random() % 80);
    scratch.writeData("FUZZ.DAT", bytes);
    files.openTextFile(1, "FUZZ.DAT", 'I');
    // Every read takes at least one byte, so a file of n bytes gives out after n + 1 reads.
    const auto [message, reads] =
        readUntilFailure(files, random, static_cast<int>(bytes.size()) + 1, true);
    files.closeFile(1);
    EXPECT_LE(reads, static_cast<int>(bytes.size()) + 1);
    EXPECT_TRUE(message == "Input past end of file" || message == "Overflow")
        << message << " " << ::testing::PrintToString(bytes);
  }
}

TEST(ItemReaderFuzz, RandomRecordsEndWithTheirMessage) {
  std::mt19937 random(77);
  ScratchFolder scratch;
  Files files(scratch.data());
  for (int round = 0; round < 400; ++round) {
    const int length = 1 + static_cast<int>(random() % 64);
    scratch.writeData("REC.DAT", randomBytes(random, static_cast<std::size_t>(length) * 3));
    files.openRecordFile(1, "REC.DAT", length);
    files.loadRecord(1, 1 + static_cast<int>(random() % 4));  // record 4 lies past the end
    const auto [message, reads] = readUntilFailure(files, random, length + 1, false);
    files.closeFile(1);
    EXPECT_LE(reads, length + 1);
    EXPECT_TRUE(message == "FIELD overflow" || message == "Overflow") << message;
  }
}

std::string squadFile() {
  std::string text;
  for (int place = 1; place <= SquadSize; ++place) {
    text += "\"Name " + std::to_string(place) + "\",\"LB\",24,61,3,0\r\n";
  }
  return text;
}

TEST(DataReaderFuzz, TruncatedSquadFileStopsWithInputPastEndOfFile) {
  const std::string full = squadFile();
  // A cut inside the last number still reads 45 rows; any earlier cut runs out of items.
  const std::size_t lastItem = full.rfind(',') + 1;
  ScratchFolder scratch;
  Files files(scratch.data());
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    scratch.writeData("MINI.DAT", full.substr(0, cut));
    Squad squad;
    std::string message = "no failure";
    try {
      loadSquad(files, squad);
    } catch (const Failure& failure) {
      message = failure.what();
      files.closeAllFiles();
    }
    if (cut > lastItem) {
      EXPECT_EQ(message, "no failure") << cut;
      EXPECT_EQ(squad[45].name, "Name 45");
    } else {
      EXPECT_EQ(message, "Input past end of file") << cut;
    }
  }
}

TEST(DataReaderFuzz, JunkDataFilesStopWithAReaderMessage) {
  const std::set<std::string> allowed = {"Input past end of file", "Overflow", "no failure"};
  std::mt19937 random(4242);
  ScratchFolder scratch;
  Files files(scratch.data());
  for (int round = 0; round < 200; ++round) {
    const std::string junk = randomBytes(random, random() % 600);
    scratch.writeData("MINI.DAT", junk);
    scratch.writeData("OVER.DAT", junk);
    scratch.writeData("team.dat", junk);
    for (int reader = 0; reader < 3; ++reader) {
      std::string message = "no failure";
      try {
        Squad squad;
        TeamStats stats;
        LineUp lineUp;
        if (reader == 0) loadSquad(files, squad);
        if (reader == 1) loadTeamStats(files, stats);
        if (reader == 2) loadLineUp(files, lineUp);
      } catch (const Failure& failure) {
        message = failure.what();
        files.closeAllFiles();
      }
      EXPECT_TRUE(allowed.count(message)) << message;
    }
  }
}

}  // namespace
}  // namespace sideline
