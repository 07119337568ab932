// The doctor's report: who is injured and for how long, the texts and their rows, the
// count-down of everybody else, the four-injury limit, QTRPL.DAT cleared, and the draws from
// the sequence that the report seeds from the clock. Expected draws come from a Random seeded
// with the same clock reading.
#include <gtest/gtest.h>

#include <string>

#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

constexpr const char* Dislocations[] = {"shoulder", "wrist", "knee", "ankle"};
constexpr const char* Strains[] = {"hamstring", "groin", "shoulder muscles", "back muscles"};

// A league after a match, only the places given having played (four periods each).
League afterTheMatch(std::initializer_list<int> played, const std::string& points = "21,14") {
  League league;
  league.header = "4,0,0,0,0,0,0,1," + points + ",0";
  for (int place : played) league.quartersOf(place) = padded("4\r\n", 4);
  return league;
}

// Seconds the report spent on the clock, reading the clock once more afterwards.
double secondsSpent(HubRig& rig) {
  return rig.console.clockSeconds() - PinnedClock;
}

TEST(HubDoctorsReport, NoInjuryCountsEverybodyDownAndSaysSo) {
  HubRig rig;
  League league = afterTheMatch({3, 4, 5, 9});
  league.quartersOf(4) = "12\r\n";
  league.player(4).age = 9;
  league.player(4).injuryWeeks = 2;   // took part, not hurt: one week less
  league.player(20).injuryWeeks = 1;  // did not play: one week less
  league.player(21).injuryWeeks = -1;
  rig.load(league);
  Random expected = seededAt(PinnedClock);
  for (int i = 0; i < 4; ++i) roll(expected, 33);  // one draw per place that took part

  rig.hub.doctorsReport();

  EXPECT_EQ(rig.text(2, 27, 25), " Lakeside DOCTORS REPORT ");
  EXPECT_EQ(rig.colours(2, 27), "0/7");
  EXPECT_EQ(rig.colours(2, 51), "0/7");
  for (int row : {1, 3, 4, 5, 6, 7, 9}) EXPECT_TRUE(rig.blankRow(row)) << row;
  const std::string message = "THE DOC REPORTS NO INJURIES WERE SUSTAINED DURING THE GAME!";
  EXPECT_EQ(rig.console.rowText(8),
            std::string(9, ' ') + message + std::string(71 - message.size(), ' '));
  EXPECT_EQ(rig.colours(8, 10), "2/0");
  const double spent = secondsSpent(rig);
  EXPECT_GT(spent, 4.0);
  EXPECT_LT(spent, 6.0);  // two pauses, not three
  EXPECT_EQ(rig.hub.random.state(), expected.state());

  EXPECT_EQ(rig.hub.squad[4].injuryWeeks, 1);
  EXPECT_EQ(rig.hub.squad[20].injuryWeeks, 0);
  EXPECT_EQ(rig.hub.squad[21].injuryWeeks, -1);
  EXPECT_EQ(rig.hub.quartersPlayed[4], 12);
  EXPECT_EQ(rig.hub.quartersPlayed[9], 4);
  EXPECT_EQ(rig.hub.quartersPlayed[10], 0);
  // Every record cleared; a record's fourth byte is left as it was.
  const std::string quarters = rig.folder.readData("QTRPL.DAT");
  for (int p = 1; p <= 45; ++p)
    EXPECT_EQ(recordOf(quarters, 4, p), p == 4 ? "0\r\n\n" : padded("0\r\n", 4)) << p;
}

