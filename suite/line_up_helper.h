// The office's line-up helper: the best line-up the squad allows (the fit player of the best
// ability for each slot's position, nobody twice in slots 1 to 22, the returners from the
// bench), shown beside the line-up of team.dat and written only when the manager accepts; and
// the replacement of injured starters when the matches run by themselves.
#pragma once

#include <string>

#include "common/console/console.h"
#include "common/data/squad.h"
#include "common/files/files.h"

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

class LineUpHelper {
 public:
  LineUpHelper(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  // Loads, proposes and shows the changes; writes team.dat when the manager accepts (Y).
  // True when it wrote.
  bool run();
  void draw();

  Console& console;
  Files& files;
  Squad squad;
  LineUp current;
  LineUp proposed;
};

}  // namespace sideline::suite
