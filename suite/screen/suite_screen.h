// Drawing helpers the stand-ins share, in the style of the hub's screens: the frame, titles
// and bars in black on light grey, text in green on black, figures in brown.
#pragma once

#include <string>
#include <string_view>

#include "common/console/console.h"

namespace sideline::suite {

inline constexpr int Text = 2;     // green on black
inline constexpr int Figures = 6;  // brown
inline constexpr int Bar = 0;      // black on light grey
inline constexpr int BarBackground = 7;
inline constexpr int KeyHelp = 7;  // light grey: the key help at the bottom
inline constexpr int F1Scan = 59;

// Rows 1 to 3 blanked with the banner centred on row 2, then the hub's frame below it.
void drawSuiteScreen(Console& console, std::string_view banner);
// The text in black on light grey at (row, column); green on black afterwards.
void printBar(Console& console, int row, int column, std::string_view text);
// The text in black on light grey, centred on column 40.
void printTitle(Console& console, int row, std::string_view text);
// The text in the foreground colour at (row, column), on black; green afterwards.
void printAt(Console& console, int row, int column, std::string_view text, int foreground = Text);
// The bar prompt over the frame's bottom edge and one key, upper-cased. Waiting keys are
// discarded first, as the hub's menu does.
std::string promptForKey(Console& console, std::string_view prompt);
// The next key, upper-cased; a key without a character comes as its code 0 and scan code.
std::string readKey(Console& console);
// F1 or ?, the keys that ask for a screen's help.
bool isHelpKey(const std::string& key);
// The screen's keys in a line at the bottom (row 25).
void printKeyLine(Console& console, std::string_view keys);
// " Press any key to continue " over the frame's bottom edge, as the hub's prompt shows it.
void printAnyKeyPrompt(Console& console);
// The help screen of a screen: its title and one line per key, until any key is pressed.
void showHelpScreen(Console& console, std::string_view title,
                    std::initializer_list<std::string_view> lines);
// A screen that waits for any key: draw draws it, the key line and the prompt go under it;
// F1 or ? shows its help and then the screen again.
template <class Draw>
void showUntilAnyKey(Console& console, std::string_view keys, std::string_view helpTitle,
                     std::initializer_list<std::string_view> help, Draw&& draw) {
  for (;;) {
    draw();
    printKeyLine(console, keys);
    printAnyKeyPrompt(console);
    // A key typed during an earlier pause must not close the screen before it is seen.
    console.flushKeys();
    if (!isHelpKey(readKey(console))) return;
    showHelpScreen(console, helpTitle, help);
  }
}
// text cut to width characters.
std::string cut(std::string_view text, std::size_t width);
// text with blanks before it to width (as it stands when longer).
std::string rightAligned(const std::string& text, std::size_t width);
// text cut to width, with blanks after it to width.
std::string leftAligned(std::string_view text, std::size_t width);

}  // namespace sideline::suite
