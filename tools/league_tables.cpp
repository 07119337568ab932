/*
 * Turns a league's data folder into named tables of rows, and those tables into one JSON document
 * or CSV text. leagueTables checks the folder first, then opens it read-only and hands one Files
 * object to the table builders in turn, each of which loads its part through the data layer.
 * Values are matched to column names by position alone, so a row has to be filled in exactly the
 * order of its table's columns. Texts stay as the files' bytes in the tables and become UTF-8 only
 * in tablesJson and tableCsv.
 */
#include "tools/league_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/console/code_page_437.h"
#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"
#include "suite/league/player_lines.h"
#include "suite/league/season_book.h"
#include "suite/match/match_state.h"
#include "suite/players/names.h"
#include "tools/check.h"
#include "tools/league_export.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// The file number that the builders below share when they read records directly. Each closes it
// again before another file is opened under it.
constexpr int File = 1;

// A real as the files write it (6.03, not the 32-bit real's nearest double).
Json realValue(Real value) {
  // The real goes through its text and back, since widening the 32-bit value directly would give
  // about 6.0300002 for 6.03.
  const double stored = std::strtod(commaNumber(value).c_str(), nullptr);
  // Whole values become integers, so 215 is written as 215 and not 215.0. The bound keeps the cast
  // well inside the range of long long.
  if (stored == std::floor(stored) && std::fabs(stored) < 1e15)
    return static_cast<long long>(stored);
  return stored;
}

DataTable table(std::string name, std::vector<std::string> columns, bool single = false) {
  return {std::move(name), std::move(columns), {}, single};
}

// Height as the files keep it, feet before the point and inches after it (6.03, 5.1 for
// 5 ft 10): "6-03" and the inches, 75. A value outside the form gives the real as it stands.
std::pair<Json, Json> heightValues(Real height) {
  const double stored = std::strtod(commaNumber(height).c_str(), nullptr);
  const double feet = std::floor(stored);
  // Rounding is needed because the fraction is not exact in binary. For 5.1 the feet are 5 and the
  // fraction times 100 is about 10, which gives "5-10" and 5 * 12 + 10 = 70 inches; 5 ft 1 would
  // be stored as 5.01.
  const double inches = std::round((stored - feet) * 100);
  // A value such as 6.12 would mean 12 inches, so it goes out as 6.12 with null for the inches.
  // The limit of 9 feet also keeps the text to four characters at most, which fits the buffer
  // below.
  if (stored < 0 || feet > 9 || inches > 11) return {realValue(height), Json()};
  char text[8];
  std::snprintf(text, sizeof text, "%d-%02d", static_cast<int>(feet), static_cast<int>(inches));
  return {std::string(text), static_cast<long long>(feet * 12 + inches)};
}

// What each of OVER.DAT's 18 statistics counts.
constexpr std::string_view StatisticNames[TeamStatCount + 1] = {
    "",
    "net rushing yards",
    "passing yards before sack losses",
    "rushes",
    "passes attempted",
    "passes completed",
    "times sacked",
    "times intercepted",
    "third downs converted",
    "fourth downs converted",
    "touchdowns",
    "rushing touchdowns",
    "passing touchdowns",
    "statistic 13 (carried)",
    "third downs tried",
    "fourth downs tried",
    "yards lost on sacks",
    "statistic 17 (carried)",
    "fumbles",
};

DataTable clubTable(Files& files) {
  DataTable club = table("club", {"short_name", "full_name", "city", "nickname"}, true);
  const ClubNames names = loadClubNames(files);
  club.rows.push_back({names.clubName, names.nameText2, names.nameText3, names.nameText4});
  return club;
}

