// The whole suite in the headless mode, every program a built one linked into progs/: a match
// week from the office through the hub, four periods (or five), the post-match processing and
// the roundup back to the office; then a whole season and the pre-season road through the
// draft, the camp, the reset and the statistics. Afterwards every file reads back and the
// points, the MVP points and the injuries stand where the hub's rules put them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <numeric>

#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/statistics.h"
#include "suite/league/league.h"
#include "suite/league/league_leaders.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "suite/league/season_book.h"
#include "suite/match/match_state.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

// The rows of a query, each "a|b|c" and a line end.
std::string sqlite(const std::filesystem::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int k = 0; k < sqlite3_column_count(statement); ++k) {
          const unsigned char* text = sqlite3_column_text(statement, k);
          rows += (k > 0 ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows += "\n";
      }
    } else {
      rows = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

// A week's keys that hold whether or not the match goes to overtime: one H and one key for
// the period screen per period, an H for the post-match road, a key for the roundup; the
// keys left over reach the office, which ignores H and R.
const std::string WeekKeys = "P" + std::string("H H H H H ") + "H" + "R";

class SuiteFlow : public ::testing::Test {
 protected:
  LeagueFolder league;
  Files& files = league.files;
  std::filesystem::path screenFile = league.folder.root() / "screen.txt";

  void SetUp() override {
    const std::string missing = missingProgram();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not built yet";
    linkPrograms(league.folder);
    // The matches run by themselves: one key after each period.
    suite::SeasonBook book = suite::loadSeasonBook(files);
    suite::setFlag(book, suite::LetMatchesRun, true);
    suite::storeSeasonControl(files, book.control);
  }

  RunResult run(const std::string& program, const std::string& keys, double clock = 36000) {
    return runHeadless(
        program, league.folder.root(), keys,
        {{"SIDELINE_SCREEN", screenFile.string()}, {"SIDELINE_CLOCK", std::to_string(clock)}});
  }

  MatchReportHeader report(ScoringLines* lines = nullptr) {
    MatchReportHeader header;
    ScoringLines scratch;
    loadMatchReport(files, header, lines ? *lines : scratch);
    return header;
  }
  Table<Int, SquadSize> quartersPlayed() {
    Table<Int, SquadSize> q;
    files.openRecordFile(1, QuartersPlayedFile, QuartersPlayedRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      files.loadRecord(1, p);
      q[p] = readQuartersPlayed(files, 1);
    }
    files.closeFile(1);
    return q;
  }
  std::map<std::string, std::vector<LeaderRecord>> leaders() {
    std::map<std::string, std::vector<LeaderRecord>> all;
    for (std::string_view kind : LeaderKinds) {
      files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
      for (int p = 1; p <= SquadSize; ++p) {
        files.loadRecord(1, p);
        all[std::string(kind)].push_back(readLeaderRecord(files, 1));
      }
      files.closeFile(1);
    }
    return all;
  }
  std::pair<PassingHalf, PassingHalf> passing(int record) {
    files.openRecordFile(1, PassingFile, PassingRecordLength);
    files.loadRecord(1, record);
    const PassingHalf season = readPassingHalf(files, 1, passingItemCount(record));
    const PassingHalf match = readPassingHalf(files, 1, passingItemCount(record));
    files.closeFile(1);
    return {season, match};
  }
  TeamStats teamStats() {
    TeamStats stats;
    loadTeamStats(files, stats);
    return stats;
  }
  Squad squad() {
    Squad s;
    loadSquad(files, s);
    return s;
  }

  // Every player of the other clubs a year older, his ability moved by the camp's rule, or
  // gone (the old and the weak); every squad full in the layout's positions with the rookies.
  void expectTheLeagueTurned(const suite::LeagueSquads& before, const suite::LeagueSquads& after) {
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      if (c == before.club) continue;
      int kept = 0;
      for (int p = 1; p <= SquadSize; ++p) {
        const suite::LeaguePlayer& now = after.clubs[c][p];
        EXPECT_EQ(now.position, before.clubs[c][p].position) << c << "/" << p;
        EXPECT_EQ(now.injuryWeeks, 0);
        if (now.id >= before.nextId) continue;  // a rookie of the turn
        ++kept;
        ASSERT_EQ(now.id, before.clubs[c][p].id) << "a player moved places: " << c << "/" << p;
        const suite::LeaguePlayer& was = before.clubs[c][p];
        Real age = static_cast<Real>(was.age);
        Real ability = was.ability;
        suite::ageOneSeason(age, ability);
        EXPECT_EQ(now.age, was.age + 1) << c << "/" << p;
        EXPECT_FLOAT_EQ(now.ability, ability) << c << "/" << p;
        EXPECT_LT(now.age, 32) << "the old retire";
      }
      EXPECT_GT(kept, SquadSize / 3) << c;
      EXPECT_LT(kept, SquadSize) << c << ": no rookie at all";
    }
  }

  // The history took the season's lines of every player of the league and its awards.
  void expectHistoryHoldsTheLines(const suite::PlayerBook& lines, const suite::League& finished,
                                  const suite::LeagueSquads& squads, const Squad& clubSquad) {
    const std::filesystem::path db = league.folder.root() / "history.db";
    const std::string rows = sqlite(db,
                                    "SELECT kind, player_id, pass_yards, rush_yards, "
                                    "half_sacks FROM league_players WHERE season = 1 ORDER "
                                    "BY kind, player_id");
    std::map<std::pair<int, int>, std::string> expected;
    for (const auto& [key, line] : lines.seasons) {
      if (key.id == suite::TeamLineId) continue;
      expected[{key.kind, key.id}] = std::to_string(key.kind) + "|" + std::to_string(key.id) + "|" +
                                     std::to_string(line[suite::LineItem::PassYards]) + "|" +
                                     std::to_string(line[suite::LineItem::RushYards]) + "|" +
                                     std::to_string(line[suite::LineItem::HalfSacks]);
    }
    std::string joined;
    for (const auto& [key, row] : expected) joined += row + "\n";
    EXPECT_EQ(rows, joined);
    // The awards as the lines give them, the most valuable player first.
    const suite::PlayerDirectory players(squads, clubSquad);
    const std::vector<suite::Award> awards = suite::seasonAwards(lines, finished, players);
    ASSERT_FALSE(awards.empty());
    EXPECT_EQ(
        sqlite(db,
               "SELECT award, player_id, figures FROM awards WHERE season = 1 AND "
               "ordinal = 1"),
        awards[0].title + "|" + std::to_string(awards[0].id) + "|" + awards[0].figures + "\n");
  }

  // Each club's lines of the week just closed add up to its points in the league.
  void expectBoxAddsUpToThePoints(const suite::PlayerBook& lines, const suite::League& l) {
    std::map<std::pair<int, int>, suite::PlayerLine> clubs;  // (match's home, club)
    for (const auto& [key, line] : lines.box) clubs[{key.home, key.club}].add(line);
    int matches = 0;
    for (int i = 1; i <= l.matchCount; ++i) {
      const suite::LeagueMatch& m = l.matches[i];
      if (m.week != lines.lastWeek) continue;
      ++matches;
      const int home = clubs[{m.home, m.home}].points();
      const int away = clubs[{m.home, m.away}].points();
      EXPECT_EQ(home, m.homePoints) << "week " << m.week;
      EXPECT_EQ(away, m.awayPoints) << "week " << m.week;
    }
    EXPECT_GT(matches, 0) << "week " << lines.lastWeek;
  }

  // The club's players' lines of the regular season and the playoffs together equal the
  // season halves of the statistics files, place by place.
  void expectClubLinesEqualTheStatistics(const suite::PlayerBook& lines, int club) {
    using enum suite::LineItem;
    const suite::LeagueSquads squads = suite::loadSquads(files);
    const auto all = leaders();
    const struct {
      const char* kind;
      suite::LineItem no, yds, td;
    } kinds[] = {{"RUS", Rushes, RushYards, RushTouchdowns},
                 {"REC", Catches, CatchYards, CatchTouchdowns},
                 {"INT", Interceptions, InterceptionYards, InterceptionTouchdowns},
                 {"PUN", PuntReturns, PuntReturnYards, PuntReturnTouchdowns},
                 {"KIC", KickReturns, KickReturnYards, KickReturnTouchdowns}};
    files.openRecordFile(1, SackFile, SackRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      const int id = squads.clubs[club][p].id;
      suite::PlayerLine line = lines.seasonLine(suite::RegularLines, club, id);
      line.add(lines.seasonLine(suite::PlayoffLines, club, id));
      for (const auto& k : kinds) {
        const LeaderHalf& season = all.at(k.kind)[static_cast<std::size_t>(p - 1)].season;
        EXPECT_EQ(line[k.no], season.no) << k.kind << " place " << p;
        EXPECT_EQ(line[k.yds], season.yds) << k.kind << " place " << p;
        EXPECT_EQ(line[k.td], season.td) << k.kind << " place " << p;
      }
      files.loadRecord(1, p);
      EXPECT_EQ(line[HalfSacks], static_cast<int>(readSackRecord(files, 1).season * 2))
          << "place " << p;
    }
    files.closeFile(1);
  }

  // Every file of the data folder, read whole through the data layer.
  void expectEveryFileReadsBack() {
    EXPECT_NO_THROW({
      loadClubNames(files);
      squad();
      LineUp lineUp;
      loadLineUp(files, lineUp);
      AllParticulars particulars;
      loadParticulars(files, particulars);
      Rookies rookies;
      loadRookies(files, rookies);
      suite::loadSeasonBook(files);
      files.openRecordFile(1, SeasonControlFile, SeasonControlRecordLength);
      files.loadRecord(1, FlagBRecord);
      readFlagB(files, 1);
      files.closeFile(1);
      teamStats();
      leaders();
      for (int r = 1; r <= PassingRecordCount; ++r) passing(r);
      files.openRecordFile(1, SackFile, SackRecordLength);
      for (int p = 1; p <= SquadSize; ++p) {
        files.loadRecord(1, p);
        readSackRecord(files, 1);
      }
      files.closeFile(1);
      report();
      quartersPlayed();
    });
    files.closeAllFiles();
  }

  // Plays a match from the office to the hub's menu after the last period.
  MatchReportHeader playToTheEndOfTheMatch(double clock) {
    EXPECT_EQ(run("OFFICE", "PH H H H ", clock).status, 3);  // out of keys at the hub's menu
    MatchReportHeader header = report();
    EXPECT_EQ(header.matchStage, 4);
    if (header.matchOver != 1) {  // a tie: the overtime
      EXPECT_EQ(run("during", "H ", clock).status, 3);
      header = report();
      EXPECT_EQ(header.matchStage, 5);
    }
    EXPECT_EQ(header.matchOver, 1);
    EXPECT_EQ(header.reportItem3, header.matchStage);
    return header;
  }
};

