// The text forms of numbers shared by the screen and the files: the print form of an integer
// or a 32-bit real, and numberValue, the reader of a number at the start of a text.
#pragma once

#include <string>
#include <string_view>

#include "common/numbers/numbers.h"

namespace sideline {

// The print form without its trailing blank: a blank or "-", then the digits.
// 12 gives " 12", -3 gives "-3", 0.5 gives " .5", 1e7 gives " 1E+07".
std::string numberText(int value);
std::string numberText(Real value);

// The exponent form of the print form whatever the size, without the sign blank:
// 123456 gives "1.23456E+05", -1234568.5 gives "-1.234569E+06". Reals that are no number
// (an overflow) fail with "Overflow" here and in numberText.
std::string exponentText(Real value);

// The comma-style form of the files: numberText without the sign blank ("12", "-3", ".5").
std::string commaNumber(int value);
std::string commaNumber(Real value);

// The value of the number at the start of a text: leading blanks, tabs and line feeds
// skipped, optional sign, digits, optional point and digits, optional exponent; reading
// stops at the first character that cannot continue the number; no digits gives 0.
double numberValue(std::string_view text);
// The same number converted straight to the nearest 32-bit real (infinite beyond its range).
Real realValue(std::string_view text);

// Upper-casing of the suite: only the letters a to z change.
std::string upperCase(std::string_view text);

}  // namespace sideline
