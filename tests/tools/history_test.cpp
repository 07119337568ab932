// The history through two seasons played headless: each season written once, at its draft,
// with its weeks and its players' season figures; a second draft after a stop writes nothing
// more; the snapshots of every week and draft, the last 20 kept.
#include "tools/history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/numbers/failure.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/season_book.h"
#include "suite/office/office_backup.h"
#include "suite/season/season_history.h"
#include "tools/check.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;
using tools::Json;

// One H and a key per period (with room for overtime), H for the post-match road, a key for
// the roundup; what is left over reaches the office, which ignores H and R. The league's first
// week begins with M: the matches run by themselves from then on.
const std::string WeekKeys = "PH H H H H HR";
const std::string DraftKeys = "DS" + std::string(12, 'N') + " X" + " " + "Q";

// The first line of text that begins with start ("" when none).
std::string lineWith(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return "";
}

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = missingProgram();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not built yet";
    linkPrograms(league.folder);
  }
  void playSeason(int season) {
    for (int week = 1; week <= suite::SeasonWeeks; ++week) {
      const std::string keys = (season == 1 && week == 1 ? "M" : "") + WeekKeys;
      const RunResult result =
          runHeadless("OFFICE", league.folder.root(), keys,
                      {{"SIDELINE_CLOCK", std::to_string(36000 + 997 * week + 31 * season)}});
      ASSERT_EQ(result.status, 3) << "season " << season << " week " << week << result.errors;
      steps.push_back("season-" + std::to_string(season) + "-week-" + std::to_string(week));
    }
    // The club's playoff weeks, as long as it stays in.
    for (int week = suite::SeasonWeeks + 1; suite::loadLeague(league.files).clubPlayoffWeek() != 0;
         ++week) {
      ASSERT_LE(week, suite::FinalWeek);
      const RunResult result =
          runHeadless("OFFICE", league.folder.root(), WeekKeys,
                      {{"SIDELINE_CLOCK", std::to_string(36000 + 997 * week + 31 * season)}});
      ASSERT_EQ(result.status, 3) << "season " << season << " week " << week << result.errors;
      steps.push_back("season-" + std::to_string(season) + "-week-" + std::to_string(week));
    }
    EXPECT_NE(suite::loadLeague(league.files).champion(), 0);
  }
  void draft() {
    const RunResult result = runHeadless("OFFICE", league.folder.root(), DraftKeys);
    ASSERT_EQ(result.status, 0) << result.errors;
    steps.push_back("season-" + std::to_string(suite::loadSeasonBook(league.files).season() - 1) +
                    "-draft");
  }
  // The name of the snapshot of step k (0 the first): "0034-season-2-draft".
  std::string snapshotName(std::size_t k) const {
    const std::string number = std::to_string(k + 1);
    return std::string(4 - number.size(), '0') + number + "-" + steps.at(k);
  }
  std::map<std::string, tools::DataTable> tables() {
    std::map<std::string, tools::DataTable> byName;
    for (tools::DataTable& t : tools::historyTables(database())) byName[t.name] = std::move(t);
    return byName;
  }
  fs::path database() { return suite::historyOf(league.folder.data()); }

  ToolsLeague league;
  std::vector<std::string> steps;  // every snapshot's label, in order
};

