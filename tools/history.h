// Reading the history database: its tables for the export, and the club's seasons and a
// player's career for sideline history (text, and SVG pictures).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/league_tables.h"

namespace sideline::tools {

// Every table of the history (schema_version, seasons, weeks, team_stats, players), each
// prefixed "history_". Failure when the file is missing or not a history.
std::vector<DataTable> historyTables(const std::filesystem::path& database);

// The text sideline history prints: the seasons (or one season's weeks), and a player's
// career when a name is given.
std::string historyText(const std::filesystem::path& database, std::optional<int> season,
                        const std::string& player);

// An SVG picture: points for and against week by week across the seasons; below it the
// career line (MVP points a season) of the player when a name is given.
std::string historySvg(const std::filesystem::path& database, const std::string& player);

}  // namespace sideline::tools
