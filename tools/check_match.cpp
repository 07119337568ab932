// The match's own state file, data/MATCHST.DAT: what the checker finds in it and its table of
// the export. A league without the file is whole (MATCH makes it); a file MATCH would stop on
// is a stop, a value outside the match's model a model finding.
#include <filesystem>

#include "common/failure.h"
#include "suite/match_state.h"
#include "tools/check.h"
#include "tools/league_tables.h"

namespace sideline::tools {

namespace fs = std::filesystem;

void Checker::checkMatchState() {
  std::error_code error;
  if (!fs::exists(findEntry(folder, suite::MatchStateFile), error)) return;
  const std::string name = displayName(folder, suite::MatchStateFile);
  suite::MatchState state;
  try {
    suite::loadMatchState(files, state);
  } catch (const Failure& failure) {
    files.closeAllFiles();
    add(Severity::Stop, name + ": " + failure.what() +
                            "; expected five lines: the format 1, the seed and the match, the "
                            "ball, each side's figures, the calls");
    return;
  }
  const std::string finding = suite::matchStateFinding(state);
  if (!finding.empty()) add(Severity::Stop, name + ":" + finding);
  std::string bytes;
  readWholeFile(findEntry(folder, suite::MatchStateFile), bytes);
  if (bytes != suite::matchStateText(state)) {
    add(Severity::Model, name +
                             ": read, but not as MATCH writes it; expected five comma-style "
                             "lines of whole numbers, the last the calls in quotes, each "
                             "ending in CR LF");
  }
}

// One row: the ball and the match's figures as MATCH keeps them between plays.
DataTable matchStateTable(Files& files) {
  std::vector<std::string> columns = {"season", "week"};
  for (const char* field : suite::StateFieldNames) columns.emplace_back(field);
  for (const char* side : {"club_", "opponents_"}) {
    for (const char* figure : suite::OwnFigureNames) columns.push_back(std::string(side) + figure);
  }
  columns.emplace_back("calls");
  DataTable rows{"match_state", columns, {}, true};
  suite::MatchState s;
  if (!suite::loadMatchState(files, s)) return rows;
  auto sideName = [](suite::Side side) { return side == suite::Side::Club ? "club" : "opponents"; };
  const char* const nextNames[] = {"kick-off", "free kick", "scrimmage"};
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
  for (const suite::OwnFigures& f : s.own) {
    for (const int value : {f.penalties, f.penaltyYards, f.possessionSeconds, f.twoPointTries,
                            f.twoPointMade, f.safeties, f.returnTouchdowns}) {
      row.emplace_back(value);
    }
  }
  row.emplace_back(s.calls);
  rows.rows.push_back(std::move(row));
  return rows;
}

}  // namespace sideline::tools
