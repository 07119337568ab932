// sideline history: the club's seasons and a player's career from the game's history.db.
#include "tools/history.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "suite/league/league.h"
#include "suite/season/season_history.h"
#include "tools/command.h"
#include "tools/games.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// The history opened read only: the tools never write it.
class History {
 public:
  // Looks for the file first, so that a game without a history gets its own message and not
  // SQLite's.
  explicit History(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
      throw Failure("no history yet in " + path.string() + " (OFFICE writes it at the draft)");
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite hands out a handle even when opening fails; the message is copied before the close,
      // and the close is done here because the destructor does not run for a constructor that
      // throws.
      const std::string message = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw Failure(path.string() + ": " + message);
    }
  }
  ~History() { sqlite3_close(db_); }

  bool hasColumn(const std::string& table, const std::string& column) {
    return hasTable(table) &&
           !query("columns", "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column})
                .rows.empty();
  }
  bool hasTable(const std::string& name) {
    return !query("tables", "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {name})
                .rows.empty();
  }
  // A copy would close the same handle a second time.
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // The rows of a query, values bound in order (integers or texts).
  DataTable query(const std::string& name, const std::string& sql,
                  const std::vector<Json>& values = {}) {
    // The statement lives for this call only: prepared, bound, stepped to its end and finalized,
    // with the rows copied into a table that no longer needs SQLite.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      throw Failure("the history is not readable: " + std::string(sqlite3_errmsg(db_)));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      // SQLITE_TRANSIENT makes SQLite copy the text, as the string from get() is gone at the end
      // of the statement.
      if (values[i].is_string())
        sqlite3_bind_text(statement, at, values[i].get<std::string>().c_str(), -1,
                          SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(statement, at, values[i].get<long long>());
    }
    DataTable table{name, {}, {}, false};
    const int columns = sqlite3_column_count(statement);
    // Names are taken before the first step, so a query without rows still prints its header.
    for (int c = 0; c < columns; ++c) table.columns.push_back(sqlite3_column_name(statement, c));
    int result;
    // The last result is kept to tell a finished query (SQLITE_DONE) from one that broke off.
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<Json> row;
      for (int c = 0; c < columns; ++c) {
        // Asked for each cell, because SQLite's types belong to the value and not to the column.
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_INTEGER:
            row.push_back(sqlite3_column_int64(statement, c));
            break;
          case SQLITE_FLOAT:
            row.push_back(sqlite3_column_double(statement, c));
            break;
          case SQLITE_NULL:
            row.push_back(nullptr);
            break;
          default:
            row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
        }
      }
      table.rows.push_back(std::move(row));
    }
    // Finalized before the test so the failing path frees the statement too; SQLite's message is
    // still there afterwards.
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE)
      throw Failure("the history is not readable: " + std::string(sqlite3_errmsg(db_)));
    return table;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Holds one parameter, which must be bound in its place among the values. Being LIKE, it takes %
// and _ in the player's text as wildcards: smi% matches every name beginning with SMI.
const char* const PlayerMatch = "upper(name) LIKE upper(?)";

// A text as wide as its column still gets one blank, so neighbours do not run together.
std::string pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string cell(const Json& value) {
  if (value.is_null()) return "-";
  // Taken out as a string, since dump() would put quotes round it.
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::string withoutTrailingBlanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// The header and the rows go through the same widths, one for each column; the blanks padded after
// the last column are cut again.
std::string columnsText(const DataTable& table, const std::vector<std::size_t>& widths) {
  std::string line;
  for (std::size_t c = 0; c < table.columns.size(); ++c) line += pad(table.columns[c], widths[c]);
  std::string text = withoutTrailingBlanks(line);
  for (const auto& row : table.rows) {
    line.clear();
    for (std::size_t c = 0; c < row.size(); ++c) line += pad(cell(row[c]), widths[c]);
    text += withoutTrailingBlanks(line);
  }
  return text;
}

// The longest of header and cells plus two blanks: a column "week" with cells "7" and "12" gets 4
// + 2 = 6.
std::vector<std::size_t> widthsOf(const DataTable& table) {
  std::vector<std::size_t> widths;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    std::size_t width = table.columns[c].size() + 2;
    for (const auto& row : table.rows) width = std::max(width, cell(row[c]).size() + 2);
    widths.push_back(width);
  }
  return widths;
}

