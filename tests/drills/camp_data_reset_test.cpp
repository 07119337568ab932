// The camp data reset: rooky.dat, MAST.DAT and MINI.DAT written in their forms, then the
// hand-off to ROLLOVER.
#include <gtest/gtest.h>

#include <filesystem>

#include "camp_files_expected.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"

namespace sideline::testing {
namespace {

// Runs the whole camp; the program it handed off to.
std::string handOffOf(CampRun& run) {
  try {
    // The hand-off travels as a thrown HandOff, so the name is picked up in a catch and the
    // console in run stays readable afterwards.
    run.camp.run();
  } catch (const HandOff& next) {
    return next.program;
  } catch (const Failure& failure) {
    // A Failure is reported here and the function goes on to the empty name below, as it also does
    // when run() simply returns; a comparison with ROLLOVER then fails in both cases.
    ADD_FAILURE() << failure.what();
  }
  return "";
}

class CampDataReset : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();
};

TEST_F(CampDataReset, AfterTwelveRejectionsTheAgedSquadIsWritten) {
  squad[10].injuryWeeks = 4;
  // Place 21 starts at age 28 and ability 82. Set to 38 it turns 39, 13 years past 26, so 83 less
  // 5.2 is expected as 77.8. The injury set above must come out as 0 weeks.
  squad[20].age = 38;
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "S" + std::string(12, 'N') + "kX");
  EXPECT_EQ(handOffOf(run), "ROLLOVER");
  EXPECT_EQ(folder.readData("rooky.dat"), " 0 \r\n");
  const ExpectedCampFiles expected = expectedAfterReset(squad, {});
  EXPECT_EQ(folder.readData("MINI.DAT"), expected.mini);
  EXPECT_EQ(folder.readData("MAST.DAT"), expected.mast);
  EXPECT_EQ(run.text(16, 34, 32), " PLEASE WAIT FOR DATA RESETTING ");
  EXPECT_EQ(run.console.cell(16, 34).background, 7);
}

TEST_F(CampDataReset, AfterTwelveSigningsTheRookiesHoldTheirPlaces) {
  writeCampFiles(folder, squad, rookies);
  std::string keys = "S";
  std::map<int, RookieRow> signings;
  for (const RookieRow& r : rookies) {
    keys += "Y1";
    // Y1 takes the first candidate, hence index 0: the WR goes to place 1, the CB to place 9. The
    // rookies' positions all differ, so no signing overwrites another in the map.
    signings[placesOf(squad, r.position)[0]] = r;
  }
  CampRun run(folder, keys + "kX");
  EXPECT_EQ(handOffOf(run), "ROLLOVER");
  const ExpectedCampFiles expected = expectedAfterReset(squad, signings);
  EXPECT_EQ(folder.readData("MINI.DAT"), expected.mini);
  EXPECT_EQ(folder.readData("MAST.DAT"), expected.mast);
  EXPECT_EQ(folder.readData("rooky.dat"), " 0 \r\n");
}

TEST_F(CampDataReset, SquadFileThatCannotBeWrittenStopsWithTheIntakeMarkedAsUsed) {
  for (const char* file : {"MAST.DAT", "MINI.DAT"}) {
    // Written again on each pass, because the pass before leaves rooky.dat marked as used.
    writeCampFiles(folder, squad, rookies);
    CampRun run(folder, "S" + std::string(12, 'N') + "kX");
    // The start-up needs the squad files, so it has to come before one of them is swapped for a
    // folder.
    run.begin();
    // A folder in the file's place: the new file cannot take its name.
    std::filesystem::remove(folder.data() / file);
    std::filesystem::create_directory(folder.data() / file);
    try {
      run.camp.selectMenu();
    } catch (const HandOff& next) {
      ADD_FAILURE() << file << ": handed off to " << next.program;
    } catch (const Failure& failure) {
      // Running out of keys would mean that the script ended before the write was tried; a
      // different Failure is what the test expects.
      EXPECT_STRNE(failure.what(), "No more keys") << file;
    }
    // The mark is already on disk when the squad file fails, so the same intake cannot be offered
    // a second time.
    EXPECT_EQ(folder.readData("rooky.dat"), " 0 \r\n") << file;
    EXPECT_TRUE(std::filesystem::is_directory(folder.data() / file)) << file;
    std::filesystem::remove(folder.data() / file);
  }
}

TEST_F(CampDataReset, WrittenFilesReadBackToTheSameValues) {
  writeCampFiles(folder, squad, rookies);
  // Two signings and ten refusals put both rookies and aged players into the files that are read
  // back.
  CampRun first(folder, "SY1Y1" + std::string(10, 'n') + "kX");
  EXPECT_EQ(handOffOf(first), "ROLLOVER");
  CampRun second(folder, "");
  second.camp.startUp();
  EXPECT_FALSE(second.camp.rookiesAvailable());
  for (int place = 1; place <= 45; ++place) {
    const CampPlayer& a = first.camp.player(place);
    const CampPlayer& b = second.camp.player(place);
    EXPECT_EQ(b.name, a.name) << place;
    EXPECT_EQ(b.position, a.position) << place;
    EXPECT_EQ(b.age, a.age) << place;
    // Aged abilities carry tenths: place 2 goes from 69 at age 31 to 67.6 at 32. The comparison is
    // exact, so the decimal text must give back the same real.
    EXPECT_EQ(b.ability, a.ability) << place;
    EXPECT_EQ(b.injuryWeeks, a.injuryWeeks) << place;
    EXPECT_EQ(b.shirtNumber, a.shirtNumber) << place;
    EXPECT_EQ(b.college, a.college) << place;
    EXPECT_EQ(b.height, a.height) << place;
    EXPECT_EQ(b.weight, a.weight) << place;
  }
}

}  // namespace
}  // namespace sideline::testing
