// The export: the JSON read back equals what the data layer reads, table by table; the CSV
// says the same in RFC 4180 form; a folder the programs would stop on is not exported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "common/data/match_report.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/numbers/failure.h"
#include "suite/league/player_lines.h"
#include "tools/league_tables.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;
using tools::Json;

// Figures in every statistics file and the match report, different at every place.
void playSomeFigures(Files& files) {
  for (std::string_view kind : LeaderKinds) {
    files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      // The figure rises by 3 from place to place, and the code of the kind's second character
      // shifts the whole run. Kinds whose second characters differ therefore get different figures
      // at the same place, so rows taken from the wrong kind show up. A kind needs at least two
      // characters for this.
      const auto v = static_cast<Int>(p * 3 + kind[1]);
      writeLeaderRecord(files, 1, {{v, static_cast<Int>(-v), 9, 1}, {2, 7, 5, 0}});
      // The items written above become record p, so a player's record number is his squad place,
      // counted from 1.
      files.storeRecord(1, p);
    }
    // Number 1 serves for every file opened here, so each one is closed before the next is opened.
    files.closeFile(1);
  }
  files.openRecordFile(1, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    // The cast comes before the division, so odd places keep their half: place 5 gets 2.5, the
    // value the JSON test looks for in row 4.
    writeSackRecord(files, 1, {static_cast<Real>(p) / 2, 1.5f});
    files.storeRecord(1, p);
  }
  files.closeFile(1);
  TeamStats stats;
  // Row 3, for example, gets 30, 3, -3 and 4, so a season figure exported in place of a match
  // figure does not pass unseen.
  for (int k = 1; k <= TeamStatCount; ++k)
    stats[k] = {static_cast<Int>(k * 10), static_cast<Int>(k), static_cast<Int>(-k), 4};
  storeTeamStats(files, stats);
  files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(1, 1);
  writeMatchReportHeader(files, 1, {2, 1, 1, 0, 0, 0, 0, 0, 7, 3, 2});
  files.storeRecord(1, 1);
  // Scoring line n lies in record n + 1, after the header in record 1. This text has a comma and
  // the next one has none, which gives the CSV test one field that must be quoted and one that
  // must not.
  files.writeItems(1, {std::string("1 TD, run 7-0")});
  files.storeRecord(1, 2);
  files.writeItems(1, {std::string("2 FG 30 yd 7-3")});
  files.storeRecord(1, 3);
  files.closeFile(1);
}

