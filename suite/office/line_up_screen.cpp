// The line-up helper's screen: the line-up and the proposal side by side.
#include "suite/office/line_up_screen.h"

#include <string>

#include "common/numbers/number_text.h"
#include "suite/players/line_up.h"
#include "suite/players/player_maker.h"
#include "suite/players/squad_layout.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int FirstRow = 6;

// The kicker and punter are tested before the returners, since the last line calls whatever is
// left up to 26 PR and the rest KR. Defence numbers restart after the offence's eleven, so slot 12
// reads D1.
std::string slotLabel(int slot) {
  if (slot <= FieldSlots)
    return (slot <= 11 ? "O" : "D") + commaNumber(slot <= 11 ? slot : slot - 11);
  if (slot == KickerSlot) return "K";
  if (slot == PunterSlot) return "P";
  return slot <= 26 ? "PR" : "KR";
}

// "WR Nelson     75", an injured player marked with a star.
std::string playerText(const Squad& squad, int place) {
  // This test comes before the squad is indexed, so a slot without a valid place shows a dash.
  if (!isSquadPlace(place)) return "-";
  const SquadPlayer& p = squad[place];
  std::string text = cut(p.position, 2);
  // The cuts keep both paddings positive: at most 2 letters, then at most 3 + 8 = 11 characters
  // before the ability at offset 12. A longer text would wrap the unsigned subtraction into a huge
  // count.
  text += std::string(3 - text.size(), ' ') + cut(surnameOf(p.name), 8);
  text += std::string(12 - text.size(), ' ') + commaNumber(int{p.ability});
  return fitToPlay(p) ? text : text + "*";
}

bool same(const LineUp& a, const LineUp& b) {
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    if (a[slot] != b[slot]) return false;
  }
  return true;
}

}  // namespace

bool LineUpHelper::run() {
  loadSquad(files, squad);
  loadLineUp(files, current);
  // The proposal is worked out from the squad and line-up just loaded, so both loads come first.
  proposed = proposeLineUp(squad, current);
  for (;;) {
    draw();
    const std::string key = readKey(console);
    if (isHelpKey(key)) {
      showHelpScreen(console, " THE LINE-UP HELPER ",
                     {"Each slot's best fit player of its position (by ability), nobody twice",
                      "in the offence and the defence, the returners from the bench; the",
                      "kicker and the punter stay. Changed slots are in brown.", "",
                      "Y          write the proposed line-up", "N, Q, Esc  keep the line-up",
                      "F1, ?      this help"});
      continue;
    }
    if (key == "Y") {
      // With nothing to change the file stays untouched, and false tells the office to keep its
      // own line-up; after true it copies the proposed one.
      if (same(proposed, current)) return false;
      storeLineUp(files, proposed);
      return true;
    }
    // Any other key falls through to another draw and another wait.
    if (key == "N" || key == "Q" || key == "\x1b") return false;
  }
}

void LineUpHelper::draw() {
  drawSuiteScreen(console, " T H E   L I N E - U P   H E L P E R ");
  for (const int column : {3, 42})
    printBar(console, 5, column, " SLOT NOW             PROPOSED      ");
  int changes = 0;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    if (slot == KickerSlot || slot == PunterSlot) continue;
    // Slots after the kicker and punter move back two to close the gap those leave.
    const int k = slot < KickerSlot ? slot : slot - 2;  // 26 rows in two columns
    // Row 13 of the list lands on screen row 18, and the 14th starts again at row 6 in the
    // right-hand column.
    const int row = FirstRow + (k - 1) % 13;
    const int column = k <= 13 ? 3 : 42;
    const bool changed = proposed[slot] != current[slot];
    changes += changed ? 1 : 0;
    printAt(console, row, column + 1, slotLabel(slot));
    printAt(console, row, column + 5, playerText(squad, current[slot]));
    printAt(console, row, column + 21, playerText(squad, proposed[slot]), changed ? Figures : Text);
  }
  printAt(console, 20, 4,
          changes == 0 ? "The line-up is the best the squad allows."
                       : commaNumber(changes) + (changes == 1 ? " change" : " changes") +
                             " proposed (in brown); Y writes them. * injured");
  printTitle(console, 24, " Y: write it   N: keep the line-up ");
  printKeyLine(console, "Y: write the proposal  N Q: keep the line-up  F1 ?: help");
}

}  // namespace sideline::suite
