// Option C: the club's and the opponents' statistics of the match under way side by side,
// labels ending in column 34, the club's figures in column 47, the opponents' in column 60.
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "during/hub.h"
#include "during/screen_text.h"

namespace sideline {

namespace {

constexpr std::string_view TitleBar = "    Match Statistics                    OPPONENTS  ";
constexpr int ClubNameColumn = 42;
constexpr std::size_t ClubNameRoom = 78 - ClubNameColumn + 1;  // inside the frame

// What a line shows: one statistic, a pair of statistics around a separator, or a sum.
enum class Figure { Single, Pair, TotalNetYards, NetPassing };

struct StatisticLine {
  int row;
  std::string_view label;
  Figure figure;
  int first = 0;   // statistic number
  int second = 0;  // statistic number of a pair
  char separator = '/';
};

constexpr StatisticLine Lines[] = {
    {7, "TOTAL NET YARDS", Figure::TotalNetYards},
    {9, "Net Yards Rushing", Figure::Single, 1},
    {10, "Total Rushes", Figure::Single, 3},
    {11, "Rushing TDs", Figure::Single, 11},
    {13, "Net Yards Passing", Figure::NetPassing},
    {14, "Pass Comps/Atts", Figure::Pair, 5, 4, '/'},
    {15, "Sacked-Yards Lost", Figure::Pair, 6, 16, '-'},
    {16, "Times Intercepted", Figure::Single, 7},
    {17, "Passing TDs", Figure::Single, 12},
    {19, "3rd Down Efficiency", Figure::Pair, 8, 14, '/'},
    {20, "4th Down Efficiency", Figure::Pair, 9, 15, '/'},
    {21, "Fumbles", Figure::Single, 18},
    {22, "TOTAL TDs", Figure::Single, 10},
};

Int sideValue(const TeamStats& stats, int statistic, int side) {
  return side == 0 ? stats[statistic].matchClub : stats[statistic].matchOpponents;
}

void printFigure(Hub& hub, const StatisticLine& line, int side) {
  auto s = [&](int statistic) -> long { return sideValue(hub.teamStats, statistic, side); };
  switch (line.figure) {
    case Figure::Single:
      printValueInColumn(hub.console, sideValue(hub.teamStats, line.first, side), line.row, side);
      return;
    case Figure::Pair:
      printTextInColumn(hub.console,
                        numberText(int{sideValue(hub.teamStats, line.first, side)}) +
                            line.separator +
                            numberText(int{sideValue(hub.teamStats, line.second, side)}),
                        line.row, side);
      return;
    case Figure::TotalNetYards:  // 16-bit arithmetic, left to right
      printValueInColumn(hub.console, checkedInt(checkedInt(s(1) + s(2)) - s(16)), line.row, side);
      return;
    case Figure::NetPassing:
      printValueInColumn(hub.console, checkedInt(s(2) - s(16)), line.row, side);
      return;
  }
}

}  // namespace

void Hub::showMatchStatistics() {
  drawFrame(console);
  console.moveTo(5, 15);
  console.setColours(0, 7);
  console.printText(TitleBar, true);
  console.moveTo(5, ClubNameColumn);
  console.printText(firstCharacters(clubNames.clubName, ClubNameRoom), true);
  console.setColours(2, 0);
  for (const StatisticLine& line : Lines) {
    printLabelRight(console, line.label, line.row);
    printFigure(*this, line, 0);
    printFigure(*this, line, 1);
  }
  pressAnyKey(console);
}

}  // namespace sideline
