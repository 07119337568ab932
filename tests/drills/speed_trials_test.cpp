// Speed trials: marking positions, the time model, the sort and the list of the fastest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "camp_fixture.h"
#include "common/numbers/failure.h"

namespace sideline::testing {
namespace {

// The time model written out on its own, step by step in 32-bit reals.
float expectedTime(float ability, float age, float weight, const std::string& position,
                   Random& random) {
  float t = (ability - age) * 30.0f;
  t = t - weight * 34.0f;
  t = t / 4000.0f + 100.0f;
  t = 103.4f - t;
  if (position == "K" || position == "P") t = t * 1.1f;
  if (position == "QB") t = t * 1.05f;
  const float product = t * 100.0f;
  const float r = std::floor(random.randomUnit() * product) + 1.0f;
  return t + r / 6000.0f;
}

// A keyboard whose keys a poll finds at once, and a clock of the day that stands still until
// a poll has taken a key and then stands at a later second: a seed taken after a pause that
// a key ended reads the later second.
class ClockJumpDevice : public Device {
 public:
  ClockJumpDevice(std::string keys, double before, double after)
      : keys_(std::move(keys)), before_(before), after_(after) {}
  void present(const Screen&) override {}
  int nextByte(bool wait) override {
    if (next_ >= keys_.size()) {
      if (!wait) return -1;
      throw Failure("No more keys", 3);
    }
    if (!wait) jumped_ = true;
    return static_cast<unsigned char>(keys_[next_++]);
  }
  double clockSeconds() override { return jumped_ ? after_ : before_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  double before_;
  double after_;
  bool jumped_ = false;
};

// The state after n draws from state.
std::uint32_t stateAfterDraws(std::uint32_t state, int n) {
  Random random;
  random.setState(state);
  for (int d = 0; d < n; ++d) random.randomUnit();
  return random.state();
}

// A state whose next draw lies in [low, high).
std::uint32_t stateDrawingBetween(float low, float high) {
  for (std::uint32_t state = 1;; state += 7919) {
    Random random;
    random.setState(state);
    const float u = random.randomUnit();
    if (u >= low && u < high) return state;
  }
}

void expectColoursOfRow7(const CampRun& run, int foreground) {
  for (int column = 1; column <= 78; ++column) {
    EXPECT_EQ(run.console.cell(7, column).foreground, foreground) << column;
    EXPECT_EQ(run.console.cell(7, column).background, 0) << column;
  }
}

void runUntilKeysEnd(CampRun& run) {
  try {
    run.camp.speedTrials();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
}

class SpeedTrials : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();

  // The list shown after a run: names at column 38, times at column 58, from row 10.
  void expectListMatchesTheSortedTimes(CampRun& run, int shown) {
    for (int u = 1; u <= shown; ++u) {
      const int slot = run.camp.trialPlayerAt(u);
      const std::string& name = run.camp.player(slot).name;
      EXPECT_EQ(run.text(9 + u, 38, static_cast<int>(name.size())), name) << "row " << u;
      const float time = run.camp.trialTimeAt(u);
      const float shownTime = std::stof(run.text(9 + u, 58, 4));
      EXPECT_NEAR(shownTime, time, 0.00501f) << "row " << u;
      if (u > 1) {
        EXPECT_LE(run.camp.trialTimeAt(u - 1), time);
      }
    }
  }
};

TEST_F(SpeedTrials, SelectionScreenMarksTheChosenPositions) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "bE");
  run.begin();
  runUntilKeysEnd(run);
  EXPECT_EQ(run.text(8, 36, 26), " SPEED TRIALS: 40 yd DASH ");
  EXPECT_EQ(run.text(9, 22, 5), "Test:");
  EXPECT_EQ(run.console.cell(9, 22).background, 7);
  const std::string prompt =
      "Key Codes of Req. Positions and press <SPACEBAR> when ready, or A for all.";
  EXPECT_EQ(run.text(7, 2, static_cast<int>(prompt.size())), prompt);
  EXPECT_EQ(run.console.cell(7, 2).foreground, 14);
  for (int k = 1; k <= 14; ++k) {
    const bool marked = k == 1 || k == 4;  // B and E
    EXPECT_EQ(run.text(9 + k, 4, 1), marked ? ">" : "-") << k;
    EXPECT_EQ(run.console.cell(9 + k, 4).foreground, marked ? 29 : 2) << k;
  }
  EXPECT_EQ(run.device.tones(), 3);  // before each key
  EXPECT_EQ(run.console.screen().cursorRow, 7);
  EXPECT_EQ(run.console.screen().cursorColumn, 77);
  EXPECT_TRUE(run.console.screen().cursorShown);
}

TEST_F(SpeedTrials, SpaceBarWithNothingMarkedOnlySoundsTheToneAgain) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "  1");
  run.begin();
  runUntilKeysEnd(run);
  EXPECT_EQ(run.device.tones(), 4);
  EXPECT_EQ(run.row(7).find("Testing"), std::string::npos);
}

