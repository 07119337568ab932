// The office's line-up helper (U): the best line-up the squad allows (suite/players/line_up.h)
// shown beside the line-up of team.dat, the changes in brown, and written only when the
// manager accepts.
#pragma once

#include "common/console/console.h"
#include "common/data/squad.h"
#include "common/files/files.h"

namespace sideline::suite {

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
