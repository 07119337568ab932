// The match's own state file, data/MATCHST.DAT: what the checker finds in it (its table of the
// export is in tools/league_tables.cpp). A league without the file is whole (MATCH makes it); a
// file MATCH would stop on is a stop, a value outside the match's model a model finding.
#include <filesystem>

#include "common/numbers/failure.h"
#include "suite/match/match_state.h"
#include "tools/check.h"

namespace sideline::tools {

namespace fs = std::filesystem;

void Checker::checkMatchState() {
  std::error_code error;
  if (!fs::exists(findEntry(folder, suite::MatchStateFile), error)) return;
  const std::string name = displayName(folder, suite::MatchStateFile);
  suite::MatchState state;
  int format = 0;
  try {
    suite::loadMatchState(files, state, &format);
  } catch (const Failure& failure) {
    files.closeAllFiles();
    add(Severity::Stop, name + ": " + failure.what() +
                            "; expected five lines: the format 1, the seed and the match, the "
                            "ball, each side's figures, the calls (format 3: the scouting "
                            "lines line 1 counts before the calls; format 2: after them; "
                            "format 4: as 3, the coordinators' reading before the calls)");
    return;
  }
  const std::string finding = suite::matchStateFinding(state, format);
  if (!finding.empty()) add(Severity::Stop, name + ":" + finding);
  std::string bytes;
  readWholeFile(findEntry(folder, suite::MatchStateFile), bytes);
  // An older MATCH wrote its tally after the calls; that file is as it wrote it.
  const int tallyForm =
      format == suite::CallsBeforeTallyVersion ? format : suite::ScoutedStateVersion;
  if (bytes != suite::matchStateText(state, suite::tallyText(state.scouted), tallyForm)) {
    add(Severity::Model, name +
                             ": read, but not as MATCH writes it; expected comma-style lines "
                             "of whole numbers, a line of 61 for each club scouted, the "
                             "reading (format 4) and the calls last in quotes, each ending in "
                             "CR LF");
  }
}

}  // namespace sideline::tools