TEST_F(SpeedTrials, SamePositionTwiceIsTestedOnce) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "Bb ");
  run.begin();
  runUntilKeysEnd(run);
  const std::vector<int> receivers = placesOf(squad, "WR");
  // 41 characters: 51 - 20.5 = 30.5 goes to 30.
  const std::string header = " SPEED TRIALS: 40 yd DASH - 5 QUALIFIERS ";
  EXPECT_EQ(run.text(8, 30, static_cast<int>(header.size())), header);
  EXPECT_EQ(run.console.cell(8, 30).background, 7);
  std::set<int> tested;
  for (int u = 1; u <= 5; ++u) tested.insert(run.camp.trialPlayerAt(u));
  EXPECT_EQ(tested, std::set<int>(receivers.begin(), receivers.end()));
  expectListMatchesTheSortedTimes(run, 5);
}

TEST_F(SpeedTrials, AllPositionsListTheFifteenFastestFitPlayersWithRookies) {
  squad[7].injuryWeeks = 3;  // healed: rookies wait
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "a");
  run.begin();
  runUntilKeysEnd(run);
  EXPECT_EQ(run.text(10, 22, 5), "- ALL");
  const std::string header = " SPEED TRIALS: 40 yd DASH - 15 BEST QUALIFIERS ";
  EXPECT_EQ(run.text(8, 28, static_cast<int>(header.size())), header);
  std::set<int> tested;
  for (int u = 1; u <= 57; ++u) tested.insert(run.camp.trialPlayerAt(u));
  EXPECT_EQ(tested.size(), 57u);
  expectListMatchesTheSortedTimes(run, 15);
  EXPECT_EQ(run.text(25, 38, 10), std::string(10, char(196)));  // nothing below row 24
  const std::string prompt = "Press <RETURN> to return to SELECT --> ";
  EXPECT_EQ(run.text(7, 17, static_cast<int>(prompt.size())), prompt);
}

TEST_F(SpeedTrials, FifteenTestedAreAllShownSixteenShowTheBestFifteen) {
  // The first wide receiver is far heavier than anyone: the slowest, and the first timed.
  squad[0].weight = 450;
  const struct {
    const char* keys;  // LB, WR and CB make 15; the kicker the 16th
    int tested;
    std::string header;
    int column;
  } cases[] = {
      {"FBC ", 15, " SPEED TRIALS: 40 yd DASH - 15 QUALIFIERS ", 30},        // 51 - 21
      {"FBCN ", 16, " SPEED TRIALS: 40 yd DASH - 15 BEST QUALIFIERS ", 28},  // 27.5 goes to 28
  };
  writeCampFiles(folder, squad, {});
  for (const auto& c : cases) {
    CampRun run(folder, c.keys);
    run.begin();
    runUntilKeysEnd(run);
    EXPECT_EQ(run.text(8, c.column, static_cast<int>(c.header.size())), c.header) << c.tested;
    std::set<int> tested;
    for (int u = 1; u <= c.tested; ++u) tested.insert(run.camp.trialPlayerAt(u));
    EXPECT_EQ(tested.size(), static_cast<std::size_t>(c.tested));
    expectListMatchesTheSortedTimes(run, 15);
    bool slowestShown = false;
    for (int row = 10; row <= 24; ++row) {
      slowestShown = slowestShown || run.text(row, 38, 20).find(squad[0].name) == 0;
    }
    EXPECT_EQ(slowestShown, c.tested == 15) << c.tested;
    EXPECT_EQ(run.text(25, 38, 10), std::string(10, char(196))) << c.tested;
  }
}

