// The season statistics files. Every row or record holds a season half, then a match half.
//   OVER.DAT: text file, 18 statistics of four integers (seasonClub, seasonOpponents,
//     matchClub, matchOpponents), read four at a time across line ends.
//   S-INT/RUS/REC/PUN/KIC.DAT: record files of 50 bytes, record p for squad place p, eight
//     integers: season No, Yds, LG, TD, then match No, Yds, LG, TD.
//   S-SAC.DAT: record file of 16 bytes, record p: season sacks, match sacks (reals).
//   QBKP.DAT: record file of 64 bytes: records 1-3 the quarterbacks of squad places 3-5 (five
//     items a half), record 4 the kicker (five a half), record 5 the punter (six a half).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

inline constexpr int TeamStatCount = 18;
inline constexpr int LeaderRecordLength = 50;
inline constexpr int SackRecordLength = 16;
inline constexpr int PassingRecordLength = 64;
inline constexpr int PassingRecordCount = 5;
inline constexpr int PasserItemCount = 5;  // a half of records 1 to 4
inline constexpr int PunterItemCount = 6;  // a half of record 5
inline constexpr int PunterRecord = 5;
inline constexpr int KickerRecord = 4;
inline constexpr int LeaderRecordCount = 45;
inline constexpr int SackRecordCount = 45;
// The hub opens the team statistics under the small-letter name; the writers use capitals.
inline constexpr std::string_view TeamStatsReadName = "over.dat";
inline constexpr std::string_view TeamStatsFile = "OVER.DAT";
inline constexpr std::string_view SackFile = "S-SAC.DAT";
inline constexpr std::string_view PassingFile = "QBKP.DAT";

struct TeamStat {
  Int seasonClub = 0;
  Int seasonOpponents = 0;
  Int matchClub = 0;
  Int matchOpponents = 0;
};
using TeamStats = Table<TeamStat, TeamStatCount>;

// Reads over.dat (opened as file 1 and closed again).
void loadTeamStats(Files& files, TeamStats& stats);
// Writes OVER.DAT anew, one statistic a line in comma style (four integers).
void storeTeamStats(Files& files, const TeamStats& stats);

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

struct LeaderRecord {
  LeaderHalf season;
  LeaderHalf match;
};

// Four integers (one half) / eight integers (a record) from the buffer of an open leader file.
LeaderHalf readLeaderHalf(Files& files, int number);
LeaderRecord readLeaderRecord(Files& files, int number);
// The eight integers in comma style / in print style, each number followed by ",".
void writeLeaderRecord(Files& files, int number, const LeaderRecord& record);
void printLeaderRecord(Files& files, int number, const LeaderRecord& record);

struct SackRecord {
  Real season = 0;
  Real match = 0;
};

SackRecord readSackRecord(Files& files, int number);
// Comma style: the two reals.
void writeSackRecord(Files& files, int number, const SackRecord& record);

// One half of a QBKP.DAT record: five items (records 1 to 4) or six (record 5), from 1.
using PassingHalf = Table<Int, PunterItemCount>;

// The number of items in a half of QBKP.DAT record `record`.
int passingItemCount(int record);
// Reads itemCount integers into items 1..itemCount of a half.
PassingHalf readPassingHalf(Files& files, int number, int itemCount);
// Print style: itemCount items of season, then of match, each number followed by ",".
void printPassingRecord(Files& files, int number, int itemCount, const PassingHalf& season,
                        const PassingHalf& match);

// Print style, as the statistics files use it: each number then ",", no line end.
void printNumbersWithCommas(Files& files, int number, std::span<const Int> values);

}  // namespace sideline