std::string table(const DataTable& t) {
  return columnsText(t, widthsOf(t));
}

std::string escapeXml(const std::string& text) {
  std::string escaped;
  // Each character is replaced once as it is copied, so the ampersand of an added entity is not
  // escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string number(double value) {
  // Rounded to one decimal: 233.333 becomes 233.3; snprintf cuts off what would pass 32 bytes.
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// One chart: a polyline per series over x = 0..count-1, in a box at top.
struct Chart {
  std::string title;
  std::vector<std::string> labels;  // one per x
  // A name and its values; series may differ in length, and the longest sets the step along x.
  std::vector<std::pair<std::string, std::vector<double>>> series;
  // Read by the index of the series, so there must be at least as many colours as series.
  std::vector<std::string> colours;
};

// The box ends at 50 + 700 = 750 and the series' names start at 760, within the picture's width of
// 860.
constexpr double Left = 50, Width = 700, Height = 200;

std::string chartSvg(const Chart& chart, double top) {
  // Starting at 1 keeps the division in y() from being by zero when there are no values or all are
  // 0.
  double highest = 1;
  std::size_t count = 0;
  for (const auto& s : chart.series) {
    count = std::max(count, s.second.size());
    for (double v : s.second) highest = std::max(highest, v);
  }
  // Spreads the points over the whole width: 8 points lie 100 apart. A single point has no gap to
  // divide, so the step is 0 and it sits at the left edge.
  const double step = count > 1 ? Width / static_cast<double>(count - 1) : 0;
  auto x = [&](std::size_t i) { return Left + step * static_cast<double>(i); };
  // SVG's y grows downwards, so values are taken from the bottom edge: with top 40 and highest 30,
  // 15 lands at 40 + 200 - 100 = 140.
  auto y = [&](double v) { return top + Height - v / highest * Height; };
  std::string svg = "<text x=\"" + number(Left) + "\" y=\"" + number(top - 10) + "\">" +
                    escapeXml(chart.title) + "</text>\n";
  svg += "<rect x=\"" + number(Left) + "\" y=\"" + number(top) + "\" width=\"" + number(Width) +
         "\" height=\"" + number(Height) + "\" fill=\"none\" stroke=\"#999\"/>\n";
  svg += "<text x=\"" + number(Left - 5) + "\" y=\"" + number(top + 10) +
         "\" text-anchor=\"end\">" + number(highest) + "</text>\n";
  svg += "<text x=\"" + number(Left - 5) + "\" y=\"" + number(top + Height) +
         "\" text-anchor=\"end\">0</text>\n";
  for (std::size_t i = 0; i < chart.labels.size(); ++i) {
    // An empty label keeps its place in the index but draws nothing.
    if (chart.labels[i].empty()) continue;
    svg += "<text x=\"" + number(x(i)) + "\" y=\"" + number(top + Height + 15) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + escapeXml(chart.labels[i]) + "</text>\n";
  }
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    std::string points;
    for (std::size_t i = 0; i < chart.series[s].second.size(); ++i)
      points += number(x(i)) + "," + number(y(chart.series[s].second[i])) + " ";
    svg += "<polyline fill=\"none\" stroke=\"" + chart.colours[s] +
           "\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
    svg += "<text x=\"" + number(Left + Width + 10) + "\" y=\"" +
           number(top + 15 + 15 * static_cast<double>(s)) + "\" fill=\"" + chart.colours[s] +
           "\">" + escapeXml(chart.series[s].first) + "</text>\n";
  }
  return svg;
}

}  // namespace

