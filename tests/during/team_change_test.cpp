// The team change: the 26 slots through the picture, the slot keys, the offense/defense and
// returner lists with their keys, pages of candidates, and changes kept in memory only.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "during/burst_device.h"
#include "during/screens_fixture.h"

namespace sideline::testing {
namespace {

// How many times the frame was drawn: each drawing ends with its bottom-left corner.
int framesDrawn(const ScreenRig& rig) {
  // Only a change to the corner character counts, so a run of screens on which the frame simply
  // stays is one drawing. A redraw is noticed because the corner disappears in between. The cells
  // count from 0, so [23][1] is row 24, column 2.
  int frames = 0;
  unsigned char before = ' ';
  for (const Screen& screen : rig.device.shown) {
    const unsigned char corner = screen.cells[23][1].character;
    if (corner == 192 && before != 192) ++frames;
    before = corner;
  }
  return frames;
}

// Runs the team change until the script runs out of keys at a prompt.
void runUntilKeysEnd(ScreenRig& rig) {
  // The failure at the last prompt ends the loop and leaves that prompt's picture on the screen,
  // which is what the callers then examine. A script used this way must not lead to the exit.
  try {
    rig.hub.teamChange();
    FAIL() << "the team change returned";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "No more keys");
  }
}

std::string slotLine(const std::string& key, const std::string& label, const std::string& text) {
  std::string line = key + "   " + label;
  // The text always begins at the tenth character, which is column 18 in the left half and 53 in
  // the right. The second resize pads it or cuts it to 22 characters.
  line.resize(9, ' ');
  line += text;
  line.resize(31, ' ');
  return line;
}

TEST(TeamChange, ShowsTheTwentySixSlotsAndThePrompt) {
  ScreenRig rig("\r");
  // The third value is the age and the last the weeks of injury, where 0 means fit.
  rig.hub.squad[1] = {"Quentin Back", "QB", 24, 70, 0, 0};
  rig.hub.squad[4] = {"Injured Guy  ", "G", 27, 65, 0, 2};
  rig.hub.squad[25].position = "S";
  rig.hub.teamChange();

  EXPECT_EQ(rig.text(4, 18, 44), ">  Lakeside Lions   T E A M   C H A N G E  <");
  EXPECT_EQ(rig.colours(4, 18), "2/0");
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 17, 1)[0]), 196);
  for (int row : {5, 17}) {
    EXPECT_EQ(rig.colours(row, 8), "0/7") << row;
    EXPECT_EQ(rig.colours(row, 71), "0/7") << row;
    EXPECT_EQ(rig.colours(row, 7), "2/0") << row;
    EXPECT_EQ(rig.colours(row, 72), "2/0") << row;
  }
  EXPECT_EQ(rig.text(5, 19, 7), "OFFENSE");
  EXPECT_EQ(rig.text(5, 54, 7), "DEFENSE");
  EXPECT_EQ(rig.text(17, 19, 9), "Punt Rets");
  EXPECT_EQ(rig.text(17, 54, 13), "Kick-Off Rets");

  EXPECT_EQ(rig.text(6, 9, 31), slotLine("A", "QB", "Quentin Back"));
  // The blanks at the end of the name are removed before the marker is added, so only one stands
  // between them.
  EXPECT_EQ(rig.text(9, 9, 31), slotLine("D", "G", "Injured Guy * Inj *"));
  // Letters A to K are slots 1 to 11 on the left and L to V slots 12 to 22 on the right. W to Z go
  // on with slots 25 to 28, since the kicker's and punter's slots have no key.
  EXPECT_EQ(rig.text(16, 9, 31), slotLine("K", "LB", "Player 11"));
  EXPECT_EQ(rig.text(6, 44, 31), slotLine("L", "LB", "Player 12"));
  EXPECT_EQ(rig.text(16, 44, 31), slotLine("V", "LB", "Player 22"));
  // Player 25 is a safety, but the label says PR: the return slots have fixed labels, while the
  // others show the player's position.
  EXPECT_EQ(rig.text(18, 9, 31), slotLine("W", "PR", "Player 25"));
  EXPECT_EQ(rig.text(19, 9, 31), slotLine("X", "PR", "Player 26"));
  EXPECT_EQ(rig.text(18, 44, 31), slotLine("Y", "KR", "Player 27"));
  EXPECT_EQ(rig.text(19, 44, 31), slotLine("Z", "KR", "Player 28"));
  EXPECT_EQ(rig.colours(6, 9), "2/0");
  EXPECT_EQ(rig.console.rowText(6).find("Player 23"), std::string::npos);

  EXPECT_EQ(rig.text(20, 5, 72),
            "To Change a Player, Enter a Position Code, or Press <RETURN> to Exit -> ");
  EXPECT_EQ(rig.colours(20, 3), "0/7");
  EXPECT_EQ(rig.colours(20, 78), "0/7");
  EXPECT_TRUE(rig.console.screen().cursorShown);
  EXPECT_EQ(rig.console.cursorRow(), 20);
  // The prompt fills columns 5 to 76, and the cursor waits right behind it.
  EXPECT_EQ(rig.console.cursorColumn(), 77);
  EXPECT_GE(rig.device.bells(), 1);
  EXPECT_EQ(rig.console.foreground(), 2);
  EXPECT_EQ(rig.device.keysLeft(), 0u);
}

