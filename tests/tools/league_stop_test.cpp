// A stop anywhere in the playoffs: each run is one transaction, so whatever run a stop cuts
// short leaves the league as that run found it, and the week's keys typed again carry the
// playoffs on to one champion, with a league the checker passes at every step.
#include <gtest/gtest.h>

#include "suite/league/league.h"
#include "suite/league/season_book.h"
#include "tools/check.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

const std::string WeekKeys = "PH H H H H HR";

std::string findingsOf(const std::filesystem::path& data) {
  std::string lines;
  for (const tools::Finding& f : tools::Checker(data).run()) lines += f.line + "\n";
  return lines;
}

TEST(LeagueStop, AStopAnywhereInThePlayoffsResumesAndEndsWithOneChampion) {
  const std::string missing = missingProgram();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not built yet";
  ToolsLeague league;
  linkPrograms(league.folder);
  // A club strong enough for the playoffs: the others at 60.
  suite::League l = suite::loadLeague(league.files);
  suite::SeasonBook book = suite::loadSeasonBook(league.files);
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    if (c != l.club) l.clubs[c].strength = 60;
  }
  for (int w = 1; w <= suite::SeasonWeeks; ++w) book.weeks[w].strength = 60;
  suite::setFlag(book, suite::LetMatchesRun, true);
  suite::storeLeague(league.files, l);
  suite::storeSeasonBook(league.files, book);
  auto play = [&](const std::string& keys, double clock) {
    return runHeadless("OFFICE", league.folder.root(), keys,
                       {{"SIDELINE_CLOCK", std::to_string(clock)}});
  };
  for (int week = 1; week <= suite::SeasonWeeks; ++week) {
    ASSERT_EQ(play(WeekKeys, 36000 + 613.0 * week).status, 3) << week;
  }
  l = suite::loadLeague(league.files);
  ASSERT_NE(l.clubPlayoffWeek(), 0) << "the club reaches the playoffs";
  {
    // A quarter-final against the table's order is a finding with its line and item.
    const std::string pristine = league.folder.readData("LEAGUE.DAT");
    suite::League wrong = l;
    suite::LeagueMatch& first = wrong.matches[suite::RegularMatches + 1];
    std::swap(first.away, wrong.matches[suite::RegularMatches + 2].away);
    suite::storeLeague(league.files, wrong);
    const std::string found = findingsOf(league.folder.data());
    const std::string line = std::to_string(22 + suite::RegularMatches) + ": ";
    EXPECT_NE(found.find("LEAGUE.DAT:" + line + "item 3 (away): the playoff match of clubs"),
              std::string::npos)
        << found;
    league.folder.writeData("LEAGUE.DAT", pristine);
  }
  // Cut each playoff week's keys at another place: inside the match, at the hub's post-match
  // road, on the roundup's screen (the week closed and committed before it).
  const std::size_t cuts[] = {4, 10, WeekKeys.size() - 1};
  for (int round = 0; l.clubPlayoffWeek() != 0; ++round) {
    ASSERT_LT(round, 3);
    const int week = l.clubPlayoffWeek();
    const std::string before = league.folder.readData("LEAGUE.DAT");
    const RunResult cut = play(WeekKeys.substr(0, cuts[round]), 36000 + 613.0 * week);
    EXPECT_EQ(cut.status, 3) << "out of keys in week " << week;
    EXPECT_EQ(findingsOf(league.folder.data()), "") << "after the stop in week " << week;
    const suite::League stopped = suite::loadLeague(league.files);
    const suite::LeagueMatch* own = stopped.clubMatch(week, stopped.club);
    ASSERT_NE(own, nullptr);
    if (own->played == 0) {
      EXPECT_EQ(league.folder.readData("LEAGUE.DAT"), before) << "nothing of the round yet";
    } else {
      EXPECT_TRUE(stopped.weekComplete(week)) << "the round whole or nothing";
    }
    // The keys again: the match goes on (or the next round is played), never twice.
    ASSERT_EQ(play(WeekKeys, 41000 + 613.0 * week).status, 3);
    l = suite::loadLeague(league.files);
    EXPECT_EQ(findingsOf(league.folder.data()), "") << "after week " << week;
    EXPECT_TRUE(l.weekComplete(week));
    EXPECT_EQ(l.matchesOf(week), 8 >> (week - suite::SeasonWeeks));
    book = suite::loadSeasonBook(league.files);
    const suite::LeagueMatch* last = l.clubMatch(book.lastWeek(), l.club);
    ASSERT_NE(last, nullptr);
    const bool home = last->home == l.club;
    EXPECT_EQ(home ? last->homePoints : last->awayPoints, book.control.lastPointsFor);
    EXPECT_EQ(home ? last->awayPoints : last->homePoints, book.control.lastPointsAgainst);
  }
  EXPECT_NE(l.champion(), 0);
  EXPECT_EQ(l.matchCount, suite::MostLeagueMatches);
}

}  // namespace
}  // namespace sideline::testing
