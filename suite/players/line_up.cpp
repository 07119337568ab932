// The line-up helper's choice: the proposal and the injured replaced.
#include "suite/players/line_up.h"

#include <algorithm>
#include <iterator>

#include "suite/players/squad_layout.h"

namespace sideline::suite {

namespace {

// The best fit player of the position not yet taken; 0 when none.
int bestFree(const Squad& squad, std::string_view position, const Table<bool, SquadSize>& taken) {
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    if (taken[p] || !fitToPlay(squad[p]) || squad[p].position != position) continue;
    if (best == 0 || squad[p].ability > squad[best].ability) best = p;
  }
  return best;
}

// The best fit free player of any field position (never the kicker or the punter).
int bestFreeAnywhere(const Squad& squad, const Table<bool, SquadSize>& taken) {
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    const SquadPlayer& player = squad[p];
    if (taken[p] || !fitToPlay(player) || player.position == "K" || player.position == "P")
      continue;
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
  if (isSquadPlace(own) && !taken[own] && fitToPlay(squad[own])) return own;
  if (const int p = bestFreeRelated(squad, position, taken); p != 0) return p;
  if (const int p = bestFreeAnywhere(squad, taken); p != 0) return p;
  return own;
}

// Fills the slots that refill says, in slot order: the field first, the returners from the
// players left on the bench.
template <class Refill>
LineUp fill(const Squad& squad, const LineUp& current, Refill&& refill) {
  LineUp next = current;
  Table<bool, SquadSize> taken;
  for (int slot = 1; slot <= FieldSlots; ++slot) {
    const int own = current[slot];
    if (!refill(slot) && isSquadPlace(own)) taken[own] = true;
  }
  for (int slot = 1; slot <= FieldSlots; ++slot) {
    if (!refill(slot)) continue;
    const int place = choose(squad, slot, current[slot], taken);
    next[slot] = static_cast<Int>(place);
    if (isSquadPlace(place)) taken[place] = true;
  }
  Table<bool, SquadSize> returning = taken;
  for (int slot = KickerSlot + 2; slot <= LineUpSize; ++slot) {
    const int own = current[slot];
    if (!refill(slot) && isSquadPlace(own)) returning[own] = true;
  }
  for (int slot = KickerSlot + 2; slot <= LineUpSize; ++slot) {
    if (!refill(slot)) continue;
    const int place = choose(squad, slot, current[slot], returning);
    next[slot] = static_cast<Int>(place);
    if (isSquadPlace(place)) returning[place] = true;
  }
  return next;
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
  return fill(squad, current, [](int slot) { return slot != KickerSlot && slot != PunterSlot; });
}

LineUp replaceInjured(const Squad& squad, const LineUp& current) {
  return fill(squad, current, [&](int slot) {
    const int own = current[slot];
    return slot != KickerSlot && slot != PunterSlot && isSquadPlace(own) && !fitToPlay(squad[own]);
  });
}

int injuredInLineUp(const Squad& squad, const LineUp& lineUp) {
  int n = 0;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    const int p = lineUp[slot];
    n += isSquadPlace(p) && !fitToPlay(squad[p]) ? 1 : 0;
  }
  return n;
}

}  // namespace sideline::suite