TEST_F(SpeedTrials, TestingMessageThenFourSecondsThenTheTimesASecondApart) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "E ");
  run.device.recordRows = true;
  run.begin();
  run.device.cursorTrace.clear();
  runUntilKeysEnd(run);
  const std::vector<int> backs = placesOf(squad, "RB");
  const double testing =
      run.device.firstShown(7, 18, "Testing Selected Players NOW  -  Please Wait");
  ASSERT_GE(testing, 0);
  // Each key prompt's blank at column 77 ends its line, and so does the testing message: the
  // cursor goes to row 8, column 1 three times for two keys.
  EXPECT_EQ(run.device.timesAt(8, 1), 3);
  EXPECT_EQ(run.device.bells(), 2);  // the testing message and the closing prompt
  const double header = run.device.firstShown(8, 30, " SPEED TRIALS: 40 yd DASH - 4 QUALIFIERS ");
  EXPECT_GT(header - testing, 4.0);
  EXPECT_LT(header - testing, 4.1);
  double previous = header;
  for (int u = 1; u <= static_cast<int>(backs.size()); ++u) {
    const double shown =
        run.device.firstShown(9 + u, 38, run.camp.player(run.camp.trialPlayerAt(u)).name);
    ASSERT_GE(shown, 0) << u;
    EXPECT_LT(shown - previous, u == 1 ? 0.1 : 1.1) << u;  // a second's pause after each time
    if (u > 1) {
      EXPECT_GT(shown - previous, 1.0) << u;
    }
    previous = shown;
  }
  const double prompt = run.device.firstShown(7, 17, "Press <RETURN> to return to SELECT --> ");
  EXPECT_GT(prompt - previous, 1.0);
  EXPECT_LT(prompt - previous, 1.1);
}

TEST_F(SpeedTrials, GreenAgainAfterTheBlinkingMarkWhenNobodyIsListed) {
  // The punters are marked last, in blinking magenta; none is fit, so no list resets the
  // colours before the closing prompt.
  squad[44].injuryWeeks = 2;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "O ");
  run.begin();
  runUntilKeysEnd(run);
  EXPECT_EQ(run.text(23, 4, 1), ">");
  EXPECT_EQ(run.console.cell(23, 4).foreground, 29);
  EXPECT_EQ(run.text(7, 17, 39), "Press <RETURN> to return to SELECT --> ");
  expectColoursOfRow7(run, 2);
}

TEST_F(SpeedTrials, EveryTrialStartsWithNoPositionMarked) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "AB \rAE ");
  run.begin();
  try {
    run.camp.selectMenu();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  EXPECT_EQ(run.text(10, 4, 1), "-");  // the receivers of the first trial are not marked
  EXPECT_EQ(run.text(13, 4, 1), ">");
  const std::string header = " SPEED TRIALS: 40 yd DASH - 4 QUALIFIERS ";
  EXPECT_EQ(run.text(8, 30, static_cast<int>(header.size())), header);
}

TEST_F(SpeedTrials, InjuredPlayersAreNotTimed) {
  const std::vector<int> backs = placesOf(squad, "RB");
  squad[static_cast<std::size_t>(backs[1] - 1)].injuryWeeks = 2;
  squad[static_cast<std::size_t>(backs[2] - 1)].injuryWeeks = -1;  // 0 or less is fit
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "E ");
  run.begin();
  runUntilKeysEnd(run);
  const std::string header = " SPEED TRIALS: 40 yd DASH - 3 QUALIFIERS ";
  EXPECT_EQ(run.text(8, 30, static_cast<int>(header.size())), header);
  std::set<int> tested;
  for (int u = 1; u <= 3; ++u) tested.insert(run.camp.trialPlayerAt(u));
  EXPECT_EQ(tested, (std::set<int>{backs[0], backs[2], backs[3]}));
  expectListMatchesTheSortedTimes(run, 3);
  EXPECT_EQ(run.text(13, 38, 20), std::string(20, ' '));
}

TEST_F(SpeedTrials, NoFitPlayerGoesStraightToThePromptAndBackToSelect) {
  for (int place : placesOf(squad, "K")) squad[static_cast<std::size_t>(place - 1)].injuryWeeks = 4;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "N ");
  run.begin();
  runUntilKeysEnd(run);
  EXPECT_EQ(run.row(8).find("QUALIFIERS"), std::string::npos);
  EXPECT_EQ(run.text(7, 17, 39), "Press <RETURN> to return to SELECT --> ");
  EXPECT_EQ(run.text(22, 4, 1), ">");

  CampRun again(folder, "N \r");
  again.begin();
  again.camp.speedTrials();
  // The SELECT dashes are back, the panel is clear and its top edge whole.
  for (int row = 9; row <= 23; ++row) EXPECT_EQ(again.text(row, 4, 1), "-") << row;
  EXPECT_EQ(again.text(9, 22, 58), std::string(58, ' '));
  EXPECT_EQ(again.text(8, 22, 58), std::string(58, char(196)));
}

