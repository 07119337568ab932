// The hub's screen furniture: the frame, the closing prompt, the two-second pause, the blank
// trimmer, the right-aligning printers of the match statistics and the centred-title rule.
#pragma once

#include <string>
#include <string_view>

#include "common/console/console.h"

namespace sideline {

void drawFrame(Console& console);
void pressAnyKey(Console& console);
void pauseTwoSeconds(Console& console);
std::string trimTrailingBlanks(std::string_view text);
void printLabelRight(Console& console, std::string_view text, int row);
void printValueInColumn(Console& console, int value, int row, int k);
void printTextInColumn(Console& console, std::string_view text, int row, int k);
// The column of a title holding a name: roundHalfEven(k - length(name) / 2).
int titleColumn(double k, std::string_view name);

}  // namespace sideline