std::vector<DataTable> historyTables(const fs::path& database) {
  History history(database);
  std::vector<DataTable> tables;
  for (const char* name : {"schema_version", "seasons", "weeks", "team_stats", "players",
                           "league_table", "playoffs", "outcomes", "league_players", "awards"}) {
    // A history of the first version has no league tables until the next draft adds them.
    if (!history.hasTable(name)) continue;
    // A table's name cannot be bound as a value, so it is joined into the statement; the names
    // come from the list above.
    tables.push_back(history.query(std::string("history_") + name,
                                   std::string("SELECT * FROM ") + name + " ORDER BY rowid"));
  }
  return tables;
}

std::string historyText(const fs::path& database, std::optional<int> season,
                        const std::string& player) {
  History history(database);
  std::string text;
  // A season shows its weeks, neither option the list of seasons, a player his career; with both,
  // the career is narrowed to the season and follows its tables.
  if (season) {
    const DataTable weeks =
        history.query("weeks",
                      "SELECT week, opponent, strength, points_for, points_against "
                      "FROM weeks WHERE season = ? ORDER BY week",
                      {*season});
    // No weeks is taken as no such season.
    if (weeks.rows.empty()) {
      throw Failure("no season " + std::to_string(*season) +
                    " in the history (sideline history lists the seasons)");
    }
    text += "Season " + std::to_string(*season) + "\n";
    text += table(weeks);
    // One test covers the three queries below: outcomes stands for league_table and playoffs too.
    if (history.hasTable("outcomes")) {
      text += "\nThe table\n" +
              table(history.query("league_table",
                                  "SELECT rank, club, won, lost, tied, points_for, "
                                  "points_against, streak FROM league_table WHERE season = ? "
                                  "ORDER BY rank",
                                  {*season}));
      text += "\nThe playoffs\n" +
              table(history.query("playoffs",
                                  "SELECT week, round, home, home_points, away, away_points, "
                                  "winner FROM playoffs WHERE season = ? ORDER BY week, rowid",
                                  {*season}));
      text += "\n" + table(history.query("outcome",
                                         "SELECT champion, club_rank, club_finish, goal, "
                                         "goal_met FROM outcomes WHERE season = ?",
                                         {*season}));
    }
  } else if (player.empty()) {
    // The left join keeps a season without a row in outcomes; its missing values come back null
    // and cell() prints them as "-".
    text += table(history.query(
        "seasons", history.hasTable("outcomes")
                       ? "SELECT season, club, won, lost, tied, points_for, points_against, "
                         "club_rank AS rank, club_finish AS finish, champion, goal, goal_met "
                         "FROM seasons LEFT JOIN outcomes USING (season) ORDER BY season"
                       : "SELECT season, club, won, lost, tied, points_for, "
                         "points_against FROM seasons ORDER BY season"));
  }
  if (!player.empty()) {
    // With the players' identities (a history of version 3), each line says whose it is: two
    // players of one name are two careers.
    const bool identities = history.hasColumn("players", "player_id");
    std::string sql = std::string("SELECT season, ") + (identities ? "player_id AS id, " : "") +
                      "name, position, age, ability, mvp_points, rus_yds, rec_yds, int_no, "
                      "sacks, passing_3 AS pass_yds, passing_4 AS pass_td FROM players WHERE " +
                      std::string(PlayerMatch);
    // In the order of the question marks in sql: the player's first, the season's only when its
    // condition is added.
    std::vector<Json> values = {player};
    if (season) {
      sql += " AND season = ?";
      values.push_back(*season);
    }
    const DataTable career = history.query("career", sql + " ORDER BY season, place", values);
    if (career.rows.empty()) throw Failure("no player " + player + " in the history");
    text += (text.empty() ? "" : "\n") + table(career);
  }
  return text;
}