TEST_F(SpeedTrials, TimeModelFollowsItsStepsInSinglePrecision) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  struct Runner {
    const char* position;
    float ability, age, weight;
  };
  const Runner runners[] = {{"WR", 80, 25, 220}, {"K", 62, 31, 190},    {"P", 55, 29, 201},
                            {"QB", 88, 27, 215}, {"T", 70.6f, 30, 305}, {"S", 40, 35, 180}};
  for (std::uint32_t state : {0u, 123457u, 16777215u, 9000001u}) {
    Random expected;
    expected.setState(state);
    run.camp.random().setState(state);
    for (const Runner& r : runners) {
      CampPlayer p;
      p.position = r.position;
      p.ability = r.ability;
      p.age = r.age;
      p.weight = r.weight;
      EXPECT_EQ(run.camp.trialTime(p),
                expectedTime(r.ability, r.age, r.weight, r.position, expected))
          << r.position << " state " << state;
    }
    EXPECT_EQ(run.camp.random().state(), expected.state());  // one draw per runner
  }
}

TEST_F(SpeedTrials, WorkedExampleAddsBetweenOneAndFourHundredEightySixSixThousandths) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  CampPlayer p;
  p.position = "WR";
  p.ability = 80;
  p.age = 25;
  p.weight = 220;
  for (std::uint32_t state = 1; state < 16777216u; state += 524287u) {
    run.camp.random().setState(state);
    const float t = run.camp.trialTime(p);
    EXPECT_GE(t, 4.8575f + 1.0f / 6000.0f - 1e-5f);
    EXPECT_LE(t, 4.8575f + 486.0f / 6000.0f + 1e-5f);
  }
}

TEST_F(SpeedTrials, TimingWalksTheListAndDrawsOncePerTestedPlayer) {
  writeCampFiles(folder, squad, rookies);
  CampRun run(folder, "");
  run.camp.startUp();
  run.camp.removeFromList(47);  // the CB rookie is no longer waiting
  for (int k = 1; k <= 15; ++k) run.camp.trialSelected(k) = 0;
  run.camp.trialSelected(2) = 1;  // CB
  run.camp.random().setState(4242);
  Random expected;
  expected.setState(4242);
  const int count = run.camp.timeSelectedPlayers();
  const std::vector<int> corners = placesOf(squad, "CB");
  ASSERT_EQ(count, static_cast<int>(corners.size()));
  for (int u = 1; u <= count; ++u) {
    const CampPlayer& p = run.camp.player(corners[static_cast<std::size_t>(u - 1)]);
    EXPECT_EQ(run.camp.trialPlayerAt(u), corners[static_cast<std::size_t>(u - 1)]);
    EXPECT_EQ(run.camp.trialTimeAt(u),
              expectedTime(p.ability, p.age, p.weight, p.position, expected));
  }
}