TEST_F(SuiteFlow, OneMatchWeekFromTheOfficeBackToTheOffice) {
  const LineUp& lineUp = league.maker.lineUp;
  ScoringLines lines;
  const MatchReportHeader over = playToTheEndOfTheMatch(36000);
  report(&lines);

  // The scoring lines tell the final score, quarter by quarter.
  ASSERT_LE(over.scoringLineCount, MaxScoringLines);
  int lastQuarter = 1;
  for (int e = 1; e <= over.scoringLineCount; ++e) {
    const int quarter = lines[e][0] - '0';
    EXPECT_GE(quarter, lastQuarter);
    EXPECT_LE(quarter, over.matchStage);
    lastQuarter = quarter;
  }
  if (over.scoringLineCount > 0) {
    const std::string& last = lines[over.scoringLineCount];
    const std::string score =
        std::to_string(over.clubPoints) + "-" + std::to_string(over.opponentPoints);
    EXPECT_EQ(last.substr(last.size() - score.size()), score);
  } else {
    EXPECT_EQ(over.clubPoints + over.opponentPoints, 0);
  }

  // The hub counted every line-up slot once a period.
  const Table<Int, SquadSize> played = quartersPlayed();
  for (int p = 1; p <= SquadSize; ++p) {
    int slots = 0;
    for (int s = 1; s <= LineUpSize; ++s) slots += lineUp[s] == p ? 1 : 0;
    EXPECT_EQ(played[p], slots * over.matchStage) << p;
  }

  // The first match of the season: match and season halves alike, and the club's points are
  // its touchdowns, extra points and field goals.
  const TeamStats stats = teamStats();
  for (int k = 1; k <= TeamStatCount; ++k) {
    EXPECT_EQ(stats[k].seasonClub, stats[k].matchClub) << k;
    EXPECT_EQ(stats[k].seasonOpponents, stats[k].matchOpponents) << k;
  }
  const auto [kickerSeason, kicker] = passing(KickerRecord);
  suite::MatchState state;
  ASSERT_TRUE(suite::loadMatchState(files, state));
  EXPECT_EQ(state.period, 0);  // no period to come
  // The scouting tally: the week's opponent alone, each of the match's plays from scrimmage
  // counted once, both ways (the clock's kneels and spikes and the tries are none; a play
  // counted twice would pass the rushes, passes and sacks).
  ASSERT_EQ(state.scouted.size(), 1u);
  EXPECT_EQ(state.scouted[0].club, suite::loadSeasonBook(files).week(1)->opponent);
  int clubPlays = 0;
  int theirPlays = 0;
  for (int p = 0; p < suite::TallyPlays; ++p) {
    for (int d = 0; d < suite::TallyDefences; ++d) {
      clubPlays += state.scouted[0].defenceCalls[p][d];
      theirPlays += state.scouted[0].offenceCalls[d][p];
    }
  }
  const int clubSnaps = stats[3].matchClub + stats[4].matchClub + stats[6].matchClub;
  const int theirSnaps =
      stats[3].matchOpponents + stats[4].matchOpponents + stats[6].matchOpponents;
  EXPECT_LE(clubPlays, clubSnaps);
  EXPECT_GE(clubPlays, clubSnaps - 12);
  EXPECT_LE(theirPlays, theirSnaps);
  EXPECT_GE(theirPlays, theirSnaps - 12);
  EXPECT_EQ(over.clubPoints, 6 * stats[10].matchClub + kicker[1] + 3 * kicker[3] +
                                 2 * state.own[0].twoPointMade + 2 * state.own[0].safeties);
  const auto before = leaders();
  int rushingYards = 0;
  for (const LeaderRecord& r : before.at("RUS")) {
    rushingYards += r.match.yds;
    EXPECT_EQ(r.season.yds, r.match.yds);
  }
  EXPECT_EQ(rushingYards, stats[1].matchClub);
  const Squad squadBefore = squad();

  // The post-match road and the roundup, then the office, where the manager quits.
  EXPECT_EQ(run("during", "H Q").status, 0);

  const suite::SeasonBook book = suite::loadSeasonBook(files);
  EXPECT_EQ(book.control.matchWeek, -1);  // the week closed by the roundup
  EXPECT_EQ(book.control.lastPointsFor, over.clubPoints);
  EXPECT_EQ(book.control.lastPointsAgainst, over.opponentPoints);
  EXPECT_EQ(book.weeks[1].played, 1);
  EXPECT_EQ(book.weeks[1].pointsFor, over.clubPoints);
  EXPECT_EQ(book.weeks[1].pointsAgainst, over.opponentPoints);
  EXPECT_EQ(recordBytes(league.folder, "dur.dat", 64, 1).substr(0, 23),
            "0,0,0,0,0,0,0,0,0,0,0\r\n");
  for (int p = 1; p <= SquadSize; ++p) EXPECT_EQ(quartersPlayed()[p], 0);

  // The vote: 5, 3 and 1 points to three players; injuries only to players who took part,
  // never to squad places 1 and 2, four at most, one to nine weeks.
  const Squad after = squad();
  std::vector<int> points;
  int injured = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    EXPECT_EQ(after[p].name, squadBefore[p].name);
    if (after[p].mvpPoints > 0) points.push_back(after[p].mvpPoints);
    if (after[p].injuryWeeks == 0) continue;
    ++injured;
    EXPECT_GT(played[p], 0) << p;
    EXPECT_GT(p, 2);
    EXPECT_GE(after[p].injuryWeeks, 1);
    EXPECT_LE(after[p].injuryWeeks, 9);
  }
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<int>{1, 3, 5}));
  EXPECT_LE(injured, 4);

  // Match halves closed, season halves kept.
  const TeamStats closed = teamStats();
  for (int k = 1; k <= TeamStatCount; ++k) {
    EXPECT_EQ(closed[k].seasonClub, stats[k].seasonClub) << k;
    EXPECT_EQ(closed[k].matchClub, 0) << k;
    EXPECT_EQ(closed[k].matchOpponents, 0) << k;
  }
  const auto now = leaders();
  for (const auto& [kind, records] : now) {
    for (int p = 1; p <= SquadSize; ++p) {
      const LeaderRecord& r = records[static_cast<std::size_t>(p - 1)];
      EXPECT_EQ(r.match.no, 0) << kind << p;
      EXPECT_EQ(r.season.yds, before.at(kind)[static_cast<std::size_t>(p - 1)].season.yds);
    }
  }
  EXPECT_EQ(passing(KickerRecord).first[1], kickerSeason[1]);
  EXPECT_EQ(passing(KickerRecord).second[1], 0);

  expectEveryFileReadsBack();
  // The office shows the result and offers the next week.
  EXPECT_TRUE(screenShows(screenFile, "F R O N T   O F F I C E"));
  EXPECT_TRUE(screenShows(screenFile, suite::resultText(book.weeks[1])));
  EXPECT_TRUE(screenShows(screenFile, "P.  PLAY WEEK 2"));
}

