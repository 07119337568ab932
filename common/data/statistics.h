// The season statistics files. Every row or record holds a season half, then a match half.
//   OVER.DAT: text file, 18 statistics of four integers (seasonClub, seasonOpponents,
//     matchClub, matchOpponents), read four at a time across line ends.
//   S-INT/RUS/REC/PUN/KIC.DAT: record files of 50 bytes, record p for squad place p, eight
//     integers: season No, Yds, LG, TD, then match No, Yds, LG, TD.
//   S-SAC.DAT: record file of 16 bytes, record p: season sacks, match sacks (reals).
//   QBKP.DAT: record file of 64 bytes: records 1-3 the quarterbacks of squad places 3-5 (five
//     items a half), record 4 the kicker (five a half), record 5 the punter (six a half).
#pragma once

#include <string>
#include <string_view>

#include "common/data/table.h"
#include "common/files.h"
#include "common/numbers.h"

namespace sideline {

inline constexpr int TeamStatCount = 18;
inline constexpr int LeaderRecordLength = 50;
inline constexpr int SackRecordLength = 16;
inline constexpr int PassingRecordLength = 64;
inline constexpr int PassingRecordCount = 5;

struct TeamStat {
  Int seasonClub = 0;
  Int seasonOpponents = 0;
  Int matchClub = 0;
  Int matchOpponents = 0;
};
using TeamStats = Table<TeamStat, TeamStatCount>;

// Reads over.dat (opened as file 1 and closed again).
void loadTeamStats(Files& files, TeamStats& stats);

struct LeaderHalf {
  Int no = 0;
  Int yds = 0;
  Int lg = 0;
  Int td = 0;
};

// The leader kinds, in the order of the new-season reset.
inline constexpr std::string_view LeaderKinds[] = {"INT", "RUS", "REC", "PUN", "KIC"};
// "S-" + kind + ".DAT"
std::string leaderFileName(std::string_view kind);

}  // namespace sideline
