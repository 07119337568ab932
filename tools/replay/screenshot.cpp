// A screen file drawn as SVG: one cell 10 by 20 pixels, the backgrounds as rectangles, the
// glyphs as text placed cell by cell, the single-line box characters as strokes so that the
// frames join whatever font shows the text. Blinking is shown as plain.
#include <fstream>
#include <iostream>

#include "common/console/code_page_437.h"
#include "common/console/screen_file.h"
#include "tools/replay/replay.h"

namespace sideline::replay {

namespace {

constexpr int CellWidth = 10;
constexpr int CellHeight = 20;

// Indexed by a cell's colour number: foregrounds are masked with 15 and reach all sixteen entries,
// backgrounds with 7 and reach the first eight, so no cell can index past the end.
constexpr const char* Palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// The arms of a single-line box character: up, down, left, right; 0 for any other character.
int boxArms(unsigned char code) {
  // screenSvg tests these same bits as the plain numbers 1, 2, 4 and 8 in its table of ends, so
  // the two must change together.
  constexpr int Up = 1, Down = 2, Left = 4, Right = 8;
  switch (code) {
    case 179:
      return Up | Down;
    case 180:
      return Up | Down | Left;
    case 191:
      return Down | Left;
    case 192:
      return Up | Right;
    case 193:
      return Up | Left | Right;
    case 194:
      return Down | Left | Right;
    case 195:
      return Up | Down | Right;
    case 196:
      return Left | Right;
    case 197:
      return Up | Down | Left | Right;
    case 217:
      return Up | Left;
    case 218:
      return Down | Right;
    default:
      return 0;
  }
}

// The result is placed as element text, never inside an attribute, so quotes can stay as they are;
// everything else goes out as UTF-8.
void appendEscaped(std::string& out, char32_t glyph) {
  switch (glyph) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      appendUtf8(out, glyph);
  }
}

}  // namespace

std::string screenSvg(const Screen& screen) {
  const int width = ScreenColumns * CellWidth;
  const int height = ScreenRows * CellHeight;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                    std::to_string(width) + " " + std::to_string(height) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
  // Backgrounds: one rectangle per run of a colour along a row.
  for (int row = 0; row < ScreenRows; ++row) {
    // The loop has no step of its own: column jumps to the end of each run. A run holds at least
    // its first cell, which matches its own colour, so the loop moves on.
    for (int column = 0; column < ScreenColumns;) {
      const int background = screen.cells[row][column].background & 7;
      int end = column;
      while (end < ScreenColumns && (screen.cells[row][end].background & 7) == background) ++end;
      // Black runs need no rectangle, since the whole picture was filled with black first.
      if (background != 0) {
        svg += "<rect x=\"" + std::to_string(column * CellWidth) + "\" y=\"" +
               std::to_string(row * CellHeight) + "\" width=\"" +
               std::to_string((end - column) * CellWidth) + "\" height=\"" +
               std::to_string(CellHeight) + "\" fill=\"" + Palette[background] + "\"/>\n";
      }
      column = end;
    }
  }
  svg +=
      "<g font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"16\" "
      "xml:space=\"preserve\">\n";
  for (int row = 0; row < ScreenRows; ++row) {
    // Text is placed by its baseline, 15 pixels down in the 20-pixel row, which leaves 5 below for
    // descenders: row 2 starts at 40 and its baseline is 55.
    const int baseline = row * CellHeight + 15;
    for (int column = 0; column < ScreenColumns;) {
      const Cell& first = screen.cells[row][column];
      const int foreground = first.foreground & 15;
      // A run of one colour; blanks and box strokes end it.
      std::string xs;
      // xs and glyphs grow together, one x for each character, so that every glyph sits on its
      // cell whatever width the font gives it: "AB" from column 3 is written with x="30 40".
      std::string glyphs;
      int end = column;
      while (end < ScreenColumns) {
        const Cell& cell = screen.cells[row][end];
        const char32_t glyph = unicodeOf(cell.character);
        // The background does not end a run, because the rectangles are already drawn beneath the
        // text.
        if ((cell.foreground & 15) != foreground || glyph == U' ' || boxArms(cell.character)) break;
        if (!xs.empty()) xs += ' ';
        xs += std::to_string(end * CellWidth);
        appendEscaped(glyphs, glyph);
        ++end;
      }
      // An empty run means the first cell is itself a blank or a box character, as its colour
      // always matches. It is handled alone, and column must advance here or the loop would never
      // end.
      if (end == column) {
        const int arms = boxArms(first.character);
        if (arms) {
          // A stroke from the cell's middle to each edge that has an arm.
          const std::string middle = "M" + std::to_string(column * CellWidth + CellWidth / 2) +
                                     " " + std::to_string(row * CellHeight + CellHeight / 2);
          const std::pair<int, std::string> ends[] = {
              {1, "V" + std::to_string(row * CellHeight)},
              {2, "V" + std::to_string((row + 1) * CellHeight)},
              {4, "H" + std::to_string(column * CellWidth)},
              {8, "H" + std::to_string((column + 1) * CellWidth)}};
          // Each arm starts again from the middle, because the stroke before it left the pen at an
          // edge. Code 218 (down and right) at row 1, column 2 gives "M25 30V40M25 30H30".
          std::string path;
          for (const auto& [arm, to] : ends) {
            if (arms & arm) path += middle + to;
          }
          svg += "<path d=\"" + path + "\" stroke=\"" + Palette[foreground] +
                 "\" stroke-width=\"2\" stroke-linecap=\"square\" fill=\"none\"/>\n";
        }
        ++column;
        continue;
      }
      svg += "<text x=\"" + xs + "\" y=\"" + std::to_string(baseline) + "\" fill=\"" +
             Palette[foreground] + "\">" + glyphs + "</text>\n";
      column = end;
    }
  }
  svg += "</g>\n";
  // The cursor counts from 1 and the cells from 0. This test also guards the lookup of the cell's
  // colour below, which would otherwise read outside the array.
  const bool cursorOnScreen = screen.cursorRow >= 1 && screen.cursorRow <= ScreenRows &&
                              screen.cursorColumn >= 1 && screen.cursorColumn <= ScreenColumns;
  if (screen.cursorShown && cursorOnScreen) {
    // A bar two pixels high near the foot of the cell, in that cell's own foreground colour: for
    // cursor row 1 it starts at y 17. It comes last so that it lies over the text.
    svg += "<rect x=\"" + std::to_string((screen.cursorColumn - 1) * CellWidth) + "\" y=\"" +
           std::to_string(screen.cursorRow * CellHeight - 3) + "\" width=\"" +
           std::to_string(CellWidth) + "\" height=\"2\" fill=\"" +
           Palette[screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1].foreground & 15] +
           "\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace sideline::replay
