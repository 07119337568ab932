// Roster replacement: the candidates of the rookie's position, the choice by number, the
// copied particulars, and the pages of a long list.
#include <gtest/gtest.h>

#include "camp_fixture.h"
#include "common/numbers/failure.h"

namespace sideline::testing {
namespace {

// Runs a step that may use up its scripted keys. The keyboard then throws "No more keys", which is
// caught here so that the test can go on to check the screen as it stood at that wait; a Failure
// with other text fails the test. A step that returns normally passes too, so the checks after the
// call must show how far it got.
template <class Step>
void untilKeysEnd(Step step) {
  try {
    step();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
}

// Each test edits its own copies of the squad and the rookies, writes them to the scratch folder
// and then starts a camp on that folder.
class RosterReplacement : public ::testing::Test {
 protected:
  ScratchFolder folder;
  // The camp is given only the folder, so a change to these rows counts only if it is made before
  // writeCampFiles. Places are numbered from 1: place p is squad[p - 1].
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();

  // Turns rows from index 8 onward into receivers until there are count of them, passing over
  // those that are receivers already. The default squad has five, so a count of 8 changes three
  // rows. The count must be within what those rows can supply, as the loop has no other end.
  void makeReceivers(int count) {
    int made = static_cast<int>(placesOf(squad, "WR").size());
    for (std::size_t i = 8; made < count; ++i) {
      if (squad[i].position == "WR") continue;
      squad[i].position = "WR";
      ++made;
    }
  }

  static std::string candidateRow(const CampPlayer& p, int label) {
    return " " + std::to_string(label) + "  " + p.name;
  }
  static std::string ageText(const CampPlayer& p) {
    return "  Age  " + std::to_string(static_cast<int>(p.age)) +
           " ";  // printNumber: blank, digits, blank
  }
  // Samples the frame's corners, its right edge and one menu line. A write that ran past the
  // bottom and scrolled the screen would move them all up a row, so this check catches scrolling
  // that the list's own rows might hide.
  static void expectFrameWhole(const CampRun& run) {
    EXPECT_EQ(run.text(1, 1, 1), std::string(1, char(218)));
    EXPECT_EQ(run.text(9, 2, 15), "A - SPEED TRIAL");
    EXPECT_EQ(run.text(25, 1, 1), std::string(1, char(192)));
    EXPECT_EQ(run.text(25, 21, 1), std::string(1, char(192)));
    EXPECT_EQ(run.text(25, 80, 1), std::string(1, char(217)));
    EXPECT_EQ(run.text(24, 80, 1), std::string(1, char(179)));
  }
};

TEST_F(RosterReplacement, ListsTheSquadPlayersOfTheRookiesPosition) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  // The first argument is the rookie's place in the active list, the second the slot of his
  // record. Both are 46 for the first rookie, since the squad fills 1 to 45 and no one has left
  // the list yet.
  untilKeysEnd([&] { run.camp.replacePlayer(46, 46); });
  const std::string header = " WHO WILL ROOKIE A REPLACE ? ";
  EXPECT_EQ(run.text(16, 30, static_cast<int>(header.size())), header);
  EXPECT_EQ(run.console.cell(16, 30).background, 7);
  const std::vector<int> receivers = placesOf(squad, "WR");
  for (std::size_t k = 0; k < receivers.size(); ++k) {
    const CampPlayer& p = run.camp.player(receivers[k]);
    const int row = 17 + static_cast<int>(k);
    const std::string shown = candidateRow(p, static_cast<int>(k) + 1);
    EXPECT_EQ(run.text(row, 40, static_cast<int>(shown.size())), shown) << row;
    EXPECT_EQ(run.text(row, 60, static_cast<int>(ageText(p).size())), ageText(p)) << row;
    EXPECT_EQ(run.console.cell(row, 41).foreground, 7);
  }
  // Five receivers fill rows 17 to 21, so row 22 is the first that must stay blank.
  EXPECT_EQ(run.text(22, 40, 30), std::string(30, ' '));
  const std::string prompt = "Enter number of player to be replaced or <RETURN> for MENU: ";
  EXPECT_EQ(run.text(7, 11, static_cast<int>(prompt.size())), prompt);
  EXPECT_TRUE(run.console.screen().cursorShown);
}

TEST_F(RosterReplacement, EachCandidateNameEndsItsLine) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  // Drops the moves made while the camp screen was drawn, so that the counts below cover the
  // replacement alone.
  run.device.cursorTrace.clear();
  untilKeysEnd([&] { run.camp.replacePlayer(46, 46); });
  const int count = static_cast<int>(placesOf(squad, "WR").size());
  EXPECT_EQ(run.device.timesAt(17, 1), 1);  // the question's line end
  // Candidate k stands on row 16 + k, and the line end after his name puts the cursor at column 1
  // of row 17 + k.
  for (int k = 1; k <= count; ++k) EXPECT_EQ(run.device.timesAt(17 + k, 1), 1) << k;
  // The age stays where it ends; the cursor then waits at the prompt.
  EXPECT_EQ(run.device.timesAt(18 + count, 1), 0);
  EXPECT_EQ(run.console.screen().cursorRow, 7);
}

TEST_F(RosterReplacement, ChosenPlaceTakesTheRookieButKeepsNumberAndInjury) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "0a962");
  run.begin();
  const int place = placesOf(squad, "WR")[1];
  // Set on the loaded player, not in the squad row, because injuries read from the files are
  // healed while rookies wait.
  run.camp.player(place).injuryWeeks = 2;
  // Both records are copied, not referenced, because the replacement overwrites the place and the
  // old values are needed for comparison.
  const CampPlayer before = run.camp.player(place);
  const CampPlayer rookie = run.camp.player(46);
  run.camp.replacePlayer(46, 46);
  EXPECT_EQ(run.device.bells(), 1);  // 0, a letter, 9 and 6 were ignored without a sign
  const CampPlayer& after = run.camp.player(place);
  EXPECT_EQ(after.name, rookie.name);
  EXPECT_EQ(after.age, rookie.age);
  EXPECT_EQ(after.college, rookie.college);
  EXPECT_EQ(after.ability, rookie.ability);
  EXPECT_EQ(after.height, rookie.height);
  EXPECT_EQ(after.weight, rookie.weight);
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(after.shirtNumber, before.shirtNumber);
  EXPECT_EQ(after.injuryWeeks, 2);
  EXPECT_EQ(run.camp.activeCount(), 56);
  // The active list closes up when the rookie leaves it, from 57 entries to 56, while the records
  // keep their slots. Entry 46 therefore now leads to slot 47, the next rookie.
  EXPECT_EQ(run.camp.slotAt(46), 47);
  const std::string replaced = rookie.name + " has replaced " + before.name;
  EXPECT_EQ(run.text(17, 26, static_cast<int>(replaced.size())), replaced);
  const std::string number = "on the roster, and now wears the number " +
                             std::to_string(static_cast<int>(before.shirtNumber)) + " shirt.";
  EXPECT_EQ(run.text(19, 26, static_cast<int>(number.size())), number);
  EXPECT_EQ(run.text(16, 30, 20), std::string(20, ' '));
}