// Adds two tables: the single row of season_control and a row for each week of the season.
void addSeasonTables(Files& files, std::vector<DataTable>& tables) {
  const suite::SeasonBook book = suite::loadSeasonBook(files);
  files.openRecordFile(File, SeasonControlFile, SeasonControlRecordLength);
  // flag_b is read from its own record of the control file, while the other values of the row come
  // from the loaded book.
  files.loadRecord(File, FlagBRecord);
  const Int flagB = readFlagB(files, File);
  files.closeFile(File);
  DataTable control =
      table("season_control",
            {"season", "match_week", "last_points_for", "last_points_against", "office_flags",
             "matches_run_by_themselves", "camp_under_way", "flag_a", "flag_b"},
            true);
  const SeasonControl& c = book.control;
  // The names differ between the two sides here: carriedA goes out as the season and carriedB as
  // office_flags. The two columns after it show single flags as 1 or 0.
  control.rows.push_back({c.carriedA, c.matchWeek, c.lastPointsFor, c.lastPointsAgainst, c.carriedB,
                          suite::hasFlag(book, suite::LetMatchesRun) ? 1 : 0,
                          suite::hasFlag(book, suite::CampUnderWay) ? 1 : 0, c.flagA, flagB});
  tables.push_back(std::move(control));
  DataTable weeks = table("weeks", {"season", "week", "opponent_number", "opponent", "strength",
                                    "played", "points_for", "points_against"});
  // Weeks count from 1, in the book as in the table. A week gets its row whether or not it has
  // been played; the played column tells them apart.
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    const suite::WeekRecord& week = book.weeks[w];
    weeks.rows.push_back({book.season(), w, week.opponent,
                          std::string(suite::opponentName(week.opponent)), week.strength,
                          week.played, week.pointsFor, week.pointsAgainst});
  }
  tables.push_back(std::move(weeks));
}

// Joins two sets of data by squad place: entry p of the squad and entry p of the particulars
// describe the same player, so both are read with one index.
DataTable squadTable(Files& files) {
  Squad squad;
  loadSquad(files, squad);
  AllParticulars particulars;
  loadParticulars(files, particulars);
  DataTable rows = table(
      "squad", {"place", "name", "position", "age_years", "ability", "mvp_points", "injury_weeks",
                "shirt_number", "college", "height_ft_in", "height_inches", "weight_lbs"});
  for (int p = 1; p <= SquadSize; ++p) {
    const SquadPlayer& player = squad[p];
    const Particulars& more = particulars[p];
    const auto [feetAndInches, inches] = heightValues(more.height);
    rows.rows.push_back({p, player.name, player.position, player.age, player.ability,
                         player.mvpPoints, player.injuryWeeks, realValue(more.shirtNumber),
                         more.college, feetAndInches, inches, realValue(more.weight)});
  }
  return rows;
}

DataTable lineUpTable(Files& files) {
  LineUp lineUp;
  loadLineUp(files, lineUp);
  DataTable rows = table("line_up", {"slot", "place"});
  // The slot is the index, from 1, and the value is the squad place that fills it, which leads to
  // the row of the same place in the squad table.
  for (int s = 1; s <= LineUpSize; ++s) rows.rows.push_back({s, lineUp[s]});
  return rows;
}

DataTable teamStatsTable(Files& files) {
  TeamStats stats;
  loadTeamStats(files, stats);
  DataTable rows = table("team_stats", {"statistic", "counts", "season_club", "season_opponents",
                                        "match_club", "match_opponents"});
  // Statistics count from 1, and StatisticNames has an empty entry at 0 so that the same k finds
  // both the figures and their name.
  for (int k = 1; k <= TeamStatCount; ++k) {
    const TeamStat& s = stats[k];
    rows.rows.push_back({k, std::string(StatisticNames[k]), s.seasonClub, s.seasonOpponents,
                         s.matchClub, s.matchOpponents});
  }
  return rows;
}

DataTable leadersTable(Files& files) {
  DataTable rows = table("leaders", {"kind", "place", "season_number", "season_yards",
                                     "season_longest_yards", "season_touchdowns", "match_number",
                                     "match_yards", "match_longest_yards", "match_touchdowns"});
  // Each kind has a file of its own with the same record layout. The rows all go into one table,
  // where the kind column keeps them apart and the record number is the place.
  for (std::string_view kind : LeaderKinds) {
    files.openRecordFile(File, leaderFileName(kind), LeaderRecordLength);
    for (int p = 1; p <= LeaderRecordCount; ++p) {
      files.loadRecord(File, p);
      const LeaderRecord r = readLeaderRecord(files, File);
      rows.rows.push_back({std::string(kind), p, r.season.no, r.season.yds, r.season.lg,
                           r.season.td, r.match.no, r.match.yds, r.match.lg, r.match.td});
    }
    files.closeFile(File);
  }
  return rows;
}

DataTable sacksTable(Files& files) {
  DataTable rows = table("sacks", {"place", "season_sacks", "match_sacks"});
  files.openRecordFile(File, SackFile, SackRecordLength);
  for (int p = 1; p <= SackRecordCount; ++p) {
    files.loadRecord(File, p);
    const SackRecord r = readSackRecord(files, File);
    // Sacks are kept as reals, so a fraction such as 1.5 survives while a whole number still goes
    // out as an integer.
    rows.rows.push_back({p, realValue(r.season), realValue(r.match)});
  }
  files.closeFile(File);
  return rows;
}

