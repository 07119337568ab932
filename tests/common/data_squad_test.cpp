// NAME.DAT, MINI.DAT and team.dat.
#include <gtest/gtest.h>

#include <string>

#include "common/data/squad.h"
#include "common/numbers/failure.h"
#include "support/test_support.h"

namespace sideline {
namespace {

using testing::crlf;
using testing::ScratchFolder;

// A MINI.DAT as the camp writes it: reals, a fractional ability on row 1.
std::string campSquadFile() {
  std::string text;
  for (int place = 1; place <= SquadSize; ++place) {
    // Row 1 alone has a fraction. Abilities from 52 to 95 differ from row to row and cannot be
    // mistaken for ages, which run from 20 to 29, so the store test can find a row by its ability.
    const std::string ability = place == 1 ? "70.4" : std::to_string(50 + place);
    // Row 2 becomes "Player 2  ","QB",22,52,0,2: name, position, age, ability, MVP points and
    // injury weeks. The two blanks after the number show that the quotes keep trailing blanks.
    text += "\"Player " + std::to_string(place) + "  \",\"" + (place <= 5 ? "QB" : "WR") + "\"," +
            std::to_string(20 + place % 10) + "," + ability + ",0," + std::to_string(place % 3) +
            "\r\n";
  }
  return text;
}

TEST(SquadFile, LoadsFortyFiveRowsAndStoresThemBackInCommaStyle) {
  ScratchFolder scratch;
  scratch.writeData("mini.dat", campSquadFile());
  Files files(scratch.data());
  Squad squad;
  loadSquad(files, squad);
  EXPECT_EQ(squad[1].name, "Player 1  ");
  // The table holds whole numbers, so 70.4 is rounded as it is read and the fraction is gone from
  // the file after the next store.
  EXPECT_EQ(squad[1].ability, 70);
  EXPECT_EQ(squad[5].position, "QB");
  EXPECT_EQ(squad[45].position, "WR");
  EXPECT_EQ(squad[45].age, 25);
  EXPECT_EQ(squad[45].ability, 95);
  EXPECT_EQ(squad[44].injuryWeeks, 2);

  squad[2].mvpPoints = 5;
  squad[3].injuryWeeks = -1;
  storeSquad(files, squad);
  // The expected bytes are the input with three changes: the rounded ability of row 1, the MVP
  // points of row 2 and the injury weeks of row 3. Everything else must come back byte for byte.
  std::string expected = campSquadFile();
  expected.replace(expected.find("70.4"), 4, "70");
  expected.replace(expected.find(",52,0,2\r\n"), 9, ",52,5,2\r\n");
  expected.replace(expected.find(",53,0,0\r\n"), 9, ",53,0,-1\r\n");
  EXPECT_EQ(scratch.readData("mini.dat"), expected);
  // A single entry under its old spelling shows that the store replaced the file and left no
  // second file beside it.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.data())) {
    EXPECT_EQ(entry.path().filename(), "mini.dat");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(SquadFile, ShortFileStopsWithInputPastEndOfFile) {
  ScratchFolder scratch;
  const std::string full = campSquadFile();
  // Cuts just before row 45, so 44 complete rows remain and the failure comes at the first item of
  // the missing row.
  scratch.writeData("MINI.DAT", full.substr(0, full.rfind("\"Player 45")));
  Files files(scratch.data());
  Squad squad;
  try {
    loadSquad(files, squad);
    FAIL() << "44 rows read as 45";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Input past end of file");
  }
}

TEST(ClubNamesFile, FourTextsInAnyLayout) {
  ScratchFolder scratch;
  // Four texts on three lines: two parted by a comma, one quoted after leading blanks, one bare.
  // The leading blanks are dropped, while those after City stay because they belong to a bare
  // text.
  scratch.writeData("NAME.DAT", crlf("\"Harbour City Gulls\",Gulls\n  \"Harbour\"\nCity  \n"));
  Files files(scratch.data());
  const ClubNames names = loadClubNames(files);
  EXPECT_EQ(names.clubName, "Harbour City Gulls");
  EXPECT_EQ(names.nameText2, "Gulls");
  EXPECT_EQ(names.nameText3, "Harbour");
  EXPECT_EQ(names.nameText4, "City  ");
  // The file is closed again: number 1 is free.
  files.openTextFile(1, "NAME.DAT", 'I');
}

TEST(LineUpFile, TwentyEightLinesWithRepeatsKept) {
  ScratchFolder scratch;
  std::string text;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    // Slot 26 repeats the 3 of slot 3. Load and store must keep such a repeat and not reject or
    // merge it.
    text += std::to_string(slot == 26 ? 3 : slot) + "\r\n";
  }
  scratch.writeData("TEAM.DAT", text);
  Files files(scratch.data());
  LineUp lineUp;
  loadLineUp(files, lineUp);
  EXPECT_EQ(lineUp[3], 3);
  EXPECT_EQ(lineUp[26], 3);
  EXPECT_EQ(lineUp[28], 28);
  lineUp[1] = 45;
  storeLineUp(files, lineUp);
  text.replace(0, 1, "45");
  EXPECT_EQ(scratch.readData("TEAM.DAT"), text);
}

TEST(SquadTables, PlacesOutsideTheTableStop) {
  Squad squad;
  LineUp lineUp;
  // Places count from 1 to 45, so 0 and 46 are the nearest wrong ones on either side. The line-up
  // is checked the same way at 28 and 29.
  for (int bad : {0, 46}) {
    EXPECT_THROW(squad[bad], Failure);
  }
  EXPECT_THROW(lineUp[29], Failure);
  EXPECT_NO_THROW(lineUp[28]);
}

}  // namespace
}  // namespace sideline
