// A generated league in a scratch folder, and the data files' bytes to plant faults in.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/files.h"
#include "suite/newleague/league_maker.h"
#include "support/test_support.h"

namespace sideline::testing {

class ToolsLeague {
 public:
  explicit ToolsLeague(std::uint32_t seed = 2024) : files(folder.data()), maker(files, seed) {
    maker.makeLeague();
  }
  ScratchFolder folder;
  Files files;
  suite::LeagueMaker maker;
};

// The suite's programs as they stand in build/bin; the first one missing ("" when none is).
extern const std::vector<std::string> SuitePrograms;
std::string missingProgram();
// Links every program of build/bin into the folder's progs/.
void linkPrograms(const ScratchFolder& folder);

// The first child of a process, from /proc; 0 when it has none.
pid_t childOf(pid_t parent);

// Line n (1-based, CR LF ends) of text, without its line end.
std::string lineOf(const std::string& text, int n);
// text with line n replaced (its line end kept).
std::string withLine(const std::string& text, int n, std::string_view line);
// LEAGUE.DAT with the first club's strength made no number ("70" as "7x0"): a finding of the
// model, which the office reads past.
std::string withStrengthMisread(const std::string& league);

}  // namespace sideline::testing