// The manager calls every play of a whole week: the club runs inside on every down (fourth
// downs too, so it never kicks but extra points) against the run stop he calls every time.
// What the hub shows after each period is what those plays did.
TEST_F(SuiteFlow, AWeekWithTheManagersCallsAndTheHubShowsWhatThePlaysDid) {
  suite::SeasonBook book = suite::loadSeasonBook(files);
  suite::setFlag(book, suite::LetMatchesRun, false);
  suite::storeSeasonControl(files, book.control);
  std::string calls;
  for (int n = 0; n < 200; ++n) calls += "I1";  // the hub's menu ignores what is left

  int period = 1;
  for (;; ++period) {
    const std::string keys = (period == 1 ? "PH" : "H") + calls;
    ASSERT_EQ(run(period == 1 ? "OFFICE" : "during", keys).status, 3);  // at the hub's menu
    const MatchReportHeader header = report();
    ASSERT_EQ(header.reportItem3, period);

    const TeamStats stats = teamStats();
    int rushes = 0;
    int rushingYards = 0;
    const auto all = leaders();
    for (const LeaderRecord& r : all.at("RUS")) {
      rushes += r.match.no;
      rushingYards += r.match.yds;
    }
    EXPECT_GT(stats[3].matchClub, 4 * period);  // at least a few runs a drive
    EXPECT_EQ(rushes, stats[3].matchClub);
    EXPECT_EQ(rushingYards, stats[1].matchClub);
    EXPECT_EQ(stats[4].matchClub, 0);   // no pass tried
    EXPECT_EQ(stats[13].matchClub, 0);  // no field goal
    EXPECT_EQ(stats[17].matchClub, 0);  // no punt
    EXPECT_EQ(passing(PunterRecord).second[1], 0);
    EXPECT_EQ(passing(KickerRecord).second[4], 0);
    suite::MatchState state;
    ASSERT_TRUE(suite::loadMatchState(files, state));
    EXPECT_EQ(header.clubPoints, 6 * stats[10].matchClub + passing(KickerRecord).second[1] +
                                     2 * state.own[0].twoPointMade + 2 * state.own[0].safeties);

    // The hub's match statistics: the club's column holds the runs and no pass.
    ASSERT_EQ(run("during", "C").status, 3);
    // The club's column ends at column 47, byte 49 of the UTF-8 row with its frame line.
    // (The stop for want of keys has scrolled the screen: the rows are found by label.)
    const auto clubFigure = [&](const std::string& label) {
      for (const std::string& row : screenRows(screenFile)) {
        const std::size_t at = row.find(label);
        if (at == std::string::npos) continue;
        const std::string field = row.substr(at + label.size(), 49 - (at + label.size()));
        return field.substr(std::min(field.find_first_not_of(' '), field.size()));
      }
      return "(no " + label + ")";
    };
    EXPECT_EQ(clubFigure("Total Rushes"), std::to_string(stats[3].matchClub));
    EXPECT_EQ(clubFigure("Net Yards Rushing"), std::to_string(stats[1].matchClub));
    EXPECT_EQ(clubFigure("Pass Comps/Atts"), "0/ 0");
    if (header.matchOver == 1) break;
  }
  EXPECT_GE(period, 4);

  // The post-match road and the roundup: the week goes into the book with its points.
  const MatchReportHeader over = report();
  ASSERT_EQ(run("during", "H ").status, 3);  // back at the office
  EXPECT_TRUE(screenShows(screenFile, "F R O N T   O F F I C E"));
  const suite::SeasonBook played = suite::loadSeasonBook(files);
  EXPECT_EQ(played.weeks[1].played, 1);
  EXPECT_EQ(played.weeks[1].pointsFor, over.clubPoints);
  EXPECT_EQ(played.weeks[1].pointsAgainst, over.opponentPoints);
  EXPECT_EQ(teamStats()[4].seasonClub, 0);  // the season's figures: still no pass
  EXPECT_GT(teamStats()[3].seasonClub, 4 * period);
  expectEveryFileReadsBack();
}

