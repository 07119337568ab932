/*
 * Appends the league's tables to an export's list, in a fixed order: the season summary, the
 * clubs, the matches, the standings, then the players. addLeagueExport loads the league once, and
 * every table takes its club names from that one object; playersTable also reads the squads, which
 * have a file of their own. Rows are matched to columns by position alone, so a column added,
 * dropped or moved needs the same change in the code that fills the row.
 */
#include "tools/league_export.h"

#include <cstdlib>
#include <string>

#include "common/numbers/number_text.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"

namespace sideline::tools {

namespace {

// A real as the file writes it.
Json written(Real value) {
  // The value goes through its text form and back, so the export carries the number that text
  // gives, not further digits the Real may hold.
  return std::strtod(commaNumber(value).c_str(), nullptr);
}

// Every player of the league with his identity; the manager's club's only by name (his squad
// is the squad table's).
DataTable playersTable(Files& files, const suite::League& league) {
  DataTable players{"league_players",
                    {"club", "nickname", "place", "player_id", "name", "position", "age", "ability",
                     "injury_weeks", "shirt_number", "college", "height", "weight_lbs"},
                    {},
                    false};
  // Without a squads file the table still goes out, with its columns and no rows.
  if (!suite::squadsFileExists(files)) return players;
  const suite::LeagueSquads squads = suite::loadSquads(files);
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      const suite::LeaguePlayer& player = squads.clubs[c][p];
      std::vector<Json> row = {c, std::string(league.name(c)), p, player.id, player.name};
      // The manager's club keeps its five leading cells, club to name, and resize fills the other
      // eight of the thirteen with null, so its rows stay as wide as the rest.
      if (c == squads.club) {
        row.resize(players.columns.size(), Json(nullptr));
      } else {
        const Particulars& q = player.particulars;
        // These eight follow the column order from position to weight_lbs.
        for (const Json& value : {Json(player.position), Json(player.age), written(player.ability),
                                  Json(player.injuryWeeks), written(q.shirtNumber), Json(q.college),
                                  written(q.height), written(q.weight)}) {
          row.push_back(value);
        }
      }
      players.rows.push_back(std::move(row));
    }
  }
  return players;
}

}  // namespace

void addLeagueExport(Files& files, std::vector<DataTable>& tables) {
  // With no league file the caller's list is left as it was.
  if (!suite::leagueFileExists(files)) return;
  const suite::League league = suite::loadLeague(files);
  // 0 stands for no champion; both champion cells then become null.
  const int champion = league.champion();
  DataTable summary{
      "league",
      {"season", "club", "club_name", "seed", "goal", "goal_text", "champion", "champion_name"},
      {},
      true};
  summary.rows.push_back(
      {league.season, league.club, std::string(league.name(league.club)), league.seed, league.goal,
       std::string(suite::goalText(static_cast<suite::SeasonGoal>(league.goal))),
       champion == 0 ? Json(nullptr) : Json(champion),
       champion == 0 ? Json(nullptr) : Json(std::string(league.name(champion)))});
  tables.push_back(std::move(summary));
  DataTable clubs{"league_clubs",
                  {"club", "nickname", "strength", "offence_style", "defence_style"},
                  {},
                  false};
  for (int c = 1; c <= suite::LeagueSize; ++c) {
    const suite::LeagueClubRow& row = league.clubs[c];
    clubs.rows.push_back({c, row.name, row.strength, std::string(suite::offenceName(row.offence)),
                          std::string(suite::defenceName(row.defence))});
  }
  tables.push_back(std::move(clubs));
  DataTable matches{"league_matches",
                    {"week", "round", "home", "home_name", "away", "away_name", "played",
                     "home_points", "away_points"},
                    {},
                    false};
  for (int i = 1; i <= league.matchCount; ++i) {
    const suite::LeagueMatch& m = league.matches[i];
    const std::string round(suite::roundName(m.week));
    // Points are copied even when played is false, so a reader must check that cell first. A week
    // without a round name gets null.
    matches.rows.push_back({m.week, round.empty() ? Json(nullptr) : Json(round), m.home,
                            std::string(league.name(m.home)), m.away,
                            std::string(league.name(m.away)), m.played, m.homePoints,
                            m.awayPoints});
  }
  tables.push_back(std::move(matches));
  DataTable table{
      "league_table",
      {"rank", "club", "nickname", "won", "lost", "tied", "points_for", "points_against", "streak"},
      {},
      false};
  const auto standings = league.table();
  for (int r = 1; r <= suite::LeagueSize; ++r) {
    // The rank is the place in the sorted standings; the club's number comes from s.club, not from
    // r.
    const suite::Standing& s = standings[r];
    table.rows.push_back({r, s.club, std::string(league.name(s.club)), s.won, s.lost, s.tied,
                          s.pointsFor, s.pointsAgainst, s.streak});
  }
  tables.push_back(std::move(table));
  tables.push_back(playersTable(files, league));
}

}  // namespace sideline::tools
