// The office's roster screen, its match setting and the key help of the office's screens.
#include "suite/office/office_roster.h"

#include <gtest/gtest.h>

#include "common/console/furniture.h"
#include "common/numbers/failure.h"
#include "suite/office/office.h"
#include "suite/players/player_maker.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::Roster;
using suite::RosterOrder;

// Each test starts from its own league folder and looks at the console left in screen. A test
// either drives the whole office through runOffice, or builds a Roster on a console without keys
// and calls load, draw and press itself.
class OfficeRoster : public ::testing::Test {
 protected:
  LeagueFolder league;
  std::unique_ptr<ScriptedConsole> screen;

  // Runs the office with keys until they run out.
  void runOffice(const std::string& keys) {
    // Each run gets a new console, so later checks see only the last run's screen, while the
    // league's files carry over from run to run.
    screen = std::make_unique<ScriptedConsole>(keys);
    suite::Office office(screen->console, league.files);
    // Running out of keys is the expected end. Keys that quit the office make run return normally,
    // and the test fails here.
    EXPECT_THROW(office.run(), Failure);
  }
  // The row of the screen that shows a player's name, 0 when none does.
  int rowOf(const std::string& name) const {
    // Only rows 8 to 22 are searched, so 0 can't be mistaken for a row found.
    for (int r = 8; r <= 22; ++r) {
      if (screen->row(r).find(name) != std::string::npos) return r;
    }
    return 0;
  }
};

TEST_F(OfficeRoster, TheMatchSettingTurnsOverAndIsKeptInTheSeasonControl) {
  const std::string before = recordBytes(league.folder, "SCORE.DAT", 32, 1);
  runOffice("M");
  EXPECT_TRUE(screen->shows("M.  MATCHES: LET THEM RUN"));
  const suite::SeasonBook book = suite::loadSeasonBook(league.files);
  EXPECT_TRUE(suite::letsMatchesRun(book));
  // Only carriedB changed: the fifth item of record 1.
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 1).substr(0, 13), "1,0,0,0,1,1\r\n");
  EXPECT_EQ(before.substr(0, 13), "1,0,0,0,0,1\r\n");
  // The small letter works as well, and the second turn must restore all 32 bytes of the record,
  // not just the items.
  runOffice("m");
  EXPECT_TRUE(screen->shows("M.  MATCHES: CALL THE PLAYS"));
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 1), before);
}

TEST_F(OfficeRoster, EveryPlayerIsShownWithHisFiguresAndSlots) {
  const Squad& squad = league.maker.squad;
  // Players count from 1, so the extra element leaves index 0 unused.
  std::vector<bool> seen(SquadSize + 1, false);
  screen = std::make_unique<ScriptedConsole>("");
  Roster roster(screen->console, league.files);
  roster.load();
  for (int page = 1; page <= suite::RosterPages; ++page) {
    roster.page = page;
    roster.draw();
    // The whole squad is tried on each page, since a player missing here may stand on another one.
    for (int p = 1; p <= SquadSize; ++p) {
      const int r = rowOf(squad[p].name);
      if (r == 0) continue;
      seen[static_cast<std::size_t>(p)] = true;
      const std::string row = screen->row(r);
      const Particulars& size = league.maker.particulars[p];
      // A short position is padded to the column's three characters: "K" is compared as "K" and
      // two blanks.
      EXPECT_EQ(row.substr(3, 3), (squad[p].position + "   ").substr(0, 3)) << row;
      EXPECT_EQ(std::stoi(row.substr(7, 2)), static_cast<int>(size.shirtNumber)) << row;
      EXPECT_EQ(std::stoi(row.substr(31, 3)), squad[p].age) << row;
      EXPECT_EQ(std::stoi(row.substr(35, 3)), squad[p].ability) << row;
      // The tolerance allows for a height rounded to two decimals.
      EXPECT_NEAR(std::stod(row.substr(39, 5)), size.height, 0.005) << row;
      EXPECT_EQ(std::stoi(row.substr(45, 3)), static_cast<int>(size.weight)) << row;
      EXPECT_EQ(trimTrailingBlanks(row.substr(57, 20)), roster.slotsOf(p)) << row;
    }
    EXPECT_NE(screen->row(25).find("F1 ?: help"), std::string::npos);
  }
  for (int p = 1; p <= SquadSize; ++p) EXPECT_TRUE(seen[static_cast<std::size_t>(p)]) << p;
}