// QBKP.DAT as three tables: records 1 to 3 the quarterbacks of squad places 3 to 5, record 4
// the kicker (line-up slot 23), record 5 the punter (slot 24); a row a half.
void addPassingTables(Files& files, std::vector<DataTable>& tables) {
  DataTable passing = table("passing", {"place", "half", "completions", "attempts", "yards",
                                        "touchdowns", "interceptions"});
  DataTable kicking =
      table("kicking", {"half", "extra_points_made", "extra_points_tried", "field_goals_made",
                        "field_goals_tried", "longest_field_goal_yards"});
  DataTable punting = table("punting", {"half", "punts", "punting_yards", "longest_punt_yards",
                                        "touchbacks", "return_yards_given_up", "punts_blocked"});
  files.openRecordFile(File, PassingFile, PassingRecordLength);
  for (int r = 1; r <= PassingRecordCount; ++r) {
    files.loadRecord(File, r);
    // The number of items in a half depends on the record, and it must match the columns after
    // "half": five for passing, five for kicking and six for punting.
    const int count = passingItemCount(r);
    for (const char* half : {"season", "match"}) {
      // Both calls take the same arguments, so it is the reading position in the loaded record
      // that moves from the season's half to the match's. The order of the two names above must
      // therefore stay as it is.
      const PassingHalf items = readPassingHalf(files, File, count);
      std::vector<Json> row;
      // Only the quarterbacks' table has a place column. Record 1 gives place 3 and record 3 gives
      // place 5.
      if (r < KickerRecord) row.push_back(r + 2);
      row.push_back(half);
      for (int i = 1; i <= count; ++i) row.push_back(items[i]);
      DataTable& into = r < KickerRecord ? passing : r == KickerRecord ? kicking : punting;
      into.rows.push_back(std::move(row));
    }
  }
  files.closeFile(File);
  tables.push_back(std::move(passing));
  tables.push_back(std::move(kicking));
  tables.push_back(std::move(punting));
}

void addMatchTables(Files& files, std::vector<DataTable>& tables) {
  MatchReportHeader h;
  ScoringLines lines;
  loadMatchReport(files, h, lines);
  DataTable header = table("match_report",
                           {"periods_started", "match_flag", "period_played", "report_item_4",
                            "report_item_5", "report_item_6", "report_item_7", "match_over",
                            "club_points", "opponent_points", "scoring_line_count"},
                           true);
  // The values stand under plainer column names than their fields have: matchStage goes out as
  // periods_started and reportItem3 as period_played.
  header.rows.push_back({h.matchStage, h.matchFlag, h.reportItem3, h.reportItem4, h.reportItem5,
                         h.reportItem6, h.reportItem7, h.matchOver, h.clubPoints, h.opponentPoints,
                         h.scoringLineCount});
  tables.push_back(std::move(header));
  DataTable scoring = table("scoring_lines", {"line", "period", "text"});
  // The header's count decides how many lines are taken, so the header has to be loaded together
  // with the lines.
  for (int e = 1; e <= h.scoringLineCount; ++e) {
    // A scoring line starts with its period in the first two characters. The text column still
    // carries the whole line, period included.
    const double period = numberValue(lines[e].substr(0, 2));
    scoring.rows.push_back({e, static_cast<long long>(period), lines[e]});
  }
  tables.push_back(std::move(scoring));

  DataTable played = table("quarters_played", {"place", "periods_played"});
  files.openRecordFile(File, QuartersPlayedFile, QuartersPlayedRecordLength);
  for (int p = 1; p <= QuartersPlayedCount; ++p) {
    files.loadRecord(File, p);
    played.rows.push_back({p, readQuartersPlayed(files, File)});
  }
  files.closeFile(File);
  tables.push_back(std::move(played));
}

DataTable rookiesTable(Files& files) {
  Rookies rookies;
  const Int flag = loadRookies(files, rookies);
  DataTable rows = table("rookies", {"rookie", "name", "position", "college", "age_years",
                                     "ability", "height_ft_in", "height_inches", "weight_lbs"});
  // With a flag of 0 the table keeps its columns but has no rows: an empty array in JSON and a
  // lone header line in CSV.
  if (flag == 0) return rows;
  for (int r = 1; r <= RookieCount; ++r) {
    const Rookie& k = rookies[r];
    const auto [feetAndInches, inches] = heightValues(k.height);
    rows.rows.push_back({r, k.name, k.position, k.college, realValue(k.age), realValue(k.ability),
                         feetAndInches, inches, realValue(k.weight)});
  }
  return rows;
}