TEST(TeamChange, KeysOtherThanLettersAndEnterAreIgnoredWithoutARedraw) {
  // The length is given and the zero byte added separately because a string built from a plain
  // literal would end at the first zero.
  ScreenRig rig(std::string("1 -\x1b", 4) + std::string(1, '\0') + "\r");
  const LineUp before = rig.hub.lineUp;
  rig.hub.teamChange();
  // Only the first drawing may be there. A key that has no meaning must not make the picture
  // flicker.
  EXPECT_EQ(framesDrawn(rig), 1);
  for (int s = 1; s <= 28; ++s) EXPECT_EQ(rig.hub.lineUp[s], before[s]) << s;
  EXPECT_EQ(rig.device.keysLeft(), 0u);
}

TEST(TeamChange, TheUpArrowArrivesAsCodeZeroAndTheLetterH) {
  // The zero byte is ignored by itself and the H that follows counts as a letter. H is the eighth
  // letter, so it opens slot 8, and 1 then picks the only candidate, player 30.
  ScreenRig rig(std::string("\0H1\r", 4));
  rig.hub.squad[8].position = "WR";
  rig.hub.squad[30].position = "WR";
  rig.hub.teamChange();
  EXPECT_EQ(rig.hub.lineUp[8], 30);
  EXPECT_EQ(framesDrawn(rig), 2);
}

// Offense/defense: slot C holds a centre; who may replace him.
void makeCentres(ScreenRig& rig) {
  // Player 3 holds the slot. The list for it is 26, 30 and 31 in this order: 5 is barred by his
  // own slot, 32 plays another position, and the injured 31 is offered all the same.
  rig.hub.squad[3].position = "C";
  rig.hub.squad[5].position = "C";   // plays in slot 5
  rig.hub.squad[26].position = "C";  // a punt returner only
  rig.hub.squad[30].position = "C";
  rig.hub.squad[31] = {"Hurt Centre", "C", 29, 60, 0, 2};
  rig.hub.squad[32].position = "G";
}

TEST(TeamChange, TheListOffersTheSamePositionOutsideSlotsOneToTwentyTwo) {
  ScreenRig rig("C");
  makeCentres(rig);
  rig.hub.squad[33].position = "C";  // after the injured one: green on black again
  runUntilKeysEnd(rig);

  EXPECT_EQ(rig.text(17, 22, 27), "Replacements for Player 3: ");
  EXPECT_EQ(rig.colours(17, 8), "0/7");
  EXPECT_EQ(rig.colours(17, 71), "0/7");
  // Without an entry of his own a player's age is 20 plus the last digit of his number, so player
  // 26 is 26 and player 30 is 20.
  EXPECT_EQ(rig.text(18, 20, 39), " 1 Player 26             Age  26    Fit");
  EXPECT_EQ(rig.colours(18, 56), "2/0");
  EXPECT_EQ(rig.text(19, 20, 39), " 2 Player 30             Age  20    Fit");
  EXPECT_EQ(rig.text(20, 20, 46), " 3 Hurt Centre           Age  29    Inj  2 wk ");
  EXPECT_EQ(rig.colours(20, 55), "0/7");
  EXPECT_EQ(rig.colours(20, 65), "0/7");
  EXPECT_EQ(rig.colours(20, 54), "2/0");
  EXPECT_EQ(rig.text(21, 20, 39), " 4 Player 33             Age  23    Fit");
  // The reversed colours of the injury note above must not carry over into this row.
  for (int column : {20, 23, 45, 56}) EXPECT_EQ(rig.colours(21, column), "2/0") << column;
  for (int row = 22; row <= 23; ++row) EXPECT_TRUE(rig.blank(row, 3, 78)) << row;
  EXPECT_TRUE(rig.blank(18, 3, 19));  // the returner lines are cleared
  EXPECT_EQ(rig.text(24, 14, 55), "           Enter a number or <RETURN> to Exit          ");
  EXPECT_EQ(rig.colours(24, 14), "0/7");
  EXPECT_FALSE(rig.console.screen().cursorShown);
}

