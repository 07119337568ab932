/*
 * Checks the conversions between numbers and text in both directions. numberText keeps a sign
 * column, a blank or a minus, while commaNumber and exponentText give the same digits without the
 * blank. All three refuse a real that is no number. numberValue goes the other way and reads what
 * it can from the start of a text.
 */
#include "common/numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "common/numbers/failure.h"

namespace sideline {
namespace {

struct RealCase {
  float value;
  const char* text;
};

// Seven significant digits are kept. A fraction stays in plain form while seven decimals can hold
// it: .0000001 does, but 0.01234567 would need eight and turns into 1.234567E-02.
TEST(NumberText, RealsInPrintForm) {
  const RealCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {2.5f, " 2.5"},
      {3.0f, " 3"},
      {1.5f, " 1.5"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {1e6f, " 1000000"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},
      {16777216.0f, " 1.677722E+07"},
      {9999999.5f, " 1E+07"},
      {70.4f, " 70.4"},
      {-12.0f, "-12"},
      {4.8575f, " 4.8575"},
      {123456.7f, " 123456.7"},
      {2.0f / 3.0f, " .6666667"},
      // Exact halves on the eighth digit go away from zero, never to the even neighbour.
      {1234568.5f, " 1234569"},
      {-1234568.5f, "-1234569"},
      {0.5078125f, " .5078125"},
      {12345.625f, " 12345.63"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, TheExponentFormWhateverTheSize) {
  const RealCase cases[] = {
      {123456.0f, "1.23456E+05"},
      {-1234568.5f, "-1.234569E+06"},
      {1e7f, "1E+07"},
      {0.5f, "5E-01"},
      {1e-8f, "1E-08"},
      {0.0f, "0E+00"},
  };
  for (const auto& c : cases) EXPECT_EQ(exponentText(c.value), c.text) << c.value;
}

TEST(NumberText, ARealThatIsNoNumberIsAnOverflow) {
  for (const float value :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    // The message matters here as well as the type, which EXPECT_THROW alone would not check.
    try {
      (void)numberText(value);
      // Reached only when nothing was thrown; without it a printed infinity would pass unnoticed.
      ADD_FAILURE() << value << " was printed";
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Overflow");
    }
    EXPECT_THROW((void)commaNumber(value), Failure);
    EXPECT_THROW((void)exponentText(value), Failure);
  }
}

TEST(NumberText, IntegersAndCommaForm) {
  EXPECT_EQ(numberText(45), " 45");
  EXPECT_EQ(numberText(-3), "-3");
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ(numberText(-32768), "-32768");
  EXPECT_EQ(commaNumber(12), "12");
  EXPECT_EQ(commaNumber(-3), "-3");
  EXPECT_EQ(commaNumber(0.5f), ".5");
  EXPECT_EQ(commaNumber(-0.25f), "-.25");
  EXPECT_EQ(commaNumber(27.0f), "27");
}

// Leading blanks, tabs and newlines are skipped, and reading stops at the first character that
// cannot continue the number. An E without digits is left out, so 7E gives 7, and a text with no
// number gives 0.
TEST(NumberValue, ReadsTheNumberAtTheStart) {
  EXPECT_DOUBLE_EQ(numberValue("  39.5"), 39.5);
  EXPECT_DOUBLE_EQ(numberValue("2 "), 2.0);
  EXPECT_DOUBLE_EQ(numberValue(" 2"), 2.0);
  EXPECT_DOUBLE_EQ(numberValue("-12x"), -12.0);
  EXPECT_DOUBLE_EQ(numberValue(".5"), 0.5);
  EXPECT_DOUBLE_EQ(numberValue("1.5E+02"), 150.0);
  EXPECT_DOUBLE_EQ(numberValue("7E"), 7.0);
  EXPECT_DOUBLE_EQ(numberValue("abc"), 0.0);
  EXPECT_DOUBLE_EQ(numberValue(""), 0.0);
  EXPECT_DOUBLE_EQ(numberValue("\t\n 3"), 3.0);
}

// Whole numbers take a shorter road than strtod; the value must be strtod's to the bit.
TEST(NumberValue, AWholeNumberIsExactlyWhatStrtodGives) {
  // 9007199254740993 is 2^53 + 1, which no double can hold, so the result depends on correct
  // rounding.
  for (const char* text : {"0", "-0", "+0", "7", "+7", "-7", "007", "-32768", "32767", "65536",
                           "999999999999999", "-999999999999999", "1000000000000000",
                           "9007199254740993", "12345678901234567890", "-", "+", "1.", "1e3"}) {
    const double expected = std::strtod(text, nullptr);
    const double got = numberValue(text);
    // Compared as bits because 0.0 == -0.0 holds, so a lost sign on "-0" would go unseen.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << text;
  }
}

TEST(UpperCase, OnlyAsciiLetters) {
  EXPECT_EQ(upperCase("abz AZ 09 \x82"), "ABZ AZ 09 \x82");
}

}  // namespace
}  // namespace sideline
