// rooky.dat and MAST.DAT.
#include <gtest/gtest.h>

#include <string>

#include "common/data/camp_files.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::ScratchFolder;

// Runs the two camp files through their loaders and writers in a scratch folder. intake builds a
// full rookie file under a given flag, which the rookie tests load whole, overwrite with the
// exhausted form or cut in half. The particulars test starts from records in memory instead,
// checks the stored bytes and then loads them into a second table.
std::string intake(const std::string& flag) {
  std::string text = flag + "\r\n";
  for (int r = 1; r <= RookieCount; ++r) {
    // A record takes two lines. Rookie 12 is even, so a K, with age 32, ability 52.5, height 6.02
    // and weight 212.
    text += "\"Rookie " + std::to_string(r) + "\",\"" + (r % 2 ? "DE" : "K") + "\",\"State\"\r\n" +
            std::to_string(20 + r) + "," + std::to_string(40 + r) + ".5,6.0" +
            std::to_string(r % 10) + "," + std::to_string(200 + r) + "\r\n";
  }
  return text;
}

TEST(RookieFile, AnyNonZeroFlagMeansAnIntakeIsWaiting) {
  for (const char* flag : {"1", "-1", "7"}) {
    ScratchFolder scratch;
    scratch.writeData("ROOKY.DAT", intake(flag));
    Files files(scratch.data());
    Rookies rookies;
    // The flag itself is returned, not just a yes or no: -1 and 7 come back unchanged.
    EXPECT_EQ(loadRookies(files, rookies), std::stoi(flag));
    EXPECT_EQ(rookies[1].name, "Rookie 1");
    EXPECT_EQ(rookies[2].position, "K");
    EXPECT_EQ(rookies[12].college, "State");
    EXPECT_EQ(rookies[12].age, 32.0f);
    EXPECT_EQ(rookies[12].ability, 52.5f);
    EXPECT_FLOAT_EQ(rookies[3].height, 6.03f);
    EXPECT_EQ(rookies[12].weight, 212.0f);
  }
}

TEST(RookieFile, ExhaustedFormIsWrittenInPrintStyleAndReadsAsZero) {
  ScratchFolder scratch;
  scratch.writeData("rooky.dat", intake("1"));
  Files files(scratch.data());
  storeExhaustedRookies(files);
  EXPECT_EQ(scratch.readData("rooky.dat"), " 0 \r\n");
  Rookies rookies;
  // A marker that shows whether loading a zero flag writes to the table; it must not.
  rookies[1].name = "untouched";
  EXPECT_EQ(loadRookies(files, rookies), 0);
  EXPECT_EQ(rookies[1].name, "untouched");
}

TEST(RookieFile, IntakeCutShortStops) {
  ScratchFolder scratch;
  const std::string full = intake("1");
  // The flag line survives the cut, so loading starts on the records and runs out of input among
  // them.
  scratch.writeData("rooky.dat", full.substr(0, full.size() / 2));
  Files files(scratch.data());
  Rookies rookies;
  try {
    loadRookies(files, rookies);
    FAIL() << "half an intake read as twelve rookies";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Input past end of file");
  }
}

TEST(ParticularsFile, WrittenInCommaStyleAndReadBack) {
  ScratchFolder scratch;
  Files files(scratch.data());
  AllParticulars all;
  for (int place = 1; place <= ParticularsCount; ++place) {
    all[place] = {static_cast<Real>(place + 10), "College " + std::to_string(place),
                  6.0f + static_cast<Real>(place) / 100.0f, static_cast<Real>(180 + place)};
  }
  // Replaces 6.01, so that a height below six feet is stored as well.
  all[1].height = 5.75f;
  storeParticulars(files, all);
  const std::string bytes = scratch.readData("MAST.DAT");
  EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "11,\"College 1\",5.75,181\r\n");
  // The last record is place 45: shirt 45 + 10, height 6 + 45/100, weight 180 + 45.
  EXPECT_EQ(bytes.substr(bytes.rfind("55,")), "55,\"College 45\",6.45,225\r\n");

  AllParticulars back;
  loadParticulars(files, back);
  for (int place = 1; place <= ParticularsCount; ++place) {
    EXPECT_EQ(back[place].shirtNumber, all[place].shirtNumber);
    EXPECT_EQ(back[place].college, all[place].college);
    // Compared exactly: the digits written must be enough to give the same Real again.
    EXPECT_EQ(back[place].height, all[place].height) << place;
    EXPECT_EQ(back[place].weight, all[place].weight);
  }
}

}  // namespace
}  // namespace sideline
