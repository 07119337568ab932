// Formatted printing through a picture: number fields ("##.#"), text fields ("\  \") and
// literal characters, with rounding half away from zero and the "%" overflow mark.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/files/files.h"  // Item

namespace sideline {

// The characters that printing items through picture produces. A picture without a field
// fails with "Illegal function call"; a text in a number field or a number in a text field
// with "Type mismatch".
std::string usingText(std::string_view picture, std::span<const Item> items);

}  // namespace sideline