// A hub started on a closed week (the office quit, or never reached, right after the
// roundup) hands off to the office and plays nothing again; the next week goes on from the
// season's figures of the first alone.
TEST_F(SuiteFlow, AClosedWeekIsNeverPlayedAgainAndTheSeasonGoesOn) {
  ASSERT_EQ(run("OFFICE", WeekKeys + "Q").status, 0);
  ASSERT_EQ(suite::loadSeasonBook(files).control.matchWeek, -1);
  const std::map<std::string, std::string> closed = folderBytes(league.folder.root() / "data");
  const TeamStats firstWeek = teamStats();

  ASSERT_EQ(run("during", "HHH Q").status, 0);  // straight to the office, which quits
  EXPECT_TRUE(screenShows(screenFile, "P.  PLAY WEEK 2"));
  EXPECT_EQ(folderBytes(league.folder.root() / "data"), closed);

  suite::MatchState first;
  ASSERT_TRUE(suite::loadMatchState(files, first));
  playToTheEndOfTheMatch(37000);
  const TeamStats secondWeek = teamStats();
  // The second opponent's calls join the first's, which stay as they were.
  suite::MatchState second;
  ASSERT_TRUE(suite::loadMatchState(files, second));
  ASSERT_EQ(first.scouted.size(), 1u);
  ASSERT_EQ(second.scouted.size(), 2u);
  const suite::ScoutedClub* kept = suite::scoutedClub(second.scouted, first.scouted[0].club);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, first.scouted[0]);
  const suite::ScoutedClub* met =
      suite::scoutedClub(second.scouted, suite::loadSeasonBook(files).week(2)->opponent);
  ASSERT_NE(met, nullptr);
  EXPECT_GT(met->plays(), 0);
  for (int k = 1; k <= TeamStatCount; ++k) {  // the season's figures, nothing counted twice
    EXPECT_EQ(secondWeek[k].seasonClub, firstWeek[k].seasonClub + secondWeek[k].matchClub) << k;
    EXPECT_EQ(secondWeek[k].seasonOpponents,
              firstWeek[k].seasonOpponents + secondWeek[k].matchOpponents)
        << k;
  }
  ASSERT_EQ(run("during", "H Q").status, 0);
  const suite::SeasonBook book = suite::loadSeasonBook(files);
  EXPECT_EQ(book.control.matchWeek, -2);
  EXPECT_EQ(book.weeksPlayed(), 2);
  EXPECT_EQ(book.season(), 1);
  EXPECT_TRUE(screenShows(screenFile, "P.  PLAY WEEK 3"));
}

