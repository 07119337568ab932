// The season statistics update and the MVP vote: each file's match half scored and cleared
// with its season half kept, the scores of every kind of play, the three shown and their
// points stored to MINI.DAT.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

// Every place of the line-up took part.
void linedUpPlayed(HubRig& rig) {
  for (int s = 1; s <= LineUpSize; ++s) rig.hub.quartersPlayed[rig.hub.lineUp[s]] = 4;
}

// The score of a squad place after the ranking.
Real scoreOf(const Hub& hub, int place) {
  for (int k = 1; k <= SquadSize; ++k)
    if (hub.scoreCompanions[k] == place) return hub.scoreKeys[k];
  ADD_FAILURE() << "place " << place << " not ranked";
  return 0;
}

TEST(HubVote, ScoresEveryKindOfPlayClearsTheMatchHalvesAndAwardsPoints) {
  HubRig rig;
  League league;
  addMatchFigures(league);
  league.player(10).mvpPoints = 2;
  rig.load(league);
  linedUpPlayed(rig);
  rig.console.setColours(2, 0);  // as the menu leaves them
  const auto before = dataFiles(rig.folder);

  rig.hub.seasonUpdateAndVote();

  // A base of 1 for every place that took part (ability equals age), plus its plays.
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 10), 211);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 12), 126);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 14), 71);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 11), 51);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 15), 15);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 16), 17);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 25), 1);  // kicker: 60 x -1 + 20 + 40
  // Reals: a third of the punting average, then each term in turn; the completion rate.
  const Real punting = ((Real{120} / Real{9} + Real{45}) - Real{30}) - Real{20};
  EXPECT_EQ(scoreOf(rig.hub, 26), Real{1} + (punting - Real{0}));
  EXPECT_EQ(scoreOf(rig.hub, 3),
            Real{1} + (Real{-450 + 50 + 200} + Real{96} * (Real{12} / Real{20})));
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 4), 1 - 450);
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 5), 1 - 450 + 10 + 8 * 3);  // no attempts: 8 a completion
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 17), 1) << "no rush in the match: the record scores nothing";
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 40), 0) << "did not take part";
  for (int k = 1; k < SquadSize; ++k) EXPECT_GE(rig.hub.scoreKeys[k], rig.hub.scoreKeys[k + 1]);

  auto after = dataFiles(rig.folder);
  for (const auto& [name, bytes] : clearedMatchFigures(league))
    EXPECT_EQ(after[name], bytes) << name;
  league.player(10).mvpPoints += 5;
  league.player(12).mvpPoints += 3;
  league.player(14).mvpPoints += 1;
  EXPECT_EQ(after["MINI.DAT"], league.miniText());
  for (const char* same : {"SCORE.DAT", "dur.dat", "QTRPL.DAT", "team.dat", "NAME.DAT"})
    EXPECT_EQ(after[same], before.at(same)) << same;

  EXPECT_EQ(rig.text(4, 24, 31), "  VOTING FOR Lakeside M.V.P's  ");
  EXPECT_EQ(rig.colours(4, 25), "0/7");
  EXPECT_EQ(rig.colours(4, 53), "0/7");
  EXPECT_EQ(rig.colours(4, 54), "2/0");
  const int shown[] = {10, 12, 14};
  for (int k = 1; k <= 3; ++k) {
    const int row = 4 + 2 * k;
    const std::string text = " " + std::to_string(k) + "    PLAYER " +
                             std::to_string(shown[k - 1]) + "  (" +
                             league.player(shown[k - 1]).position + ")";
    EXPECT_EQ(rig.console.rowText(row),
              std::string(24, ' ') + text + std::string(56 - text.size(), ' '))
        << row;
    EXPECT_TRUE(rig.blankRow(row + 1)) << row + 1;
  }
  EXPECT_TRUE(rig.blankRow(5));
  EXPECT_EQ(rig.device.bells(), 4);
  const double spent = rig.console.clockSeconds() - PinnedClock;
  EXPECT_GT(spent, 10.0);  // a pause after each of the three and two at the end
  EXPECT_LT(spent, 12.0);
}

