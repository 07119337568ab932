// The main menu: both forms cell by cell, and the key loop (flushing, upper-casing, ignored
// keys, the screens behind A to G).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program/program.h"
#include "during/burst_device.h"
#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

// Runs the menu until a hand-off (its program) or until the keys run out ("").
std::string runMenu(Hub& hub) {
  try {
    hub.showMainMenu();
  } catch (const HandOff& next) {
    return next.program;
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.exitStatus(), 3) << failure.what();
  }
  return "";
}

League duringTheMatch() {
  League league;
  league.header = "2,0,0,0,0,0,0,0,7,3,0";
  return league;
}

void expectFrame(const HubRig& rig, const std::string& colours) {
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 2, 1)[0]), 218);
  EXPECT_EQ(rig.text(4, 3, 76), std::string(76, '\xC4'));
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 79, 1)[0]), 191);
  for (int row = 5; row <= 23; ++row) {
    EXPECT_EQ(rig.text(row, 2, 1), "\xB3") << row;
    EXPECT_EQ(rig.text(row, 79, 1), "\xB3") << row;
    EXPECT_EQ(rig.colours(row, 79), colours) << row;
  }
  EXPECT_EQ(static_cast<unsigned char>(rig.text(24, 2, 1)[0]), 192);
  EXPECT_EQ(rig.text(24, 3, 76), std::string(76, '\xC4'));
  EXPECT_EQ(static_cast<unsigned char>(rig.text(24, 79, 1)[0]), 217);
  EXPECT_EQ(rig.colours(4, 2), colours);
  EXPECT_EQ(rig.colours(24, 79), colours);
  EXPECT_TRUE(rig.blankRow(25));
}

// A text at row, column in the colours given, the cells either side in other colours.
void expectBar(const HubRig& rig, int row, int column, const std::string& text,
               const std::string& colours) {
  EXPECT_EQ(rig.text(row, column, static_cast<int>(text.size())), text) << "row " << row;
  for (int c = column; c < column + static_cast<int>(text.size()); ++c)
    EXPECT_EQ(rig.colours(row, c), colours) << "row " << row << " column " << c;
}

// Inside the frame, row holds only `text` at `column` (or nothing when text is empty).
void expectOnlyText(const HubRig& rig, int row, int column, const std::string& text) {
  std::string inside(76, ' ');
  if (!text.empty()) inside.replace(static_cast<std::size_t>(column - 3), text.size(), text);
  EXPECT_EQ(rig.text(row, 3, 76), inside) << "row " << row;
}

