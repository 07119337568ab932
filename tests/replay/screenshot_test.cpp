// The SVG of a screen file: backgrounds, glyphs in their cells and colours, the box strokes,
// blinking shown plain, and the screenshot verb on a file.
#include <gtest/gtest.h>

#include "common/console/screen_file.h"
#include "support/test_support.h"
#include "tools/replay/replay.h"

namespace sideline {
namespace {

constexpr int W = 10;  // a cell's pixels
constexpr int H = 20;

std::string px(int value) {
  return std::to_string(value);
}

Screen sample() {
  Screen screen;
  const char* text = "A&<";
  for (int column = 1; column <= 3; ++column) {
    screen.cells[0][column - 1] = Cell{static_cast<unsigned char>(text[column - 1]), 14, 1};
  }
  screen.cells[1][0] = Cell{218, 7, 0};       // ┌
  screen.cells[2][4] = Cell{'Z', 16 + 2, 0};  // blinking green
  screen.cells[2][5] = Cell{'z', 2, 0};
  screen.cursorRow = 3;
  screen.cursorColumn = 5;
  return screen;
}

TEST(Screenshot, CellsAreDrawnInPlaceWithTheirColours) {
  const std::string svg = replay::screenSvg(sample());
  const std::string expected[] = {
      "width=\"" + px(80 * W) + "\" height=\"" + px(25 * H) + "\"",
      // the light blue background of the three cells, and no other
      "<rect x=\"0\" y=\"0\" width=\"" + px(3 * W) + "\" height=\"" + px(H) +
          "\" fill=\"#0000aa\"/>",
      // yellow glyphs, one x a cell, the XML characters escaped
      "<text x=\"0 " + px(W) + " " + px(2 * W) + "\" y=\"15\" fill=\"#ffff55\">A&amp;&lt;</text>",
      // the corner as two strokes from the cell's middle: down and right
      "<path d=\"M" + px(W / 2) + " " + px(H + H / 2) + "V" + px(2 * H) + "M" + px(W / 2) + " " +
          px(H + H / 2) + "H" + px(W) + "\" stroke=\"#aaaaaa\"",
      // blinking shown as the plain colour, one run with the plain cell after it
      "<text x=\"" + px(4 * W) + " " + px(5 * W) + "\" y=\"" + px(2 * H + 15) +
          "\" fill=\"#00aa00\">Zz</text>",
      // the cursor under its cell
      "<rect x=\"" + px(4 * W) + "\" y=\"" + px(3 * H - 3) + "\" width=\"" + px(W) + "\"",
  };
  for (const std::string& part : expected) EXPECT_NE(svg.find(part), std::string::npos) << part;
  // The backdrop, the one background run and the cursor; black cells add nothing.
  const auto rects = [](const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("<rect"); at != std::string::npos;
         at = text.find("<rect", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(rects(svg), 3);
  Screen hidden = sample();
  hidden.cursorShown = false;
  EXPECT_EQ(rects(replay::screenSvg(hidden)), 2);
}

TEST(Screenshot, TheCommandDrawsAScreenFileAndRefusesAnythingElse) {
  testing::ScratchFolder folder;
  writeScreenFile(folder.root() / "screen.txt", sample());
  const auto run = [&](const std::string& in) {
    return testing::runSideline("screenshot " + in + " --svg screen.svg", folder.root()).status;
  };
  ASSERT_EQ(run("screen.txt"), 0);
  EXPECT_EQ(testing::readBytes(folder.root() / "screen.svg"), replay::screenSvg(sample()));
  testing::writeBytes(folder.root() / "other.txt", "not a screen\n");
  EXPECT_EQ(run("other.txt"), 1);
  EXPECT_EQ(run("missing.txt"), 1);
  EXPECT_EQ(run(""), 2);  // no screen file: a usage error
}

}  // namespace
}  // namespace sideline
