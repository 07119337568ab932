// The stand-ins' drawing helpers.
#include "suite/screen/suite_screen.h"

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"

namespace sideline::suite {

// The banner is printed last, so neither the blanking nor the frame can cover it.
void drawSuiteScreen(Console& console, std::string_view banner) {
  console.setColours(Text, 0);
  console.clearRows(1, 3);
  drawFrame(console);
  printTitle(console, 2, banner);
}

// Restores the text colours at the end, so that the next plain print does not come out as a bar.
void printBar(Console& console, int row, int column, std::string_view text) {
  console.moveTo(row, column);
  console.setColours(Bar, BarBackground);
  console.printText(text);
  console.setColours(Text, 0);
}

void printTitle(Console& console, int row, std::string_view text) {
  printBar(console, row, titleColumn(40, text), text);
}

void printAt(Console& console, int row, int column, std::string_view text, int foreground) {
  console.moveTo(row, column);
  console.setColours(foreground, 0);
  console.printText(text);
  console.setColours(Text, 0);
}

// The flush stands after the prompt and the bell and right before the read, so a key typed before
// the prompt was seen cannot answer it.
std::string promptForKey(Console& console, std::string_view prompt) {
  printTitle(console, 24, prompt);
  console.printText("\a");
  console.flushKeys();
  return readKey(console);
}

std::string readKey(Console& console) {
  const std::string key = console.waitKey();
  // The second wait fetches the scan code; left waiting, it would pass for the next key. It is not
  // upper-cased, since a code from 97 to 122 would be changed as if it were a small letter.
  if (key == std::string(1, '\0')) return key + console.waitKey();
  return upperCase(key);
}

bool isHelpKey(const std::string& key) {
  // The braces build a string of two bytes; a literal starting with a zero byte would end there
  // and come out empty.
  return key == "?" || key == std::string{'\0', static_cast<char>(F1Scan)};
}

void printKeyLine(Console& console, std::string_view keys) {
  console.setColours(Text, 0);
  console.clearRows(25, 25);
  // From column 2, 78 characters end at column 79.
  printAt(console, 25, 2, cut(keys, 78), KeyHelp);
}

// The lines run down from row 8 unchecked, so a long list would reach the prompt on row 24. The
// caller's screen is not restored and must be drawn again.
void showHelpScreen(Console& console, std::string_view title,
                    std::initializer_list<std::string_view> lines) {
  drawFrame(console);
  printTitle(console, 5, title);
  int row = 8;
  for (std::string_view line : lines) printAt(console, row++, 6, cut(line, 72));
  printKeyLine(console, "Any key: back to the screen");
  printAnyKeyPrompt(console);
  readKey(console);
}

void printAnyKeyPrompt(Console& console) {
  // The text is 27 characters wide, so from column 27 it ends at 53 and is centred on 40. The bell
  // takes no column.
  console.moveTo(24, 27);
  console.setColours(0, 7);
  console.printText(" Press any key to continue \a");
  console.setColours(Text, 0);
}

std::string cut(std::string_view text, std::size_t width) {
  return std::string(text.substr(0, width));
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Cutting first keeps the subtraction from going below zero, which would wrap to a huge unsigned
// count.
std::string leftAligned(std::string_view text, std::size_t width) {
  std::string cutText = cut(text, width);
  return cutText + std::string(width - cutText.size(), ' ');
}

}  // namespace sideline::suite