TEST(HubDoctorsReport, ReportsEachKindOfInjuryOnItsRows) {
  // Draws in order: place 3 its risk and its dislocation, place 4 its risk (an aggravation
  // draws nothing more), place 5 its risk and its one-week text, place 6 its risk.
  Random draws = seededAt(PinnedClock);
  const int m3 = roll(draws, 33);
  const int k3 = roll(draws, 4);
  roll(draws, 33);
  const int m5 = roll(draws, 33);
  const int r5 = roll(draws, 100);
  const int k5 = r5 >= 30 ? roll(draws, 4) : 0;
  const int m6 = roll(draws, 33);

  HubRig rig;
  League league = afterTheMatch({3, 4, 5, 6});
  league.player(3).age = 150;  // risk 20 - m: ten weeks or more, cut to nine
  league.player(4).age = 150;
  league.player(4).injuryWeeks = 3;
  league.player(4).name = "Al Hurt";
  league.player(5).age = 3 * (41 - m5);  // risk exactly 29: one week
  league.player(6).age = 3 * (46 - m6);  // risk exactly 24: six weeks
  rig.load(league);
  ASSERT_LT(20 - m3, 30);

  rig.hub.doctorsReport();

  const std::string pad12(11, ' ');
  const std::string pad15(14, ' ');
  auto line = [&](int row) { return rig.console.rowText(row); };
  auto rowOf = [](const std::string& text) { return text + std::string(80 - text.size(), ' '); };
  EXPECT_EQ(line(5), rowOf(pad12 + "PLAYER 03 (QB) has dislocated his " + Dislocations[k3 - 1]));
  EXPECT_EQ(line(6), rowOf(pad15 + "He will be out for about 9 weeks."));
  EXPECT_TRUE(rig.blankRow(7));
  EXPECT_EQ(line(8), rowOf(pad12 + "AL HURT (QB) has aggravated his existing injury."));
  EXPECT_EQ(line(9), rowOf(pad15 + "He will now be out for about 9 weeks."));
  const std::string oneWeek =
      r5 < 30 ? std::string("mild concussion") : std::string("strained his ") + Strains[k5 - 1];
  EXPECT_EQ(line(11), rowOf(pad12 + "PLAYER 05 (QB) has " + oneWeek));
  EXPECT_EQ(line(12), rowOf(pad15 + "He will be out for about 1 week."));
  EXPECT_EQ(line(14),
            rowOf(pad12 + "PLAYER 06 (" + league.player(6).position + ") has concussion"));
  EXPECT_EQ(line(15), rowOf(pad15 + "He will be out for about 6 weeks."));
  for (int row = 16; row <= 25; ++row) EXPECT_TRUE(rig.blankRow(row)) << row;

  EXPECT_EQ(rig.hub.squad[3].injuryWeeks, 9);
  EXPECT_EQ(rig.hub.squad[4].injuryWeeks, 9);
  EXPECT_EQ(rig.hub.squad[5].injuryWeeks, 1);
  EXPECT_EQ(rig.hub.squad[6].injuryWeeks, 6);
  EXPECT_EQ(rig.hub.random.state(), draws.state());
  const double spent = secondsSpent(rig);
  EXPECT_GT(spent, 10.0);  // a pause after each of four injuries and one at the end
  EXPECT_LT(spent, 12.0);
}

TEST(HubDoctorsReport, TheScoreMarginRoundsHalfToEven) {
  struct Case {
    const char* points;
    int margin;
  };
  // The player's risk is exactly 29 with the right margin: one week; one off gives 0 or 2.
  for (const Case c : {Case{"0,40", -2}, Case{"10,40", -2}, Case{"50,0", 2}, Case{"30,0", 2},
                       Case{"10,0", 0}, Case{"21,14", 0}, Case{"0,10", 0}}) {
    Random draws = seededAt(PinnedClock);
    const int m = roll(draws, 33);
    HubRig rig;
    League league = afterTheMatch({3}, c.points);
    league.player(3).age = 3 * (41 + c.margin - m);
    rig.load(league);
    rig.hub.doctorsReport();
    EXPECT_EQ(rig.hub.squad[3].injuryWeeks, 1) << c.points;
  }
}

// Clocks far enough apart to seed different sequences.
constexpr double Clocks[] = {65536, 1000, 23456.5, 40000, 50000.25, 70000, 80000, 86000};

