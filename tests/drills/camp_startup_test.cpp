// Start-up of the camp: the files read, the new-season update and the list of players.
#include <gtest/gtest.h>

#include "camp_fixture.h"
#include "common/numbers/failure.h"

namespace sideline::testing {
namespace {

// One row of the ageing table: age and ability are whole numbers as written to the squad file, the
// expected results are reals so that they can be compared bit for bit.
struct AgeingCase {
  int age;
  int ability;
  Real newAge;
  Real newAbility;
};

// The rows are built afresh for each test, which changes them as it needs and then writes the
// files itself, since startUp reads what is on disk at that moment.
class CampStartUp : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();
};

TEST_F(CampStartUp, NewSeasonAgesHealsAndAdjustsEveryPlayerWhenRookiesWait) {
  const AgeingCase cases[] = {
      {25, 70, 26, 71.0f},  // up to 26: one point better
      {26, 70, 27, 70.6f},  // loses 0.4
      {29, 70, 30, 69.4f},  // loses 1.6
      {33, 70, 34, 67.8f},  // loses 3.2
      {20, 50, 21, 51.0f},
  };
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    squad[c].age = cases[c].age;
    squad[c].ability = cases[c].ability;
    // Gives the five players 2 to 6 weeks, so each has an injury to heal and the sum of 20 can
    // only come from the values before healing.
    squad[c].injuryWeeks = static_cast<int>(c) + 2;
  }
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.camp.startUp();
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    const CampPlayer& p = run.camp.player(static_cast<int>(c) + 1);
    // Exact 32-bit results: 71 - 0.4, 71 - 1.6 and 71 - 3.2 each round to the nearest real.
    EXPECT_EQ(p.age, cases[c].newAge) << "case " << c;
    // EXPECT_EQ is deliberate: EXPECT_FLOAT_EQ would let a result a few rounding steps away pass.
    // For age 29 and ability 70 the steps are 70 + 1 = 71, then 71 - 1.6 = 69.4.
    EXPECT_EQ(p.ability, cases[c].newAbility) << "case " << c;
    EXPECT_EQ(p.injuryWeeks, 0) << "case " << c;
  }
  // The sum is taken as read, before the injuries heal.
  EXPECT_FLOAT_EQ(run.camp.injurySum(), 2 + 3 + 4 + 5 + 6);
  EXPECT_TRUE(run.camp.rookiesAvailable());
  // 45 squad places plus 12 rookies.
  EXPECT_EQ(run.camp.activeCount(), 57);
}

// Squad age and ability are not compared here, because with rookies waiting the new-season update
// has already changed them.
TEST_F(CampStartUp, ReadsParticularsBesideTheSquadAndRookiesIntoTheirSlots) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.camp.startUp();
  for (int place = 1; place <= 45; ++place) {
    const CampPlayer& p = run.camp.player(place);
    // Places count from 1 and the rows from 0, so place 45 is row 44.
    const SquadRow& row = squad[static_cast<std::size_t>(place - 1)];
    EXPECT_EQ(p.name, row.name);
    EXPECT_EQ(p.position, row.position);
    EXPECT_FLOAT_EQ(p.shirtNumber, static_cast<Real>(row.shirtNumber));
    EXPECT_EQ(p.college, row.college);
    // The row keeps the height as text, while the camp holds it as a number.
    EXPECT_FLOAT_EQ(p.height, std::stof(row.height));
    EXPECT_FLOAT_EQ(p.weight, static_cast<Real>(row.weight));
  }
  for (int r = 1; r <= 12; ++r) {
    const CampPlayer& p = run.camp.player(45 + r);
    const RookieRow& row = rookies[static_cast<std::size_t>(r - 1)];
    EXPECT_EQ(p.name, row.name);
    EXPECT_EQ(p.position, row.position);
    EXPECT_EQ(p.college, row.college);
    EXPECT_FLOAT_EQ(p.age, static_cast<Real>(row.age));  // rookies are not aged
    EXPECT_FLOAT_EQ(p.ability, static_cast<Real>(row.ability));
    EXPECT_FLOAT_EQ(p.height, std::stof(row.height));
    EXPECT_FLOAT_EQ(p.weight, static_cast<Real>(row.weight));
    // At the start each list position points to the slot of the same number; only removals from
    // the list make the two differ.
    EXPECT_EQ(run.camp.slotAt(45 + r), 45 + r);
  }
  EXPECT_EQ(run.camp.clubNames().clubName, "Bay City");
  EXPECT_EQ(run.camp.clubNames().nameText3, "BAY");
  EXPECT_EQ(run.camp.clubNames().nameText4, "HARBOUR");
}