TEST_F(RosterReplacement, ReturnChangesNothingAndTheSameRookieComesAgain) {
  writeCampFiles(folder, squad, rookies);
  // Y accepts the rookie and opens the list of candidates; RETURN leaves that list without a
  // choice. The keys run out when the same rookie is offered again.
  CampRun run(folder, "Y\r");
  run.begin();
  untilKeysEnd([&] { run.camp.signRookies(); });
  EXPECT_EQ(run.camp.activeCount(), 57);
  EXPECT_EQ(run.camp.player(1).name, squad[0].name);
  EXPECT_EQ(run.text(10, 30, 27), "WILL YOU SIGN ROOKIE A (WR)");
  EXPECT_EQ(run.row(16).find("WHO WILL"), std::string::npos);
}

TEST_F(RosterReplacement, SigningMovesOnToTheNextRookie) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "y1");
  run.begin();
  untilKeysEnd([&] { run.camp.signRookies(); });
  EXPECT_EQ(run.camp.player(placesOf(squad, "WR")[0]).name, "Rookie A");
  EXPECT_EQ(run.text(10, 30, 27), "WILL YOU SIGN ROOKIE B (CB)");
}

TEST_F(RosterReplacement, PositionWithoutCandidatesOnlyLetsReturnLeave) {
  rookies[0].position = "K";
  squad[43].position = "P";  // no kicker left in the squad
  writeCampFiles(folder, squad, rookies);
  // Y opens the empty list, where 1 and the second Y are ignored; RETURN goes back to rookie A,
  // and N sends him away, which brings up rookie B.
  CampRun run(folder, "Y1Y\rN");
  run.begin();
  untilKeysEnd([&] { run.camp.signRookies(); });
  EXPECT_EQ(run.device.bells(), 4);  // the rookie, the empty list, the rookie again, rookie B
  EXPECT_EQ(run.text(10, 30, 27), "WILL YOU SIGN ROOKIE B (CB)");
  EXPECT_EQ(run.camp.activeCount(), 56);
  // The count of 56 comes from the N alone, so no squad place may hold the rookie.
  for (int place = 1; place <= 45; ++place) EXPECT_NE(run.camp.player(place).name, "Rookie A");
}

