// A fixed-size table indexed from 1, as the data model numbers squad places, line-up slots
// and statistics. An index outside the table stops the program instead of reaching past it.
#pragma once

#include <array>
#include <cstddef>

#include "common/numbers/failure.h"

namespace sideline {

template <class T, int Size>
class Table {
 public:
  static constexpr int size() { return Size; }
  T& operator[](int index) { return items_[checked(index)]; }
  const T& operator[](int index) const { return items_[checked(index)]; }

 private:
  static std::size_t checked(int index) {
    if (index < 1 || index > Size) throw Failure("Subscript out of range");
    return static_cast<std::size_t>(index - 1);
  }
  std::array<T, Size> items_{};
};

}  // namespace sideline
