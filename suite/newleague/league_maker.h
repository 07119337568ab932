// The new-league generator: a fresh club in a complete, consistent data folder. Its state is
// the tables of every file it writes; makeLeague fills them from the seed and writes them all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/data/camp_files.h"
#include "common/data/squad.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/season_book.h"
#include "suite/players/player_maker.h"
#include "suite/players/squad_layout.h"

namespace sideline::suite {

// Writes a new league into folder (made when missing) as one run of the suite: under the run
// lock, after what a stopped run left is rolled back, committed whole. Refuses a folder that
// holds a league unless force; letMatchesRun sets the office's match setting to let the
// matches run by themselves. Returns the club's name.
std::string writeNewLeague(const std::filesystem::path& folder, std::uint32_t seed, bool force,
                           bool letMatchesRun = false);

class LeagueMaker {
 public:
  LeagueMaker(Files& files, std::uint32_t seed);

  // Every table, then every file of the data folder.
  void makeLeague();
  // Every table, in memory (matchbalance, leaguebalance).
  void makeTables();

  void makeClub();
  void makeSquad();
  void makeLineUp();
  void makeSchedule();
  void writeFiles();

  Files& files;
  Random random;
  std::uint32_t matchSeed = 0;  // the seed of every match's draws, kept in MATCHST.DAT
  ClubNames clubNames;
  Squad squad;
  AllParticulars particulars;
  LineUp lineUp;
  SeasonBook book;
  League league;
  LeagueSquads squads;  // the other clubs' players, the identities of every player

 private:
  int bestFreePlace(std::string_view position, const Table<bool, SquadSize>& taken) const;
  void writeNames();
  void writeSeasonControl();
  void writeStatistics();
  void writeMatchReport();
  void writeCampFiles();
};

}  // namespace sideline::suite
