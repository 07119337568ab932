// Reading and writing the screen file.
#include "common/console/screen_file.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/console/code_page_437.h"
#include "common/files/files.h"

namespace sideline {

namespace {

// The position of a digit is the foreground colour, 0 to 31: '7' is 7, 'A' is 10, 'V' is 31.
// Writer and parser share this string, so its order is part of the file format.
constexpr std::string_view ForegroundDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

// The views point into text, which must outlive them. A line end at the very end adds no empty
// line: "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A row is measured in characters, not bytes, because one cell may take several bytes of UTF-8.
// Too few characters, one without a code, or anything left over refuses the row; cells may then be
// partly filled.
bool parseRow(std::string_view line, std::array<Cell, ScreenColumns>& cells) {
  std::size_t i = 0;
  for (Cell& cell : cells) {
    if (i >= line.size()) return false;
    const int code = codeOf(nextUtf8(line, i));
    if (code < 0) return false;
    cell.character = static_cast<unsigned char>(code);
  }
  return i == line.size();
}

bool parseColours(std::string_view line, std::array<Cell, ScreenColumns>& cells) {
  // This exact length keeps both indexes below inside the line. A pair such as "E1" then gives
  // foreground 14 on background 1.
  if (line.size() != 2 * ScreenColumns) return false;
  for (int column = 0; column < ScreenColumns; ++column) {
    const std::size_t foreground = ForegroundDigits.find(line[2 * column]);
    const char background = line[2 * column + 1];
    if (foreground == std::string_view::npos || background < '0' || background > '7') return false;
    cells[column].foreground = static_cast<unsigned char>(foreground);
    cells[column].background = static_cast<unsigned char>(background - '0');
  }
  return true;
}

bool parseCursor(std::string_view line, Screen& screen) {
  std::istringstream in{std::string(line)};
  int row = 0, column = 0, shown = 0;
  if (!(in >> row >> column >> shown)) return false;
  // Cursor positions count from 1, unlike the indexes of the cells.
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) return false;
  if (shown != 0 && shown != 1) return false;
  screen.cursorRow = row;
  screen.cursorColumn = column;
  screen.cursorShown = shown == 1;
  return true;
}

}  // namespace

std::string screenFileText(const Screen& screen) {
  std::string text;
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) appendUtf8(text, unicodeOf(cell.character));
    text.push_back('\n');
  }
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) {
      // The masks keep the index within the 32 digits and the background to one digit, so
      // parseColours accepts whatever is written here.
      text.push_back(ForegroundDigits[cell.foreground & 31]);
      text.push_back(static_cast<char>('0' + (cell.background & 7)));
    }
    text.push_back('\n');
  }
  text += std::to_string(screen.cursorRow) + " " + std::to_string(screen.cursorColumn) + " " +
          (screen.cursorShown ? "1" : "0") + "\n";
  return text;
}

std::optional<Screen> parseScreenFile(std::string_view text) {
  const std::vector<std::string_view> lines = splitLines(text);
  // With 25 rows this asks for 51 lines: 0 to 24 characters, 25 to 49 colours, 50 the cursor. The
  // fixed count also makes the indexing below valid.
  if (lines.size() != 2 * ScreenRows + 1) return std::nullopt;
  Screen screen;
  for (int row = 0; row < ScreenRows; ++row) {
    if (!parseRow(lines[row], screen.cells[row])) return std::nullopt;
    if (!parseColours(lines[ScreenRows + row], screen.cells[row])) return std::nullopt;
  }
  if (!parseCursor(lines[2 * ScreenRows], screen)) return std::nullopt;
  return screen;
}

std::optional<Screen> readScreenFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return parseScreenFile(bytes.str());
}

// The partial file is made anew (mkstemp), never through a link planted under its name.
void writeScreenFile(const std::filesystem::path& path, const Screen& screen) {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces the old file in one step. mkstemp puts the real name in place of the X's, and rename
  // and unlink rely on that.
  std::string partial = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(partial.data());
  if (fd < 0) return;
  const bool whole = writeWhole(fd, screenFileText(screen)) == 0;
  // The file is closed first, whether or not the write succeeded, since close can still report a
  // write error. Only a complete file is renamed; otherwise the temporary one is removed and the
  // previous screen file stays.
  if (::close(fd) != 0 || !whole || ::rename(partial.c_str(), path.c_str()) != 0) {
    ::unlink(partial.c_str());
  }
}

std::optional<std::filesystem::path> screenFileFromEnvironment() {
  const char* path = std::getenv("SIDELINE_SCREEN");
  if (!path || !*path) return std::nullopt;
  return std::filesystem::path(path);
}

}  // namespace sideline