TEST(TeamChange, OnlySlotsOneToTwentyTwoKeepAPlayerOffTheList) {
  // Of three more centres, the one in slot 22 plays on defense and is not offered; those in the
  // kicker's and the punter's slots are.
  ScreenRig rig("C");
  rig.hub.squad[3].position = "C";
  // Player p stands in slot p at the start, so these three are in slots 22, 23 and 24.
  for (int p : {22, 23, 24}) rig.hub.squad[p].position = "C";
  runUntilKeysEnd(rig);
  EXPECT_EQ(rig.text(18, 20, 12), " 1 Player 23");
  EXPECT_EQ(rig.text(19, 20, 12), " 2 Player 24");
  EXPECT_TRUE(rig.blank(20, 3, 78));
}

TEST(TeamChange, ANumberKeyPutsThatCandidateIntoTheSlot) {
  // makeCentres gives three candidates, so 1 to 3 choose and small letters work too. The digits 4
  // and 0, Enter and the space bar change nothing. In each script the last Enter leaves the team
  // change.
  const struct {
    std::string keys;
    int place;
  } cases[] = {{"C1\r", 26}, {"C3\r", 31}, {"c2\r", 30}, {"C4\r", 3},
               {"C0\r", 3},  {"C\r\r", 3}, {"C \r", 3}};
  for (const auto& c : cases) {
    ScreenRig rig(c.keys);
    makeCentres(rig);
    rig.hub.teamChange();
    EXPECT_EQ(rig.hub.lineUp[3], c.place) << c.keys;
    // The slots are drawn once at the start and once after the list closes, whether or not a
    // player was chosen.
    EXPECT_EQ(framesDrawn(rig), 2) << c.keys;
    EXPECT_EQ(rig.device.keysLeft(), 0u) << c.keys;
  }
}

TEST(TeamChange, WithNoCandidateEveryKeyLeadsBackUnchanged) {
  for (const std::string keys : {"A\r\r", "A1\r", "Ax\r"}) {
    ScreenRig rig(keys);
    // He is the only quarterback, so the list is empty. The key after A just closes it: the 1
    // chooses nobody, and an Enter there doesn't leave the team change yet.
    rig.hub.squad[1].position = "QB";
    rig.hub.teamChange();
    EXPECT_EQ(rig.hub.lineUp[1], 1) << keys;
    EXPECT_TRUE(rig.everShown(17, 22, "Replacements for Player 1: ")) << keys;
    EXPECT_EQ(framesDrawn(rig), 2) << keys;
    EXPECT_EQ(rig.device.keysLeft(), 0u) << keys;
  }
}

// Returners: who may return kicks and punts.
void makeReturners(ScreenRig& rig) {
  // Player 2 is offered although he has a slot in the offense, and the hurt player 6 is not. For
  // slot 25 the letters A to G therefore stand for 2, 7, 8, 9, 26, 27 and 28.
  rig.hub.squad[2].position = "RB";  // plays in the offense
  rig.hub.squad[6] = {"Hurt Back", "RB", 25, 60, 0, 1};
  rig.hub.squad[7].position = "WR";
  rig.hub.squad[8].position = "S";
  rig.hub.squad[9].position = "CB";
  for (int p = 25; p <= 28; ++p) rig.hub.squad[p].position = "RB";
}

