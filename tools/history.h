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

// The roll of champions (each season's champion, the runner-up, the club's place and finish)
// and the records book (the best season of each kind of the league's clubs and of the club's
// players, with its season), from the history's own tables. Failure before the first season
// with the league's tables.
std::string recordsText(const std::filesystem::path& database);

// An SVG picture: points for and against week by week across the seasons; below it the
// career line (MVP points a season) of the player when a name is given.
std::string historySvg(const std::filesystem::path& database, const std::string& player);

}  // namespace sideline::tools
