// The stand-ins' drawing helpers.
#include "suite/suite_screen.h"

#include "common/furniture.h"
#include "common/number_text.h"

namespace sideline::suite {

// Places coloured text on the console for the screens built on it. Titles go through printBar, and
// both it and printAt set the colours back to Text on 0, so the next print starts from plain text.
void drawSuiteScreen(Console& console, std::string_view banner) {
  console.setColours(Text, 0);
  console.clearRows(1, 3);
  drawFrame(console);
  printTitle(console, 2, banner);
}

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

// Keys typed before the prompt are thrown away, so only a later one can answer, and upper case
// lets callers compare with one form of a letter.
std::string promptForKey(Console& console, std::string_view prompt) {
  printTitle(console, 24, prompt);
  console.printText("\a");
  console.flushKeys();
  return upperCase(console.waitKey());
}

void pressFreshKey(Console& console) {
  console.flushKeys();
  pressAnyKey(console);
}

// Text shorter than width comes back whole, without padding.
std::string cut(std::string_view text, std::size_t width) {
  return std::string(text.substr(0, width));
}

}  // namespace sideline::suite
