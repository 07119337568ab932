// The best line-up the squad allows: for each slot the fit player of the best ability of the
// slot's position, nobody twice in slots 1 to 22, the returners from the bench; and the
// replacement of injured starters. The office's line-up helper shows it
// (suite/office/line_up_screen.h); with the matches left to run, the office replaces the injured.
#pragma once

#include <string_view>

#include "common/data/squad.h"

namespace sideline::suite {

// The positions the helper fills slots 1 to 22 and 25 to 28 with; slots 23 and 24 (kicker
// and punter), which the hub's team change never changes, stay as they are.
std::string_view slotPosition(int slot);

// The best line-up: every slot's best fit player of its position; when none is fit, the
// slot's own player if he is fit and free, else the best fit free player of a related
// position (CB and S; DE, NT and LB; C, G and T; RB, WR and TE), else of any field position,
// else the slot's own player.
LineUp proposeLineUp(const Squad& squad, const LineUp& current);
// Only the injured players of the line-up replaced, by the same rules; the others stay.
LineUp replaceInjured(const Squad& squad, const LineUp& current);
// How many slots hold an injured player.
int injuredInLineUp(const Squad& squad, const LineUp& lineUp);

inline bool fitToPlay(const SquadPlayer& player) {
  return player.injuryWeeks <= 0;
}
inline bool isSquadPlace(int place) {
  return place >= 1 && place <= SquadSize;
}

}  // namespace sideline::suite