TEST(HubDoctorsReport, EachLengthOfInjuryHasItsText) {
  struct Case {
    int risk;
    int weeks;
  };
  const Case cases[] = {{29, 1}, {27, 3}, {26, 4}, {25, 5}, {24, 6}, {23, 7}, {21, 9}, {2, 9}};
  const char* const pulls[] = {"calf muscles", "thigh muscles", "achilles tendon", "neck muscles"};
  for (double clock : Clocks) {
    for (const Case c : cases) {
      Random draws = seededAt(clock);
      const int m = roll(draws, 33);
      std::string text;
      if (c.weeks <= 3) {
        const int r = roll(draws, 100);
        text =
            r < 30 ? "mild concussion" : std::string("strained his ") + Strains[roll(draws, 4) - 1];
      } else if (c.weeks <= 5) {
        text = std::string("pulled his ") + pulls[roll(draws, 4) - 1];
      } else if (c.weeks == 6) {
        text = "concussion";
      } else {
        text = std::string("dislocated his ") + Dislocations[roll(draws, 4) - 1];
      }
      HubRig rig("", clock);
      League league = afterTheMatch({3});
      league.player(3).age = 3 * (70 - c.risk - m);  // the risk exactly as the case says
      rig.load(league);

      rig.hub.doctorsReport();

      const std::string where = std::to_string(clock) + " risk " + std::to_string(c.risk);
      EXPECT_EQ(rig.text(5, 12, 19 + static_cast<int>(text.size())), "PLAYER 03 (QB) has " + text)
          << where;
      const std::string weeks = "He will be out for about " + std::to_string(c.weeks) +
                                (c.weeks > 1 ? " weeks." : " week.");
      EXPECT_EQ(rig.text(6, 15, static_cast<int>(weeks.size()) + 1), weeks + " ") << where;
      EXPECT_EQ(rig.hub.squad[3].injuryWeeks, c.weeks) << where;
      EXPECT_EQ(rig.hub.random.state(), draws.state()) << where;
    }
  }
}

TEST(HubDoctorsReport, ARollOfTwentyNineIsAConcussionAndOfThirtyAStrain) {
  // A one-week injury draws r = randomRoll(100): below 30 a mild concussion, from 30 a strain.
  for (const int wanted : {29, 30}) {
    double clock = 1000;
    int m = 0;
    for (;; clock += 1) {
      Random draws = seededAt(clock);
      m = roll(draws, 33);
      if (roll(draws, 100) == wanted) break;
    }
    Random draws = seededAt(clock);
    roll(draws, 33);
    roll(draws, 100);
    const std::string text = wanted == 29
                                 ? std::string("mild concussion")
                                 : std::string("strained his ") + Strains[roll(draws, 4) - 1];
    HubRig rig("", clock);
    League league = afterTheMatch({3});
    league.player(3).age = 3 * (41 - m);  // risk exactly 29: one week
    rig.load(league);

    rig.hub.doctorsReport();

    EXPECT_EQ(rig.text(5, 12, 19 + static_cast<int>(text.size()) + 1),
              "PLAYER 03 (QB) has " + text + " ")
        << wanted << " at clock " << clock;
    EXPECT_EQ(rig.hub.squad[3].injuryWeeks, 1) << wanted;
    EXPECT_EQ(rig.hub.random.state(), draws.state()) << wanted;
  }
}

TEST(HubDoctorsReport, AnExistingInjuryRaisesTheRiskAndIsNeverShortened) {
  struct Case {
    int injuryWeeks;
    int risk;  // with the existing injury counted twice
    int weeks;
  };
  int ran = 0;
  for (double clock : Clocks) {
    for (const Case c : {Case{3, 29, 3}, Case{8, 25, 8}, Case{2, 27, 3}, Case{4, 30, 3}}) {
      Random draws = seededAt(clock);
      const int m = roll(draws, 33);
      const int third = 70 - 2 * c.injuryWeeks - c.risk - m;  // age / 3
      if (third < 0) continue;
      ++ran;
      HubRig rig("", clock);
      League league = afterTheMatch({3});
      league.player(3).age = 3 * third;
      league.player(3).injuryWeeks = c.injuryWeeks;
      rig.load(league);

      rig.hub.doctorsReport();

      const std::string where = std::to_string(clock) + " weeks " + std::to_string(c.injuryWeeks);
      if (c.risk >= 30) {
        EXPECT_EQ(rig.hub.squad[3].injuryWeeks, c.injuryWeeks - 1) << where;
        EXPECT_TRUE(rig.blankRow(5)) << where;
        continue;
      }
      EXPECT_EQ(rig.hub.squad[3].injuryWeeks, c.weeks) << where;
      const std::string hurt = "PLAYER 03 (QB) has aggravated his existing injury.";
      EXPECT_EQ(rig.text(5, 12, static_cast<int>(hurt.size()) + 1), hurt + " ") << where;
      const std::string weeks =
          "He will now be out for about " + std::to_string(c.weeks) + " weeks.";
      EXPECT_EQ(rig.text(6, 15, static_cast<int>(weeks.size()) + 1), weeks + " ") << where;
      EXPECT_EQ(rig.hub.random.state(), draws.state()) << "an aggravation draws no text";
    }
  }
  EXPECT_GT(ran, 20);
}

