// The line-up helper: the proposal, the injured replaced, and the screen of the changes.
#include "suite/line_up_helper.h"

#include <algorithm>
#include <iterator>

#include "common/numbers/number_text.h"
#include "suite/league_maker.h"
#include "suite/player_maker.h"
#include "suite/suite_screen.h"

namespace sideline::suite {

namespace {

// Builds a line-up by filling its slots from the squad and offers it to the manager beside the
// present one. proposeLineUp and replaceInjured share fill and differ just in the test they pass,
// which says slot by slot whether to refill. choose then names a squad place, and tables of taken
// places keep one slot's search from picking another slot's man. Slots and places count from 1; a
// place outside 1 to SquadSize counts as nobody. LineUpHelper::run loads squad and line-up before
// proposing, because the proposal, the screen and the comparison before writing all read them.
constexpr int FirstRow = 6;
constexpr int FieldSlots = 22;
constexpr int KickerSlot = 23;
constexpr int PunterSlot = 24;

bool fit(const SquadPlayer& player) {
  return player.injuryWeeks <= 0;
}

bool validPlace(int place) {
  return place >= 1 && place <= SquadSize;
}

// The best fit player of the position not yet taken; 0 when none.
int bestFree(const Squad& squad, std::string_view position, const Table<bool, SquadSize>& taken) {
  // Zero can stand for nobody because places start at 1. The strict comparison below keeps the
  // lower place on a tie: with ability 80 at places 4 and 9, place 4 is returned.
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    if (taken[p] || !fit(squad[p]) || squad[p].position != position) continue;
    if (best == 0 || squad[p].ability > squad[best].ability) best = p;
  }
  return best;
}

// The best fit free player of any field position (never the kicker or the punter).
int bestFreeAnywhere(const Squad& squad, const Table<bool, SquadSize>& taken) {
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    const SquadPlayer& player = squad[p];
    if (taken[p] || !fit(player) || player.position == "K" || player.position == "P") continue;
    if (best == 0 || player.ability > squad[best].ability) best = p;
  }
  return best;
}

// The positions that stand in for one another when a position has nobody fit: the backs of
// the defence, its front, the offensive line, the ball carriers and receivers.
constexpr std::string_view Related[][4] = {
    {"CB", "S", "", ""}, {"DE", "NT", "LB", ""}, {"C", "G", "T", ""}, {"RB", "WR", "TE", ""}};

int bestFreeRelated(const Squad& squad, std::string_view position,
                    const Table<bool, SquadSize>& taken) {
  int best = 0;
  for (const auto& group : Related) {
    if (std::find(std::begin(group), std::end(group), position) == std::end(group)) continue;
    for (std::string_view other : group) {
      // Empty entries pad the shorter groups to four, and the position itself was already searched
      // by choose. For DE with a free NT of 70 and a free LB of 74, the LB is returned, since
      // ability decides and not the order in the group.
      if (other.empty() || other == position) continue;
      const int p = bestFree(squad, other, taken);
      if (p != 0 && (best == 0 || squad[p].ability > squad[best].ability)) best = p;
    }
  }
  return best;
}

int choose(const Squad& squad, int slot, int own, const Table<bool, SquadSize>& taken) {
  const std::string_view position = slotPosition(slot);
  if (const int p = bestFree(squad, position, taken); p != 0) return p;
  // Whoever passes this test plays out of his position: a fit, free man of the slot's position
  // would have made the first search succeed. validPlace comes first because it guards both table
  // lookups.
  if (validPlace(own) && !taken[own] && fit(squad[own])) return own;
  if (const int p = bestFreeRelated(squad, position, taken); p != 0) return p;
  if (const int p = bestFreeAnywhere(squad, taken); p != 0) return p;
  // The last resort is returned unchecked, so the slot keeps what it had, be it an injured player
  // or no valid place. That is why fill tests the place again before marking it.
  return own;
}