// The league is exported once, then the same folder is read again through the data layer's own
// loaders and compared row by row. Where the data layer is not asked, the expected values come
// from the maker that built the league.
TEST(Export, TheJsonReadBackEqualsTheDataLayersView) {
  ToolsLeague league;
  playSomeFigures(league.files);
  // Taken after the figures are written, so that a difference can come only from the export.
  const auto before = folderBytes(league.folder.data());
  // Going through text and back checks what a reader of the exported file gets, number types
  // included, and not just the tree in memory.
  const Json json =
      Json::parse(tools::tablesJson(tools::leagueTables(league.folder.data())).dump());
  EXPECT_EQ(folderBytes(league.folder.data()), before) << "the export changes nothing";
  Files& files = league.files;

  EXPECT_EQ(json["schema_version"], tools::ExportSchemaVersion);
  EXPECT_EQ(json["club"]["city"], loadClubNames(files).nameText3);
  EXPECT_EQ(json["club"]["full_name"], loadClubNames(files).nameText2);
  Squad squad;
  loadSquad(files, squad);
  // Asserted rather than expected, because the rows are indexed next and a const Json does not
  // check an index past its end.
  ASSERT_EQ(json["squad"].size(), 45u);
  for (int p = 1; p <= SquadSize; ++p) {
    // Places count from 1 and JSON rows from 0, so place 1 is row 0 and place 45 is row 44.
    const Json& row = json["squad"][static_cast<std::size_t>(p - 1)];
    EXPECT_EQ(row["place"], p);
    EXPECT_EQ(row["name"], squad[p].name);
    EXPECT_EQ(row["position"], squad[p].position);
    EXPECT_EQ(row["age_years"], squad[p].age);
    EXPECT_EQ(row["ability"], squad[p].ability);
    EXPECT_EQ(row["college"], league.maker.particulars[p].college);
    // Feet and inches as the files keep them (6.03), and the inches they make.
    const Real height = league.maker.particulars[p].height;
    // 6.03 has no exact binary form, and times 100 it may fall just under 603. Rounding first
    // gives 603 and so 3 inches, where cutting off could give 2. With 6 feet that makes "6-03" and
    // 75 inches.
    const int inches = static_cast<int>(std::lround(height * 100)) % 100;
    const int feet = static_cast<int>(height);
    char feetAndInches[8];
    std::snprintf(feetAndInches, sizeof feetAndInches, "%d-%02d", feet, inches);
    EXPECT_EQ(row["height_ft_in"], feetAndInches) << height;
    EXPECT_EQ(row["height_inches"], feet * 12 + inches) << height;
    // Whole numbers as integers, never as reals.
    EXPECT_TRUE(row["shirt_number"].is_number_integer()) << row["shirt_number"];
    // The type is checked by itself because Json compares numbers by value: a weight of 200.0
    // would equal 200 in the next check.
    EXPECT_TRUE(row["weight_lbs"].is_number_integer()) << row["weight_lbs"];
    EXPECT_EQ(row["weight_lbs"], static_cast<int>(league.maker.particulars[p].weight));
  }
  LineUp lineUp;
  loadLineUp(files, lineUp);
  for (int s = 1; s <= LineUpSize; ++s)
    EXPECT_EQ(json["line_up"][static_cast<std::size_t>(s - 1)]["place"], lineUp[s]);
  TeamStats stats;
  loadTeamStats(files, stats);
  for (int k = 1; k <= TeamStatCount; ++k) {
    const Json& row = json["team_stats"][static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(row["season_club"], stats[k].seasonClub);
    EXPECT_EQ(row["match_club"], stats[k].matchClub);
  }
  // Runs on through all the kinds without starting again, since the export puts the leaders of
  // every kind in one table: the second kind's place 1 is row SquadSize.
  std::size_t at = 0;
  for (std::string_view kind : LeaderKinds) {
    files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
    for (int p = 1; p <= SquadSize; ++p, ++at) {
      // readLeaderRecord takes no record number. It reads the record loaded last, so this call has
      // to come first.
      files.loadRecord(1, p);
      const LeaderRecord r = readLeaderRecord(files, 1);
      const Json& row = json["leaders"][at];
      EXPECT_EQ(row["kind"], std::string(kind));
      EXPECT_EQ(row["season_number"], r.season.no);
      EXPECT_EQ(row["season_yards"], r.season.yds);
      EXPECT_EQ(row["match_yards"], r.match.yds);
    }
    files.closeFile(1);
  }
  EXPECT_EQ(json["sacks"][4]["season_sacks"], 2.5);
  EXPECT_EQ(json["team_stats"][0]["counts"], "net rushing yards");
  // QBKP.DAT: the quarterbacks by squad place, the kicker's and the punter's halves.
  ASSERT_EQ(json["passing"].size(), 6u);
  // Row 2 must be the season half of place 4, so a change in the order of the places or of the
  // halves is noticed here.
  EXPECT_EQ(json["passing"][2]["place"], 4);
  EXPECT_EQ(json["passing"][2]["half"], "season");
  ASSERT_EQ(json["kicking"].size(), 2u);
  EXPECT_TRUE(json["kicking"][0].contains("longest_field_goal_yards"));
  ASSERT_EQ(json["punting"].size(), 2u);
  EXPECT_TRUE(json["punting"][1].contains("punts_blocked"));
  MatchReportHeader header;
  ScoringLines lines;
  loadMatchReport(files, header, lines);
  EXPECT_EQ(json["match_report"]["club_points"], header.clubPoints);
  EXPECT_EQ(json["match_report"]["periods_started"], header.matchStage);
  ASSERT_EQ(json["scoring_lines"].size(), 2u);
  // The scoring lines count from 1, so lines[2] belongs to row 1. Its text keeps the leading 2
  // that the period column also gives.
  EXPECT_EQ(json["scoring_lines"][1]["text"], lines[2]);
  EXPECT_EQ(json["scoring_lines"][1]["period"], 2);
  EXPECT_EQ(json["weeks"][0]["opponent_number"], league.maker.book.weeks[1].opponent);
  EXPECT_EQ(json["rookies"].size(), 0u);
  // The match's own state by readable names: a new league's, no match begun.
  const Json& state = json["match_state"];
  // playSomeFigures writes a match report but leaves this state alone, so it still stands at the
  // kick-off although the report has points.
  EXPECT_EQ(state["period"], 0);
  EXPECT_EQ(state["possession"], "club");
  EXPECT_EQ(state["next_play"], "kick-off");
  EXPECT_EQ(state["ball_spot_yards"], 25);
  EXPECT_EQ(state["club_timeouts"], 3);
  EXPECT_EQ(state["opponents_possession_seconds"], 0);
  EXPECT_EQ(state["calls"], "");
  EXPECT_EQ(state["read"], "");
  // The league file: its clubs, every match of the schedule, the table, the club's row.
  const suite::League& made = league.maker.league;
  // The sizes hang together: 20 clubs of 45 players make the 900 below, and 160 matches of two
  // clubs give each club 16 on average.
  ASSERT_EQ(json["league_clubs"].size(), 20u);
  EXPECT_EQ(json["league_clubs"][4]["strength"], made.clubs[5].strength);
  ASSERT_EQ(json["league_matches"].size(), 160u);
  // Every player of the league once, the other clubs' with their figures.
  ASSERT_EQ(json["league_players"].size(), 900u);
  std::set<int> ids;
  for (const Json& row : json["league_players"]) ids.insert(row["player_id"].get<int>());
  // A set keeps each number once, so 900 numbers from 900 rows means that no player_id is
  // repeated.
  EXPECT_EQ(ids.size(), 900u);
  // Any club but the league's own will do: club 1, or club 2 when club 1 is the own one.
  const int other = made.club == 1 ? 2 : 1;
  // Players come club by club, 45 to a club, so club 2 starts at row 45.
  const Json& first = json["league_players"][(other - 1) * 45];
  EXPECT_EQ(first["name"], league.maker.squads.clubs[other][1].name);
  EXPECT_EQ(first["position"], "K");
  // For the league's own club the position is null in this table; the squad table gives it.
  EXPECT_TRUE(json["league_players"][(made.club - 1) * 45]["position"].is_null());
  EXPECT_EQ(json["league_matches"][37]["home"], made.matches[38].home);
  EXPECT_EQ(json["league_matches"][37]["played"], 0);
  ASSERT_EQ(json["league_table"].size(), 20u);
  EXPECT_EQ(json["league"]["club"], made.club);
  EXPECT_EQ(json["league"]["club_name"], league.maker.clubNames.clubName);
  EXPECT_TRUE(json["league"]["champion"].is_null());
}

TEST(Export, CsvTablesHaveAHeaderRowAndQuoteWhatNeedsQuoting) {
  ToolsLeague league;
  playSomeFigures(league.files);
  const std::vector<tools::DataTable> tables = tools::leagueTables(league.folder.data());
  for (const tools::DataTable& table : tables) {
    if (table.name != "scoring_lines") continue;
    // Only the text with the comma is quoted. Blanks alone, as in the second line, need no quotes.
    EXPECT_EQ(tools::tableCsv(table),
              "line,period,text\r\n1,1,\"1 TD, run 7-0\"\r\n2,2,2 FG 30 yd 7-3\r\n");
  }
  // One odd table holds the remaining cases: quotes inside a text are doubled, a null becomes an
  // empty field, a line break stays as it is inside quotes, and a column name with a blank is left
  // bare.
  const tools::DataTable odd{"odd", {"a", "b c"}, {{Json("say \"hi\""), Json()}, {1.5, "x\r\ny"}}};
  EXPECT_EQ(tools::tableCsv(odd), "a,b c\r\n\"say \"\"hi\"\"\",\r\n1.5,\"x\r\ny\"\r\n");
}

TEST(Export, TextsAreGivenInUtf8) {
  // Code page 437's 0x82 is e acute, 0xDB the full block.
  const tools::DataTable names{"names", {"name"}, {{Json("Andr\x82")}, {Json("\xDB")}}};
  // Compared as text, so the order of the keys counts too, with schema_version first. The 2 is
  // written out here and in the command's test, so raising ExportSchemaVersion means changing
  // both.
  EXPECT_EQ(tools::tablesJson({names}).dump(),
            R"({"schema_version":2,"names":[{"name":"André"},{"name":"█"}]})");
  EXPECT_EQ(tools::tableCsv(names), "name\r\nAndré\r\n█\r\n");
}

// Through the command: --out into a folder that does not exist yet makes it; the league's
// folder is left as it was.
TEST(Export, TheCommandWritesIntoAFolderItMakes) {
  if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline")) GTEST_SKIP() << "not built";
  ToolsLeague league;
  const auto before = folderBytes(league.folder.data());
  // Paths are taken from the scratch root, and neither new nor new/json exists yet, so two levels
  // have to be made. The CSV run below names the same league by --data instead of --game.
  CommandResult ran = runSideline("export --game ./ --out new/json", league.folder.root());
  ASSERT_EQ(ran.status, 0) << ran.output;
  const Json json = Json::parse(readBytes(league.folder.root() / "new" / "json" / "league.json"));
  EXPECT_EQ(json["schema_version"], 2);
  ran = runSideline("export --data data --format csv --out new/csv", league.folder.root());
  ASSERT_EQ(ran.status, 0) << ran.output;
  // In CSV each table is a file of its own, named after the table. An rfind from position 0 that
  // returns 0 means the text starts with this header.
  EXPECT_EQ(
      readBytes(league.folder.root() / "new" / "csv" / "line_up.csv").rfind("slot,place\r\n", 0),
      0u);
  EXPECT_EQ(folderBytes(league.folder.data()), before);
}

// The tables come in the order docs/files.md lists them.
TEST(Export, TheTablesComeInTheOrderOfTheDocs) {
  ToolsLeague league;
  std::string listed;
  std::istringstream docs(readBytes(fs::path(SIDELINE_SOURCE_DIR) / "docs" / "files.md"));
  bool inExport = false;
  for (std::string line; std::getline(docs, line);) {
    // Each second-level heading switches the section on or off. A "### " heading does not match,
    // so subsections stay inside the export's section.
    if (line.rfind("## ", 0) == 0) inExport = line == "## The export";
    if (inExport && line.rfind("| `", 0) == 0) {
      // The name starts at index 3, after the bar, the blank and the backquote, and runs to the
      // closing backquote: "| `squad` |" gives "squad".
      listed += line.substr(3, line.find('`', 3) - 3) + " ";
    }
  }
  std::string exported;
  for (const tools::DataTable& table : tools::leagueTables(league.folder.data())) {
    exported += table.name + " ";
  }
  // Both lists are joined with a blank after each name, so one comparison covers names, order and
  // number, and a failure prints both in full.
  EXPECT_EQ(exported, listed);
}

// A league without MATCHST.DAT (MATCH makes it at the first match) is exported: its match
// state null in JSON, a header only in CSV.
TEST(Export, ALeagueWithoutTheMatchStateIsExported) {
  ToolsLeague league;
  fs::remove(league.folder.data() / "MATCHST.DAT");
  const std::vector<tools::DataTable> tables = tools::leagueTables(league.folder.data());
  const Json json = Json::parse(tools::tablesJson(tables).dump());
  EXPECT_TRUE(json["match_state"].is_null());
  for (const tools::DataTable& table : tables) {
    if (table.name == "match_state") {
      EXPECT_EQ(tools::tableCsv(table).rfind("season,week,"), 0u);
    }
  }
}

// Returns a reference into the caller's vector, which must outlive it; a temporary vector would
// leave it dangling. A missing name throws, which ends the test with the name in the message.
const tools::DataTable& tableNamed(const std::vector<tools::DataTable>& tables,
                                   std::string_view name) {
  const auto at = std::find_if(tables.begin(), tables.end(),
                               [name](const tools::DataTable& t) { return t.name == name; });
  if (at == tables.end()) throw Failure("no table " + std::string(name));
  return *at;
}

// A week closed as the close adds it (its box score, each line into its season line) and the
// next week's match under way: every line a row, its keys where its kind has them, every
// figure by its name. Without the file the table stands, empty.
TEST(Export, ThePlayersLinesOfAPlayedWeekAreRows) {
  using suite::LineItem;
  ToolsLeague league;
  const fs::path data = league.folder.data();
  const int passer = league.maker.squads.clubs[4][3].id;
  suite::PlayerLine pass;
  // Each item gets its own number, 1, 2, 3 and so on, so that two columns exchanged in the export
  // would not match.
  for (int i = 0; i < suite::LineItemCount; ++i) pass.items[static_cast<std::size_t>(i)] = i + 1;
  pass[LineItem::RushYards] = -6;
  pass[LineItem::TwoPointsMade] = 0;
  pass[LineItem::Safeties] = 0;
  suite::PlayerLine team;
  team[LineItem::Safeties] = 1;
  suite::PlayerBook book;
  book.season = league.maker.book.season();
  book.firstRookie = league.maker.squads.nextId;
  // The key reads week 1, home 4, away 9, then the line's club and player. This one call yields
  // four rows: a box row for each line, and a season row for each.
  book.addWeek(1, false, {{{1, 4, 9, 4, passer}, pass}, {{1, 4, 9, 9, suite::TeamLineId}, team}});
  // Put in directly and not through addWeek, so it stays out of the season line. That is why the
  // season row can be compared with pass itself below.
  book.underWay[{2, 4, passer}] = pass;
  writeBytes(findEntry(data, suite::PlayerLinesFile), suite::playerLinesText(book));

  const std::vector<tools::DataTable> tables = tools::leagueTables(data);
  const tools::DataTable& lines = tableNamed(tables, "player_lines");
  std::vector<std::string> columns = {"section", "kind", "week",     "home",
                                      "away",    "club", "player_id"};
  columns.insert(columns.end(), suite::LineItemNames.begin(), suite::LineItemNames.end());
  EXPECT_EQ(lines.columns, columns);
  // A column name used twice would fall into one key of the JSON row, and one of the two figures
  // would be lost.
  EXPECT_EQ(std::set<std::string>(columns.begin(), columns.end()).size(), columns.size())
      << "every column named once";
  const Json json = Json::parse(tools::tablesJson(tables).dump())["player_lines"];
  // Two season rows, two box rows and one under way.
  ASSERT_EQ(json.size(), 5u) << json.dump();
  // The values are dumped as JSON, so the expected texts carry quotes round the section and the
  // word null where a section lacks that key.
  const auto keys = [](const Json& row) {
    std::string shown;
    for (const char* key : {"section", "kind", "week", "home", "away", "club", "player_id"})
      shown += row[key].dump() + " ";
    return shown;
  };
  const std::string id = std::to_string(passer);
  EXPECT_EQ(keys(json[0]), "\"season\" 1 null null null 4 " + id + " ");
  EXPECT_EQ(keys(json[1]), "\"season\" 1 null null null 9 0 ");
  EXPECT_EQ(keys(json[2]), "\"box\" null 1 4 9 4 " + id + " ");
  EXPECT_EQ(keys(json[3]), "\"box\" null 1 4 9 9 0 ");
  EXPECT_EQ(keys(json[4]), "\"under_way\" null 2 null null 4 " + id + " ");
  for (const std::size_t row : {0u, 2u, 4u}) {
    for (int i = 0; i < suite::LineItemCount; ++i) {
      EXPECT_EQ(json[row][std::string(suite::LineItemNames[static_cast<std::size_t>(i)])],
                pass.items[static_cast<std::size_t>(i)])
          << "row " << row << ", " << suite::LineItemNames[static_cast<std::size_t>(i)];
    }
  }
  EXPECT_EQ(json[0]["rush_yards"], -6);
  EXPECT_EQ(json[1]["safeties"], 1);
  // The team's line was given only a safety, so its other items are exported as 0 and not left
  // out.
  EXPECT_EQ(json[3]["games"], 0);
  // In CSV an absent key is an empty field.
  const std::string csv = tools::tableCsv(lines);
  EXPECT_EQ(csv.rfind("section,kind,week,home,away,club,player_id,games,completions,", 0), 0u)
      << csv;
  // Read by column: section box, no kind, week 1, home 4, away 9, club 9, player 0 for the team's
  // line, then 0 games.
  EXPECT_NE(csv.find("\r\nbox,,1,4,9,9,0,0,"), std::string::npos) << csv;

  fs::remove(findEntry(data, suite::PlayerLinesFile));
  const std::vector<tools::DataTable> without = tools::leagueTables(data);
  // The columns do not depend on the file, so a reader finds the same header whether or not any
  // lines were kept.
  EXPECT_EQ(tableNamed(without, "player_lines").columns, columns);
  EXPECT_TRUE(tableNamed(without, "player_lines").rows.empty());
}

TEST(Export, AFolderTheProgramsWouldStopOnIsNotExported) {
  ToolsLeague league;
  // The line-up breaks off after two slots. The export must throw as a whole and not return the
  // tables it could still read.
  writeBytes(league.folder.data() / "team.dat", "1\r\n2\r\n");
  EXPECT_THROW(tools::leagueTables(league.folder.data()), Failure);
}

}  // namespace
}  // namespace sideline::testing
