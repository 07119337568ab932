// The players' lines: every match's box score adds up to its points and its passes, the
// credit of the opponents' plays leaves the match as it was, a season's lines are the sum of
// its weeks', the file reads back as written, and the leaders and awards go to the players
// whose figures earned them.
#include "suite/league/player_lines.h"

#include <gtest/gtest.h>

#include <map>

#include "suite/league/league_leaders.h"
#include "suite/league/schedule.h"
#include "suite/match/box_score.h"
#include "suite/week/league_week.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::LineItem;
using suite::PlayerLine;

// A club's lines of a box summed.
std::map<int, PlayerLine> clubTotals(const std::map<suite::BoxLineKey, PlayerLine>& lines) {
  std::map<int, PlayerLine> totals;
  for (const auto& [key, line] : lines) totals[key.club].add(line);
  return totals;
}

class RecordingWatcher : public suite::PlayWatcher {
 public:
  std::vector<int> gains;
  void down(suite::Side, const suite::PlayOutcome& outcome) override {
    gains.push_back(outcome.gain);
  }
  void fieldGoal(suite::Side, int distance, bool good) override {
    gains.push_back(good ? distance : -distance);
  }
};

TEST(PlayerLines, EveryMatchOfASeasonAddsUpToItsPointsAndItsPasses) {
  LeagueFolder folder;
  suite::League league = folder.maker.league;
  suite::LeagueSquads squads = folder.maker.squads;
  suite::WeekBoxes boxes;
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    suite::closeLeagueWeek(league, w, 21, 17, &squads, nullptr, &boxes);
  }
  int matches = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    const suite::LeagueMatch& m = league.matches[i];
    if (m.involves(league.club) || m.played == 0) continue;
    std::map<suite::BoxLineKey, PlayerLine> lines;
    for (const auto& [key, line] : boxes[m.week]) {
      if (key.home == m.home && key.away == m.away) lines[key] = line;
    }
    const std::map<int, PlayerLine> totals = clubTotals(lines);
    ASSERT_EQ(totals.size(), 2u) << "week " << m.week << ": " << m.home << " v " << m.away;
    for (const auto& [club, t] : totals) {
      const int points = club == m.home ? m.homePoints : m.awayPoints;
      EXPECT_EQ(t.points(), points) << "week " << m.week << " club " << club;
      // Every completion is a catch, every passing yard a receiving one.
      EXPECT_EQ(t[LineItem::Completions], t[LineItem::Catches]);
      EXPECT_EQ(t[LineItem::PassYards], t[LineItem::CatchYards]);
      EXPECT_EQ(t[LineItem::PassTouchdowns], t[LineItem::CatchTouchdowns]);
      EXPECT_LE(t[LineItem::FieldGoals], t[LineItem::FieldGoalsTried]);
      // The line-up took the field: at least its 22 and the kicker and punter.
      EXPECT_GE(t[LineItem::Games], 24);
      EXPECT_GT(t[LineItem::Rushes] + t[LineItem::PassAttempts], 40);
    }
    // What the passes gave up, the other side caught.
    const PlayerLine& home = totals.at(m.home);
    const PlayerLine& away = totals.at(m.away);
    EXPECT_EQ(home[LineItem::PassInterceptions], away[LineItem::Interceptions]);
    EXPECT_EQ(away[LineItem::PassInterceptions], home[LineItem::Interceptions]);
    ++matches;
  }
  EXPECT_EQ(matches, suite::SeasonWeeks * (suite::MatchesPerWeek - 1));
}

TEST(PlayerLines, TheOpponentsCreditLeavesTheMatchAsItWas) {
  LeagueFolder folder;
  const suite::League& league = folder.maker.league;
  const suite::LeagueSquads& squads = folder.maker.squads;
  for (int i = 1; i <= 12; ++i) {
    suite::LeagueMatch m = league.matches[i];
    suite::LeagueMatch again = m;
    RecordingWatcher plain;
    RecordingWatcher credited;
    suite::MatchBox box;
    suite::playLeagueMatch(league, &squads, m, &plain);
    suite::playLeagueMatch(league, &squads, again, &credited, &box);
    EXPECT_EQ(m.homePoints, again.homePoints) << i;
    EXPECT_EQ(m.awayPoints, again.awayPoints) << i;
    EXPECT_EQ(plain.gains, credited.gains) << i;
    EXPECT_EQ(box.playerPoints(m.away), again.awayPoints) << i;
  }
}

TEST(PlayerLines, TheLongestOfTwoLinesIsOfTheLinesWithSuchAPlay) {
  struct Case {
    int rushes;
    int longest;
    int moreRushes;
    int moreLongest;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 3, -2, -2},   // all his rushes lost yards: the longest is a loss
      {2, 12, 0, 0, 12},   // a line without a rush leaves it
      {2, 12, 1, 40, 40},  // the longer
      {4, -1, 2, -3, -1},  // the longer of two losses
  };
  for (const Case& c : cases) {
    PlayerLine line;
    line[LineItem::Rushes] = c.rushes;
    line[LineItem::LongestRush] = c.longest;
    PlayerLine more;
    more[LineItem::Rushes] = c.moreRushes;
    more[LineItem::LongestRush] = c.moreLongest;
    line.add(more);
    EXPECT_EQ(line[LineItem::LongestRush], c.expected) << c.rushes << " " << c.longest;
    EXPECT_EQ(line[LineItem::Rushes], c.rushes + c.moreRushes);
  }
}

