// The history database of a game (history.db beside data/, SQLite): every finished season,
// written by OFFICE at the draft, before the new-season reset wipes the statistics.
//   schema_version(version)                       one row: HistorySchemaVersion
//   seasons(season, club, won, lost, tied, points_for, points_against)
//   weeks(season, week, opponent, strength, points_for, points_against)
//   team_stats(season, statistic, club, opponents)  the season halves of OVER.DAT
//   players(season, place, name, position, age, ability, mvp_points, injury_weeks,
//           shirt_number, college, height, weight, <kind>_no/_yds/_lg/_td for INT RUS REC
//           PUN KIC, sacks, passing_1.._5 (places 3 to 5), kicking_1.._5 (the kicker of slot
//           23), punting_1.._6 (the punter of slot 24), player_id (the identity SQUADS.DAT
//           gave him; null before it, or for a history of version 1 or 2's old seasons))
//   league_table(season, rank, club, won, lost, tied, points_for, points_against, streak)
//   playoffs(season, week, round, home, away, home_points, away_points, winner)
//   outcomes(season, champion, club_rank, club_finish, goal, goal_met)
//   league_players(season, kind, club, player_id, name, position, age, then the items of
//           PLAYERST.DAT's lines by their names)  every player of the league, kind 1 the
//           regular season and 2 the playoffs (from version 4)
//   awards(season, ordinal, award, club, player_id, name, position, figures)  the regular
//           season's awards and its all-league team (from version 4)
// A season is written in one transaction and never twice.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/data/table.h"
#include "common/files/files.h"

namespace sideline::suite {

inline constexpr int HistorySchemaVersion = 4;
inline constexpr std::string_view HistoryFile = "history.db";

// history.db of the game whose data folder is data.
std::filesystem::path historyOf(const std::filesystem::path& data);

// Writes the season in the data folder into the history; false when it is there already.
// Failure with SQLite's message when the database cannot be written.
bool recordSeasonHistory(Files& files);

// A season as the history keeps it, in the shapes of the files it came from: the players'
// names and positions, the season halves of the statistics, the kicker's and the punter's
// places, and how the season ended.
struct HistorySeason {
  Squad squad;
  TeamStats teamStats;
  std::array<Table<LeaderHalf, SquadSize>, 5> leaders;  // in the order of LeaderKinds
  Table<Real, SquadSize> sacks;
  Table<PassingHalf, PassingRecordCount> passing;
  int kicker = 0;
  int punter = 0;
  std::string finish;  // "champion", "lost the final", ...; "" when the history has no outcome
  std::string champion;
};

// The season from the history of the game of data (read only); false when the history or
// the season is not there. Failure with SQLite's message when it cannot be read.
bool readSeasonHistory(const std::filesystem::path& data, int season, HistorySeason& out);

}  // namespace sideline::suite
