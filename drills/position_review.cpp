// The review of one position: every fit player of it in list order, rookies waiting
// included, with his age and a rating of one to five stars from a score and a random bonus.
#include <algorithm>
#include <cmath>
#include <string>

#include "drills/camp.h"
#include "drills/position_tables.h"

namespace sideline {

namespace {

constexpr int FirstListRow = 13;
// Rows 13 to 24: a 13th row would reach the panel's bottom edge, so longer lists are shown a
// page at a time.
constexpr int RowsPerPage = 12;
// A line end on the bottom row of the text window would scroll the frame away.
constexpr int WindowBottom = 24;

}  // namespace

int Camp::starCount(Real score) {
  const Real stars = std::floor((score - 1500.0f) / 300.0f);
  return static_cast<int>(std::clamp(stars, 1.0f, 5.0f));
}

void Camp::positionReview(int k) {
  clearBlock(9, 22, 16, 58);
  drawPanelTopEdge();
  const int count = scoreReviewedPlayers(k);
  console_.setColours(3);
  console_.moveTo(9, 34);
  console_.printText(names_.clubName);
  console_.printText(" ");
  console_.printText(positionTitles(k));
  console_.printText("...");
  console_.printNumber(count, true);
  console_.moveTo(11, 50);
  console_.printText("Age     Ability", true);
  if (count != 0) {
    console_.setColours(2);
    for (int a = 1; a <= count; ++a) {
      const int onPage = (a - 1) % RowsPerPage;
      if (a > 1 && onPage == 0) waitForNextReviewPage();
      showReviewRow(a, FirstListRow + onPage);
      pauseOrKey(1);
    }
  }
  showPrompt(20, "Press <RETURN> to return to SELECT --> ");
  readKeyCode();
  returnToSelect();
}

int Camp::scoreReviewedPlayers(int k) {
  const std::string_view code = positionCodes(k);
  int count = 0;
  for (int a = 1; a <= activeCount_; ++a) {
    const int slot = slotOrder_[a];
    const CampPlayer& p = campPlayers_[slot];
    if (p.position != code || p.injuryWeeks != 0) continue;
    ++count;
    const Real e = p.ability * 30.0f - p.age * 20.0f;
    const Real bonus = (std::floor(random_.randomUnit() * (e * 100.0f)) + 1.0f) / 800.0f;
    reviewScore_[count] = e + bonus;
    reviewSlots_[count] = slot;
  }
  return count;
}

void Camp::showReviewRow(int a, int row) {
  const CampPlayer& p = campPlayers_[reviewSlots_[a]];
  const bool lineEnd = row < WindowBottom;
  console_.moveTo(row, 30);
  console_.printText(p.name, lineEnd);
  console_.moveTo(row, 50);
  console_.printNumber(p.age, lineEnd);
  console_.moveTo(row, 58);
  console_.printText(std::string(static_cast<std::size_t>(starCount(reviewScore_[a])), '*'),
                     lineEnd);
}

void Camp::waitForNextReviewPage() {
  showPrompt(20, "Press any key for more players --> ");
  readKeyCode();
  console_.setColours(2);
  clearBlock(FirstListRow, 22, RowsPerPage, 58);
}

}  // namespace sideline
