// Records 1 and 18 of SCORE.DAT.
#include "common/data/season_control.h"

namespace sideline {

// The caller loads record 1 first; this only takes the items from the buffer, in the order
// writeSeasonControl puts them there.
SeasonControl readSeasonControl(Files& files, int number) {
  SeasonControl c;
  files.readItems(number, c.carriedA, c.matchWeek, c.lastPointsFor, c.lastPointsAgainst, c.carriedB,
                  c.flagA);
  return c;
}

void writeSeasonControl(Files& files, int number, const SeasonControl& c) {
  files.writeItems(number, {int{c.carriedA}, int{c.matchWeek}, int{c.lastPointsFor},
                            int{c.lastPointsAgainst}, int{c.carriedB}, int{c.flagA}});
}

Int readFlagB(Files& files, int number) {
  Int flagB = 0;
  files.readItems(number, flagB);
  return flagB;
}

void writeFlagB(Files& files, int number, Int flagB) {
  files.writeItems(number, {int{flagB}});
}

// Only values above zero count: flagA -1 with flagB 0 gives 0, while flagA 0 with flagB 2 gives 1.
Int matchFlagOf(const SeasonControl& control, Int flagB) {
  return control.flagA > 0 || flagB > 0 ? 1 : 0;
}

}  // namespace sideline
