// Rookie signing: the rookie on show, the answers Y, N, D and RETURN, and the cycling.
#include <gtest/gtest.h>

#include "camp_fixture.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"

namespace sideline::testing {
namespace {

// Signing asks until a key ends it, so a test stops it at a chosen question by letting the
// scripted keys run out; the resulting Failure is caught and the screen stays as it was for the
// checks. A normal return passes here too, so callers must check the screen or the list to know
// where signing stopped.
void signUntilKeysEnd(CampRun& run) {
  try {
    run.camp.signRookies();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
}

class RookieSigning : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::vector<SquadRow> squad = defaultSquad();
  std::vector<RookieRow> rookies = defaultRookies();

  // Every test here starts from the same files with 12 waiting rookies; those that need fewer
  // remove them from the list after begin.
  void SetUp() override { writeCampFiles(folder, squad, rookies); }

  // The name of the rookie on show, from the question on row 10.
  static std::string onShow(const CampRun& run) {
    const std::string question = trimmed(run.text(10, 30, 50));
    const std::string lead = "WILL YOU SIGN ";
    if (question.rfind(lead, 0) != 0) return "";
    // Cuts out what lies between the lead and the bracket: in "WILL YOU SIGN ROOKIE A (WR)" the
    // lead is 14 characters and " (" starts at 22, which leaves the 8 of "ROOKIE A". An empty
    // result means no question is on show.
    return question.substr(lead.size(), question.find(" (") - lead.size());
  }
  static std::string upper(const RookieRow& r) {
    std::string name = r.name;
    // The question shows names in capitals though the files hold "Rookie A". The cast to unsigned
    // char is needed because toupper is undefined for negative values other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  }
};

TEST_F(RookieSigning, ShowsTheFirstWaitingRookieWithHisParticulars) {
  CampRun run(folder, "");
  run.begin();
  signUntilKeysEnd(run);
  const RookieRow& a = rookies[0];
  EXPECT_EQ(run.text(8, 43, 14), " SIGN ROOKIES ");
  EXPECT_EQ(run.console.cell(8, 43).background, 7);
  EXPECT_EQ(run.text(8, 22, 5), std::string(5, char(196)));
  const std::string question = "WILL YOU SIGN ROOKIE A (WR)";
  EXPECT_EQ(run.text(10, 30, static_cast<int>(question.size())), question);
  EXPECT_EQ(run.console.cell(10, 30).foreground, 11);
  const std::string age = "Age " + std::to_string(a.age) + "    out of " + a.college;
  EXPECT_EQ(run.text(12, 40, static_cast<int>(age.size())), age);
  EXPECT_EQ(run.console.cell(12, 40).foreground, 7);
  const std::string size = "Height " + a.height + "    Weight " + std::to_string(a.weight) + " lbs";
  EXPECT_EQ(run.text(14, 40, static_cast<int>(size.size())), size);
  const std::string prompt = "Key Y(es), N(o), D(efer) or <RETURN> for  SELECT --> ";
  EXPECT_EQ(run.text(7, 13, static_cast<int>(prompt.size())), prompt);
  EXPECT_EQ(run.console.cell(7, 13).foreground, 15);
  // The cursor waits just after the prompt's trailing space: 53 characters from column 13 put it
  // at column 66.
  EXPECT_EQ(run.console.screen().cursorColumn, 13 + static_cast<int>(prompt.size()));
  // The rookie panel of the menu is cleared away.
  EXPECT_EQ(run.text(21, 39, 20), std::string(20, ' '));
}

TEST_F(RookieSigning, DeferOnTheLastRookieShowsTheFirstAgain) {
  // Twelve deferrals pass all 12 rookies once and wrap round; the mixed case shows that both
  // letters count.
  CampRun run(folder, "DdDdDdDdDdDd");
  run.begin();
  signUntilKeysEnd(run);
  EXPECT_EQ(onShow(run), upper(rookies[0]));
  // One bell per question shown: the first, then one after each of the 12 deferrals.
  EXPECT_EQ(run.device.bells(), 13);
  EXPECT_EQ(run.camp.activeCount(), 57);
}

TEST_F(RookieSigning, DeferWithOneRookieLeftShowsHimAgain) {
  CampRun run(folder, "DD");
  run.begin();
  // Each removal moves the later entries down, so taking position 46 eleven times leaves only the
  // last rookie, row 11.
  for (int n = 0; n < 11; ++n) run.camp.removeFromList(46);
  signUntilKeysEnd(run);
  EXPECT_EQ(onShow(run), upper(rookies[11]));
  EXPECT_EQ(run.device.bells(), 3);
}

TEST_F(RookieSigning, SendingAwayTheThirdOfFiveShowsTheFourthNext) {
  CampRun run(folder, "DDn");
  run.begin();
  // Position 51 is the sixth rookie; seven removals there take the list from 57 to 50 and keep the
  // first five, at 46 to 50.
  for (int n = 0; n < 7; ++n) run.camp.removeFromList(51);
  ASSERT_EQ(run.camp.activeCount(), 50);
  signUntilKeysEnd(run);
  EXPECT_EQ(onShow(run), upper(rookies[3]));
  EXPECT_EQ(run.camp.activeCount(), 49);
  // Slot 48 drops out and the later entries close up, so position 48 now leads to slot 49. The
  // slots themselves do not move.
  const int expectedOrder[] = {46, 47, 49, 50};
  for (int p = 46; p <= 49; ++p) EXPECT_EQ(run.camp.slotAt(p), expectedOrder[p - 46]) << p;
  // Nobody took a squad place.
  for (int place = 1; place <= 45; ++place) {
    EXPECT_EQ(run.camp.player(place).name, squad[static_cast<std::size_t>(place - 1)].name);
  }
}

TEST_F(RookieSigning, OtherKeysAreIgnoredWithoutASign) {
  CampRun run(folder, "xZ1 q");
  run.begin();
  signUntilKeysEnd(run);
  // The single bell belongs to the opening question: a wrong key neither rings nor asks again.
  EXPECT_EQ(run.device.bells(), 1);
  EXPECT_EQ(onShow(run), upper(rookies[0]));
}

TEST_F(RookieSigning, ReturnAtTheFirstQuestionLeavesEveryRookieWaiting) {
  CampRun run(folder, "S\r");
  try {
    // Here run() goes through start-up and the menu itself, so begin is not called first. It ends
    // when the keys run out at the SELECT prompt.
    run.camp.run();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  EXPECT_EQ(run.camp.activeCount(), 57);
  EXPECT_EQ(run.text(24, 2, 18), "S -SIGN ROOKIES 12");
  EXPECT_EQ(run.text(8, 41, 20), " ROOKIES  AVAILABLE ");
  EXPECT_EQ(trimmed(run.text(10, 39, 26)), "WR      Rookie A");
  EXPECT_EQ(run.row(10).find("WILL YOU SIGN"), std::string::npos);
  EXPECT_EQ(run.text(7, 23, 33), "Type option from SELECT List --> ");
}

TEST_F(RookieSigning, RookiesLeftWaitingAreOfferedAgainFromTheFirst) {
  // Defers A and B, sends C away and returns to the menu; the second S starts again at A, not at D
  // where the first round stopped.
  CampRun run(folder, "SDDN\rS");
  try {
    run.camp.run();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  EXPECT_EQ(onShow(run), upper(rookies[0]));
  EXPECT_EQ(run.camp.activeCount(), 56);
  EXPECT_EQ(run.camp.slotAt(48), 49);  // rookie C was sent away
}

TEST_F(RookieSigning, AfterTheLastDecisionTheMenuOffersExit) {
  CampRun run(folder, "S" + std::string(12, 'n'));
  try {
    run.camp.run();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  // Out of keys at the press-any-key prompt.
  EXPECT_EQ(run.camp.activeCount(), 45);
  EXPECT_EQ(run.text(7, 23, 34), "Press Any Key to Return to SELECT ");
  // While the closing prompt waits, the menu still has its old line with the count of 12; it is
  // redrawn only after a key.
  EXPECT_EQ(run.text(24, 2, 18), "S -SIGN ROOKIES 12");

  // The same decisions with one more key, which answers the closing prompt and lets the menu be
  // redrawn with Exit in place of signing.
  CampRun next(folder, "S" + std::string(12, 'N') + "k");
  try {
    next.camp.run();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  EXPECT_EQ(next.text(24, 2, 18), "X - Exit Program  ");
  EXPECT_EQ(next.row(8).find("ROOKIES"), std::string::npos);
  EXPECT_EQ(next.text(7, 23, 33), "Type option from SELECT List --> ");
  EXPECT_EQ(next.device.keysLeft(), 0u);
}

TEST_F(RookieSigning, LastPromptWaitsForAWholeKeyFromAPoll) {
  // A cursor key answers the closing prompt: the poll takes its code 0 and its scan code
  // together, so no "H" is left to open the tight ends at the SELECT prompt.
  CampRun run(folder, std::string(12, 'N') + std::string(1, '\0') + "H");
  run.device.recordRows = true;
  run.begin();
  // Called without the helper because it must return by itself; running out of keys would fail the
  // test.
  run.camp.signRookies();
  EXPECT_EQ(run.device.keysLeft(), 0u);
  const double prompt = run.device.firstShown(7, 23, "Press Any Key to Return to SELECT ");
  // Stops here if the prompt was never recorded, as the time difference below would then mean
  // nothing.
  ASSERT_GE(prompt, 0);
  // The scripted keyboard answers a poll only after five quiet seconds: the prompt polled.
  EXPECT_GT(run.console.clockSeconds() - prompt, 5.0);
  EXPECT_EQ(run.text(9, 22, 58), std::string(58, ' '));
}

TEST_F(RookieSigning, SignOptionDoesNothingOnceNoRookieWaits) {
  // The k answers the closing prompt; the S and s after it reach the menu in both cases and must
  // open nothing.
  CampRun run(folder, "S" + std::string(12, 'N') + "kSs");
  try {
    run.camp.run();
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "No more keys");
  }
  EXPECT_EQ(run.row(8).find("SIGN ROOKIES"), std::string::npos);
  EXPECT_EQ(run.text(7, 23, 33), "Type option from SELECT List --> ");
}

TEST_F(RookieSigning, RemovingOutsideTheWaitingListStops) {
  CampRun run(folder, "");
  run.camp.startUp();
  // With 12 rookies the valid positions are 46 to 57, so 45 and 58 lie just outside. The count
  // checked afterwards shows that a refused removal leaves the list as it was.
  for (int p : {45, 58, 0}) {
    EXPECT_THROW(run.camp.removeFromList(p), Failure) << p;
  }
  EXPECT_EQ(run.camp.activeCount(), 57);
}

}  // namespace
}  // namespace sideline::testing