std::string recordsText(const fs::path& database) {
  History history(database);
  // The queries below read outcomes, playoffs and league_table, so without the league's tables
  // there is nothing to build.
  if (!history.hasTable("outcomes")) {
    throw Failure("no league in the history yet (its next draft adds the league's tables)");
  }
  std::string text = "The roll of champions\n";
  // The runner-up is the side of the final that did not win: with the home side as winner, the
  // away side is taken. With no final on record the value is null.
  text += table(history.query(
      "champions",
      "SELECT o.season, o.champion, (SELECT CASE WHEN p.winner = p.home THEN p.away ELSE p.home "
      "END FROM playoffs p WHERE p.season = o.season AND p.week = " +
          std::to_string(suite::FinalWeek) +
          ") AS runner_up, o.club_rank, o.club_finish FROM outcomes o ORDER BY o.season"));
  // The best season of each kind, the earliest where seasons are level; a kind with nothing
  // to count yet is left out.
  struct Record {
    const char* what;
    // These texts go into the SQL as they stand, so value may be an expression such as points_for
    // - points_against.
    const char* holder;
    const char* value;
    const char* table;
    // Turns the order round and lets 0 count, which for the other kinds means nothing to show yet.
    bool fewest;
    const char* leagueValue;  // the same of league_players' regular seasons; "" for a club's
  };
  static constexpr Record Records[] = {
      {"most points scored", "club", "points_for", "league_table", false, ""},
      {"fewest points given up", "club", "points_against", "league_table", true, ""},
      {"most wins", "club", "won", "league_table", false, ""},
      {"best point difference", "club", "points_for - points_against", "league_table", false, ""},
      {"most passing yards", "name", "passing_3", "players", false, "pass_yards"},
      {"most passing touchdowns", "name", "passing_4", "players", false, "pass_touchdowns"},
      {"most rushing yards", "name", "rus_yds", "players", false, "rush_yards"},
      {"most receiving yards", "name", "rec_yds", "players", false, "catch_yards"},
      {"most catches", "name", "rec_no", "players", false, "catches"},
      {"most sacks", "name", "sacks", "players", false, "half_sacks / 2.0"},
      {"most interceptions", "name", "int_no", "players", false, "interceptions"},
      {"longest run", "name", "rus_lg", "players", false, "longest_rush"},
      {"longest catch", "name", "rec_lg", "players", false, "longest_catch"},
  };
  // The league's players join the club's own from the history that has them.
  const bool league = history.hasTable("league_players");
  // One statement is built from all the kinds, so the book comes back as a single table.
  std::string sql;
  for (const Record& r : Records) {
    if (!sql.empty()) sql += " UNION ALL ";
    std::string from = std::string("SELECT ") + r.holder + " AS holder, season, " + r.value +
                       " AS value FROM " + r.table;
    if (league && *r.leagueValue != '\0') {
      // A league player's holder reads "NAME (CLUB)", since names may repeat between clubs.
      from += std::string(" UNION ALL SELECT name || ' (' || club || ')', season, ") +
              r.leagueValue + " FROM league_players WHERE kind = 1";
    }
    // Each kind is wrapped in a SELECT of its own, because SQLite allows no ORDER BY or LIMIT on
    // one part of a UNION ALL. Nulls are dropped, as they would sort first when the fewest is
    // sought. Ordering by value, then season, gives the earliest of level ones: 30 in seasons 2
    // and 5 goes to season 2.
    sql += std::string("SELECT * FROM (SELECT '") + r.what +
           "' AS record, holder, season, value FROM (" + from + ") WHERE value IS NOT NULL" +
           (r.fewest ? "" : " AND value > 0") + " ORDER BY value " + (r.fewest ? "ASC" : "DESC") +
           ", season LIMIT 1)";
  }
  text += league ? "\nThe records book (the league's clubs and players)\n"
                 : "\nThe records book (the league's clubs; the club's own players)\n";
  text += table(history.query("records", sql));
  if (history.hasTable("awards")) {
    text += "\nThe awards\n";
    text += table(history.query(
        "awards",
        "SELECT season, award, name, position, club, figures FROM awards WHERE award NOT LIKE "
        "'ALL-LEAGUE %' ORDER BY season, ordinal"));
  }
  return text;
}