TEST_F(History, EachSeasonIsWrittenOnceAtItsDraft) {
  playSeason(1);
  const suite::SeasonBook first = suite::loadSeasonBook(league.files);
  Squad squad;
  loadSquad(league.files, squad);
  LineUp lineUp;
  loadLineUp(league.files, lineUp);
  TeamStats teamStats;
  loadTeamStats(league.files, teamStats);
  // The season halves of the kicking and punting records, as QBKP.DAT holds them.
  std::map<int, PassingHalf> special;
  league.files.openRecordFile(1, PassingFile, PassingRecordLength);
  for (const int r : {KickerRecord, PunterRecord}) {
    league.files.loadRecord(1, r);
    special[r] = readPassingHalf(league.files, 1, passingItemCount(r));
  }
  league.files.closeFile(1);
  EXPECT_FALSE(fs::exists(database()));
  EXPECT_TRUE(tools::Checker(league.folder.data()).run().empty()) << "a played season passes";
  draft();
  EXPECT_TRUE(tools::Checker(league.folder.data()).run().empty()) << "the camp's reals pass";
  auto t = tables();
  ASSERT_EQ(t["history_seasons"].rows.size(), 1u);
  const std::vector<Json>& season = t["history_seasons"].rows[0];
  const suite::SeasonResults results = first.results();
  EXPECT_EQ(season[0], 1);
  EXPECT_EQ(season[2], results.won);
  EXPECT_EQ(season[3], results.lost);
  int pointsFor = 0;
  for (int w = 1; w <= suite::SeasonWeeks; ++w) pointsFor += first.weeks[w].pointsFor;
  EXPECT_EQ(season[5], pointsFor);
  ASSERT_EQ(t["history_weeks"].rows.size(), 16u);
  EXPECT_EQ(t["history_weeks"].rows[6][4], first.weeks[7].pointsFor);
  ASSERT_EQ(t["history_players"].rows.size(), 45u);
  for (int p = 1; p <= SquadSize; ++p) {
    const std::vector<Json>& row = t["history_players"].rows[static_cast<std::size_t>(p - 1)];
    EXPECT_EQ(row[2], squad[p].name);
    EXPECT_EQ(row[6], squad[p].mvpPoints) << "the season's MVP points, before the reset";
  }
  EXPECT_EQ(t["history_schema_version"].rows.at(0).at(0), suite::HistorySchemaVersion);

  // The team statistics table: the season halves of OVER.DAT, statistic by statistic.
  ASSERT_EQ(t["history_team_stats"].rows.size(), static_cast<std::size_t>(TeamStatCount));
  for (int k = 1; k <= TeamStatCount; ++k) {
    const std::vector<Json>& row = t["history_team_stats"].rows[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(row[1], k);
    EXPECT_EQ(row[2], teamStats[k].seasonClub) << "statistic " << k;
    EXPECT_EQ(row[3], teamStats[k].seasonOpponents) << "statistic " << k;
  }
  // The kicking record (columns 38-42) on the kicker of slot 23 only, the punting record
  // (43-48) on the punter of slot 24 only.
  int figures = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    const std::vector<Json>& row = t["history_players"].rows[static_cast<std::size_t>(p - 1)];
    for (int i = 1; i <= 5; ++i) {
      const Json& kicking = row[static_cast<std::size_t>(37 + i)];
      if (p == lineUp[23]) {
        EXPECT_EQ(kicking, special[KickerRecord][i]) << "kicking " << i;
        figures += special[KickerRecord][i];
      } else {
        EXPECT_TRUE(kicking.is_null()) << "place " << p << " kicking " << i;
      }
    }
    for (int i = 1; i <= 6; ++i) {
      const Json& punting = row[static_cast<std::size_t>(42 + i)];
      if (p == lineUp[24]) {
        EXPECT_EQ(punting, special[PunterRecord][i]) << "punting " << i;
        figures += special[PunterRecord][i];
      } else {
        EXPECT_TRUE(punting.is_null()) << "place " << p << " punting " << i;
      }
    }
  }
  EXPECT_GT(figures, 0) << "a season of kicks and punts";
  // The tables as printed: no line ends in blanks.
  for (const std::string& printed :
       {tools::historyText(database(), std::nullopt, ""), tools::historyText(database(), 1, "")}) {
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.empty() || line.back() != ' ') << "\"" << line << "\"";
  }
  // A season the history does not hold is a failure, not an empty table.
  EXPECT_THROW(tools::historyText(database(), 7, ""), Failure);

  // Season 2, stopped at the draft after the history was written, then drafted again.
  playSeason(2);
  EXPECT_TRUE(suite::recordSeasonHistory(league.files));
  draft();
  t = tables();
  ASSERT_EQ(t["history_seasons"].rows.size(), 2u);
  EXPECT_EQ(t["history_seasons"].rows[1][0], 2);
  EXPECT_EQ(t["history_weeks"].rows.size(), 32u);
  EXPECT_EQ(t["history_players"].rows.size(), 90u);
  // Each player under his identity: the one SQUADS.DAT keeps for his name at his place.
  const suite::LeagueSquads squads = suite::loadSquads(league.files);
  const tools::DataTable& players = t["history_players"];
  ASSERT_EQ(players.columns.back(), "player_id");
  std::set<long long> ids[2];
  for (const auto& row : players.rows) {
    ASSERT_FALSE(row.back().is_null()) << row[2];
    const int ofSeason = row[0].get<int>();
    EXPECT_TRUE(ids[ofSeason - 1].insert(row.back().get<long long>()).second);
    const suite::LeaguePlayer& now = squads.clubs[squads.club][row[1].get<int>()];
    if (ofSeason == 2 && now.name == row[2].get<std::string>()) {
      EXPECT_EQ(row.back().get<long long>(), now.id) << row[2];
    }
  }
  // Two tables, two brackets of seven matches, two champions; each bracket as the table
  // seeded it, the final's winner the champion.
  ASSERT_EQ(t["history_league_table"].rows.size(), 40u);
  ASSERT_EQ(t["history_playoffs"].rows.size(), 14u);
  ASSERT_EQ(t["history_outcomes"].rows.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) {
    const auto& outcome = t["history_outcomes"].rows[s];
    const auto& final = t["history_playoffs"].rows[7 * s + 6];
    EXPECT_EQ(final[1], suite::FinalWeek);
    EXPECT_EQ(outcome[1], final[7]) << "the champion is the final's winner";
    const auto& opening = t["history_playoffs"].rows[7 * s];
    EXPECT_EQ(opening[3], t["history_league_table"].rows[20 * s][2]) << "1 v 8 first";
    EXPECT_EQ(opening[4], t["history_league_table"].rows[20 * s + 7][2]);
  }
  // The roll of champions names each season's champion and the final's other club; the
  // records book's most points are the table's most, with the club that scored them.
  const std::string records = tools::recordsText(database());
  for (std::size_t s = 0; s < 2; ++s) {
    const auto& final = t["history_playoffs"].rows[7 * s + 6];
    const Json winner = final[7];
    const Json runnerUp = final[3] == winner ? final[4] : final[3];
    const std::string line = lineWith(records, std::to_string(s + 1) + " ");
    EXPECT_NE(line.find(winner.get<std::string>()), std::string::npos) << records;
    EXPECT_NE(line.find(runnerUp.get<std::string>()), std::string::npos) << records;
  }
  long most = -1;
  std::string scorer;
  for (const auto& row : t["history_league_table"].rows) {
    if (row[6].get<long>() > most) {
      most = row[6].get<long>();
      scorer = row[2].get<std::string>();
    }
  }
  const std::string mostPoints = lineWith(records, "most points scored");
  EXPECT_NE(mostPoints.find(" " + std::to_string(most)), std::string::npos) << records;
  EXPECT_NE(mostPoints.find(scorer), std::string::npos) << records;
  EXPECT_FALSE(lineWith(records, "most rushing yards").empty()) << records;

  const std::string seasonText = tools::historyText(database(), 2, "");
  EXPECT_NE(seasonText.find("FINAL"), std::string::npos) << seasonText;
  EXPECT_NE(seasonText.find("The table"), std::string::npos) << seasonText;

  // A player's career runs over both seasons; the picture holds both charts.
  const std::string name = squad[10].name;
  const std::string career = tools::historyText(database(), std::nullopt, name);
  EXPECT_NE(career.find(name), std::string::npos) << career;
  EXPECT_NE(career.find("season  id "), std::string::npos) << career;
  const std::string svg = tools::historySvg(database(), name);
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n') > 10, true);
  EXPECT_NE(svg.find("Career of " + name), std::string::npos);
  // The club's receiver beside the league's leading receiver, season by season.
  EXPECT_NE(svg.find(name + "'s receiving yards a season beside the league's leader"),
            std::string::npos);

  // Every player of the league has his seasons, the club's among them; the records book's
  // passing and rushing records are the most any season of the league held.
  const tools::DataTable& leaguePlayers = t["history_league_players"];
  ASSERT_FALSE(leaguePlayers.rows.empty());
  std::set<long long> seasonsHeld;
  std::map<std::string, long long> best;  // column -> the best regular season
  for (const auto& row : leaguePlayers.rows) {
    seasonsHeld.insert(row[0].get<long long>());
    if (row[1].get<long long>() != 1) continue;
    for (std::size_t k = 0; k < leaguePlayers.columns.size(); ++k) {
      const std::string& column = leaguePlayers.columns[k];
      if (column == "pass_yards" || column == "rush_yards") {
        best[column] = std::max(best[column], row[k].get<long long>());
      }
    }
  }
  EXPECT_EQ(seasonsHeld, (std::set<long long>{1, 2}));
  for (const auto& [record, column] : {std::pair{"most passing yards", "pass_yards"},
                                       std::pair{"most rushing yards", "rush_yards"}}) {
    const std::string line = lineWith(records, record);
    EXPECT_NE(line.find(" " + std::to_string(best[column])), std::string::npos)
        << line << " against " << best[column];
  }
  // Each season's awards, the most valuable player first, to a player the league holds.
  const tools::DataTable& awards = t["history_awards"];
  ASSERT_FALSE(awards.rows.empty());
  EXPECT_EQ(awards.rows[0][2], "MOST VALUABLE PLAYER");
  EXPECT_NE(records.find("1       MOST VALUABLE PLAYER  " + awards.rows[0][5].get<std::string>()),
            std::string::npos)
      << records;

  // Every week (the playoffs too) and a draft a season: a snapshot each, the last 20 kept.
  const std::vector<std::string> snapshots = suite::listSnapshots(league.folder.data());
  ASSERT_EQ(snapshots.size(), 20u);
  ASSERT_GT(steps.size(), 20u);
  EXPECT_EQ(snapshots.back(), snapshotName(steps.size() - 1));
  EXPECT_EQ(snapshots.front(), snapshotName(steps.size() - 20));
  // Each taken before its step: the week not yet played, the intake not yet drafted.
  const fs::path kept = suite::snapshotsOf(league.folder.data());
  const auto week16 = std::find(steps.begin(), steps.end(), "season-2-week-16") - steps.begin();
  Files beforeWeek16(kept / snapshotName(static_cast<std::size_t>(week16)));
  EXPECT_EQ(suite::loadSeasonBook(beforeWeek16).weeksPlayed(), 15);
  const std::string lastDraft = kept / snapshots.back();
  EXPECT_EQ(readBytes(fs::path(lastDraft) / "rooky.dat"), " 0 \r\n");
}

