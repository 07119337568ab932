// The league as the programs see it, read through the data layer, laid out as named tables
// of rows for the export: JSON (one document) and CSV (one file a table) come from the same
// tables, so both say the same. The schema is in docs/files.md ("The export").
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/files/files.h"

namespace sideline::tools {

// 2: readable names with their units, heights in feet and inches, QBKP.DAT as three tables.
// A table of a new file joins without a new version.
inline constexpr int ExportSchemaVersion = 2;

using Json = nlohmann::ordered_json;

struct DataTable {
  std::string name;                  // "squad", "line_up", ...
  std::vector<std::string> columns;  // in order
  std::vector<std::vector<Json>> rows;
  bool single = false;  // one row, shown in JSON as an object rather than an array
};

// Every table of the data folder. Failure (naming sideline check) when the programs would
// stop on one of its files: then nothing is read, and no file is made or changed.
std::vector<DataTable> leagueTables(const std::filesystem::path& data);

// The match's state between plays (data/MATCHST.DAT; no row when the league has none yet).
DataTable matchStateTable(Files& files);
// The season's tally of the opponents' calls against the club's (MATCHST.DAT's scouting lines).
DataTable matchScoutingTable(Files& files);

// Every player's lines of figures (data/PLAYERST.DAT; no row when the league has none yet).
DataTable playerLinesTable(Files& files);

// {"schema_version": 2, "<table>": [ {column: value, ...}, ... ], ...}
Json tablesJson(const std::vector<DataTable>& tables);
// RFC 4180: a header row, CR LF line ends, fields quoted when they hold a comma, quote or
// line end.
std::string tableCsv(const DataTable& table);

}  // namespace sideline::tools