// The files' texts are code page 437 bytes: ASCII as it stands, the upper half as its
// Unicode equivalents in UTF-8.
std::string utf8Text(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0x81 would be negative and pass the test for ASCII
    // below, so it is made unsigned first.
    const auto code = static_cast<unsigned char>(c);
    if (code < 128) {
      text += c;
    } else {
      appendUtf8(text, unicodeOf(code));
    }
  }
  return text;
}

// Converts texts only; numbers and null pass through unchanged. It must be applied just once to a
// value, since text already in UTF-8 would have its bytes converted again and come out garbled.
Json inUtf8(const Json& value) {
  return value.is_string() ? Json(utf8Text(value)) : value;
}

// Null gives an empty field, the same as an empty text. Numbers are written as JSON writes them,
// so both forms of the export show the same digits.
std::string csvField(const Json& value) {
  if (value.is_null()) return "";
  std::string text = value.is_string() ? utf8Text(value) : value.dump();
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quotedText = "\"";
  // Quotes inside a quoted field are doubled: Smith, "Bo" becomes "Smith, ""Bo""".
  for (char c : text) quotedText += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quotedText + "\"";
}

}  // namespace

// Every line of PLAYERST.DAT, the key items of the three kinds of line side by side (null where
// a kind has none), then the figures by their names.
DataTable playerLinesTable(Files& files) {
  // Seven key columns come first, and each add call below must give exactly seven values before
  // the line's items follow under LineItemNames.
  std::vector<std::string> columns = {"section", "kind", "week",     "home",
                                      "away",    "club", "player_id"};
  for (const std::string_view name : suite::LineItemNames) columns.emplace_back(name);
  DataTable rows{"player_lines", std::move(columns), {}, false};
  // Without the file the table still goes out with its columns, and no row.
  if (!suite::playerLinesFileExists(files)) return rows;
  const suite::PlayerBook book = suite::loadPlayerLines(files);
  const Json none(nullptr);
  auto add = [&rows](std::vector<Json> row, const suite::PlayerLine& line) {
    for (const int value : line.items) row.emplace_back(value);
    rows.rows.push_back(std::move(row));
  };
  // A season line belongs to no single match, so week, home and away are null; kind is filled in
  // this section alone.
  for (const auto& [k, line] : book.seasons) {
    add({"season", k.kind, none, none, none, k.club, k.id}, line);
  }
  for (const auto& [k, line] : book.box)
    add({"box", none, k.week, k.home, k.away, k.club, k.id}, line);
  // Lines under way carry the week but not the two clubs of the match, unlike the box lines above.
  for (const auto& [k, line] : book.underWay) {
    add({"under_way", none, k.week, none, none, k.club, k.id}, line);
  }
  return rows;
}

// One row: the ball and the match's figures as MATCH keeps them between plays.
DataTable matchStateTable(Files& files) {
  // The columns are put together in the order the row is filled further down: season and week, the
  // state fields, the club's figures, the opponents' figures, then calls and read.
  std::vector<std::string> columns = {"season", "week"};
  for (const char* field : suite::StateFieldNames) columns.emplace_back(field);
  for (const char* side : {"club_", "opponents_"}) {
    for (const char* figure : suite::OwnFigureNames) columns.push_back(std::string(side) + figure);
  }
  columns.emplace_back("calls");
  columns.emplace_back("read");
  DataTable rows{"match_state", columns, {}, true};
  suite::MatchState s;
  // No row in a single table becomes null in the JSON document.
  if (!suite::loadMatchState(files, s)) return rows;
  auto sideName = [](suite::Side side) { return side == suite::Side::Club ? "club" : "opponents"; };
  // Indexed by the numeric value of s.next, so the names must keep the order of that enumeration.
  const char* const nextNames[] = {"kick-off", "free kick", "scrimmage"};
  // After season and week, these twelve values have to follow the order of StateFieldNames.
  std::vector<Json> row = {s.season,
                           s.week,
                           s.period,
                           s.clock,
                           sideName(s.side),
                           nextNames[static_cast<int>(s.next)],
                           s.yardLine,
                           s.down,
                           s.toGo,
                           s.timeouts[0],
                           s.timeouts[1],
                           sideName(s.secondHalfReceiver),
                           s.overtimePossessions[0],
                           s.overtimePossessions[1]};
  // The first entry of s.own lands under the club_ columns and the second under opponents_. The
  // list inside must keep the order of OwnFigureNames.
  for (const suite::OwnFigures& f : s.own) {
    for (const int value : {f.penalties, f.penaltyYards, f.possessionSeconds, f.twoPointTries,
                            f.twoPointMade, f.safeties, f.returnTouchdowns}) {
      row.emplace_back(value);
    }
  }
  row.emplace_back(s.calls);
  row.emplace_back(s.read);
  rows.rows.push_back(std::move(row));
  return rows;
}

