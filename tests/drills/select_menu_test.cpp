// The SELECT menu: its keys, the exits, and the camp's rule that no key is ever discarded.
#include <gtest/gtest.h>

#include "camp_fixture.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"

namespace sideline::testing {
namespace {

// A keyboard whose typed-ahead keys a poll sees at once, as a real one does; a camp that
// discarded waiting keys would lose them here.
class EagerDevice : public Device {
 public:
  explicit EagerDevice(std::string keys) : keys_(std::move(keys)) {}
  void present(const Screen&) override {}
  int nextByte(bool wait) override {
    if (next_ < keys_.size()) return static_cast<unsigned char>(keys_[next_++]);
    if (!wait) return -1;
    throw Failure("No more keys", 3);
  }
  double clockSeconds() override { return clock_ += 0.01; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  double clock_ = 36000.0;
};

// Runs the whole camp; the program it handed off to, or "" when the keys ran out.
std::string handOffOf(Camp& camp) {
  try {
    camp.run();
  } catch (const HandOff& next) {
    return next.program;
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  return "";
}

class SelectMenu : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();

  std::string campFiles() const {
    return folder.readData("NAME.DAT") + folder.readData("MINI.DAT") + folder.readData("MAST.DAT") +
           folder.readData("rooky.dat");
  }
};

TEST_F(SelectMenu, ExitWithoutRookiesGoesToStatsAndWritesNothing) {
  for (const char* key : {"X", "x"}) {
    squad[3].injuryWeeks = 2;
    writeCampFiles(folder, squad, {});
    const std::string before = campFiles();
    CampRun run(folder, key);
    EXPECT_EQ(handOffOf(run.camp), "STATS") << key;
    EXPECT_EQ(campFiles(), before) << key;
  }
}

TEST_F(SelectMenu, ExitDoesNothingWhileRookiesWait) {
  writeCampFiles(folder, squad, rookies);
  const std::string before = campFiles();
  CampRun run(folder, "XxX");
  EXPECT_EQ(handOffOf(run.camp), "");
  EXPECT_EQ(run.device.bells(), 4);  // the prompt came back after each X
  EXPECT_EQ(campFiles(), before);
  EXPECT_EQ(run.text(24, 2, 18), "S -SIGN ROOKIES 12");
}

TEST_F(SelectMenu, ExitStillDoesNothingWithOneRookieLeftWaiting) {
  writeCampFiles(folder, squad, rookies);
  const std::string before = campFiles();
  // Eleven sent away, the twelfth left waiting by RETURN.
  CampRun run(folder, "S" + std::string(11, 'N') + "\rX");
  EXPECT_EQ(handOffOf(run.camp), "");
  EXPECT_EQ(run.camp.activeCount(), 46);
  EXPECT_EQ(campFiles(), before);
  EXPECT_EQ(run.text(24, 2, 18), "S -SIGN ROOKIES 1 ");
  EXPECT_EQ(run.text(7, 23, 33), "Type option from SELECT List --> ");
}

TEST_F(SelectMenu, KeysOutsideTheMenuOnlyShowThePromptAgain) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, std::string("S1 \r@z[") + '\0');
  EXPECT_EQ(handOffOf(run.camp), "");
  // One prompt at the start and one after each key, the code 0 of a cursor key among them.
  EXPECT_EQ(run.device.bells(), 9);
  EXPECT_EQ(run.text(9, 22, 58), std::string(58, ' '));
}

TEST_F(SelectMenu, ScanCodeOfACursorKeyAnswersTheNextWaitAsItsCharacter) {
  writeCampFiles(folder, squad, {});
  // The up arrow: code 0, then its scan code 72, the character "H".
  CampRun run(folder, std::string(1, '\0') + "H");
  EXPECT_EQ(handOffOf(run.camp), "");
  EXPECT_NE(run.row(9).find("Bay City TIGHT ENDS..."), std::string::npos);
  EXPECT_EQ(run.text(7, 20, 39), "Press <RETURN> to return to SELECT --> ");
}

TEST_F(SelectMenu, LowerCaseLettersChooseTheirOptions) {
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "c");
  EXPECT_EQ(handOffOf(run.camp), "");
  EXPECT_NE(run.row(9).find("Bay City CORNERBACKS..."), std::string::npos);
}

TEST_F(SelectMenu, OptionsComeBackToTheMenuOneAfterAnother) {
  for (int place : placesOf(squad, "K")) squad[static_cast<std::size_t>(place - 1)].injuryWeeks = 1;
  writeCampFiles(folder, squad, {});
  CampRun run(folder, "n\rn\rn\rx");
  EXPECT_EQ(handOffOf(run.camp), "STATS");
  // Each review returned through the menu: its prompt, then the review's.
  EXPECT_EQ(run.device.bells(), 7);
  EXPECT_EQ(run.text(9, 22, 58), std::string(58, ' '));
}

TEST_F(SelectMenu, KeyTypedBeforeTheCampStartedAnswersTheFirstWait) {
  writeCampFiles(folder, squad, {});
  EagerDevice device("X");
  Console console(device);
  Files files(folder.data());
  Camp camp(console, files);
  EXPECT_EQ(handOffOf(camp), "STATS");
}

TEST_F(SelectMenu, KeysTypedAheadAnswerTheWaitsThatFollow) {
  // No fit wide receiver: the review makes no pause that a waiting key could end.
  for (int place : placesOf(squad, "WR"))
    squad[static_cast<std::size_t>(place - 1)].injuryWeeks = 2;
  writeCampFiles(folder, squad, {});
  EagerDevice device("B\rX");
  Console console(device);
  Files files(folder.data());
  Camp camp(console, files);
  EXPECT_EQ(handOffOf(camp), "STATS");
}

}  // namespace
}  // namespace sideline::testing
