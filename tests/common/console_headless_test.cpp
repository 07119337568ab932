// The headless mode end to end: the demo program of the library runs with its keys on
// standard input; the exit status, the message on standard error and the screen file show how
// each run ended, and a hand-off passes both the unread keys and the screen on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "common/console/screen_file.h"
#include "tests/support/test_support.h"

namespace sideline {
namespace {

using namespace std::string_literals;
using testing::RunResult;
using testing::ScratchFolder;

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_symlink(std::string(SIDELINE_BIN_DIR) + "/terminal_demo",
                                    folder.progs() / "terminal_demo");
  }
  RunResult run(const std::string& keys) {
    return testing::runHeadless(
        "terminal_demo", folder.root(), keys,
        {{"SIDELINE_SCREEN", screenPath().string()}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  }
  std::filesystem::path screenPath() const { return folder.root() / "screen.txt"; }
  std::string screenText() const {
    std::ifstream in(screenPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string row(int number) const {
    const std::optional<Screen> screen = readScreenFile(screenPath());
    if (!screen) return "<no screen file>";
    std::string text;
    for (const Cell& cell : screen->cells[number - 1])
      text.push_back(static_cast<char>(cell.character));
    return text;
  }
  ScratchFolder folder;
};

TEST_F(HeadlessRun, ANormalEndWritesTheScreenFile) {
  const RunResult result = run("\0Hq"s);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(row(3).substr(0, 7), "START 1");
  EXPECT_EQ(row(4).substr(0, 3), " \xDA\xC4");
  EXPECT_EQ(row(10).substr(4, 9), "KEY 0 72 ");
}

TEST_F(HeadlessRun, AHandOffPassesTheRestOfTheKeysAndTheScreen) {
  const RunResult result = run("np\0Pq"s);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(row(2).substr(0, 11), "HANDED OVER");
  EXPECT_EQ(row(3).substr(0, 7), "START 2");
  EXPECT_EQ(row(10).substr(4, 9), "KEY 0 80 ");
}

TEST_F(HeadlessRun, OutOfKeysStopsWithStatus3AndLeavesTheScreenAsItWas) {
  // The same keys to a normal end give the screen the program was waiting on. Row 25 holds
  // the process number, the one difference between two runs; there the cursor waits after
  // the key, where a line end would scroll the screen.
  const auto withoutRow25 = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() == 51) {
      lines.erase(lines.begin() + 49);
      lines.erase(lines.begin() + 24);
    }
    return lines;
  };
  ASSERT_EQ(run("aq").status, 0);
  const std::string waitedOn = screenText();
  std::filesystem::remove(screenPath());
  const RunResult result = run("a");
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.errors.find("No more keys"), std::string::npos);
  EXPECT_EQ(row(10).substr(4, 7), "KEY 97 ");
  EXPECT_EQ(withoutRow25(screenText()), withoutRow25(waitedOn));  // cells and cursor alike
  EXPECT_EQ(screenText().find("No more keys"), std::string::npos);
}

TEST_F(HeadlessRun, AFailureStopEndsWithStatus1AndItsMessage) {
  const RunResult result = run("fq");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("Demo failure"), std::string::npos);
  // The cursor stood on row 25 after "PID ...": two line ends scroll the window up twice.
  EXPECT_EQ(row(23).substr(0, 4), "PID ");
  EXPECT_EQ(row(24).substr(0, 13), "Demo failure ");
  EXPECT_EQ(row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace sideline
