// OVER.DAT, the leader files, S-SAC.DAT and QBKP.DAT.
#include "common/data/statistics.h"

#include <vector>

namespace sideline {

void loadTeamStats(Files& files, TeamStats& stats) {
  files.openTextFile(1, TeamStatsReadName, 'I');
  for (int k = 1; k <= TeamStatCount; ++k) {
    TeamStat& s = stats[k];
    files.readItems(1, s.seasonClub, s.seasonOpponents, s.matchClub, s.matchOpponents);
  }
  files.closeFile(1);
}

// The rows carry no statistic number, so row k must be statistic k for loadTeamStats to put it
// back in place.
void storeTeamStats(Files& files, const TeamStats& stats) {
  files.openTextFile(1, TeamStatsFile, 'O');
  for (int k = 1; k <= TeamStatCount; ++k) {
    const TeamStat& s = stats[k];
    files.writeItems(
        1, {int{s.seasonClub}, int{s.seasonOpponents}, int{s.matchClub}, int{s.matchOpponents}});
  }
  files.closeFile(1);
}

// For example, "RUS" gives "S-RUS.DAT".
std::string leaderFileName(std::string_view kind) {
  return "S-" + std::string(kind) + ".DAT";
}

LeaderHalf readLeaderHalf(Files& files, int number) {
  LeaderHalf h;
  files.readItems(number, h.no, h.yds, h.lg, h.td);
  return h;
}

// Both halves come from one record in the buffer, and the second call continues after the first.
// Two separate statements fix the order, season before match.
LeaderRecord readLeaderRecord(Files& files, int number) {
  LeaderRecord r;
  r.season = readLeaderHalf(files, number);
  r.match = readLeaderHalf(files, number);
  return r;
}

void writeLeaderRecord(Files& files, int number, const LeaderRecord& r) {
  files.writeItems(number, {int{r.season.no}, int{r.season.yds}, int{r.season.lg}, int{r.season.td},
                            int{r.match.no}, int{r.match.yds}, int{r.match.lg}, int{r.match.td}});
}

// Takes the same order as writeLeaderRecord but a different layout: here a comma also follows the
// last number.
void printLeaderRecord(Files& files, int number, const LeaderRecord& r) {
  const Int values[] = {r.season.no, r.season.yds, r.season.lg, r.season.td,
                        r.match.no,  r.match.yds,  r.match.lg,  r.match.td};
  printNumbersWithCommas(files, number, values);
}

SackRecord readSackRecord(Files& files, int number) {
  SackRecord r;
  files.readItems(number, r.season, r.match);
  return r;
}

void writeSackRecord(Files& files, int number, const SackRecord& r) {
  files.writeItems(number, {r.season, r.match});
}

// Record 5 gives 6 and every other number gives 5; the record number itself is not checked.
int passingItemCount(int record) {
  return record == PunterRecord ? PunterItemCount : PasserItemCount;
}

// Items above itemCount stay 0, so a passer's half has 0 in item 6. A count above 6 fails on the
// table index.
PassingHalf readPassingHalf(Files& files, int number, int itemCount) {
  PassingHalf half;
  for (int i = 1; i <= itemCount; ++i) files.readItems(number, half[i]);
  return half;
}

void printPassingRecord(Files& files, int number, int itemCount, const PassingHalf& season,
                        const PassingHalf& match) {
  // Room for two punter halves, 12 numbers. A passer record fills only 10, and n limits the
  // printing to those, so the match half follows the season half without a gap.
  Int values[2 * PunterItemCount] = {};
  std::size_t n = 0;
  for (int i = 1; i <= itemCount; ++i) values[n++] = season[i];
  for (int i = 1; i <= itemCount; ++i) values[n++] = match[i];
  printNumbersWithCommas(files, number, std::span<const Int>(values, n));
}

// Each value becomes two items, hence the doubled reserve: 3 and 0 go out as 3, ",", 0, ",". The
// final false leaves out the line end.
void printNumbersWithCommas(Files& files, int number, std::span<const Int> values) {
  std::vector<Item> items;
  items.reserve(values.size() * 2);
  for (Int v : values) {
    items.emplace_back(int{v});
    items.emplace_back(std::string(","));
  }
  files.printItems(number, items, false);
}

}  // namespace sideline
