// The hub's ranking sort: an in-place quicksort of scoreKeys[lo..hi] with a random pivot from
// the hub's sequence, each companion moving with its key. Pending ranges wait on a stack of
// ten; the larger part is always the one pushed, so 45 keys never need more than five.
#include <utility>

#include "during/hub.h"

namespace sideline {

namespace {

struct Range {
  int left = 0;
  int right = 0;
};

constexpr int StackRoom = 10;

// A fixed stack: a push past its room stops the run instead of writing past the table.
class RangeStack {
 public:
  void push(int left, int right) { ranges_[++count_] = {left, right}; }
  Range pop() { return ranges_[count_--]; }
  bool empty() const { return count_ == 0; }

 private:
  Table<Range, StackRoom> ranges_;
  int count_ = 0;
};

}  // namespace

void Hub::rankScores(int lo, int hi, int direction) {
  const bool descending = direction == 1;
  // Whether a key must stay before the pivot in the chosen order.
  auto before = [descending](Real key, Real pivot) {
    return descending ? key > pivot : key < pivot;
  };

  RangeStack stack;
  stack.push(lo, hi);
  while (!stack.empty()) {
    auto [left, right] = stack.pop();
    while (right > left) {
      int i = left;
      int j = right;
      const int d = toInteger(randomRoll(static_cast<Real>(right - left) - 0.5f));
      const Real pivot = scoreKeys[left + d];
      while (j >= i) {
        while (before(scoreKeys[i], pivot)) ++i;
        while (before(pivot, scoreKeys[j])) --j;
        if (j >= i) {
          std::swap(scoreKeys[i], scoreKeys[j]);
          std::swap(scoreCompanions[i], scoreCompanions[j]);
          ++i;
          --j;
        }
      }
      if (j - left < right - i) {
        if (right > i) stack.push(i, right);
        right = j;
      } else {
        if (j > left) stack.push(left, j);
        left = i;
      }
    }
  }
}

}  // namespace sideline