TEST(TeamChange, KeysTypedAheadAreDroppedBeforeEachPromptButAScanCodeIsNot) {
  const struct {
    // Each string arrives in one go. What is left of it when the next prompt opens is dropped, but
    // a zero byte and the letter after it count as one key and stay together.
    std::vector<std::string> bursts;
    int slot, place;
  } cases[] = {
      {{std::string("\0H", 2), "1", "\r"}, 8, 30},  // the up arrow opens slot 8
      {{"H2", "1", "\r"}, 8, 30},                   // the 2 typed ahead is dropped
      {{"H", "1B", "\r"}, 8, 30},                   // so is the B after the choice
      {{"WA", "B", "\r"}, 25, 30},                  // and the A before the returner's
  };
  for (const auto& c : cases) {
    // The rig is put together by hand here because the keys must come from a BurstDevice. Each
    // object is made before the one that is given it.
    ScratchFolder folder;
    BurstDevice device(c.bursts);
    Console console(device);
    Files files(folder.data());
    Hub hub(console, files);
    ScreenRig::fillHub(hub);
    // These three show which key was used. If the 2 typed ahead were kept, slot 8 would get player
    // 31. If the A were kept, slot 25 would get player 8, the first on the returner list.
    hub.squad[8].position = "WR";
    hub.squad[30].position = "WR";
    hub.squad[31].position = "WR";
    hub.teamChange();
    EXPECT_EQ(device.burstsLeft(), 0u) << c.slot;
    for (int s = 1; s <= 28; ++s)
      EXPECT_EQ(hub.lineUp[s], s == c.slot ? c.place : s) << c.slot << " slot " << s;
  }
}

TEST(TeamChange, TheReturnerListOffersFitBacksReceiversAndDefensiveBacks) {
  ScreenRig rig("W");
  makeReturners(rig);
  runUntilKeysEnd(rig);
  EXPECT_EQ(rig.text(5, 23, 28), " Replacements for Player 25 ");
  EXPECT_EQ(rig.colours(5, 23), "0/7");
  EXPECT_EQ(rig.colours(5, 50), "0/7");
  EXPECT_EQ(rig.text(7, 23, 36), "A) Player 2          (RB)    Age 22 ");
  EXPECT_EQ(rig.text(8, 23, 36), "B) Player 7          (WR)    Age 27 ");
  EXPECT_EQ(rig.text(9, 23, 36), "C) Player 8          (S)     Age 28 ");
  EXPECT_EQ(rig.text(10, 23, 36), "D) Player 9          (CB)    Age 29 ");
  EXPECT_EQ(rig.text(11, 23, 36), "E) Player 26         (RB)    Age 26 ");
  // The players in the other return slots are candidates too. Only the holder of the slot, player
  // 25, is missing.
  EXPECT_EQ(rig.text(12, 23, 4), "F) P");
  EXPECT_EQ(rig.text(13, 23, 4), "G) P");
  EXPECT_TRUE(rig.blank(14, 3, 78));
  EXPECT_EQ(rig.text(23, 23, 36), " Enter a letter or <RETURN> to Exit ");
  EXPECT_EQ(rig.colours(23, 23), "0/7");
  EXPECT_TRUE(rig.console.screen().cursorShown);
  // The prompt has 36 characters from column 23 on, so the cursor stands directly behind it in
  // column 59.
  EXPECT_EQ(rig.console.cursorColumn(), 59);
}

TEST(TeamChange, TheFourReturnerKeysReachOnlyTheirOwnSlots) {
  const struct {
    std::string keys;
    int slot;
  } cases[] = {{"WB\r", 25}, {"xb\r", 26}, {"YB\r", 27}, {"ZB\r", 28}};
  for (const auto& c : cases) {
    ScreenRig rig(c.keys);
    makeReturners(rig);
    rig.hub.teamChange();
    // B is player 7 for all four slots. Every other slot must still hold its own number, which
    // shows that no neighbour was changed.
    for (int s = 1; s <= 28; ++s) EXPECT_EQ(rig.hub.lineUp[s], s == c.slot ? 7 : s) << c.keys;
  }
  // Z lies beyond the last letter of the list, although it is a slot key elsewhere, and @ comes
  // just before A in the character code. Both would give a place outside the list if they were not
  // checked.
  for (const std::string keys : {"WZ\r", "W\r\r", "W@\r"}) {
    ScreenRig rig(keys);
    makeReturners(rig);
    rig.hub.teamChange();
    EXPECT_EQ(rig.hub.lineUp[25], 25) << keys;
    EXPECT_EQ(framesDrawn(rig), 3) << keys;  // slots, list, slots again
  }
}

