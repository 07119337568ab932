// The camp screen (title box, fitness message or injured list, SELECT list, panel) and the
// screen routines every option uses: drawBox, clearBlock, pauseOrKey, the prompt line and
// the way back to the SELECT menu.
#include <algorithm>
#include <string>

#include "common/numbers/number_text.h"
#include "drills/camp.h"
#include "drills/position_tables.h"

namespace sideline {

namespace {

constexpr char TopLeft = static_cast<char>(218);
constexpr char TopRight = static_cast<char>(191);
constexpr char BottomLeft = static_cast<char>(192);
constexpr char BottomRight = static_cast<char>(217);
constexpr char Horizontal = static_cast<char>(196);
constexpr char Vertical = static_cast<char>(179);
constexpr std::string_view Bell = "\x07";
constexpr Real SecondsPerDay = 86400.0f;

// Position code in 2 places, two blanks, the name in 19 places.
const std::string InjuredPicture = "\\\\  \\" + std::string(17, ' ') + "\\";
constexpr int InjuredColumns[] = {7, 31, 55};

std::string edge(char left, int width, char right) {
  return left + std::string(static_cast<std::size_t>(width - 2), Horizontal) + right;
}

}  // namespace

void Camp::drawCampScreen() {
  console_.clearScreen();
  drawBox(1, 1, 6, 80);
  drawTitle();
  console_.setColours(2, 0);
  drawBox(8, 1, 18, 20);
  drawBox(8, 21, 18, 60);
  showFitness();
  showSelectList();
}

void Camp::drawTitle() {
  console_.setColours(0, 7);
  const double lengths = static_cast<double>(names_.nameText3.size() + names_.nameText4.size());
  // Names too long for the centring would put the title left of column 1.
  console_.moveTo(1, std::max(1, static_cast<int>(toInteger(24.0 - lengths / 2.0))));
  console_.printText(" ");
  console_.printText(names_.nameText3);
  console_.printText("   ");
  console_.printText(names_.nameText4);
  console_.printText("   T R A I N I N G   C A M P ", true);
}

void Camp::showFitness() {
  if (injurySum_ == 0 || rookiesAvailable()) {
    console_.moveTo(4, 21);
    console_.printText("All members of the team are FULLY FIT.", true);
    return;
  }
  console_.moveTo(6, 16);
  console_.setColours(0, 7);
  console_.printText(" THE ABOVE PLAYERS ARE INJURED AND CANNOT TRAIN ", true);
  console_.setColours(2, 0);
  showInjuredList();
}

void Camp::showInjuredList() {
  int shown = 0;
  for (int place = 1; place <= SquadSize && shown < 12; ++place) {
    const CampPlayer& p = campPlayers_[place];
    if (p.injuryWeeks == 0) continue;
    console_.moveTo(2 + shown / 3, InjuredColumns[shown % 3]);
    console_.printUsing(InjuredPicture, {p.position, p.name}, true);
    ++shown;
  }
}

void Camp::showSelectList() {
  console_.moveTo(8, 6);
  console_.setColours(0, 7);
  console_.printText(" SELECT ");
  console_.setColours(2, 0);
  for (int k = 0; k <= PositionCount; ++k) {
    console_.moveTo(9 + k, 2);
    console_.printText(std::string(1, static_cast<char>(65 + k)));
    console_.printText(" - ");
    console_.printText(positionTitles(k), true);
  }
}

void Camp::drawBox(int row, int col, int height, int width) {
  console_.moveTo(row, col);
  console_.printText(edge(TopLeft, width, TopRight));
  const std::string side(1, Vertical);
  for (int r = row + 1; r <= row + height - 2; ++r) {
    console_.moveTo(r, col);
    console_.printText(side);
    console_.moveTo(r, col + width - 1);
    console_.printText(side);
  }
  console_.moveTo(row + height - 1, col);
  console_.printText(edge(BottomLeft, width, BottomRight));
}

void Camp::clearBlock(int row, int col, int rows, int width) {
  const std::string blanks(static_cast<std::size_t>(width), ' ');
  for (int r = row; r <= row + rows - 1; ++r) {
    console_.moveTo(r, col);
    console_.printText(blanks);
  }
}

// The clock of the day starts again at midnight: a wait that runs across it still ends
// after its seconds rather than only on a key.
void Camp::pauseOrKey(Real seconds) {
  const Real start = console_.clockSeconds();
  for (;;) {
    Real elapsed = console_.clockSeconds() - start;
    if (elapsed < 0) elapsed += SecondsPerDay;
    if (elapsed > seconds) return;
    if (!console_.pollKey().empty()) return;
    console_.idle();
  }
}

void Camp::blankPromptLine() {
  console_.moveTo(7, 1);
  console_.printText(std::string(78, ' '));
}

void Camp::showPrompt(int column, std::string_view text) {
  blankPromptLine();
  console_.moveTo(7, column, true);
  console_.printText(text);
  console_.printText(Bell);
}

void Camp::drawPanelTopEdge() {
  console_.moveTo(8, 22);
  console_.printText(std::string(58, Horizontal), true);
}

void Camp::returnToSelect() {
  clearBlock(9, 22, 16, 58);
  drawPanelTopEdge();
}

// One character a wait: a key without a character gives its 0 now and its scan code at the
// next wait.
int Camp::readKeyCode() {
  return static_cast<unsigned char>(upperCase(console_.waitKey()).front());
}

}  // namespace sideline
