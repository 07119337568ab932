// Speed trials over 40 yards: the positions are marked, every fit player of them is timed
// by the time model with its random slowdown, and the fastest 15 are listed.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/numbers/number_text.h"
#include "drills/camp.h"
#include "drills/position_tables.h"

namespace sideline {

namespace {

// Key values here are the key code less 64, so A gives 1, B gives 2 and the space bar gives 32 -
// 64 = -32.
constexpr int SpaceBarValue = ' ' - 64;
constexpr int AllValue = 1;

}  // namespace

void Camp::speedTrials() {
  clearBlock(9, 22, 16, 58);
  drawPanelTopEdge();
  console_.moveTo(8, 36);
  console_.setColours(0, 7);
  console_.printText(" SPEED TRIALS: 40 yd DASH ", true);
  console_.setColours(2, 0);
  blankPromptLine();
  console_.moveTo(7, 2, true);
  console_.setColours(14);
  console_.printText("Key Codes of Req. Positions and press <SPACEBAR> when ready, or A for all.");
  // Marks of an earlier trial stay in the table until this loop clears them; without it their
  // positions would be timed again.
  for (int k = 1; k <= TrialFlags; ++k) trialSelected_[k] = 0;
  selectTrialPositions();
  testSelectedPlayers();
}

void Camp::drawTrialMarks() {
  console_.moveTo(9, 22);
  console_.setColours(0, 7);
  console_.printText("Test:", true);
  console_.setColours(2, 0);
  for (int k = 1; k <= PositionCount; ++k) {
    const bool selected = trialSelected_[k] >= 1;
    console_.setColours(selected ? 29 : 2);
    console_.moveTo(9 + k, 4);
    console_.printText(selected ? ">" : "-");
  }
}

// Flags are 0 or 1, so the sum is the number of marks, and zero means nothing has been chosen yet.
Real Camp::selectedSum() {
  Real sum = 0;
  for (int k = 1; k <= TrialFlags; ++k) sum += trialSelected_[k];
  return sum;
}

// Leaves once at least one position is marked and the space bar or A was pressed.
void Camp::selectTrialPositions() {
  drawTrialMarks();
  for (;;) {
    console_.moveTo(7, 77);
    console_.tone(2000, 1.0f);
    console_.printText(" ", true);
    console_.moveTo(7, 77, true);
    const int value = readKeyCode() - 64;
    // A sets the whole table, then falls through to the sum test below, which is certain to pass.
    if (value == AllValue) {
      for (int k = 1; k <= TrialFlags; ++k) trialSelected_[k] = 1;
      console_.moveTo(10, 22);
      console_.printText("- ALL", true);
    } else if (value >= 2 && value <= 15) {
      // B to O mark positions 1 to 14. A second press leaves the flag at 1, so a mark cannot be
      // taken back.
      trialSelected_[value - 1] = 1;
      drawTrialMarks();
      continue;
    } else if (value != SpaceBarValue) {
      continue;
    }
    console_.setColours(2);
    // The space bar with no mark set fails this test and the loop waits for another key.
    if (selectedSum() != 0) return;
  }
}

void Camp::testSelectedPlayers() {
  blankPromptLine();
  console_.moveTo(7, 18);
  console_.printText("Testing Selected Players NOW  -  Please Wait");
  console_.printText("\x07", true);
  pauseOrKey(4);
  // The seed has to come before the timing, because both the slowdowns and the sort's pivots draw
  // from this generator.
  random_.seedFromClock(console_.clockSeconds());
  showTrialResults(timeSelectedPlayers());
  showPrompt(17, "Press <RETURN> to return to SELECT --> ");
  readKeyCode();
  for (int row = 9; row <= 23; ++row) {
    console_.moveTo(row, 4);
    console_.printText("-", true);
  }
  returnToSelect();
}

// Fills trialTimes_ and trialPlayers_ side by side from 1 and returns how many entries are valid;
// entries past that count may be left from an earlier trial.
int Camp::timeSelectedPlayers() {
  int count = 0;
  for (int h = 1; h <= activeCount_; ++h) {
    const int slot = slotOrder_[h];
    const CampPlayer& p = campPlayers_[slot];
    const int k = positionIndex(p.position);
    // The test for index 0 comes first, so a position without an index never reaches the flag
    // table.
    if (k == 0 || trialSelected_[k] == 0 || p.injuryWeeks > 0) continue;
    ++count;
    trialTimes_[count] = trialTime(p);
    trialPlayers_[count] = slot;
  }
  return count;
}

// Every step is stored as a 32-bit real, as the times have always been computed.
Real Camp::trialTime(const CampPlayer& player) {
  // Ability 90, age 25 and weight 200 give 1950, then -4850, then 98.7875, and a base time of
  // about 4.61 seconds. Age and weight raise the time, ability lowers it.
  Real t = (player.ability - player.age) * 30.0f;
  t = t - player.weight * 34.0f;
  t = t / 4000.0f + 100.0f;
  t = 103.4f - t;
  if (player.position == "K" || player.position == "P") t = t * 1.1f;
  if (player.position == "QB") t = t * 1.05f;
  const Real scaled = t * 100.0f;
  // For 4.61 seconds r is a whole number from 1 to about 462, which adds at most about 0.08
  // seconds.
  const Real r = std::floor(random_.randomUnit() * scaled) + 1.0f;
  t = t + r / 6000.0f;
  return t;
}

void Camp::showTrialResults(int count) {
  if (count == 0) return;
  const bool best = count > ShownTrialTimes;
  const int shown = best ? ShownTrialTimes : count;
  const std::string header = std::string(" SPEED TRIALS: 40 yd DASH ") + "-" + numberText(shown) +
                             " " + (best ? "BEST " : "") + "QUALIFIERS ";
  // Centres the header on column 51: one of 40 characters starts in column 31.
  console_.moveTo(8, toInteger(51.0 - static_cast<double>(header.size()) / 2.0));
  console_.setColours(0, 7);
  console_.printText(header, true);
  console_.setColours(2, 0);
  // All timed players are sorted, not just the shown ones, since the fastest may stand anywhere in
  // the list.
  sortTimes(1, count);
  for (int u = 1; u <= shown; ++u) {
    console_.moveTo(9 + u, 38);
    console_.printText(campPlayers_[trialPlayers_[u]].name);
    console_.moveTo(9 + u, 58);
    console_.printUsing("#.##", {trialTimes_[u]});
    pauseOrKey(1);
  }
}

// A quicksort with a random pivot; the larger side waits on a stack of fixed size while the
// smaller one is sorted, so the stack stays shallow (a push past its places stops the run).
void Camp::sortTimes(int low, int high) {
  int depth = 0;
  sortStackPeak_ = 0;
  const auto push = [&](int l, int h) {
    sortStack_[++depth] = Range{l, h};
    sortStackPeak_ = std::max(sortStackPeak_, depth);
  };
  push(low, high);
  while (depth > 0) {
    const Range range = sortStack_[depth--];
    int left = range.low;
    int right = range.high;
    while (right > left) {
      int i = left;
      int j = right;
      // Adding 0.5 before the floor rounds to the nearest offset: for places 1 to 5 the offset is
      // 0 to 4, so the pivot always lies inside the range.
      const Real spread = random_.randomUnit() * static_cast<Real>(right - left) + 0.5f;
      const Real pivot = trialTimes_[left + static_cast<int>(std::floor(spread))];
      // Both scans stop on a time equal to the pivot, which keeps them inside the range.
      // Afterwards left to j holds no time above the pivot and i to right none below it.
      while (j >= i) {
        while (trialTimes_[i] < pivot) ++i;
        while (trialTimes_[j] > pivot) --j;
        if (j >= i) {
          std::swap(trialTimes_[i], trialTimes_[j]);
          std::swap(trialPlayers_[i], trialPlayers_[j]);
          ++i;
          --j;
        }
      }
      // With a range of 1 to 10 split at j = 3 and i = 4, places 4 to 10 are pushed and the loop
      // goes on with 1 to 3. A side of one place is already sorted and is not pushed.
      if (j - left < right - i) {
        if (i < right) push(i, right);
        right = j;
      } else {
        if (left < j) push(left, j);
        left = i;
      }
    }
  }
}

}  // namespace sideline
