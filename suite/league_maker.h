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
#include "suite/league.h"
#include "suite/player_maker.h"
#include "suite/season_book.h"

namespace sideline::suite {

// How the 45 squad places are filled, in place order: the kicker and the punter first
// (places 1 and 2, which the doctor never injures), the quarterbacks at places 3 to 5.
struct PositionCount {
  std::string_view code;
  int count;
};
inline constexpr PositionCount SquadLayout[] = {
    {"K", 1}, {"P", 1}, {"QB", 3}, {"RB", 4}, {"WR", 5}, {"TE", 3}, {"C", 2},
    {"G", 4}, {"T", 4}, {"DE", 4}, {"NT", 2}, {"LB", 5}, {"CB", 4}, {"S", 3}};

// The positions of the line-up slots 1 to 22 (offense, then defense); slots 23 and 24 take
// the kicker and the punter, 25 to 28 the returners.
inline constexpr std::string_view SlotPositions[22] = {
    "QB", "RB", "RB", "WR", "WR", "TE", "C",  "G",  "G",  "T", "T",
    "DE", "DE", "NT", "LB", "LB", "LB", "LB", "CB", "CB", "S", "S"};
inline constexpr std::string_view ReturnerPositions[4] = {"WR", "CB", "RB", "WR"};

inline constexpr int YoungestPlayer = 22;
inline constexpr int OldestPlayer = 33;
inline constexpr int WeakestPlayer = 60;
inline constexpr int StrongestPlayer = 92;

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

 private:
  int bestFreePlace(std::string_view position, const Table<bool, SquadSize>& taken) const;
  int freeShirt(const PositionProfile& profile, Table<bool, 99>& worn);
  void writeNames();
  void writeSeasonControl();
  void writeStatistics();
  void writeMatchReport();
  void writeCampFiles();
};

// The random state a seed starts from (any seed gives a valid 24-bit state).
std::uint32_t stateOfSeed(std::uint32_t seed);

}  // namespace sideline::suite