TEST_F(RosterReplacement, SecondRookieOfAPositionCanReplaceTheFirst) {
  rookies[1].position = "WR";
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "11");
  run.begin();
  const int place = placesOf(squad, "WR")[0];
  const Real shirt = run.camp.player(place).shirtNumber;
  run.camp.replacePlayer(46, 46);
  // After the first call entry 46 is rookie B, whose slot is no longer 46, so it has to be looked
  // up afresh.
  run.camp.replacePlayer(46, run.camp.slotAt(46));
  EXPECT_EQ(run.camp.player(place).name, "Rookie B");
  EXPECT_EQ(run.camp.player(place).college, rookies[1].college);
  // The number belongs to the place and survives two replacements in a row.
  EXPECT_EQ(run.camp.player(place).shirtNumber, shirt);
  EXPECT_EQ(run.text(17, 26, 30), "Rookie B has replaced Rookie A");
  EXPECT_EQ(run.camp.activeCount(), 55);
}

TEST_F(RosterReplacement, EightCandidatesFitThePanelWithoutScrolling) {
  makeReceivers(8);
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "8");
  run.begin();
  const std::vector<int> receivers = placesOf(squad, "WR");
  ASSERT_EQ(receivers.size(), 8u);
  // Copied before the call, since the message needs the name that the rookie's is about to
  // overwrite.
  const CampPlayer eighth = run.camp.player(receivers[7]);
  untilKeysEnd([&] { run.camp.replacePlayer(46, 46); });
  expectFrameWhole(run);
  EXPECT_EQ(run.camp.player(receivers[7]).name, "Rookie A");
  // The length is 8 for "Rookie A", 14 for " has replaced " with its blanks, and then the old
  // name.
  EXPECT_EQ(run.text(17, 26, 8 + 14 + static_cast<int>(eighth.name.size())),
            "Rookie A has replaced " + eighth.name);
}

TEST_F(RosterReplacement, EightCandidatesShowOnRowsSeventeenToTwentyFour) {
  makeReceivers(8);
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.begin();
  untilKeysEnd([&] { run.camp.replacePlayer(46, 46); });
  const std::vector<int> receivers = placesOf(squad, "WR");
  for (int k = 1; k <= 8; ++k) {
    const std::string shown =
        candidateRow(run.camp.player(receivers[static_cast<std::size_t>(k - 1)]), k);
    EXPECT_EQ(run.text(16 + k, 40, static_cast<int>(shown.size())), shown) << k;
  }
  expectFrameWhole(run);
}

TEST_F(RosterReplacement, ReturnFromEightCandidatesShowsTheRookieAgainOnAClearPanel) {
  makeReceivers(8);
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "Y\r");
  run.begin();
  untilKeysEnd([&] { run.camp.signRookies(); });
  EXPECT_EQ(run.text(10, 30, 27), "WILL YOU SIGN ROOKIE A (WR)");
  // Columns 22 to 79, 58 cells, are the panel's inside between the frame lines at 21 and 80.
  for (int row = 15; row <= 24; ++row) {
    EXPECT_EQ(run.text(row, 22, 58), std::string(58, ' ')) << row;
  }
  expectFrameWhole(run);
}

