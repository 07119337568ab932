// Whole screens against golden screen files: the framed screen with its closing prompt over
// text left by an earlier screen, colours included.
#include <gtest/gtest.h>

#include <sstream>

#include "common/console/furniture.h"
#include "common/console/screen_file.h"
#include "common/devices/scripted_device.h"
#include "tests/support/test_support.h"

namespace sideline {
namespace {

std::string golden(const std::string& name) {
  return testing::readBytes(std::string(SIDELINE_SOURCE_DIR) + "/tests/common/console_golden/" +
                            name);
}

// The lines of two screen files that differ, for a readable failure.
std::string differences(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string report, left, right;
  for (int line = 1;
       static_cast<bool>(std::getline(e, left)) | static_cast<bool>(std::getline(a, right));
       ++line) {
    if (left != right) report += std::to_string(line) + ":\n  " + left + "\n  " + right + "\n";
    left.clear();
    right.clear();
  }
  return report;
}

TEST(GoldenScreens, FrameWithPromptOverAnEarlierScreen) {
  ScriptedDevice device("x");
  Console console(device);
  console.setColours(0, 7);
  console.moveTo(1, 30);
  console.printText(" WEEK 3 ", true);
  console.setColours(14, 1);
  console.printText("row two runs on past column eighty: " + std::string(50, '='));
  console.setColours(2, 0);
  console.moveTo(12, 40);
  console.printText("gone after the frame");
  drawFrame(console);
  console.moveTo(10, 10);
  console.printUsing("Ave  ##.# \\  \\", {Real(4.25f), std::string("FOOTBALL")});
  pressAnyKey(console);
  const std::string expected = golden("frame_with_prompt.screen");
  const std::string actual = screenFileText(console.screen());
  EXPECT_EQ(actual, expected) << differences(expected, actual);
}

}  // namespace
}  // namespace sideline