// A player's figure of his position each regular season beside the league leader's of it
// (passing yards for a quarterback, rushing for a back, sacks for a lineman of the defence...);
// none before the history kept the league's players.
std::optional<Chart> leadersChart(History& history, const std::string& player) {
  struct Figure {
    const char* position;
    const char* column;
    const char* title;
  };
  // Sacks are kept as halves; dividing by 2.0 and not 2 keeps the fraction, so 7 gives 3.5.
  // Positions that share a figure have a row each.
  static constexpr Figure Figures[] = {
      {"QB", "pass_yards", "passing yards"},    {"RB", "rush_yards", "rushing yards"},
      {"WR", "catch_yards", "receiving yards"}, {"TE", "catch_yards", "receiving yards"},
      {"DE", "half_sacks / 2.0", "sacks"},      {"NT", "half_sacks / 2.0", "sacks"},
      {"LB", "half_sacks / 2.0", "sacks"},      {"CB", "interceptions", "interceptions"},
      {"S", "interceptions", "interceptions"},  {"K", "field_goals", "field goals"},
      {"P", "punt_yards", "punting yards"}};
  // The player by his identity: the club's own first (names repeat across the league).
  DataTable found =
      history.query("identity",
                    "SELECT player_id, position FROM players WHERE " + std::string(PlayerMatch) +
                        " AND player_id IS NOT NULL ORDER BY season DESC LIMIT 1",
                    {player});
  // Tried only when the club's own players give no identity; in both queries the latest season
  // decides identity and position.
  if (found.rows.empty()) {
    found =
        history.query("identity",
                      "SELECT player_id, position FROM league_players WHERE " +
                          std::string(PlayerMatch) + " AND kind = 1 ORDER BY season DESC LIMIT 1",
                      {player});
  }
  if (found.rows.empty()) return std::nullopt;
  // An integer from the database, so it can be joined into the statement as digits.
  const std::string id = std::to_string(found.rows[0][0].get<long long>());
  const std::string code = found.rows[0][1].get<std::string>();
  const Figure* figure = nullptr;
  for (const Figure& each : Figures) {
    if (code == each.position) figure = &each;
  }
  if (figure == nullptr) return std::nullopt;  // a lineman of the offence counts no figure
  const std::string f(figure->column);
  // Inside the subquery the bare column belongs to l, the nearest table, so max() runs over all
  // players of that season and not just this one.
  const DataTable seasons = history.query(
      "leaders", "SELECT p.season, " + f + ", (SELECT max(" + f +
                     ") FROM league_players l WHERE l.season = p.season AND l.kind = 1) FROM "
                     "league_players p WHERE p.player_id = " +
                     id + " AND p.kind = 1 ORDER BY p.season");
  Chart chart{player + "'s " + figure->title + " a season beside the league's leader",
              {},
              {{player, {}}, {"the leader", {}}},
              {"#36c", "#c90"}};
  for (const auto& row : seasons.rows) {
    chart.labels.push_back("S" + std::to_string(row[0].get<long long>()));
    // A null counts as 0, which keeps both lines as long as the labels.
    chart.series[0].second.push_back(row[1].is_null() ? 0 : row[1].get<double>());
    chart.series[1].second.push_back(row[2].is_null() ? 0 : row[2].get<double>());
  }
  return chart;
}

