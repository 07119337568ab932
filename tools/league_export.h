// The export's tables of the league file: the clubs, every match, the table and the
// season's outcome (see docs/files.md, "The export").
#pragma once

#include <vector>

#include "common/files/files.h"
#include "tools/league_tables.h"

namespace sideline::tools {

// Nothing when the folder has no league file (a league from before it).
void addLeagueExport(Files& files, std::vector<DataTable>& tables);

}  // namespace sideline::tools