TEST(HubVote, BaseScoresDrawFromTheHubsSequenceInSquadOrder) {
  for (std::uint32_t state : {1u, 777u, 123456u, 9999999u}) {
    HubRig rig;
    League league;
    league.player(7).ability = 81;  // 60 over his age: 30 + a roll of 1 to 30
    league.player(8).ability = 81;
    league.player(9).ability = 11;  // 10 below his age: -5 plus a roll of no more than 1
    rig.load(league);
    for (int p : {7, 8, 9}) rig.hub.quartersPlayed[p] = 1;
    rig.hub.random.setState(state);
    Random expected;
    expected.setState(state);
    const Real s7 = 30 + randomRoll(expected, 30);
    const Real s8 = 30 + randomRoll(expected, 30);
    const Real s9 = -5 + randomRoll(expected, -5);

    rig.hub.seasonUpdateAndVote();

    EXPECT_EQ(scoreOf(rig.hub, 7), s7) << state;
    EXPECT_EQ(scoreOf(rig.hub, 8), s8) << state;
    EXPECT_EQ(scoreOf(rig.hub, 9), s9) << state;
    if (s7 != s8) {
      EXPECT_EQ(rig.hub.scoreCompanions[1], s7 > s8 ? 7 : 8);
      EXPECT_EQ(rig.hub.scoreCompanions[2], s7 > s8 ? 8 : 7);
    }
  }
}

TEST(HubVote, OffensiveLinemenWhoPlayedScoreByTheOpponentsSacks) {
  struct Case {
    int sacked;
    Real score;
  };
  for (const Case c : {Case{0, 51}, Case{1, 1}, Case{2, -49}}) {
    HubRig rig;
    League league;
    league.player(18).position = "G";
    league.player(19).position = "C";
    league.player(20).position = "T";
    league.teamStats[5] = {0, 0, 5, c.sacked};  // the club's own sacks do not count
    rig.load(league);
    rig.hub.quartersPlayed[18] = 2;
    rig.hub.quartersPlayed[20] = 1;
    rig.hub.seasonUpdateAndVote();
    EXPECT_FLOAT_EQ(scoreOf(rig.hub, 18), c.score) << c.sacked;
    EXPECT_FLOAT_EQ(scoreOf(rig.hub, 20), c.score) << c.sacked;
    EXPECT_FLOAT_EQ(scoreOf(rig.hub, 19), 0) << "did not play";
  }
}

TEST(HubVote, APunterWithoutPuntsScoresNothingForPunting) {
  HubRig rig;
  League league;
  league.passing[4] = "1,40,40,0,0,0,0,0,45,1,10,0";  // no punt, yet other match items
  rig.load(league);
  rig.hub.quartersPlayed[26] = 4;
  rig.hub.seasonUpdateAndVote();
  EXPECT_FLOAT_EQ(scoreOf(rig.hub, 26), 1);
  EXPECT_EQ(recordOf(rig.folder.readData("QBKP.DAT"), 64, 5),
            padded(" 1 , 40 , 40 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ,", 64));
}

TEST(HubVote, EqualScoresAreOrderedByTheRankingSortsPivots) {
  // Nobody took part: every score is 0 but the three quarterbacks' -450, so the three shown
  // are whichever the random pivots put first, drawn on from the hub's sequence.
  for (std::uint32_t state : {5u, 31337u, 4000000u}) {
    HubRig rig;
    League league;
    rig.load(league);
    rig.hub.random.setState(state);

    HubRig sorted;
    sorted.hub.random.setState(state);
    for (int p = 1; p <= SquadSize; ++p) {
      sorted.hub.scoreKeys[p] = p >= 3 && p <= 5 ? Real{-450} : Real{0};
      sorted.hub.scoreCompanions[p] = static_cast<Int>(p);
    }
    sorted.hub.rankScores(1, SquadSize, 1);

    rig.hub.seasonUpdateAndVote();

    for (int k = 1; k <= SquadSize; ++k)
      EXPECT_EQ(rig.hub.scoreCompanions[k], sorted.hub.scoreCompanions[k]) << state << " " << k;
    EXPECT_NE(rig.hub.scoreCompanions[1], 1) << state << ": the ties are not left in place order";
    const Int awards[] = {5, 3, 1};
    for (int k = 1; k <= 3; ++k) {
      const int place = sorted.hub.scoreCompanions[k];
      league.player(place).mvpPoints += awards[k - 1];
      EXPECT_EQ(rig.text(4 + 2 * k, 31, 9),
                "PLAYER " + std::string(place < 10 ? "0" : "") + std::to_string(place))
          << state << " " << k;
    }
    EXPECT_EQ(rig.folder.readData("MINI.DAT"), league.miniText()) << state;
  }
}