std::string historySvg(const fs::path& database, const std::string& player) {
  History history(database);
  const DataTable weeks = history.query(
      "weeks", "SELECT season, week, points_for, points_against FROM weeks ORDER BY season, week");
  if (weeks.rows.empty()) throw Failure("no season in the history yet");
  Chart points{
      "Points for and against, week by week", {}, {{"for", {}}, {"against", {}}}, {"#2a7", "#c33"}};
  // No season yet, so the first week gets a label; after that only a change of season does: weeks
  // of seasons 1, 1, 2 are labelled "S1", "", "S2".
  long long lastSeason = -1;
  for (const auto& row : weeks.rows) {
    const long long s = row[0].get<long long>();
    points.labels.push_back(s != lastSeason ? "S" + std::to_string(s) : "");
    lastSeason = s;
    points.series[0].second.push_back(row[2].get<double>());
    points.series[1].second.push_back(row[3].get<double>());
  }
  // The picture's height so far. Each chart takes 300 and starts 40 below that: the first at 40,
  // the next at 340, then 640.
  double height = 300;
  std::string body = chartSvg(points, 40);
  if (history.hasTable("outcomes")) {
    const DataTable places =
        history.query("places", "SELECT season, club_rank FROM outcomes ORDER BY season");
    if (!places.rows.empty()) {
      Chart place{"The club's place a season, from the bottom (20 = top of the table)",
                  {},
                  {{"place", {}}},
                  {"#a60"}};
      for (const auto& row : places.rows) {
        place.labels.push_back("S" + std::to_string(row[0].get<long long>()));
        // Turned over so that a better place is higher: rank 1 gives 20, rank 20 gives 1.
        place.series[0].second.push_back(21.0 - row[1].get<double>());
      }
      body += chartSvg(place, height + 40);
      height += 300;
    }
  }
  if (!player.empty()) {
    // All his seasons are drawn; a season chosen on the command line narrows only the text.
    const DataTable career =
        history.query("career",
                      "SELECT season, mvp_points, ability FROM players WHERE " +
                          std::string(PlayerMatch) + " ORDER BY season",
                      {player});
    if (career.rows.empty()) throw Failure("no player " + player + " in the history");
    Chart line{"Career of " + player + ": MVP points and ability a season",
               {},
               {{"MVP points", {}}, {"ability", {}}},
               {"#36c", "#888"}};
    for (const auto& row : career.rows) {
      line.labels.push_back("S" + std::to_string(row[0].get<long long>()));
      line.series[0].second.push_back(row[1].is_null() ? 0 : row[1].get<double>());
      line.series[1].second.push_back(row[2].is_null() ? 0 : row[2].get<double>());
    }
    body += chartSvg(line, height + 40);
    height += 300;
    if (history.hasTable("league_players")) {
      // Without a chart the height stays as it is, so no empty band is left at the end.
      if (std::optional<Chart> leaders = leadersChart(history, player)) {
        body += chartSvg(*leaders, height + 40);
        height += 300;
      }
    }
  }
  // Put together last, since the height is known only after the optional charts.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"860\" height=\"" + number(height) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n" + body + "</svg>\n";
}

void addHistoryCommand(CLI::App& app, int& status) {
  CLI::App* command =
      app.add_subcommand("history", "the club's seasons and a player's career from the history");
  static GameChoice choice;
  static std::optional<int> season;
  static std::string player;
  static std::string plot;
  addGameOptions(*command, choice);
  command->add_option("--season", season, "one season's weeks")->type_name("N");
  command->add_option("--player", player, "a player's career (name, letter case ignored)")
      ->type_name("NAME");
  command->add_option("--plot", plot, "also draw the weeks' points and the career as SVG")
      ->type_name("FILE.svg");
  static bool records = false;
  command->add_flag("--records", records, "the roll of champions and the records book");
  command->callback([&status] {
    const fs::path database = suite::historyOf(choice.dataFolder());
    // This wins over the other options: season, player and plot are not looked at.
    if (records) {
      std::cout << recordsText(database);
      status = 0;
      return;
    }
    // Printed before the drawing, so the text is shown even when the picture fails.
    std::cout << historyText(database, season, player);
    if (!plot.empty()) {
      std::ofstream out(plot, std::ios::binary);
      out << historySvg(database, player);
      if (!out) throw Failure("cannot write " + plot);
      std::cout << "Picture in " << plot << '\n';
    }
    status = 0;
  });
}

}  // namespace sideline::tools
