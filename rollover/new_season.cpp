// The steps of the new-season reset, in their order; each file is closed before the next
// one is opened.
#include "rollover/new_season.h"

#include <vector>

#include "common/data/season_control.h"
#include "common/data/statistics.h"
#include "common/program/program.h"

namespace sideline {

namespace {

constexpr int File = 1;

// count integers 0 in comma style.
std::vector<Item> zeros(int count) {
  return std::vector<Item>(static_cast<std::size_t>(count), 0);
}

}  // namespace

void NewSeason::resetSeasonFiles() {
  clearLeaderFiles();
  resetSeasonControl();
  clearSackFile();
  clearTeamStats();
  clearPassingFile();
  // The hand-off has to stay last: the method is declared noreturn, so a step placed after it
  // would not run.
  handOff(files, "STATS");
}

void NewSeason::clearLeaderFiles() {
  const std::vector<Item> cleared = zeros(8);
  for (std::string_view kind : LeaderKinds) {
    files.openRecordFile(File, leaderFileName(kind), LeaderRecordLength);
    // Each record gets the same eight zeros: writeItems fills the channel's record and storeRecord
    // puts it into the file under number r, counted from 1.
    for (int r = 1; r <= LeaderRecordCount; ++r) {
      files.writeItems(File, cleared);
      files.storeRecord(File, r);
    }
    files.closeFile(File);
  }
}

// Changes four fields and carries the others over, by reading the whole control, altering it in
// memory and writing it back. Building a fresh SeasonControl here would lose the fields not named.
void NewSeason::resetSeasonControl() {
  files.openRecordFile(File, "score.dat", SeasonControlRecordLength);
  files.loadRecord(File, SeasonControlRecord);
  SeasonControl control = readSeasonControl(files, File);
  control.matchWeek = 0;
  control.lastPointsFor = 0;
  control.lastPointsAgainst = 0;
  control.flagA = 1;
  files.loadRecord(File, SeasonControlRecord);
  writeSeasonControl(files, File, control);
  files.storeRecord(File, SeasonControlRecord);
  // This flag is held in a different record of the same file, so it needs a load and a store of
  // its own before the close.
  files.loadRecord(File, FlagBRecord);
  writeFlagB(files, File, 0);
  files.storeRecord(File, FlagBRecord);
  files.closeFile(File);
}

void NewSeason::clearSackFile() {
  files.openRecordFile(File, SackFile, SackRecordLength);
  for (int r = 1; r <= SackRecordCount; ++r) {
    files.writeItems(File, {Item(0), Item(0)});
    files.storeRecord(File, r);
  }
  files.closeFile(File);
}

void NewSeason::clearTeamStats() {
  files.openTextFile(File, TeamStatsFile, 'O');
  // Four zeros for each of the TeamStatCount statistics, each written by its own writeItems call.
  for (int i = 1; i <= TeamStatCount * 4; ++i) files.writeItems(File, {0});
  files.closeFile(File);
}

void NewSeason::clearPassingFile() {
  const std::vector<Item> cleared = zeros(12);
  files.openRecordFile(File, PassingFile, PassingRecordLength);
  for (int r = 1; r <= PassingRecordCount; ++r) {
    // Here each record is loaded before its twelve zeros are written, which the leader and sack
    // loops do not do.
    files.loadRecord(File, r);
    files.writeItems(File, cleared);
    files.storeRecord(File, r);
  }
  files.closeFile(File);
}

}  // namespace sideline
