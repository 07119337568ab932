// The keyboard and the clock of the headless mode: waitKey, pollKey and flushKeys over a
// script, the quiet rule of polling, two-character keys, running out of keys, and the
// virtual clock with its wrap at midnight.
#include <gtest/gtest.h>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/numbers/failure.h"

namespace sideline {
namespace {

using namespace std::string_literals;

// How many empty polls come before a key is found.
int emptyPollsBeforeKey(Console& console) {
  for (int polls = 0; polls < 100000; ++polls) {
    if (!console.pollKey().empty()) return polls;
  }
  return -1;
}

TEST(ConsoleKeys, WaitKeyTakesTheScriptOneCharacterAtATime) {
  ScriptedDevice device("a\r\x08\x09\x1b");
  Console console(device);
  for (const std::string& expected : {"a"s, "\r"s, "\b"s, "\t"s, "\x1b"s}) {
    EXPECT_EQ(console.waitKey(), expected);
  }
  EXPECT_EQ(device.keysLeft(), 0u);
  try {
    console.waitKey();
    ADD_FAILURE() << "a key past the script";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "No more keys");
    EXPECT_EQ(failure.exitStatus(), 3);
  }
}

TEST(ConsoleKeys, PollFindsAKeyOnlyAfterMoreThanFiveQuietSeconds) {
  ScriptedDevice device("xy", 36000.0);
  Console console(device);
  // 5 s are 500 hundredths; each empty poll advances the clock by one.
  EXPECT_EQ(emptyPollsBeforeKey(console), 501);
  // Taking a key starts the quiet again.
  EXPECT_EQ(emptyPollsBeforeKey(console), 501);
  EXPECT_EQ(device.keysLeft(), 0u);
}

TEST(ConsoleKeys, PrintingOrClearingStartsTheQuietAgain) {
  ScriptedDevice device("k");
  Console console(device);
  for (int i = 0; i < 400; ++i) EXPECT_EQ(console.pollKey(), "");
  console.printText("tick");
  EXPECT_EQ(emptyPollsBeforeKey(console), 501);
  ScriptedDevice second("k");
  Console other(second);
  for (int i = 0; i < 400; ++i) EXPECT_EQ(other.pollKey(), "");
  other.clearScreen();
  EXPECT_EQ(emptyPollsBeforeKey(other), 501);
}

TEST(ConsoleKeys, FlushKeysDiscardsNothingOfTheScript) {
  ScriptedDevice device("ab");
  Console console(device);
  console.flushKeys();
  EXPECT_EQ(device.keysLeft(), 2u);
  EXPECT_EQ(console.waitKey(), "a");
}

TEST(ConsoleKeys, AKeyWithoutACharacterIsCodeZeroThenItsScanCode) {
  ScriptedDevice device("\0H\0P"s);
  Console console(device);
  EXPECT_EQ(console.waitKey(), "\0"s);
  console.flushKeys();
  EXPECT_EQ(console.waitKey(), "H");
  // pollKey returns both characters at once.
  EXPECT_EQ(emptyPollsBeforeKey(console), 501);
  EXPECT_EQ(device.keysLeft(), 0u);
  ScriptedDevice again("\0K"s);
  Console poller(again);
  std::string key;
  while ((key = poller.pollKey()).empty()) {
  }
  EXPECT_EQ(key, "\0K"s);
}

TEST(ConsoleKeys, AFlushBetweenTheTwoHalvesOfAKeyLeavesTheScanCode) {
  ScriptedDevice device("\0Hq"s);
  Console console(device);
  EXPECT_EQ(console.waitKey(), "\0"s);
  // Past the quiet a poll would find the waiting scan code; the flush must leave it.
  for (int reading = 0; reading < 600; ++reading) console.clockSeconds();
  console.flushKeys();
  EXPECT_EQ(device.keysLeft(), 2u);
  EXPECT_EQ(console.waitKey(), "H");
  // A whole key waiting past the quiet is discarded as usual.
  for (int reading = 0; reading < 600; ++reading) console.clockSeconds();
  console.flushKeys();
  EXPECT_EQ(device.keysLeft(), 0u);
}

TEST(ConsoleKeys, APollWithoutKeysLeftStopsOnceItWouldFindOne) {
  ScriptedDevice device("");
  Console console(device);
  for (int i = 0; i < 501; ++i) ASSERT_EQ(console.pollKey(), "");
  EXPECT_THROW(console.pollKey(), Failure);
}

TEST(VirtualClockRules, AdvancesAHundredthAtEveryReadingAndWrapsAtMidnight) {
  ScriptedDevice device("", 86399.98);
  Console console(device);
  EXPECT_FLOAT_EQ(console.clockSeconds(), 86399.98f);
  EXPECT_FLOAT_EQ(console.clockSeconds(), 86399.99f);
  EXPECT_FLOAT_EQ(console.clockSeconds(), 0.0f);
  EXPECT_FLOAT_EQ(console.clockSeconds(), 0.01f);
  ScriptedDevice start("");
  EXPECT_DOUBLE_EQ(start.clockSeconds(), 36000.0);
  EXPECT_DOUBLE_EQ(VirtualClock(-1.0).read(), 86399.0);
}

TEST(VirtualClockRules, TheQuietRuleHoldsAcrossMidnight) {
  VirtualClock clock(86399.0);
  int empty = 0;
  while (!clock.pollFindsKey()) ++empty;
  EXPECT_EQ(empty, 501);
  EXPECT_NEAR(clock.read(), 4.01, 1e-9);
}

TEST(ConsoleKeys, ToneReachesTheDevice) {
  ScriptedDevice device("");
  Console console(device);
  console.tone(440, 2.0f);
  EXPECT_EQ(device.tones(), 1);
}

}  // namespace
}  // namespace sideline
