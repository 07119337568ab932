// Rookie signing: the waiting rookies are shown one at a time and the manager signs one
// (he takes a squad place), sends him away or defers him, cycling until none is left.
#include <string>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"
#include "drills/camp.h"

namespace sideline {

// Moves a cursor over the list positions from 46 to activeCount_, showing one rookie a turn, until
// the list is down to squad size or RETURN leaves early. Deferring changes nothing in the list, so
// that rookie comes round again. With no rookies waiting, the loop is skipped and the closing
// prompt appears at once.
void Camp::signRookies() {
  int cursor = SquadSize;
  drawPanelTopEdge();
  console_.setColours(0, 7);
  console_.moveTo(8, 43);
  console_.printText(" SIGN ROOKIES ", true);
  console_.setColours(2, 0);
  while (activeCount_ > SquadSize) {
    ++cursor;
    // Past the end, back to the first rookie: with 48 active, deferring at 48 makes the cursor 49,
    // then 46.
    if (cursor > activeCount_) cursor = FirstRookieSlot;
    clearBlock(9, 22, 16, 58);
    const int slot = slotOrder_[cursor];
    showRookie(slot);
    const int answer = readRookieAnswer();
    if (answer == '\r') {
      returnToSelect();
      return;
    }
    if (answer == 'Y') {
      replacePlayer(cursor, slot);
      --cursor;
    } else if (answer == 'N') {
      removeFromList(cursor);
      // The next rookie has moved into this position; stepping back lets the increment above land
      // on him instead of skipping him.
      --cursor;
    }
  }
  showPrompt(23, "Press Any Key to Return to SELECT ");
  while (console_.pollKey().empty()) console_.idle();
  returnToSelect();
}

void Camp::showRookie(int slot) {
  const CampPlayer& rookie = campPlayers_[slot];
  console_.moveTo(10, 30);
  console_.setColours(11);
  console_.printText("WILL YOU SIGN ");
  console_.printText(upperCase(rookie.name));
  console_.printText(" (");
  console_.printText(rookie.position);
  console_.printText(")", true);
  console_.moveTo(12, 40);
  console_.setColours(7);
  console_.printText("Age");
  console_.printNumber(rookie.age);
  console_.printText("   out of ");
  console_.printText(rookie.college, true);
  console_.moveTo(14, 40);
  console_.printUsing("Height #.##    Weight ### lbs   ", {rookie.height, rookie.weight}, true);
  blankPromptLine();
  console_.moveTo(7, 13, true);
  console_.setColours(15);
  console_.printText("Key Y(es), N(o), D(efer) or <RETURN> for  SELECT --> ");
  console_.printText("\x07");
}

int Camp::readRookieAnswer() {
  for (;;) {
    const int key = readKeyCode();
    if (key == 'Y' || key == 'N' || key == 'D' || key == '\r') return key;
  }
}

void Camp::removeFromList(int p) {
  if (p < FirstRookieSlot || p > activeCount_) throw Failure("Subscript out of range");
  // Closes the gap in ascending order, so each entry is copied before it is overwritten. Removing
  // 46 of 48 moves 47 to 46 and 48 to 47; the player's slot itself keeps its data.
  for (int i = p + 1; i <= activeCount_; ++i) slotOrder_[i - 1] = slotOrder_[i];
  --activeCount_;
}

}  // namespace sideline
