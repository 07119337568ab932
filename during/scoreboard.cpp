// Option B: the scoring lines of the match under way, grouped by quarter, each quarter's
// heading beside its first score and an empty row between quarters.
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "during/hub.h"

namespace sideline {

namespace {

constexpr int LastLineBeforeNewQuarter = 20;  // a heading there would stand on the prompt row
constexpr int LastScoreRow = 23;              // the row above the prompt
constexpr std::size_t DescriptionWidth = 50;

int quarterOf(std::string_view scoringLine) {
  return toInteger(numberValue(scoringLine.substr(0, 2)));
}

std::string quarterHeading(const Hub& hub, int quarter) {
  if (quarter < 1 || quarter > 5) throw Failure("Subscript out of range");
  std::string heading = hub.quarterNames[static_cast<std::size_t>(quarter - 1)];
  if (quarter < 5) heading += " QUARTER";
  return heading;
}

void listScoringLines(Hub& hub) {
  Console& console = hub.console;
  int lastQuarter = 0;
  int line = 1;
  // A count past the table's 28 lines shows the lines the hub holds.
  for (int e = 1; e <= hub.scoringLinesHeld(); ++e) {
    const std::string_view text = hub.scoringLines[e];
    const int quarter = quarterOf(text);
    const std::string_view description = text.size() > 2 ? text.substr(2) : std::string_view();
    if (quarter != lastQuarter) {
      const std::string heading = quarterHeading(hub, quarter);
      if (line >= LastLineBeforeNewQuarter) {
        ++line;
        continue;
      }
      ++line;
      console.moveTo(line + 3, 7);
      console.setColours(0, 7);
      console.printText(" " + heading + " ", true);
      console.setColours(6, 0);
    }
    // Further scores of the quarter under way stop above the prompt row.
    if (line + 3 <= LastScoreRow) {
      console.moveTo(line + 3, 27);
      console.printText(description.substr(0, DescriptionWidth), true);
    }
    lastQuarter = quarter;
    ++line;
  }
}

}  // namespace

void Hub::showScoreboard() {
  drawFrame(console);
  if (scoringLinesHeld() < 1) {
    console.moveTo(12, 35);
    console.setColours(0, 7);
    console.printText(" NO SCORING ", true);
    console.setColours(2, 0);
  } else {
    listScoringLines(*this);
  }
  pressAnyKey(console);
}

}  // namespace sideline