// A period stopped in the middle (the keys run out in MATCH) keeps every play committed
// before the stop: played on from the office, it ends as the period never stopped, file by
// file, the same draws and the same calls; the clock stood on every play screen.
TEST_F(SuiteFlow, APeriodStoppedInTheMiddleResumesAtThePlayWhereItStopped) {
  suite::SeasonBook book = suite::loadSeasonBook(files);
  suite::setFlag(book, suite::LetMatchesRun, false);
  suite::storeSeasonControl(files, book.control);
  LeagueFolder twin;
  linkPrograms(twin.folder);
  suite::storeSeasonControl(twin.files, book.control);
  std::string calls;
  // With the clock's keys; none the hub's menu takes (A to H) once the period is over.
  for (int n = 0; n < 150; ++n) calls += "STL3IK1O5";
  ASSERT_EQ(run("OFFICE", "PH" + calls).status, 3);  // the period played, at the hub's menu
  ASSERT_EQ(report().reportItem3, 1);

  const std::filesystem::path twinScreen = twin.folder.root() / "screen.txt";
  const auto runTwin = [&](const std::string& keys) {
    return runHeadless("OFFICE", twin.folder.root(), keys,
                       {{"SIDELINE_SCREEN", twinScreen.string()}, {"SIDELINE_CLOCK", "39000"}});
  };
  const std::size_t stop = 25;
  ASSERT_EQ(runTwin("PH" + calls.substr(0, stop)).status, 3);  // out of keys in MATCH
  EXPECT_TRUE(screenShows(twinScreen, " to play   timeouts: "));
  suite::MatchState kept;
  ASSERT_TRUE(suite::loadMatchState(twin.files, kept));
  EXPECT_EQ(kept.period, 1);
  EXPECT_GE(kept.calls.size(), 16u);  // eight plays at least, two characters each
  MatchReportHeader hub;
  ScoringLines lines;
  loadMatchReport(twin.files, hub, lines);
  EXPECT_EQ(hub.reportItem3, 0);      // the hub's files wait for the period's end
  EXPECT_TRUE(kept.scouted.empty());  // the period's calls count at its end, not before
  // Continued: the period's start stands only with its end, so the hub starts it again and
  // MATCH plays on from the plays it kept, then the hub.
  ASSERT_EQ(runTwin("PH" + calls.substr(stop)).status, 3);
  const auto played = folderBytes(league.folder.data());
  const auto resumed = folderBytes(twin.folder.data());
  for (const auto& [name, bytes] : played) {
    EXPECT_EQ(resumed.at(name), bytes) << name;
  }  // The tally of the resumed period (in MATCHST.DAT, compared above) holds its calls once.
  suite::MatchState after;
  ASSERT_TRUE(suite::loadMatchState(twin.files, after));
  ASSERT_EQ(after.scouted.size(), 1u);
  EXPECT_GT(after.scouted[0].plays(), 0);
}

