// The asciicast's terminal output: a change of the background alone is a change of the cell,
// drawn with its colours, and the pen is set again wherever the colours change along a row.
#include "common/devices/ansi_frames.h"

#include <gtest/gtest.h>

namespace sideline {
namespace {

TEST(AnsiFrames, ABackgroundThatAloneChangesIsDrawnInItsColours) {
  Screen from;
  from.cells[2][10] = Cell{'A', 14, 1};
  from.cells[2][11] = Cell{'A', 14, 1};
  from.cells[2][12] = Cell{'A', 14, 1};
  Screen to = from;
  to.cells[2][10].background = 4;  // red under the same yellow A
  to.cells[2][12].background = 2;  // green, after an unchanged cell
  // Yellow is bright 3 (93); red 4 and green 2 are 41 and 42 in the terminal's numbering.
  EXPECT_EQ(ansiChanges(from, to),
            "\x1b[3;11H\x1b[0;93;41mA"
            "\x1b[3;13H\x1b[0;93;42mA"
            "\x1b[0m\x1b[1;1H\x1b[?25h");
  // Two neighbours that differ by the background only each get their pen.
  Screen side = from;
  side.cells[2][10].background = 4;
  side.cells[2][11].background = 5;
  EXPECT_EQ(ansiChanges(from, side).substr(0, 29), "\x1b[3;11H\x1b[0;93;41mA\x1b[0;93;45mA");
}

}  // namespace
}  // namespace sideline
