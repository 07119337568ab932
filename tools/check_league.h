// The checker's part for the league file (data/LEAGUE.DAT): its items read as OFFICE reads
// them, every club of the list once, every week's matches complete, the results adding up
// with the season book and the playoffs following the table.
#pragma once

#include "tools/check.h"

namespace sideline::tools {

void checkLeague(Checker& checker);

}  // namespace sideline::tools
