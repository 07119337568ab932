// The page keeps no history database (no SQLite in the page): a finished season is not
// written anywhere, and the page says so (docs/web.md).
#include "suite/season/season_history.h"

namespace sideline::suite {

std::filesystem::path historyOf(const std::filesystem::path& data) {
  return data.parent_path() / HistoryFile;
}

bool recordSeasonHistory(Files&) {
  return false;
}

bool readSeasonHistory(const std::filesystem::path&, int, HistorySeason&) {
  return false;  // nothing was written, so STATS shows the season from the data files
}

}  // namespace sideline::suite