// The fast pace is the terminal's: a headless week with SIDELINE_PACE=fast plays and leaves
// every file and the screen exactly as one without it.
TEST_F(SuiteFlow, TheFastPaceLeavesAHeadlessWeekAsItWas) {
  LeagueFolder twin;
  linkPrograms(twin.folder);
  suite::SeasonBook book = suite::loadSeasonBook(twin.files);
  suite::setFlag(book, suite::LetMatchesRun, true);
  suite::storeSeasonControl(twin.files, book.control);
  const std::filesystem::path twinScreen = twin.folder.root() / "screen.txt";
  ASSERT_EQ(run("OFFICE", WeekKeys).status, 3);
  const RunResult fast = runHeadless("OFFICE", twin.folder.root(), WeekKeys,
                                     {{"SIDELINE_SCREEN", twinScreen.string()},
                                      {"SIDELINE_CLOCK", "36000.000000"},
                                      {"SIDELINE_PACE", "fast"}});
  ASSERT_EQ(fast.status, 3);
  for (const char* name : {"SCORE.DAT", "dur.dat", "OVER.DAT", "MINI.DAT", "S-RUS.DAT", "S-REC.DAT",
                           "S-SAC.DAT", "QBKP.DAT", "QTRPL.DAT"}) {
    EXPECT_EQ(twin.folder.readData(name), league.folder.readData(name)) << name;
  }
  EXPECT_EQ(screenRows(twinScreen), screenRows(screenFile));
  EXPECT_EQ(suite::loadSeasonBook(files).weeksPlayed(), 1);
}