TEST(HubMenu, BeforeTheMatchFormOffersOnlyAAndH) {
  HubRig rig;
  rig.load(League{});
  rig.console.moveTo(2, 5);
  rig.console.printText("left by the last program");

  rig.hub.drawMainMenu();

  EXPECT_EQ(rig.text(2, 5, 24), "left by the last program");
  expectFrame(rig, "7/0");  // the colours in force at program start
  expectOnlyText(rig, 5, 25, " M E N U   O F   O P T I O N S ");
  expectBar(rig, 5, 25, " M E N U   O F   O P T I O N S ", "0/7");
  expectOnlyText(rig, 8, 28, "A.  CHANGE TEAM");
  expectBar(rig, 8, 28, "A.  CHANGE TEAM", "2/0");
  expectOnlyText(rig, 14, 27, " H.  START THE MATCH ");
  expectBar(rig, 14, 27, " H.  START THE MATCH ", "0/7");
  for (int row : {6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23})
    expectOnlyText(rig, row, 3, "");
  EXPECT_EQ(rig.console.foreground(), 2);
  EXPECT_EQ(rig.console.background(), 0);
  EXPECT_FALSE(rig.console.screen().cursorShown);
  // " H.  START THE MATCH " ends its line.
  EXPECT_EQ(rig.console.cursorRow(), 15);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

TEST(HubMenu, DuringTheMatchFormOffersEveryOption) {
  HubRig rig;
  rig.load(duringTheMatch());
  rig.hub.drawMainMenu();
  rig.hub.drawMainMenu();  // drawn anew: the frame now takes the menu's green

  expectFrame(rig, "2/0");
  expectBar(rig, 5, 25, " M E N U   O F   O P T I O N S ", "0/7");
  const std::pair<int, std::string> options[] = {{8, "A.  CHANGE TEAM"},
                                                 {10, "B.  SCORE-BOARD"},
                                                 {13, "C.  MATCH STATISTICS"},
                                                 {15, "D.  PASSING STATISTICS"},
                                                 {17, "E.  OFFENSIVE STATISTICS"},
                                                 {19, "F.  DEFENSIVE STATISTICS"},
                                                 {21, "G.  SPECIAL TEAM STATISTICS"}};
  for (const auto& [row, text] : options) {
    expectOnlyText(rig, row, 28, text);
    expectBar(rig, row, 28, text, "2/0");
  }
  expectOnlyText(rig, 23, 27, " H.  Continue... ");
  expectBar(rig, 23, 27, " H.  Continue... ", "0/7");
  for (int row : {6, 7, 9, 11, 12, 14, 16, 18, 20, 22}) expectOnlyText(rig, row, 3, "");
  EXPECT_EQ(rig.console.foreground(), 2);
  // " H.  Continue... " has no line end: the cursor stays behind it.
  EXPECT_EQ(rig.console.cursorRow(), 23);
  EXPECT_EQ(rig.console.cursorColumn(), 44);
}

TEST(HubMenu, KeysNotOfferedDoNothing) {
  // Before the match B to G are not offered yet; in either form a cursor key (code 0 and its
  // scan code, "H" for the up arrow) must not be taken for H.
  struct Case {
    League league;
    std::string keys;
    int row;  // the H option's bar
    int column;
    const char* option;
  };
  const std::string cursorKeys = std::string(1, '\0') + "H" + '\0' + "K";
  const Case cases[] = {
      {League{}, "BcdEfGxz1 \r\x1b" + cursorKeys, 14, 27, " H.  START THE MATCH "},
      {duringTheMatch(), "xzIi1 \r\x1b" + cursorKeys, 23, 27, " H.  Continue... "}};
  for (const Case& c : cases) {
    HubRig rig(c.keys);
    rig.load(c.league);
    const auto filesBefore = dataFiles(rig.folder);
    const int start = rig.device.presents;
    rig.hub.drawMainMenu();
    const int oneMenu = rig.device.presents - start;

    EXPECT_EQ(runMenu(rig.hub), "") << c.option;

    EXPECT_EQ(rig.device.keysLeft(), 0u) << c.option;
    EXPECT_EQ(rig.device.presents, start + 2 * oneMenu) << "drawn once more, then left alone";
    expectBar(rig, c.row, c.column, c.option, "0/7");
    EXPECT_EQ(dataFiles(rig.folder), filesBefore) << c.option;
  }
}

TEST(HubMenu, KeysTypedAheadAreDroppedBeforeTheMenuReadsOne) {
  // The H typed after the key that closes a screen is still waiting when the menu comes back:
  // the menu drops it, so the run goes on waiting instead of starting the match.
  struct Case {
    League league;
    std::vector<std::string> bursts;
    const char* what;
  };
  const Case cases[] = {{League{}, {"A", "\rH"}, "after the team change"},
                        {duringTheMatch(), {"b", " H"}, "after the scoreboard"},
                        {duringTheMatch(), {"A", "\rHh"}, "every waiting key"}};
  for (const Case& c : cases) {
    sideline::testing::ScratchFolder folder;
    c.league.write(folder);
    sideline::testing::BurstDevice device(c.bursts);
    Console console(device);
    Files files(folder.data());
    Hub hub(console, files);
    hub.loadHubTables();
    const auto before = dataFiles(folder);

    EXPECT_EQ(runMenu(hub), "") << c.what;

    EXPECT_EQ(device.burstsLeft(), 0u) << c.what;
    EXPECT_EQ(device.keysWaiting(), 0u) << c.what;
    EXPECT_EQ(dataFiles(folder), before) << c.what;
  }
}

TEST(HubMenu, OnlyTheStageBeforeKickOffGivesTheShortForm) {
  // A hub started again after the post-match path finds stage 0: the long form, so B opens
  // the scoreboard; before kick-off B is ignored and the keys run out at the menu.
  struct Case {
    const char* stage;
    bool before;
  };
  for (const Case c : {Case{"-99", true}, Case{"0", false}, Case{"1", false}, Case{"-98", false},
                       Case{"-1", false}}) {
    HubRig rig("b");
    League league;
    league.header = std::string(c.stage) + ",0,0,0,0,0,0,0,0,0,0";
    rig.load(league);
    EXPECT_EQ(runMenu(rig.hub), "") << c.stage;
    if (c.before) {
      expectOnlyText(rig, 14, 27, " H.  START THE MATCH ");
      expectOnlyText(rig, 10, 3, "");
      expectOnlyText(rig, 23, 3, "");
      continue;
    }
    EXPECT_EQ(rig.text(12, 35, 12), " NO SCORING ") << c.stage;
    EXPECT_EQ(rig.text(24, 27, 27), " Press any key to continue ") << c.stage;
  }
}

TEST(HubMenu, DuringTheMatchBToGOpenTheirScreens) {
  struct Case {
    const char* key;
    int row;           // a row that only this key's screen fills as below
    const char* text;  // found in that row
  };
  for (const Case c :
       {Case{"B", 12, " NO SCORING "}, Case{"c", 5, "    Match Statistics "},
        Case{"D", 5, " Lakeside PASSING STATISTICS "}, Case{"e", 6, " RUSHING "},
        Case{"F", 6, " INTERCEPTIONS "}, Case{"g", 5, " Lakeside SPECIAL TEAM STATISTICS "}}) {
    HubRig rig(c.key);
    rig.load(duringTheMatch());
    EXPECT_EQ(runMenu(rig.hub), "") << c.key;
    // The keys ran out inside the screen's closing prompt.
    EXPECT_EQ(rig.text(24, 27, 27), " Press any key to continue ") << c.key;
    EXPECT_NE(rig.text(5, 25, 32), " M E N U   O F   O P T I O N S ") << c.key;
    EXPECT_NE(rig.console.rowText(c.row).find(c.text), std::string::npos)
        << c.key << ": " << rig.console.rowText(c.row);
  }
}

TEST(HubMenu, AScreenReturnsToTheMenuDrawnAnew) {
  HubRig rig("b ");
  rig.load(duringTheMatch());
  EXPECT_EQ(runMenu(rig.hub), "");
  expectFrame(rig, "2/0");
  expectBar(rig, 23, 27, " H.  Continue... ", "0/7");
  expectOnlyText(rig, 10, 28, "B.  SCORE-BOARD");
}

TEST(HubMenu, AOpensTheTeamChangeInBothForms) {
  for (const League& league : {League{}, duringTheMatch()}) {
    HubRig rig("a");
    rig.load(league);
    EXPECT_EQ(runMenu(rig.hub), "");
    EXPECT_NE(rig.console.rowText(4).find("T E A M   C H A N G E"), std::string::npos);
  }
}

TEST(HubMenu, TeamChangeThenEnterComesBackToTheMenu) {
  HubRig rig("A\r");
  rig.load(League{});
  EXPECT_EQ(runMenu(rig.hub), "");
  expectFrame(rig, "2/0");
  expectBar(rig, 14, 27, " H.  START THE MATCH ", "0/7");
}

TEST(HubMenu, HInEitherCaseEndsTheRun) {
  for (const char* key : {"H", "h"}) {
    HubRig before(key);
    before.load(League{});
    EXPECT_EQ(runMenu(before.hub), "MATCH") << key;

    HubRig during(std::string("x") + key);
    during.load(duringTheMatch());
    EXPECT_EQ(runMenu(during.hub), "MATCH") << key;
  }
}

TEST(HubMenu, OnlyAMatchOverOfOneLeadsHToThePostMatchRoad) {
  // Any other value means the match goes on: H continues it.
  struct Case {
    const char* over;
    const char* next;
  };
  for (const Case c :
       {Case{"1", "ROUNDUP"}, Case{"0", "MATCH"}, Case{"2", "MATCH"}, Case{"-1", "MATCH"}}) {
    HubRig rig("H");
    League league;
    league.header = std::string("3,0,0,0,0,0,0,") + c.over + ",0,0,0";
    rig.load(league);
    EXPECT_EQ(runMenu(rig.hub), c.next) << c.over;
  }
}

}  // namespace
}  // namespace sideline::hubtest