// Fills the slots that refill says, in slot order: the field first, the returners from the
// players left on the bench.
template <class Refill>
LineUp fill(const Squad& squad, const LineUp& current, Refill&& refill) {
  // Slots that refill declines keep their value through this copy. The tests go on reading current
  // and not next, so filling one slot can't change the answer for a later one.
  LineUp next = current;
  Table<bool, SquadSize> taken;
  // Kept players are marked before the first slot is filled. Otherwise a refilled slot 3 could
  // take the man who stays in slot 15.
  for (int slot = 1; slot <= FieldSlots; ++slot) {
    const int own = current[slot];
    if (!refill(slot) && validPlace(own)) taken[own] = true;
  }
  for (int slot = 1; slot <= FieldSlots; ++slot) {
    if (!refill(slot)) continue;
    const int place = choose(squad, slot, current[slot], taken);
    next[slot] = static_cast<Int>(place);
    if (validPlace(place)) taken[place] = true;
  }
  // Starting from the field's players sends the returner slots to the bench first. Kept returners
  // are marked as well, before the search, for the same reason as on the field.
  Table<bool, SquadSize> returning = taken;
  for (int slot = KickerSlot + 2; slot <= LineUpSize; ++slot) {
    const int own = current[slot];
    if (!refill(slot) && validPlace(own)) returning[own] = true;
  }
  for (int slot = KickerSlot + 2; slot <= LineUpSize; ++slot) {
    if (!refill(slot)) continue;
    const int place = choose(squad, slot, current[slot], returning);
    next[slot] = static_cast<Int>(place);
    if (validPlace(place)) returning[place] = true;
  }
  return next;
}

std::string slotLabel(int slot) {
  // The defence counts from 1 again: slot 11 is O11, slot 12 is D1 and slot 22 is D11.
  if (slot <= FieldSlots)
    return (slot <= 11 ? "O" : "D") + commaNumber(slot <= 11 ? slot : slot - 11);
  if (slot == KickerSlot) return "K";
  if (slot == PunterSlot) return "P";
  return slot <= 26 ? "PR" : "KR";
}

// "WR Nelson     75", an injured player marked with a star.
std::string playerText(const Squad& squad, int place) {
  if (!validPlace(place)) return "-";
  const SquadPlayer& p = squad[place];
  std::string text = cut(p.position, 2);
  // Cutting the position to 2 and the surname to 8 leaves at most 11 characters before the second
  // padding. Both paddings are unsigned subtractions, so a longer text would wrap to a huge count;
  // keep the widths in step.
  text += std::string(3 - text.size(), ' ') + cut(surnameOf(p.name), 8);
  text += std::string(12 - text.size(), ' ') + commaNumber(int{p.ability});
  return fit(p) ? text : text + "*";
}

bool same(const LineUp& a, const LineUp& b) {
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    if (a[slot] != b[slot]) return false;
  }
  return true;
}

}  // namespace

std::string_view slotPosition(int slot) {
  if (slot >= 1 && slot <= FieldSlots) return SlotPositions[slot - 1];
  if (slot == KickerSlot) return "K";
  if (slot == PunterSlot) return "P";
  if (slot > PunterSlot && slot <= LineUpSize) return ReturnerPositions[slot - PunterSlot - 1];
  return "";
}

LineUp proposeLineUp(const Squad& squad, const LineUp& current) {
  // Nothing on the field is kept, so players may also trade slots: of two slots with the same
  // position, the lower one gets the better man.
  return fill(squad, current, [](int slot) { return slot != KickerSlot && slot != PunterSlot; });
}

LineUp replaceInjured(const Squad& squad, const LineUp& current) {
  return fill(squad, current, [&](int slot) {
    const int own = current[slot];
    // A slot without a valid place is left alone, and the check must precede the squad lookup.
    return slot != KickerSlot && slot != PunterSlot && validPlace(own) && !fit(squad[own]);
  });
}

int injuredInLineUp(const Squad& squad, const LineUp& lineUp) {
  int n = 0;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    const int p = lineUp[slot];
    // This counts slots, so an injured starter who also returns kicks counts twice. Slots 23 and
    // 24 count too, though replaceInjured never refills them.
    n += validPlace(p) && !fit(squad[p]) ? 1 : 0;
  }
  return n;
}

bool LineUpHelper::run() {
  loadSquad(files, squad);
  loadLineUp(files, current);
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
      if (same(proposed, current)) return false;
      storeLineUp(files, proposed);
      return true;
    }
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
    // Closes the gap left by the kicker and the punter: slot 25 gives k 23, which lands on row 6 +
    // 22 % 13 = 15 of the right column. Rows run from 6 to 18.
    const int k = slot < KickerSlot ? slot : slot - 2;  // 26 rows in two columns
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