TEST(HubDoctorsReport, PlacesOneAndTwoAndPlacesAfterTheFourthInjuryAreLeftAlone) {
  HubRig rig;
  League league = afterTheMatch({1, 2, 3, 4, 5, 6, 7, 8});
  for (int p = 1; p <= 7; ++p) league.player(p).age = 150;  // certain to be hurt
  league.player(1).injuryWeeks = 3;
  league.player(2).injuryWeeks = 3;
  league.player(7).injuryWeeks = 2;
  league.player(8).injuryWeeks = 5;
  league.player(30).injuryWeeks = 2;  // did not play: still counted down
  rig.load(league);
  Random expected = seededAt(PinnedClock);
  roll(expected, 33);  // place 1
  roll(expected, 33);  // place 2
  for (int p = 3; p <= 6; ++p) {
    roll(expected, 33);
    roll(expected, 4);  // nine weeks: a dislocation
  }
  roll(expected, 33);  // place 7: drawn, though past the limit
  roll(expected, 33);  // place 8

  rig.hub.doctorsReport();

  for (int p = 3; p <= 6; ++p) EXPECT_EQ(rig.hub.squad[p].injuryWeeks, 9) << p;
  EXPECT_EQ(rig.hub.squad[1].injuryWeeks, 3);
  EXPECT_EQ(rig.hub.squad[2].injuryWeeks, 3);
  EXPECT_EQ(rig.hub.squad[7].injuryWeeks, 2);
  EXPECT_EQ(rig.hub.squad[8].injuryWeeks, 5);
  EXPECT_EQ(rig.hub.squad[30].injuryWeeks, 1);
  EXPECT_EQ(rig.hub.random.state(), expected.state());
  EXPECT_NE(rig.console.rowText(14).find("PLAYER 06"), std::string::npos);
  EXPECT_TRUE(rig.blankRow(17));
}

TEST(HubDoctorsReport, TheTitleKeepsEveryClubNameThatStartsOnTheScreen) {
  struct Case {
    int length;  // of the club's name
    int shown;   // characters of it in the title
    int column;  // where the title starts: 31 - length / 2, half to even
  };
  for (const Case c : {Case{9, 9, 26}, Case{56, 56, 3}, Case{57, 57, 2}, Case{59, 59, 2},
                       Case{60, 60, 1}, Case{61, 60, 1}, Case{70, 60, 1}}) {
    HubRig rig;
    League league = afterTheMatch({});
    league.names[0] = std::string(static_cast<std::size_t>(c.length), 'C');
    rig.load(league);

    rig.hub.doctorsReport();

    const std::string title =
        " " + std::string(static_cast<std::size_t>(c.shown), 'C') + " DOCTORS REPORT ";
    const std::string row = std::string(static_cast<std::size_t>(c.column - 1), ' ') + title;
    EXPECT_EQ(rig.console.rowText(2), row + std::string(80 - row.size(), ' ')) << c.length;
    EXPECT_EQ(rig.colours(2, c.column), "0/7") << c.length;
    EXPECT_TRUE(rig.blankRow(3)) << c.length;
    EXPECT_EQ(rig.text(8, 10, 3), "THE") << c.length;
  }
}

TEST(HubDoctorsReport, LongNamesStayOnTheirRows) {
  HubRig rig;
  League league = afterTheMatch({3});
  league.names[0] = std::string(70, 'C');
  league.player(3).name = std::string(90, 'n');
  league.player(3).age = 150;
  rig.load(league);

  rig.hub.doctorsReport();

  const std::string title = rig.console.rowText(2);
  EXPECT_NE(title.find(" DOCTORS REPORT "), std::string::npos);
  EXPECT_TRUE(rig.blankRow(1));
  EXPECT_TRUE(rig.blankRow(3));
  EXPECT_EQ(rig.text(5, 1, 12), std::string(11, ' ') + "N");
  EXPECT_NE(rig.console.rowText(5).find(" (QB) has dislocated his "), std::string::npos);
  EXPECT_EQ(rig.text(6, 15, 28), "He will be out for about 9 w");
  EXPECT_EQ(rig.hub.squad[3].name, std::string(90, 'n')) << "the name itself is kept";
}

}  // namespace
}  // namespace sideline::hubtest
