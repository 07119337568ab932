// Fitting names into the fields and centred titles of the hub's screens. A name longer than
// its room is cut, so that it never runs into the next item, over the frame's sides or onto
// the next row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/console/furniture.h"

namespace sideline {

// The text cut to at most n characters.
inline std::string firstCharacters(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, n));
}

// The text with a blank before and after it, as the light bars show names.
inline std::string inBlanks(std::string_view text) {
  std::string bar(1, ' ');
  bar.append(text);
  bar.push_back(' ');
  return bar;
}

// The name of a centred title (placed at titleColumn(k, name), with `others` characters of
// fixed text around it) cut until the whole title stands inside the frame, columns 3 to 78.
inline std::string titleName(double k, std::string_view name, std::size_t others) {
  std::string fitted(name);
  auto fits = [&] {
    const int first = titleColumn(k, fitted);
    return first >= 3 && first + static_cast<int>(fitted.size() + others) - 1 <= 78;
  };
  while (!fitted.empty() && !fits()) fitted.pop_back();
  return fitted;
}

}  // namespace sideline