TEST(PlayerLines, TheFileReadsBackAsWrittenAndAWeekIsAddedOnce) {
  LeagueFolder folder;
  suite::PlayerBook book = suite::loadPlayerLines(folder.files);
  EXPECT_TRUE(book.seasons.empty());
  EXPECT_EQ(book.firstRookie, folder.maker.squads.nextId);
  PlayerLine line;
  line[LineItem::RushYards] = -7;
  line[LineItem::Rushes] = 3;
  line[LineItem::LongestRush] = 2;
  std::map<suite::BoxLineKey, PlayerLine> week{{{1, 4, 9, 4, 77}, line}};
  book.addWeek(1, false, week);
  book.addWeek(1, false, week);  // a close again finds it in
  week.begin()->second[LineItem::Rushes] = 1;
  book.addWeek(17, true, {{suite::BoxLineKey{17, 4, 9, 4, 77}, line}});
  book.underWay[suite::UnderWayKey{2, 4, 77}] = line;
  EXPECT_EQ(book.seasonLine(suite::RegularLines, 4, 77)[LineItem::Rushes], 3);
  EXPECT_EQ(book.seasonLine(suite::PlayoffLines, 4, 77)[LineItem::RushYards], -7);
  EXPECT_EQ(book.box.size(), 1u);
  EXPECT_EQ(book.box.begin()->first.week, 17);
  suite::storePlayerLines(folder.files, book);
  folder.files.commitStep();
  const suite::PlayerBook read = suite::loadPlayerLines(folder.files);
  EXPECT_EQ(suite::playerLinesText(read), suite::playerLinesText(book));
  EXPECT_EQ(read.seasons, book.seasons);
  EXPECT_EQ(read.underWay, book.underWay);
  EXPECT_EQ(read.lastWeek, 17);
}

// A small league of lines whose winners are plain: the leaders by their figure (ties to fewer
// games), the awards to the players their figures favour.
TEST(PlayerLines, TheLeadersAndTheAwardsGoToTheFiguresThatEarnedThem) {
  LeagueFolder folder;
  suite::League league = folder.maker.league;
  suite::LeagueSquads squads = folder.maker.squads;
  for (int w = 1; w <= suite::SeasonWeeks; ++w) suite::closeLeagueWeek(league, w, 21, 17);
  const suite::PlayerDirectory players(squads, folder.maker.squad);
  const int other = league.club == 1 ? 2 : 1;
  const suite::ClubSquad& club = squads.clubs[other];
  // Places of the layout: 3 the first quarterback, 6 to 9 the backs, 18 and 19 the centres,
  // 28 the first end, 39 the first corner.
  suite::PlayerBook book;
  book.firstRookie = club[4].id;  // the quarterback of place 3 is no rookie, the backs are
  auto put = [&](int place, LineItem item, int value, int games = 16) {
    PlayerLine& line =
        book.seasons[suite::SeasonLineKey{suite::RegularLines, other, club[place].id}];
    line[item] = value;
    line[LineItem::Games] = games;
  };
  put(3, LineItem::PassYards, 4500);
  put(6, LineItem::RushYards, 900);
  put(7, LineItem::RushYards, 950);
  put(8, LineItem::RushYards, 900, 12);  // level with the first back in fewer games
  put(28, LineItem::HalfSacks, 27);
  put(39, LineItem::Interceptions, 4);
  put(18, LineItem::Games, 16);
  put(19, LineItem::Games, 7, 7);  // the other centre: too few games for the team

  const std::vector<suite::LeaderRow> rushing =
      suite::leadersOf(book, suite::RegularLines, LineItem::RushYards, 5);
  ASSERT_EQ(rushing.size(), 3u);
  EXPECT_EQ(rushing[0].id, club[7].id);
  EXPECT_EQ(rushing[1].id, club[8].id);
  EXPECT_EQ(rushing[2].id, club[6].id);
  EXPECT_EQ(suite::leaderFigureText(LineItem::HalfSacks, 27), "13.5");

  std::map<std::string, int> winner;
  for (const suite::Award& a : suite::seasonAwards(book, league, players)) {
    if (!winner.contains(a.title)) winner[a.title] = a.id;
  }
  EXPECT_EQ(winner["MOST VALUABLE PLAYER"], club[3].id);
  EXPECT_EQ(winner["OFFENSIVE PLAYER"], club[3].id);
  EXPECT_EQ(winner["DEFENSIVE PLAYER"], club[28].id);  // 13.5 sacks over 4 interceptions
  EXPECT_EQ(winner["ROOKIE OF THE YEAR"], club[7].id);
  EXPECT_EQ(winner["ALL-LEAGUE C"], club[18].id);
  EXPECT_EQ(winner["ALL-LEAGUE CB"], club[39].id);
  // Before the regular season is over there are none.
  EXPECT_TRUE(suite::seasonAwards(book, folder.maker.league, players).empty());
}

}  // namespace
}  // namespace sideline::testing
