// Roster replacement: a signed rookie takes over the place of a squad player of his
// position, keeping that place's shirt number and injury.
#include <algorithm>
#include <string>

#include "common/numbers/number_text.h"
#include "drills/camp.h"

namespace sideline {

namespace {

constexpr int FirstCandidateRow = 17;
// Rows 17 to 24 lie inside the panel; a longer list is shown in pages of seven with the
// last row telling how to turn the page, and each row's key is its number on the page.
constexpr int SinglePageRows = 8;
constexpr int PagedRows = 7;
constexpr int ReturnValue = '\r' - 48;
constexpr int SpaceBarValue = ' ' - 48;
// A line end on the bottom row of the text window would scroll the frame away.
constexpr int WindowBottom = 24;

}  // namespace

int Camp::collectCandidates(const std::string& position) {
  int count = 0;
  for (int place = 1; place <= SquadSize; ++place) {
    if (campPlayers_[place].position == position) candidates_[++count] = place;
  }
  return count;
}

void Camp::replacePlayer(int listPosition, int slot) {
  const CampPlayer& rookie = campPlayers_[slot];
  const int count = collectCandidates(rookie.position);
  const int perPage = count <= SinglePageRows ? SinglePageRows : PagedRows;
  const int pages = count <= SinglePageRows ? 1 : (count + PagedRows - 1) / PagedRows;
  console_.moveTo(16, 30);
  console_.setColours(0, 7);
  console_.printText(" WHO WILL ");
  console_.printText(upperCase(rookie.name));
  console_.printText(" REPLACE ? ", true);
  console_.setColours(7, 0);
  int page = 1;
  showCandidatePage(page, pages, count);
  for (;;) {
    showPrompt(11, "Enter number of player to be replaced or <RETURN> for MENU: ");
    console_.setColours(2);
    const int first = (page - 1) * perPage;
    const int rows = std::min(perPage, count - first);
    for (;;) {
      const int value = readKeyCode() - 48;
      if (value == ReturnValue) return;
      if (value >= 1 && value <= rows) {
        replaceWith(slot, candidates_[first + value], listPosition);
        return;
      }
      if (value == SpaceBarValue && pages > 1) break;
    }
    page = page % pages + 1;
    console_.setColours(7);
    clearBlock(FirstCandidateRow, 22, SinglePageRows, 58);
    showCandidatePage(page, pages, count);
  }
}

void Camp::showCandidatePage(int page, int pages, int count) {
  const int perPage = pages == 1 ? SinglePageRows : PagedRows;
  const int first = (page - 1) * perPage;
  for (int row = 1; row <= perPage && first + row <= count; ++row) {
    const CampPlayer& candidate = campPlayers_[candidates_[first + row]];
    console_.moveTo(16 + row, 40);
    console_.printNumber(row);
    console_.printText(" ");
    console_.printText(candidate.name, 16 + row < WindowBottom);
    console_.moveTo(16 + row, 60);
    console_.printText("  Age ");
    console_.printNumber(candidate.age);
  }
  if (pages == 1) return;
  console_.moveTo(FirstCandidateRow + PagedRows, 40);
  console_.printText("<SPACEBAR> for next page (" + std::to_string(page) + " of " +
                     std::to_string(pages) + ")");
}

void Camp::replaceWith(int slot, int place, int listPosition) {
  const CampPlayer rookie = campPlayers_[slot];
  CampPlayer& replaced = campPlayers_[place];
  clearBlock(16, 22, 9, 58);
  console_.moveTo(17, 26);
  console_.printText(rookie.name);
  console_.printText(" has replaced ");
  console_.printText(replaced.name, true);
  console_.moveTo(19, 26);
  console_.printText("on the roster, and now wears the number");
  console_.printNumber(replaced.shirtNumber);
  console_.printText("shirt.", true);
  replaced.name = rookie.name;
  replaced.age = rookie.age;
  replaced.college = rookie.college;
  replaced.ability = rookie.ability;
  replaced.height = rookie.height;
  replaced.weight = rookie.weight;
  removeFromList(listPosition);
  pauseOrKey(3);
}

}  // namespace sideline
