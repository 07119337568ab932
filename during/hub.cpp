// The hub's entry (the season check that sends the run to OFFICE when no match week is under
// way), its whole-number random roll, the loading of the tables the menu works on, and the
// fitting of the club's name into the titles of the post-match screens.
#include "during/hub.h"

#include <algorithm>

#include "common/console/furniture.h"
#include "common/program/program.h"

namespace sideline {

namespace {

constexpr int DurFile = 1;

}  // namespace

std::string unframedTitleName(double k, std::string_view name, std::size_t others) {
  std::string fitted(name);
  auto fits = [&] {
    const int first = titleColumn(k, fitted);
    return first >= 1 && first + static_cast<int>(fitted.size() + others) - 1 <= ScreenColumns;
  };
  while (!fitted.empty() && !fits()) fitted.pop_back();
  return fitted;
}

void Hub::run() {
  files.openRecordFile(1, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(1, SeasonControlRecord);
  seasonControl = readSeasonControl(files, 1);
  files.closeAllFiles();
  if (seasonControl.matchWeek < 1) handOff(files, "OFFICE");

  loadHubTables();
  showMainMenu();
}

Real Hub::randomRoll(Real x) {
  return sideline::randomRoll(random, x);
}

int Hub::scoringLinesHeld() const {
  return std::clamp(static_cast<int>(header.scoringLineCount), 0, MaxScoringLines);
}

void Hub::loadHubTables() {
  clubNames = loadClubNames(files);
  quarterNames = {"FIRST", "SECOND", "THIRD", "FOURTH", "OVERTIME"};

  // A count above the table's 28 lines reads the first 28; the count itself is kept, since a
  // continue writes it back as loaded.
  files.openRecordFile(DurFile, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(DurFile, 1);
  header = readMatchReportHeader(files, DurFile);
  for (int line = 1; line <= scoringLinesHeld(); ++line) {
    files.loadRecord(DurFile, line + 1);
    files.readItems(DurFile, scoringLines[line]);
  }
  files.closeFile(DurFile);

  loadTeamStats(files, teamStats);
  loadLineUp(files, lineUp);
  loadSquad(files, squad);
}

}  // namespace sideline