TEST(TeamChange, LongListsComeInPagesAndLoseNoCandidate) {
  // Ten wide receivers outside the offense and defense for slot A.
  const struct {
    // A page holds six candidates, 30 to 35 and then 36 to 39, and the numbers start at 1 again on
    // each. So "A 2" means player 37. A second space goes back to the first page, where 1 is
    // player 30. The 5 on the second page has no candidate and leaves player 1 in place.
    std::string keys;
    int place;
  } cases[] = {{"A6\r", 35}, {"A 2\r", 37}, {"A 4\r", 39}, {"A  1\r", 30}, {"A 5\r", 1}};
  for (const auto& c : cases) {
    ScreenRig rig(c.keys);
    rig.hub.squad[1].position = "WR";
    for (int p = 30; p <= 39; ++p) rig.hub.squad[p].position = "WR";
    rig.hub.teamChange();
    EXPECT_EQ(rig.hub.lineUp[1], c.place) << c.keys;
    EXPECT_EQ(rig.device.keysLeft(), 0u) << c.keys;
  }

  ScreenRig rig("A ");
  rig.hub.squad[1].position = "WR";
  for (int p = 30; p <= 39; ++p) rig.hub.squad[p].position = "WR";
  runUntilKeysEnd(rig);
  EXPECT_TRUE(rig.everShown(23, 20, " 6 Player 35"));
  EXPECT_TRUE(rig.everShown(24, 14, "  Enter a number, <SPACE> for more, or <RETURN> to Exit  "));
  EXPECT_EQ(rig.text(18, 20, 12), " 1 Player 36");
  EXPECT_EQ(rig.text(21, 20, 12), " 4 Player 39");
  // The second page is shorter, so the rows left over from the first must be cleared.
  EXPECT_TRUE(rig.blank(22, 3, 78));
}

TEST(TeamChange, LongReturnerListsComeInPagesOfSixteen) {
  // There are 20 candidates, players 2 to 21. P is the sixteenth, player 17, and the second page
  // starts again with A for player 18. E is one past its last candidate and changes nothing.
  const struct {
    std::string keys;
    int place;
  } cases[] = {{"WP\r", 17}, {"W B\r", 19}, {"W D\r", 21}, {"W E\r", 25}};
  for (const auto& c : cases) {
    ScreenRig rig(c.keys);
    for (int p = 2; p <= 21; ++p) rig.hub.squad[p].position = "RB";
    rig.hub.teamChange();
    EXPECT_EQ(rig.hub.lineUp[25], c.place) << c.keys;
  }
  ScreenRig rig("W");
  for (int p = 2; p <= 21; ++p) rig.hub.squad[p].position = "RB";
  runUntilKeysEnd(rig);
  EXPECT_EQ(rig.text(22, 23, 12), "P) Player 17");
  EXPECT_EQ(rig.text(23, 23, 55), " Enter a letter, <SPACE> for more, or <RETURN> to Exit ");
  EXPECT_EQ(static_cast<unsigned char>(rig.text(24, 2, 1)[0]), 192);
  // A full page with its prompt ends on row 23 and the frame closes on row 24. Nothing may spill
  // on to row 25.
  EXPECT_TRUE(rig.blank(25, 1, 80));
}

TEST(TeamChange, TheSlotFieldCutsLongNamesAndTheInjuryMarkerAlike) {
  ScreenRig rig("\r");
  // Without the blanks at its end the name has 16 characters, and the marker makes 24, so its last
  // two are cut. The next name has 23 characters and fills the field alone, so no part of its
  // marker is seen.
  rig.hub.squad[2] = {"Bartholomew Fitz  ", "RB", 23, 60, 0, 3};
  rig.hub.squad[3] = {"Bartholomew Fitzwilliam", "RB", 23, 60, 0, 1};
  rig.hub.squad[13].name = "Maximilian Konstantinopoulos";
  rig.hub.clubNames.nameText3 = std::string(60, 'N');
  rig.hub.teamChange();
  EXPECT_EQ(rig.text(7, 18, 22), "Bartholomew Fitz * Inj");
  EXPECT_EQ(rig.text(8, 18, 22), "Bartholomew Fitzwillia");
  EXPECT_TRUE(rig.blank(7, 40, 43));
  EXPECT_TRUE(rig.blank(8, 40, 43));
  EXPECT_EQ(rig.text(7, 53, 22), "Maximilian Konstantino");
  EXPECT_TRUE(rig.blank(7, 75, 78));
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 2, 1)[0]), 218);
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 79, 1)[0]), 191);
  const std::string title = rig.console.rowText(4);
  // The string counts from 0, so position 2 is column 3, the first inside the frame. The club's
  // text is cut to 44 characters so that the words after it are kept.
  EXPECT_EQ(title.substr(2, 3), ">  ");
  EXPECT_EQ(title.substr(5, 44), std::string(44, 'N'));
  EXPECT_EQ(title.substr(49, 27), "   T E A M   C H A N G E  <");
}