TEST_F(SuiteFlow, AWholeSeasonThenTheDraftTheCampTheResetAndTheStatistics) {
  for (int week = 1; week <= suite::SeasonWeeks; ++week) {
    const RunResult result = run("OFFICE", WeekKeys, 36000 + 997.0 * week);
    ASSERT_EQ(result.status, 3) << "week " << week << ": " << result.errors;  // back at the office
    const suite::SeasonBook book = suite::loadSeasonBook(files);
    ASSERT_EQ(book.weeksPlayed(), week);
    EXPECT_EQ(book.weeks[week].pointsFor, book.control.lastPointsFor);
    EXPECT_EQ(report().matchStage, 0);
  }
  const suite::SeasonBook season = suite::loadSeasonBook(files);
  const suite::SeasonResults r = season.results();
  EXPECT_EQ(r.won + r.lost + r.tied, 16);
  expectEveryFileReadsBack();
  // Sixteen votes of 5, 3 and 1 points; the season's points from its scores.
  const Squad before = squad();
  int mvp = 0;
  for (int p = 1; p <= SquadSize; ++p) mvp += before[p].mvpPoints;
  EXPECT_EQ(mvp, 16 * 9);
  int pointsFor = 0;
  for (int w = 1; w <= 16; ++w) pointsFor += season.weeks[w].pointsFor;
  const auto [kicker, kickerMatch] = passing(KickerRecord);
  // Beyond touchdowns, extra points and field goals: two-point tries and safeties, two each.
  const int beyond = pointsFor - (6 * teamStats()[10].seasonClub + kicker[1] + 3 * kicker[3]);
  EXPECT_GE(beyond, 0);
  EXPECT_EQ(beyond % 2, 0);
  EXPECT_GT(teamStats()[3].seasonClub, 16 * 10);  // rushes

  // The club's playoff weeks, while it is in; then the champion is known and the draft offered.
  for (int week = suite::SeasonWeeks + 1; suite::loadLeague(files).clubPlayoffWeek() != 0; ++week) {
    ASSERT_LE(week, suite::FinalWeek);
    const RunResult result = run("OFFICE", WeekKeys, 36000 + 997.0 * week);
    ASSERT_EQ(result.status, 3) << "week " << week << ": " << result.errors;
  }
  EXPECT_NE(suite::loadLeague(files).champion(), 0);
  EXPECT_TRUE(screenShows(screenFile, "D.  DRAFT, THEN CAMP"));

  // Each club's lines of the final add up to its points; the season's lines go with it.
  expectBoxAddsUpToThePoints(suite::loadPlayerLines(files), suite::loadLeague(files));
  const suite::LeagueSquads squadsBefore = suite::loadSquads(files);
  const suite::PlayerBook linesBefore = suite::loadPlayerLines(files);
  const suite::League finished = suite::loadLeague(files);
  const Squad clubBefore = squad();

  // The draft and the camp: the first rookie signed in place of the first candidate, the
  // others sent away; then the reset and the statistics, and the office of the new season.
  const std::string campKeys = "DS" + std::string("Y1") + std::string(11, 'N') + " X" + " " + "Q";
  const RunResult preSeason = run("OFFICE", campKeys, 45000);
  ASSERT_EQ(preSeason.status, 0) << preSeason.errors;
  EXPECT_EQ(league.folder.readData("rooky.dat"), " 0 \r\n");
  const Squad after = squad();
  int aged = 0;
  int rookies = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    EXPECT_EQ(after[p].mvpPoints, 0);
    EXPECT_EQ(after[p].injuryWeeks, 0);
    EXPECT_EQ(after[p].position, before[p].position);
    if (after[p].name == before[p].name) {
      aged += after[p].age == before[p].age + 1 ? 1 : 0;
    } else {
      ++rookies;
      EXPECT_LE(after[p].age, 23);
    }
  }
  EXPECT_EQ(rookies, 1);
  EXPECT_EQ(aged, SquadSize - 1);
  const suite::SeasonBook next = suite::loadSeasonBook(files);
  EXPECT_EQ(next.season(), 2);
  EXPECT_EQ(next.control.matchWeek, 0);
  EXPECT_EQ(next.control.lastPointsFor, 0);
  EXPECT_EQ(next.control.flagA, 1);
  EXPECT_EQ(next.weeksPlayed(), 0);
  for (int k = 1; k <= TeamStatCount; ++k) EXPECT_EQ(teamStats()[k].seasonClub, 0);
  for (const auto& [kind, records] : leaders()) {
    for (const LeaderRecord& rec : records) EXPECT_EQ(rec.season.no, 0) << kind;
  }
  expectEveryFileReadsBack();
  EXPECT_TRUE(screenShows(screenFile, "SEASON 2"));
  EXPECT_TRUE(screenShows(screenFile, "P.  PLAY WEEK 1"));
  expectTheLeagueTurned(squadsBefore, suite::loadSquads(files));
  // The season's lines start afresh; the identities of the turn on are its rookies'.
  const suite::PlayerBook lines = suite::loadPlayerLines(files);
  EXPECT_EQ(lines.season, 2);
  EXPECT_TRUE(lines.seasons.empty());
  EXPECT_EQ(lines.firstRookie, squadsBefore.nextId);
  expectHistoryHoldsTheLines(linesBefore, finished, squadsBefore, clubBefore);
}