TEST_F(SpeedTrials, TimesAreDrawnAfterTheRunnersWaitFromAFreshSeed) {
  const std::vector<int> backs = placesOf(squad, "RB");
  squad[static_cast<std::size_t>(backs[1] - 1)].injuryWeeks = 1;
  writeCampFiles(folder, squad, {});
  // E, the space bar, a key that ends the four-second wait, one for each listed time's pause
  // and one for the closing prompt.
  ClockJumpDevice device("E kkkk", 36000.0, 50000.25);
  Console console(device);
  Files files(folder.data());
  Camp camp(console, files);
  camp.startUp();
  camp.drawCampScreen();
  const std::uint32_t before = 0x5A5AC3;
  camp.random().setState(before);
  try {
    camp.speedTrials();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  // The seed keeps the low 8 bits of the state and reads the clock once the wait is over;
  // then one draw per runner in list order.
  Random expected;
  expected.setState(before);
  expected.seedFromClock(50000.25f);
  std::map<int, float> times;
  for (int place : {backs[0], backs[2], backs[3]}) {
    const CampPlayer& p = camp.player(place);
    times[place] = expectedTime(p.ability, p.age, p.weight, p.position, expected);
  }
  for (int u = 1; u <= 3; ++u) {
    EXPECT_EQ(camp.trialTimeAt(u), times[camp.trialPlayerAt(u)]) << u;
  }
}

TEST_F(SpeedTrials, SortPivotIsDrawnFromTheWholeRangeWithHalfWeightedEnds) {
  // Times 5, 5, 4: a pivot of 5 (positions 1 and 2) needs one pass and one draw and leaves
  // the runners 3, 2, 1; the pivot 4 (position 3, drawn for u from 0.75) needs a second pass
  // over the two fives with a second draw, which leaves 3, 1, 2.
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  // u from 0.7 to 0.75 still gives the middle place (1.4 + 0.5 is below 2), where a draw
  // over three equal places would already give the last.
  const struct {
    float low, high;
    int draws;
    int order[3];
  } cases[] = {{0.05f, 0.2f, 1, {3, 2, 1}},
               {0.3f, 0.45f, 1, {3, 2, 1}},
               {0.7f, 0.745f, 1, {3, 2, 1}},
               {0.76f, 0.9f, 2, {3, 1, 2}}};
  for (const auto& c : cases) {
    const std::uint32_t state = stateDrawingBetween(c.low, c.high);
    run.camp.random().setState(state);
    const float times[] = {5.0f, 5.0f, 4.0f};
    for (int u = 1; u <= 3; ++u) {
      run.camp.trialTimeAt(u) = times[u - 1];
      run.camp.trialPlayerAt(u) = u;
    }
    run.camp.sortTimes(1, 3);
    EXPECT_EQ(run.camp.random().state(), stateAfterDraws(state, c.draws)) << c.low;
    for (int u = 1; u <= 3; ++u) {
      EXPECT_EQ(run.camp.trialPlayerAt(u), c.order[u - 1]) << c.low << " place " << u;
    }
  }
}

struct SortCase {
  const char* name;
  std::vector<float> times;
};

std::vector<SortCase> sortCases() {
  std::vector<SortCase> cases;
  Random source;
  std::vector<float> random57;
  for (int i = 0; i < 57; ++i) random57.push_back(4.5f + source.randomUnit());
  cases.push_back({"random", random57});
  cases.push_back({"all equal", std::vector<float>(57, 4.75f)});
  std::vector<float> ascending, descending, alternating, pairs;
  for (int i = 0; i < 57; ++i) {
    ascending.push_back(4.0f + 0.01f * static_cast<float>(i));
    descending.push_back(5.0f - 0.01f * static_cast<float>(i));
    alternating.push_back(i % 2 == 0 ? 4.9f : 4.6f);
    pairs.push_back(4.0f + 0.1f * static_cast<float>(i / 2));
  }
  cases.push_back({"ascending", ascending});
  cases.push_back({"descending", descending});
  cases.push_back({"two values", alternating});
  cases.push_back({"equal pairs", pairs});
  cases.push_back({"one", {4.9f}});
  cases.push_back({"two", {5.1f, 4.2f}});
  cases.push_back({"seven equal", std::vector<float>(7, 5.0f)});
  return cases;
}

TEST_F(SpeedTrials, SortOrdersTimesAndCarriesThePlayersAlong) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "");
  for (const SortCase& c : sortCases()) {
    for (std::uint32_t state : {1u, 77777u, 16000000u}) {
      run.camp.random().setState(state);
      std::multiset<std::pair<float, int>> before;
      const int n = static_cast<int>(c.times.size());
      for (int u = 1; u <= n; ++u) {
        run.camp.trialTimeAt(u) = c.times[static_cast<std::size_t>(u - 1)];
        run.camp.trialPlayerAt(u) = u;
        before.insert({c.times[static_cast<std::size_t>(u - 1)], u});
      }
      ASSERT_NO_THROW(run.camp.sortTimes(1, n)) << c.name;
      // The smaller side is sorted first, so 57 times never need more than 5 waiting pairs.
      EXPECT_LE(run.camp.sortStackPeak(), 5) << c.name;
      std::multiset<std::pair<float, int>> after;
      for (int u = 1; u <= n; ++u) {
        after.insert({run.camp.trialTimeAt(u), run.camp.trialPlayerAt(u)});
        if (u > 1) {
          EXPECT_LE(run.camp.trialTimeAt(u - 1), run.camp.trialTimeAt(u)) << c.name;
        }
      }
      EXPECT_EQ(after, before) << c.name;
    }
  }
}

}  // namespace
}  // namespace sideline::testing