// An empty rookie list turns the whole update off: player 7 (row 6) stays 30 with 3 weeks of
// injury, where an intake would make him 31 and fit.
TEST_F(CampStartUp, WithoutRookiesNobodyAgesAndInjuriesStay) {
  squad[6].injuryWeeks = 3;
  squad[6].age = 30;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  run.camp.startUp();
  EXPECT_FALSE(run.camp.rookiesAvailable());
  EXPECT_EQ(run.camp.activeCount(), 45);
  EXPECT_FLOAT_EQ(run.camp.player(7).injuryWeeks, 3);
  EXPECT_FLOAT_EQ(run.camp.player(7).age, 30);
  EXPECT_FLOAT_EQ(run.camp.player(7).ability, static_cast<Real>(squad[6].ability));
  EXPECT_FLOAT_EQ(run.camp.injurySum(), 3);
}

TEST_F(CampStartUp, AnyNonZeroFlagMeansAnIntakeWaits) {
  for (int flag : {-1, 1, 7}) {
    writeCampFiles(folder, squad, rookies);
    // Replaces only the rookie file of the complete set just written, so the flag is the one thing
    // that changes between rounds.
    folder.writeData("rooky.dat", rookyDat(flag, rookies));
    CampRun run(folder, "");
    run.camp.startUp();
    EXPECT_TRUE(run.camp.rookiesAvailable()) << flag;
    EXPECT_EQ(run.camp.activeCount(), 57) << flag;
  }
}

TEST_F(CampStartUp, MissingOrShortFilesStopTheCamp) {
  struct Broken {
    const char* file;
    std::string bytes;  // empty: the file is removed
    const char* message;
  };
  // One row fewer than the 45 the camp reads, so the file ends while the last player is still
  // wanted.
  const std::vector<SquadRow> shortSquad(squad.begin(), squad.begin() + 44);
  const Broken cases[] = {
      {"NAME.DAT", "", "File not found"},
      {"rooky.dat", "", "File not found"},
      {"MAST.DAT", "", "File not found"},
      {"MINI.DAT", "", "File not found"},
      {"MINI.DAT", miniDat(shortSquad), "Input past end of file"},
      {"rooky.dat", rookyDat(1, {rookies.begin(), rookies.begin() + 11}), "Input past end of file"},
  };
  for (const Broken& broken : cases) {
    // Restores the full set each round. Otherwise the NAME.DAT removed in the first case would
    // still be absent in the second, which would then pass with the same message for the wrong
    // reason.
    writeCampFiles(folder, squad, rookies);
    if (broken.bytes.empty()) {
      std::filesystem::remove(folder.data() / broken.file);
    } else {
      folder.writeData(broken.file, broken.bytes);
    }
    CampRun run(folder, "");
    try {
      run.camp.startUp();
      // Reached only when startUp returns normally. ADD_FAILURE records the miss without leaving
      // the test, so the remaining cases still run.
      ADD_FAILURE() << broken.file << " did not stop the camp";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), broken.message) << broken.file;
    }
  }
}

TEST_F(CampStartUp, FileNamesAreMatchedWithoutRegardToCase) {
  writeCampFiles(folder, squad, rookies);
  // One name goes to capitals and the other to small letters, so a lookup that merely converts to
  // a single case would miss one of them on a file system that tells case apart.
  std::filesystem::rename(folder.data() / "rooky.dat", folder.data() / "ROOKY.DAT");
  std::filesystem::rename(folder.data() / "MINI.DAT", folder.data() / "mini.dat");
  CampRun run(folder, "");
  run.camp.startUp();
  EXPECT_TRUE(run.camp.rookiesAvailable());
  EXPECT_EQ(run.camp.player(1).name, squad[0].name);
}

TEST_F(CampStartUp, SeedsTheSequenceFromTheClock) {
  writeCampFiles(folder, squad, rookies);
  CampRun early(folder, "", 36000.0);
  CampRun late(folder, "", 50000.0);
  early.camp.startUp();
  late.camp.startUp();
  Random expected;
  expected.seedFromClock(36000.0f);
  // The states match only if startUp draws no random number after seeding; a draw added there
  // would break this check.
  EXPECT_EQ(early.camp.random().state(), expected.state());
  EXPECT_NE(early.camp.random().state(), late.camp.random().state());
}

}  // namespace
}  // namespace sideline::testing
