/*
 * Turns the difference between two screens into terminal escape sequences and wraps such output as
 * a timed JSON event line, as asciicast recordings use. ansiChanges sends only changed cells, and
 * castFrame quotes its text through jsonString. Nothing is remembered between calls, so from must
 * be the screen the terminal shows now.
 */
#include "common/devices/ansi_frames.h"

#include <cstdio>

#include "common/console/code_page_437.h"

namespace sideline {

namespace {

// The text palette's colour numbers as the terminal numbers them.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Foreground bits 0 to 2 are the colour, 8 makes it bright and 16 makes it blink. Foreground 30 on
// background 1 gives "0;5;93;44"; the leading 0 clears an earlier blink.
std::string colours(const Cell& cell) {
  const int foreground = cell.foreground & 15;
  std::string text = "\x1b[0;";
  if (cell.foreground & 16) text += "5;";
  text += std::to_string((foreground & 8 ? 90 : 30) + AnsiColour[foreground & 7]);
  text += ";" + std::to_string(40 + AnsiColour[cell.background & 7]) + "m";
  return text;
}

}  // namespace

std::string ansiChanges(const Screen& from, const Screen& to) {
  std::string out;
  int atRow = -1;  // where the terminal's cursor stands after the last glyph; -1 unknown
  int atColumn = -1;
  const Cell* pen = nullptr;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell& cell = to.cells[row][column];
      if (cell == from.cells[row][column]) continue;
      if (row != atRow || column != atColumn) {
        out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
      }
      if (!pen || pen->foreground != cell.foreground || pen->background != cell.background) {
        out += colours(cell);
      }
      pen = &cell;
      appendUtf8(out, unicodeOf(cell.character));
      atRow = row;
      // After the last column terminals may hold the cursor or wrap it, so the position counts as
      // unknown and the next glyph gets an explicit move.
      atColumn = column + 1 < ScreenColumns ? column + 1 : -1;
    }
  }
  // Drawing moves the cursor, so its place is sent again after any glyph. Equal screens with equal
  // cursors give an empty string.
  if (!out.empty() || from.cursorRow != to.cursorRow || from.cursorColumn != to.cursorColumn ||
      from.cursorShown != to.cursorShown) {
    out += "\x1b[0m\x1b[" + std::to_string(to.cursorRow) + ";" + std::to_string(to.cursorColumn) +
           "H" + (to.cursorShown ? "\x1b[?25h" : "\x1b[?25l");
  }
  return out;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
    // control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string castFrame(double seconds, std::string_view output) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", seconds);
  return std::string("[") + time + ", \"o\", " + jsonString(output) + "]\n";
}

}  // namespace sideline
