// Drawing helpers the stand-ins share, in the style of the hub's screens: the frame, titles
// and bars in black on light grey, text in green on black, figures in brown.
#pragma once

#include <string>
#include <string_view>

#include "common/console.h"

namespace sideline::suite {

inline constexpr int Text = 2;     // green on black
inline constexpr int Figures = 6;  // brown
inline constexpr int Bar = 0;      // black on light grey
inline constexpr int BarBackground = 7;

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
// The hub's closing prompt, waiting keys discarded first: a key typed during an earlier pause
// must not close a screen before it is seen.
void pressFreshKey(Console& console);
// text cut to width characters.
std::string cut(std::string_view text, std::size_t width);

}  // namespace sideline::suite