TEST(HubVote, APuntersScoreIsReckonedInRealsFromTheLeft) {
  // 46 yards on one punt: a third of it is 15.333333; the longest punt of 60 is added before
  // the 60 for the 20 return yards is taken off, which leaves its mark in the last digits.
  HubRig rig;
  League league;
  league.passing[4] = "0,0,0,0,0,0,1,46,60,0,20,0";
  rig.load(league);

  rig.hub.seasonUpdateAndVote();

  Real expected = Real{46} / Real{3};
  expected = expected + Real{60};
  expected = expected - Real{3 * 20};
  expected = expected - Real{0};
  expected = expected - Real{0};
  ASSERT_NE(expected, Real{46} / Real{3}) << "the order of the terms must show";
  EXPECT_EQ(scoreOf(rig.hub, 26), expected) << "the punter of slot 24, who did not take part";
  EXPECT_EQ(rig.hub.scoreCompanions[1], 26);
}

TEST(HubVote, TheTitleKeepsEveryClubNameThatStartsOnTheScreen) {
  struct Case {
    int length;  // of the club's name
    int shown;   // characters of it in the title
    int column;  // where the title starts: 29 - length / 2, half to even
  };
  for (const Case c : {Case{8, 8, 25}, Case{52, 52, 3}, Case{53, 53, 2}, Case{55, 55, 2},
                       Case{56, 56, 1}, Case{57, 56, 1}, Case{75, 56, 1}}) {
    HubRig rig;
    League league;
    league.names[0] = std::string(static_cast<std::size_t>(c.length), 'c');
    rig.load(league);

    rig.hub.seasonUpdateAndVote();

    const std::string title =
        " VOTING FOR " + std::string(static_cast<std::size_t>(c.shown), 'c') + " M.V.P's ";
    const std::string row = std::string(static_cast<std::size_t>(c.column - 1), ' ') + title;
    EXPECT_EQ(rig.console.rowText(4), row + std::string(80 - row.size(), ' ')) << c.length;
    EXPECT_EQ(rig.colours(4, c.column), "0/7") << c.length;
    EXPECT_TRUE(rig.blankRow(5)) << c.length;
    EXPECT_EQ(rig.text(6, 25, 3), " 1 ") << c.length;
  }
}

TEST(HubVote, LongNamesStayOnTheirRows) {
  HubRig rig;
  League league;
  league.names[0] = std::string(75, 'c');
  league.player(10).name = std::string(90, 'n');
  addMatchFigures(league);
  rig.load(league);
  linedUpPlayed(rig);

  rig.hub.seasonUpdateAndVote();

  EXPECT_NE(rig.console.rowText(4).find(" M.V.P's "), std::string::npos);
  EXPECT_TRUE(rig.blankRow(5));
  const std::string row6 = rig.console.rowText(6);
  EXPECT_EQ(row6.substr(30, 5), "NNNNN");
  EXPECT_EQ(row6.substr(80 - 5), "  (S)");
  EXPECT_TRUE(rig.blankRow(7));
  EXPECT_EQ(rig.hub.squad[10].name, std::string(90, 'n'));
}

}  // namespace
}  // namespace sideline::hubtest
