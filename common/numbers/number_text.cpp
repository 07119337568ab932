#include "common/numbers/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/numbers/failure.h"

namespace sideline {

namespace {

constexpr int SignificantDigits = 7;

// The digits of |value| rounded half away from zero to 7 significant digits, trailing zeros
// removed, and the decimal exponent of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal roundedDecimal(double magnitude) {
  // A float's exact decimal expansion has far fewer than 150 significant digits, so printf
  // truncates nothing here and the eighth digit is exact.
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, "%.150e", magnitude);
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  int exponent = std::atoi(p + 1);
  const bool roundUp = digits[SignificantDigits] >= '5';
  digits.resize(SignificantDigits);
  if (roundUp) {
    int i = SignificantDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

// A real that is no number at all has no print form: it can only come from an overflow.
Decimal decimalOf(Real value) {
  if (!std::isfinite(value)) throw Failure("Overflow");
  return roundedDecimal(std::fabs(static_cast<double>(value)));
}

// One digit, the point and the other digits (no point without them), E, sign, two digits.
std::string exponentDigits(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
  const int magnitude = std::abs(d.exponent);
  text += d.exponent < 0 ? "E-" : "E+";
  if (magnitude < 10) text += "0";
  text += std::to_string(magnitude);
  return text;
}

std::string realDigits(Real value) {
  if (value == 0.0f) return "0";
  const Decimal d = decimalOf(value);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  const int lastPlaceAfterPoint = n - 1 - e;
  if (e >= SignificantDigits || lastPlaceAfterPoint > SignificantDigits) return exponentDigits(d);
  if (e < 0) return std::string(".").append(-e - 1, '0').append(d.digits);
  std::string whole = d.digits.substr(0, std::min(n, e + 1));
  whole.append(e + 1 - static_cast<int>(whole.size()), '0');
  if (n > e + 1) whole.append(".").append(d.digits, e + 1);
  return whole;
}

}  // namespace

// Whole numbers are most of what the files hold (a match writes its state every play): formed
// in one buffer, without temporary strings.
std::string numberText(int value) {
  char text[24];
  text[0] = value < 0 ? '-' : ' ';
  char* end = std::to_chars(text + 1, text + sizeof text, std::abs(static_cast<long>(value))).ptr;
  return std::string(text, static_cast<std::size_t>(end - text));
}

std::string numberText(Real value) {
  std::string text(1, value < 0.0f ? '-' : ' ');
  return text.append(realDigits(value));
}

std::string exponentText(Real value) {
  if (value == 0.0f) return "0E+00";
  return (value < 0.0f ? "-" : "") + exponentDigits(decimalOf(value));
}

std::string commaNumber(int value) {
  char text[24];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, static_cast<std::size_t>(end - text));
}

std::string commaNumber(Real value) {
  return numberText(value).substr(value < 0.0f ? 0 : 1);
}

namespace {

// The number at the start of text in the form strtod and strtof take; empty when none.
std::string numberDigits(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool anyDigit = false;
  auto takeDigits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number.push_back(text[i++]);
      anyDigit = true;
    }
  };
  takeDigits();
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    takeDigits();
  }
  if (!anyDigit) return {};
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    const std::size_t firstDigit = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent.push_back(text[j++]);
    if (j > firstDigit) number += exponent;
  }
  return number;
}

// Nearly every item is a whole number of a few digits: up to 15 digits a double holds it
// exactly, so it is the value strtod would give (-0 too), without strtod's general work.
std::optional<double> wholeValue(std::string_view number) {
  const std::size_t first = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
  if (number.size() == first || number.size() - first > 15) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t i = first; i < number.size(); ++i) {
    if (number[i] < '0' || number[i] > '9') return std::nullopt;
    value = value * 10 + (number[i] - '0');
  }
  const double whole = static_cast<double>(value);
  return number[0] == '-' ? -whole : whole;
}

}  // namespace

double numberValue(std::string_view text) {
  const std::string number = numberDigits(text);
  if (const std::optional<double> whole = wholeValue(number)) return *whole;
  return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

Real realValue(std::string_view text) {
  const std::string number = numberDigits(text);
  return number.empty() ? 0.0f : std::strtof(number.c_str(), nullptr);
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace sideline
