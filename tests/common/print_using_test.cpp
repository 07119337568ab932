// Formatted printing through pictures: number fields, text fields, literals, restarts,
// rounding, overflow and the errors.
#include "common/console/print_using.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/numbers/failure.h"

namespace sideline {
namespace {

struct Case {
  const char* picture;
  std::vector<Item> items;
  const char* text;
};

TEST(PrintUsing, NumberFields) {
  const Case cases[] = {
      {"####.# %", {66.666f}, "  66.7 %"},
      {"####.# %", {0}, "   0.0 %"},
      {"####.# %", {100}, " 100.0 %"},
      {"#####", {1234}, " 1234"},
      {"Ave  ##.# ", {4.25f}, "Ave   4.3 "},
      {"#.##", {0.45f}, "0.45"},
      {"##.#", {0.5f}, " 0.5"},
      {"##.#", {-5}, "-5.0"},
      {"##.#", {-0.5f}, "-0.5"},
      {"#.#", {-0.5f}, "-.5"},     // no room for the 0 beside the sign
      {"#.##", {0.125f}, "0.13"},  // an exact half goes away from zero
      {"#.##", {-0.125f}, "-.13"},
      {"##", {2.5f}, " 3"},
      {"##", {-2.5f}, "-3"},
      {"###", {0.4f}, "  0"},
      {"#.#", {0.1f}, "0.1"},
      {"#.########", {0.1f}, "0.10000000"},  // 0.1 as a real is 0.100000001490...
      {"#.##########", {0.1f}, "0.1000000015"},
      {"##.##", {1.0f / 3.0f}, " 0.33"},
      {"#.#", {-0.04f}, "0.0"},  // a value that rounds to zero has no sign
      {"######.#", {-32768}, "-32768.0"},
      {"#####.#", {-32768}, "%-32768.0"},
      {"Height #.##    Weight ### lbs   ", {6.25f, 210}, "Height 6.25    Weight 210 lbs   "},
  };
  for (const Case& c : cases) EXPECT_EQ(usingText(c.picture, c.items), c.text) << c.picture;
}

TEST(PrintUsing, OverflowIsMarkedWithPercent) {
  const Case cases[] = {
      {"#.##", {10.2f}, "%10.20"},
      {"##.#", {-12}, "%-12.0"},
      {"##", {100}, "%100"},
      {"#.#", {9.96f}, "%10.0"},        // rounding makes the extra place
      {"#", {12345}, "%12345"},         // four places over: still written out
      {"#", {123456}, "%1.23456E+05"},  // five places over: exponent form
      {"##.#", {-1234567.0f}, "%-1.234567E+06"},
      {"#", {1e10f}, "%1E+10"},
      {"#", {1234568.5f}, "%1.234569E+06"},  // the exact half rounds away from zero
  };
  for (const Case& c : cases) EXPECT_EQ(usingText(c.picture, c.items), c.text) << c.picture;
}

TEST(PrintUsing, TextFieldsCutOrPad) {
  const Case cases[] = {
      {"\\  \\", {std::string("FOOTBAL")}, "FOOT"},
      {"\\\\", {std::string("X")}, "X "},
      {"[\\   \\]", {std::string("")}, "[     ]"},
      {"\\ \\ ##", {std::string("QB"), 7}, "QB   7"},
  };
  for (const Case& c : cases) EXPECT_EQ(usingText(c.picture, c.items), c.text) << c.picture;
}

TEST(PrintUsing, ThePictureStartsAgainAfterItsLastField) {
  EXPECT_EQ(usingText("<##>", std::vector<Item>{1, 2, 3}), "< 1>< 2>< 3>");
  EXPECT_EQ(usingText("a## b## c", std::vector<Item>{1, 2, 3}), "a 1 b 2 ca 3 b");
  EXPECT_EQ(usingText("##", std::vector<Item>{}), "");
  // A backslash without its pair and other marks are literals.
  EXPECT_EQ(usingText("\\a ## !&.", std::vector<Item>{5}), "\\a  5 !&.");
}

TEST(PrintUsing, Errors) {
  try {
    usingText("no field here", std::vector<Item>{1});
    ADD_FAILURE() << "a picture without a field was accepted";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Illegal function call");
  }
  EXPECT_THROW(usingText("##", std::vector<Item>{std::string("x")}), Failure);
  EXPECT_THROW(usingText("\\ \\", std::vector<Item>{3}), Failure);
  // A real that is no number (an overflow somewhere) is never printed as garbage.
  try {
    usingText("##.#", std::vector<Item>{std::numeric_limits<Real>::infinity()});
    ADD_FAILURE() << "an infinite real was printed";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Overflow");
  }
  EXPECT_THROW(usingText("#", std::vector<Item>{std::numeric_limits<Real>::quiet_NaN()}), Failure);
}

TEST(PrintUsing, OnTheConsoleItIsPrintedWithoutTheLengthCheck) {
  ScriptedDevice device("");
  Console console(device);
  console.setColours(6, 0);
  console.moveTo(3, 77);
  console.printUsing("####.# %", {66.666f});
  EXPECT_EQ(console.rowText(3).substr(76), "  66");
  EXPECT_EQ(console.rowText(4).substr(0, 5), ".7 % ");
  EXPECT_EQ(console.cell(4, 1), (Cell{'.', 6, 0}));
  EXPECT_EQ(console.cursorColumn(), 5);
  console.printUsing("##", {1}, true);
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_THROW(console.printUsing("abc", {1}), Failure);
}

}  // namespace
}  // namespace sideline
