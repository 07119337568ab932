// The SELECT menu: the rookie panel, the prompt, the key and its dispatch. Options end
// through returnToSelect and come back to this loop, so a long session never deepens the
// stack. The camp never discards a waiting key: a key typed ahead answers the next wait.
#include <string>

#include "common/numbers/number_text.h"
#include "common/program/program.h"
#include "drills/camp.h"

namespace sideline {

namespace {

// Position code in 2 places, six blanks, the name in 18 places.
const std::string RookiePicture = "\\\\      \\" + std::string(16, ' ') + "\\";

constexpr int SpeedTrialValue = 1;
constexpr int SignValue = 19;  // S
constexpr int ExitValue = 24;  // X

}  // namespace

void Camp::selectMenu() {
  for (;;) {
    showRookiePanel();
    while (!dispatch(readSelectValue())) {
    }
  }
}

void Camp::showRookiePanel() {
  if (activeCount_ <= SquadSize) return;
  console_.moveTo(24, 2);
  console_.setColours(0, 7);
  const std::string label = "S -SIGN ROOKIES" + numberText(activeCount_ - SquadSize) + "  ";
  console_.printText(label.substr(0, 18));
  console_.moveTo(8, 41);
  console_.printText(" ROOKIES  AVAILABLE ", true);
  console_.setColours(2, 0);
  for (int p = FirstRookieSlot; p <= activeCount_; ++p) {
    const CampPlayer& rookie = campPlayers_[slotOrder_[p]];
    console_.moveTo(p - 36, 39);
    console_.printUsing(RookiePicture, {rookie.position, rookie.name}, true);
  }
}

void Camp::showExitLine() {
  console_.moveTo(24, 2);
  console_.setColours(0, 7);
  console_.printText("X - Exit Program  ");
  console_.setColours(2, 0);
}

int Camp::readSelectValue() {
  if (activeCount_ == SquadSize) showExitLine();
  showPrompt(23, "Type option from SELECT List --> ");
  return readKeyCode() - 64;
}

bool Camp::dispatch(int value) {
  if (value == SpeedTrialValue) {
    speedTrials();
    return true;
  }
  if (value >= 2 && value <= 15) {
    positionReview(value - 1);
    return true;
  }
  if (value == SignValue && activeCount_ > SquadSize) {
    signRookies();
    return true;
  }
  if (value == ExitValue && activeCount_ == SquadSize) {
    if (!rookiesAvailable()) handOff(files_, "STATS");
    campDataReset();
    handOff(files_, "ROLLOVER");
  }
  return false;
}

}  // namespace sideline