// A headless season of the league through the real programs, the club made strong enough to
// reach the playoffs: every club plays sixteen matches, the table adds up, the playoffs follow
// the table, and the club's playoff weeks go through the hub like any week (the doctor's
// report, the vote, the roundup) until the champion is known and the draft is offered.
TEST_F(SuiteFlow, ASeasonOfTheLeagueWithTheClubThroughThePlayoffs) {
  suite::League l = suite::loadLeague(files);
  suite::SeasonBook book = suite::loadSeasonBook(files);
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    if (c != l.club) l.clubs[c].strength = 60;
  }
  for (int w = 1; w <= suite::SeasonWeeks; ++w) book.weeks[w].strength = 60;
  suite::storeLeague(files, l);
  suite::storeSeasonBook(files, book);
  std::map<suite::SeasonLineKey, suite::PlayerLine> weeksSummed;
  for (int week = 1; week <= suite::SeasonWeeks; ++week) {
    const RunResult result = run("OFFICE", WeekKeys, 36000 + 613.0 * week);
    ASSERT_EQ(result.status, 3) << "week " << week << ": " << result.errors;
    l = suite::loadLeague(files);
    ASSERT_TRUE(l.weekComplete(week)) << week;
    ASSERT_FALSE(week < suite::SeasonWeeks && l.weekComplete(week + 1));
    const suite::PlayerBook lines = suite::loadPlayerLines(files);
    ASSERT_EQ(lines.lastWeek, week);
    EXPECT_TRUE(lines.underWay.empty());
    expectBoxAddsUpToThePoints(lines, l);
    for (const auto& [key, line] : lines.box) {
      weeksSummed[suite::SeasonLineKey{suite::RegularLines, key.club, key.id}].add(line);
    }
  }
  // The regular season's lines are its weeks' box scores added up, the club's players' too.
  EXPECT_EQ(suite::loadPlayerLines(files).seasons, weeksSummed);
  l = suite::loadLeague(files);
  book = suite::loadSeasonBook(files);
  const auto table = l.table();
  int pointsFor = 0;
  int pointsAgainst = 0;
  for (int r = 1; r <= suite::LeagueSize; ++r) {
    const suite::Standing& s = table[r];
    EXPECT_EQ(s.won + s.lost + s.tied, suite::SeasonWeeks) << l.name(s.club);
    pointsFor += s.pointsFor;
    pointsAgainst += s.pointsAgainst;
    if (s.club == l.club) {
      const suite::SeasonResults own = book.results();
      EXPECT_EQ(s.won, own.won);
      EXPECT_EQ(s.lost, own.lost);
    }
  }
  EXPECT_EQ(pointsFor, pointsAgainst);
  ASSERT_NE(l.playoffSeed(l.club), 0) << "the club meets clubs of strength 60 only";
  const int seeds[][2] = {{1, 8}, {4, 5}, {2, 7}, {3, 6}};
  int k = 0;
  for (int i = 1; i <= l.matchCount; ++i) {
    const suite::LeagueMatch& m = l.matches[i];
    if (m.week != suite::SeasonWeeks + 1) continue;
    EXPECT_EQ(m.home, table[seeds[k][0]].club);
    EXPECT_EQ(m.away, table[seeds[k][1]].club);
    ++k;
  }
  EXPECT_EQ(k, 4);
  EXPECT_TRUE(screenShows(screenFile, "P.  PLAY WEEK 17"));
  EXPECT_FALSE(screenShows(screenFile, "DRAFT"));
  const std::string flagB = recordBytes(league.folder, "SCORE.DAT", 32, 18);
  int playoffWeeks = 0;
  while (l.clubPlayoffWeek() != 0) {
    const int week = l.clubPlayoffWeek();
    const Squad before = squad();
    const RunResult result = run("OFFICE", WeekKeys, 36000 + 613.0 * week);
    ASSERT_EQ(result.status, 3) << "week " << week << ": " << result.errors;
    ++playoffWeeks;
    l = suite::loadLeague(files);
    book = suite::loadSeasonBook(files);
    EXPECT_EQ(book.control.matchWeek, -week) << "the week closed";
    const suite::LeagueMatch* m = l.clubMatch(week, l.club);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->played, 1);
    const bool home = m->home == l.club;
    EXPECT_EQ(home ? m->homePoints : m->awayPoints, book.control.lastPointsFor);
    EXPECT_EQ(home ? m->awayPoints : m->homePoints, book.control.lastPointsAgainst);
    EXPECT_TRUE(l.weekComplete(week));
    // The hub's post-match road ran: the vote's nine points, the periods' count used and
    // cleared.
    const Squad after = squad();
    int added = 0;
    for (int p = 1; p <= SquadSize; ++p) added += after[p].mvpPoints - before[p].mvpPoints;
    EXPECT_EQ(added, 9);
    for (int p = 1; p <= SquadSize; ++p) EXPECT_EQ(quartersPlayed()[p], 0);
    EXPECT_EQ(report().matchStage, 0);
    EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 18), flagB);
  }
  EXPECT_GE(playoffWeeks, 1);
  EXPECT_NE(l.champion(), 0);
  EXPECT_TRUE(screenShows(screenFile, "D.  DRAFT, THEN CAMP"));
  expectEveryFileReadsBack();
  expectClubLinesEqualTheStatistics(suite::loadPlayerLines(files), l.club);
}

}  // namespace
}  // namespace sideline::testing