TEST_F(RosterReplacement, LastSigningLeavesOnlyItsMessageAboveTheClosingPrompt) {
  makeReceivers(8);
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "Y8");
  run.begin();
  // Each removal moves the later rookies down one entry, so removing entry 47 eleven times takes
  // all twelve but the first.
  for (int n = 0; n < 11; ++n) run.camp.removeFromList(47);  // rookie A alone waits
  const std::vector<int> receivers = placesOf(squad, "WR");
  const std::string eighth = run.camp.player(receivers[7]).name;
  untilKeysEnd([&] { run.camp.signRookies(); });
  EXPECT_EQ(run.camp.activeCount(), 45);
  EXPECT_EQ(run.text(7, 23, 34), "Press Any Key to Return to SELECT ");
  EXPECT_EQ(run.text(17, 26, 22 + static_cast<int>(eighth.size())),
            "Rookie A has replaced " + eighth);
  // Rows 17 and 19 are left out because they hold the two lines of the replacement message; the
  // candidates that stood on the other rows must be gone.
  for (int row : {16, 18, 20, 21, 22, 23, 24}) {
    EXPECT_EQ(run.text(row, 22, 58), std::string(58, ' ')) << row;
  }
  expectFrameWhole(run);
}

TEST_F(RosterReplacement, LongListsTurnPagesWithTheSpaceBar) {
  makeReceivers(10);
  writeCampFiles(folder, squad, rookies);
  const std::vector<int> receivers = placesOf(squad, "WR");
  ASSERT_EQ(receivers.size(), 10u);

  CampRun firstPage(folder, "8");
  firstPage.begin();
  untilKeysEnd([&] { firstPage.camp.replacePlayer(46, 46); });
  // Eight candidates fit on rows 17 to 24 without pages. With ten, row 24 is needed for the page
  // line, so a page holds seven.
  for (int k = 1; k <= 7; ++k) {
    const CampPlayer& p = firstPage.camp.player(receivers[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(firstPage.text(16 + k, 40, static_cast<int>(candidateRow(p, k).size())),
              candidateRow(p, k));
  }
  EXPECT_EQ(trimmed(firstPage.text(24, 40, 40)), "<SPACEBAR> for next page (1 of 2)");
  EXPECT_EQ(firstPage.camp.activeCount(), 57);  // 8 is no key on a page of seven
  expectFrameWhole(firstPage);

  CampRun secondPage(folder, " ");
  secondPage.begin();
  untilKeysEnd([&] { secondPage.camp.replacePlayer(46, 46); });
  for (int k = 1; k <= 3; ++k) {
    // Labels start again at 1 on each page: label 1 here is the eighth receiver, index 7.
    const CampPlayer& p = secondPage.camp.player(receivers[static_cast<std::size_t>(6 + k)]);
    EXPECT_EQ(secondPage.text(16 + k, 40, static_cast<int>(candidateRow(p, k).size())),
              candidateRow(p, k));
  }
  // The second page has three names, so rows 20 to 23 must have lost those of the first page.
  for (int row = 20; row <= 23; ++row) {
    EXPECT_EQ(secondPage.text(row, 22, 58), std::string(58, ' ')) << row;
  }
  EXPECT_EQ(trimmed(secondPage.text(24, 40, 40)), "<SPACEBAR> for next page (2 of 2)");
  // One bell for each page shown.
  EXPECT_EQ(secondPage.device.bells(), 2);
  expectFrameWhole(secondPage);

  // The ninth candidate is key 2 of the second page; a third turn comes back to page one.
  CampRun choice(folder, "   2");
  choice.begin();
  const std::string ninth = choice.camp.player(receivers[8]).name;
  choice.camp.replacePlayer(46, 46);
  // The three spaces show pages 2, 1 and 2 again, where key 2 means candidate 7 + 2 = 9, index 8.
  EXPECT_EQ(choice.camp.player(receivers[8]).name, "Rookie A");
  EXPECT_EQ(choice.text(17, 26, 22 + static_cast<int>(ninth.size())),
            "Rookie A has replaced " + ninth);
}

}  // namespace
}  // namespace sideline::testing