// A row for every call of the opponents counted this season: the club's call, the club met,
// its answer and how often.
DataTable matchScoutingTable(Files& files) {
  DataTable rows{"match_scouting",
                 {"season", "club", "nickname", "club_side", "club_call", "their_call", "times"},
                 {},
                 false};
  suite::MatchState s;
  if (!suite::loadMatchState(files, s)) return rows;
  for (const suite::ScoutedClub& c : s.scouted) {
    const std::string nickname(suite::opponentName(c.club));
    // The two tallies are indexed the opposite way round: defenceCalls by the club's play and then
    // the opponents' defence, offenceCalls by the club's defence and then the opponents' play.
    // Either way the club's own call comes first, and pairs counted zero times get no row.
    for (int p = 0; p < suite::TallyPlays; ++p) {
      for (int d = 0; d < suite::TallyDefences; ++d) {
        if (c.defenceCalls[p][d] > 0) {
          rows.rows.push_back({s.season, c.club, nickname, "offence", suite::TallyPlayNames[p],
                               suite::TallyDefenceNames[d], c.defenceCalls[p][d]});
        }
      }
    }
    for (int d = 0; d < suite::TallyDefences; ++d) {
      for (int p = 0; p < suite::TallyPlays; ++p) {
        if (c.offenceCalls[d][p] > 0) {
          rows.rows.push_back({s.season, c.club, nickname, "defence", suite::TallyDefenceNames[d],
                               suite::TallyPlayNames[p], c.offenceCalls[d][p]});
        }
      }
    }
  }
  return rows;
}

std::vector<DataTable> leagueTables(const fs::path& data) {
  // The first Stop finding ends the export before any table is built. Findings of other severities
  // do not hold it up and are not reported here.
  for (const Finding& finding : Checker(data).run()) {
    if (finding.severity == Severity::Stop) {
      throw Failure("the programs would stop on " + finding.line +
                    " (sideline check lists every finding)");
    }
  }
  Files files(data, Files::Access::ReadOnly);
  std::vector<DataTable> tables;
  tables.push_back(clubTable(files));
  addSeasonTables(files, tables);
  tables.push_back(squadTable(files));
  tables.push_back(lineUpTable(files));
  tables.push_back(teamStatsTable(files));
  tables.push_back(leadersTable(files));
  tables.push_back(sacksTable(files));
  addPassingTables(files, tables);
  addMatchTables(files, tables);
  tables.push_back(rookiesTable(files));
  tables.push_back(matchStateTable(files));
  tables.push_back(matchScoutingTable(files));
  addLeagueExport(files, tables);  // in the order docs/files.md gives them
  tables.push_back(playerLinesTable(files));
  return tables;
}

Json tablesJson(const std::vector<DataTable>& tables) {
  // The ordered JSON type keeps keys as they are inserted, so the version stands first and the
  // tables follow in the order of the vector.
  Json document = {{"schema_version", ExportSchemaVersion}};
  for (const DataTable& t : tables) {
    Json rows = Json::array();
    for (const std::vector<Json>& row : t.rows) {
      Json object = Json::object();
      // row[c] is not bounds-checked, so a row must hold at least as many values as its table has
      // columns.
      for (std::size_t c = 0; c < t.columns.size(); ++c) object[t.columns[c]] = inUtf8(row[c]);
      rows.push_back(std::move(object));
    }
    // A table of one row is an object; without its file, null.
    document[t.name] = t.single ? (rows.empty() ? Json(nullptr) : rows.at(0)) : rows;
  }
  return document;
}

// The header line is written even when the table has no rows. Every line ends with CR LF, the last
// one included.
std::string tableCsv(const DataTable& t) {
  std::string text;
  auto line = [&text](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + fields[i];
    text += "\r\n";
  };
  std::vector<std::string> header;
  for (const std::string& column : t.columns) header.push_back(csvField(column));
  line(header);
  for (const std::vector<Json>& row : t.rows) {
    std::vector<std::string> fields;
    for (const Json& value : row) fields.push_back(csvField(value));
    line(fields);
  }
  return text;
}

}  // namespace sideline::tools
