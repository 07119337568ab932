// The camp's two position tables: the SELECT titles of indexes 0..14 (0 the speed trial) and
// the position codes of indexes 1..14, in the order the camp lists positions.
#pragma once

#include <string_view>

namespace sideline {

// The SELECT title of index 0..14; "Subscript out of range" outside it.
std::string_view positionTitles(int k);
// The code of position index 1..14; "Subscript out of range" outside it.
std::string_view positionCodes(int k);
// The index 1..14 whose code equals code exactly; 0 for a code outside the table.
int positionIndex(std::string_view code);

}  // namespace sideline