TEST_F(OfficeRoster, SlotsNameEveryLineUpPlaceAPlayerHolds) {
  screen = std::make_unique<ScriptedConsole>("");
  Roster roster(screen->console, league.files);
  roster.load();
  const LineUp& lineUp = league.maker.lineUp;
  struct Case {
    int slot;
    const char* name;
  };
  // The cases take both ends of the two elevens, where the numbering starts again: slot 12 is D1
  // and slot 22 is D11.
  for (const Case& c : {Case{1, "O1"}, Case{11, "O11"}, Case{12, "D1"}, Case{22, "D11"},
                        Case{23, "K"}, Case{24, "P"}, Case{25, "PR"}, Case{28, "KR"}}) {
    const std::string slots = roster.slotsOf(lineUp[c.slot]);
    // The blanks on both sides make it a whole-word search: "O1" is not found in " O11 ".
    EXPECT_NE((" " + slots + " ").find(std::string(" ") + c.name + " "), std::string::npos)
        << c.slot << ": " << slots;
  }
  // A player in two slots shows both.
  roster.lineUp[5] = roster.lineUp[4];
  // Slot 26 reads PR just as slot 25 does, and the names come in slot order.
  roster.lineUp[26] = roster.lineUp[4];
  EXPECT_EQ(roster.slotsOf(roster.lineUp[4]), "O4 O5 PR");
}

TEST_F(OfficeRoster, OneKeySortsByPositionOrByAbilityAndThePagesTurn) {
  screen = std::make_unique<ScriptedConsole>("");
  Roster roster(screen->console, league.files);
  roster.load();
  EXPECT_TRUE(roster.press("A"));
  // Neighbours are compared through shown, which holds places in the squad; equal abilities may
  // stand side by side.
  for (int k = 1; k < SquadSize; ++k) {
    EXPECT_GE(roster.squad[roster.shown[k]].ability, roster.squad[roster.shown[k + 1]].ability);
  }
  EXPECT_TRUE(roster.press("P"));
  EXPECT_EQ(roster.order, RosterOrder::Position);
  EXPECT_EQ(roster.squad[roster.shown[1]].position, "K");
  for (int k = 1; k < SquadSize; ++k) {
    const SquadPlayer& a = roster.squad[roster.shown[k]];
    const SquadPlayer& b = roster.squad[roster.shown[k + 1]];
    // Ability may rise again where the position changes, so only neighbours of one position are
    // compared.
    if (a.position == b.position) {
      EXPECT_GE(a.ability, b.ability);
    }
  }
  struct Case {
    std::string key;
    int page;
  };
  roster.page = 1;
  // From page 1 the keys lead to 2, 3, 3, 2, 1, 1: a turn past either end stays put, yet press
  // still returns true. The length 2 is needed because a plain literal would end at its leading
  // zero byte.
  for (const Case& c : {Case{"N", 2}, Case{std::string("\0Q", 2), 3}, Case{"N", 3}, Case{"B", 2},
                        Case{std::string("\0I", 2), 1}, Case{"B", 1}}) {
    EXPECT_TRUE(roster.press(c.key));
    EXPECT_EQ(roster.page, c.page) << c.key;
  }
  // False tells the caller to leave the roster; the single byte "Q" does so, unlike the two-byte
  // key above that ends in Q.
  EXPECT_FALSE(roster.press("Q"));
  EXPECT_FALSE(roster.press("\x1b"));
}

TEST_F(OfficeRoster, TheOfficeShowsTheRosterAndEveryScreenItsHelp) {
  runOffice("LA");
  EXPECT_TRUE(screen->shows("T H E   R O S T E R"));
  EXPECT_TRUE(screen->shows("by ability, page 1 of 3"));
  const std::string best = [&] {
    int bestPlace = 1;
    for (int p = 2; p <= SquadSize; ++p) {
      // The strict comparison keeps the lowest place among equals, so of players tied for best the
      // first in the squad is expected on row 8.
      if (league.maker.squad[p].ability > league.maker.squad[bestPlace].ability) bestPlace = p;
    }
    return league.maker.squad[bestPlace].name;
  }();
  EXPECT_EQ(rowOf(best), 8);
  // Q closes only the roster here; the office goes on and runs out of keys.
  runOffice("LQ");  // back at the office
  EXPECT_TRUE(screen->shows("F R O N T   O F F I C E"));
  struct Case {
    std::string keys;
    const char* title;
  };
  // Help is reached by ? and by F1, which comes as a zero byte and ";", and its title depends on
  // the screen it was called from.
  for (const Case& c :
       {Case{"?", " THE FRONT OFFICE "}, Case{std::string("\0;", 2), " THE FRONT OFFICE "},
        Case{"L?", " THE ROSTER "}}) {
    runOffice(c.keys);
    EXPECT_TRUE(screen->shows(c.title)) << c.keys;
    EXPECT_TRUE(screen->shows("F1")) << c.keys;
  }
  runOffice("?x");  // any key: back to the office
  EXPECT_TRUE(screen->shows("F R O N T   O F F I C E"));
  EXPECT_NE(screen->row(25).find("F1 ?: help"), std::string::npos);
}

// A key without a character comes as two bytes and is one key: Page Down (0, 81 = "Q") and
// cursor up (0, 72 = "H") do not quit the office.
TEST_F(OfficeRoster, KeysWithoutACharacterAreOneKeyInTheOffice) {
  for (const std::string& keys : {std::string("\0Q", 2), std::string("\0H", 2)}) {
    runOffice(keys);  // out of keys at the office, not quit
    EXPECT_TRUE(screen->shows("F R O N T   O F F I C E"));
  }
}

}  // namespace
}  // namespace sideline::testing
