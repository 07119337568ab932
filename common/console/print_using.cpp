// Formatted printing through pictures.
#include "common/console/print_using.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline {

namespace {

struct Field {
  std::size_t start = 0;
  std::size_t width = 0;
  bool text = false;
  int wholePlaces = 0;  // number field: "#" before the point
  int decimals = 0;     // number field: "#" after the point
  bool point = false;
};

// The field that begins at position i of the picture, if one does.
std::optional<Field> fieldAt(std::string_view picture, std::size_t i) {
  if (picture[i] == '\\') {
    std::size_t j = i + 1;
    while (j < picture.size() && picture[j] == ' ') ++j;
    if (j < picture.size() && picture[j] == '\\') return Field{i, j - i + 1, true};
    return std::nullopt;
  }
  if (picture[i] != '#') return std::nullopt;
  Field field{i, 0, false};
  std::size_t j = i;
  while (j < picture.size() && picture[j] == '#') ++j;
  field.wholePlaces = static_cast<int>(j - i);
  if (j + 1 < picture.size() && picture[j] == '.' && picture[j + 1] == '#') {
    field.point = true;
    ++j;
    const std::size_t first = j;
    while (j < picture.size() && picture[j] == '#') ++j;
    field.decimals = static_cast<int>(j - first);
  }
  field.width = j - i;
  return field;
}

std::optional<Field> nextField(std::string_view picture, std::size_t from) {
  for (std::size_t i = from; i < picture.size(); ++i) {
    if (auto field = fieldAt(picture, i)) return field;
  }
  return std::nullopt;
}

// The whole and fraction digits of |value| rounded half away from zero to decimals places
// of its exact decimal expansion.
struct Rounded {
  std::string whole;     // without leading zeros; empty for a value below 1
  std::string fraction;  // exactly decimals digits
};

Rounded roundExact(double magnitude, int decimals) {
  // Every float and every 16-bit integer has an exact expansion within these places.
  std::vector<char> buffer(512);
  std::snprintf(buffer.data(), buffer.size(), "%.200f", magnitude);
  std::string text(buffer.data());
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
  const bool up = text[point + 1 + decimals] >= '5';
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
    }
  }
  const std::size_t wholeLength = digits.size() - decimals;
  std::string whole = digits.substr(0, wholeLength);
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "" : whole.substr(firstNonZero);
  return {whole, digits.substr(wholeLength)};
}

// The exponent form of a number too wide for its field by more than four places: the print
// form's digits, rounded as the print form rounds them.
std::string exponentForm(double value) {
  return exponentText(static_cast<Real>(value));
}

std::string numberInField(double value, const Field& field) {
  if (!std::isfinite(value)) throw Failure("Overflow");
  const Rounded r = roundExact(std::fabs(value), field.decimals);
  const bool zero = r.whole.empty() && r.fraction.find_first_not_of('0') == std::string::npos;
  const std::string sign = value < 0 && !zero ? "-" : "";
  const std::string tail = field.point ? "." + r.fraction : "";
  const int needed = static_cast<int>(sign.size() + r.whole.size());
  if (needed > field.wholePlaces) {
    if (needed - field.wholePlaces > 4) return std::string("%").append(exponentForm(value));
    return "%" + sign + r.whole + tail;
  }
  std::string body = sign + r.whole;
  // A value without whole digits gets its 0 before the point when the field has room.
  if (r.whole.empty() && needed < field.wholePlaces) body += "0";
  body += tail;
  return std::string(field.width - body.size(), ' ') + body;
}

std::string itemInField(const Item& item, const Field& field) {
  if (field.text) {
    const std::string* text = std::get_if<std::string>(&item);
    if (!text) throw Failure("Type mismatch");
    std::string shown = text->substr(0, field.width);
    shown.resize(field.width, ' ');
    return shown;
  }
  if (const int* i = std::get_if<int>(&item)) return numberInField(*i, field);
  if (const Real* r = std::get_if<Real>(&item)) return numberInField(*r, field);
  throw Failure("Type mismatch");
}

}  // namespace

std::string usingText(std::string_view picture, std::span<const Item> items) {
  if (!nextField(picture, 0)) throw Failure("Illegal function call");
  std::string out;
  std::size_t place = 0;
  for (const Item& item : items) {
    std::optional<Field> field = nextField(picture, place);
    if (!field) {
      place = 0;
      field = nextField(picture, 0);
    }
    out.append(picture.substr(place, field->start - place));
    out += itemInField(item, *field);
    place = field->start + field->width;
    const std::optional<Field> following = nextField(picture, place);
    const std::size_t end = following ? following->start : picture.size();
    out.append(picture.substr(place, end - place));
    place = following ? end : 0;
  }
  return out;
}

}  // namespace sideline