// A history of version 2 (players without their identity) is read and gains the column at its
// next season: null for its old seasons, the identities for the new one.
TEST(HistorySchema, AHistoryOfVersionTwoGainsThePlayersIdentities) {
  ToolsLeague league;
  const fs::path database = suite::historyOf(league.folder.data());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  std::string columns;
  for (int c = 1; c <= 49; ++c) columns += (c > 1 ? ", c" : "c") + std::to_string(c);
  const std::string old =
      "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version "
      "VALUES (2); CREATE TABLE players (" +
      columns + ", PRIMARY KEY (c1, c2)); INSERT INTO players (c1, c2, c3) VALUES (0, 1, 'Old');";
  ASSERT_EQ(sqlite3_exec(db, old.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(suite::recordSeasonHistory(league.files));
  const std::map<std::string, tools::DataTable> byName = [&] {
    std::map<std::string, tools::DataTable> tables;
    for (tools::DataTable& t : tools::historyTables(database)) tables[t.name] = std::move(t);
    return tables;
  }();
  const tools::DataTable& players = byName.at("history_players");
  EXPECT_EQ(players.columns.back(), "player_id");
  ASSERT_EQ(players.rows.size(), 46u);
  EXPECT_TRUE(players.rows[0].back().is_null()) << "the old season has no identities";
  const suite::LeagueSquads& squads = league.maker.squads;
  EXPECT_EQ(players.rows[1].back(), squads.clubs[squads.club][1].id);
  EXPECT_EQ(byName.at("history_schema_version").rows[0][0], suite::HistorySchemaVersion);
}

}  // namespace
}  // namespace sideline::testing