TEST(TeamChange, ListNamesThatFitTheirColumnsPrintWholeLongerOnesStopShort) {
  const std::string fits = "Christopher Wellington";  // columns 23 to 44, up to "Age"
  const struct {
    // In the first case both names fit exactly and must lose nothing. In the second both are too
    // long and must give the same picture: the title has room for 38 characters of the name and
    // the row for 22.
    std::string holder, candidate, title, row;
  } cases[] = {
      {std::string(38, 'H'), fits, "Replacements for " + std::string(38, 'H') + ": ",
       fits + "Age "},
      {std::string(45, 'H'), fits + "-Ax", "Replacements for " + std::string(38, 'H') + ": ",
       fits + "Age "},
  };
  for (const auto& c : cases) {
    ScreenRig rig("C");
    rig.hub.squad[3] = {c.holder, "C", 30, 60, 0, 0};
    rig.hub.squad[30] = {c.candidate, "C", 24, 60, 0, 0};
    runUntilKeysEnd(rig);
    EXPECT_EQ(rig.text(17, 22, 57), c.title) << c.holder.size();
    EXPECT_EQ(rig.colours(17, 78), "0/7");
    // The title reaches column 78, so the frame's line in column 79 is the first thing that a
    // longer one would damage.
    EXPECT_EQ(static_cast<unsigned char>(rig.text(17, 79, 1)[0]), 179);
    EXPECT_EQ(rig.text(18, 20, 29), " 1 " + c.row) << c.candidate;
    EXPECT_EQ(rig.text(18, 49, 10), " 24    Fit");
    EXPECT_TRUE(rig.blank(19, 3, 78));
  }
}

TEST(TeamChange, ReturnerNamesThatFitTheirColumnsPrintWholeLongerOnesStopShort) {
  const std::string fits = "Jonathan Ashworths";  // columns 26 to 43, up to "("
  const struct {
    // The title leaves room for 37 characters here and the row for 18, with no blank before the
    // bracket. Again an exact fit and a name that is too long must look the same.
    std::string holder, candidate;
  } cases[] = {{std::string(37, 'H'), fits}, {std::string(45, 'H'), fits + "-Smith"}};
  for (const auto& c : cases) {
    ScreenRig rig("W");
    rig.hub.squad[25].name = c.holder;
    rig.hub.squad[7] = {c.candidate, "WR", 27, 60, 0, 0};
    runUntilKeysEnd(rig);
    EXPECT_EQ(rig.text(5, 23, 56), " Replacements for " + std::string(37, 'H') + " ")
        << c.holder.size();
    EXPECT_EQ(static_cast<unsigned char>(rig.text(5, 79, 1)[0]), 179);
    EXPECT_EQ(rig.text(7, 23, 36), "A) " + fits + "(WR)    Age 27 ") << c.candidate;
    EXPECT_TRUE(rig.blank(8, 3, 78));
  }
}

TEST(TeamChange, ChangesStayInMemory) {
  // W and B put player 7 into slot 25. He stays on the list for slot 27, so C is still player 8
  // there.
  ScreenRig rig("WBYC\r");
  makeReturners(rig);
  rig.hub.teamChange();
  EXPECT_EQ(rig.hub.lineUp[25], 7);
  EXPECT_EQ(rig.hub.lineUp[27], 8);
  // This test writes no file of its own, so any file found in the folder would come from the team
  // change.
  EXPECT_TRUE(std::filesystem::is_empty(rig.folder.data()));
}

}  // namespace
}  // namespace sideline::testing
