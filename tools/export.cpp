// sideline export: the league as the programs see it, as one JSON document or one CSV file a
// table; with --history the game's history too.
#include <fstream>
#include <iostream>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "suite/season/season_history.h"
#include "tools/command.h"
#include "tools/games.h"
#include "tools/history.h"
#include "tools/league_tables.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// Written in binary so that line ends stay as the text has them. A stream that failed to open
// ignores the write and stays failed, so the test after it covers that as well.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw Failure("cannot write " + path.string());
}

}  // namespace

void addExportCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand(
      "export", "the league as the programs see it: JSON (one document) or CSV (a file a table)");
  // Static because the parser fills them and the callback reads them after this function has
  // returned.
  static GameChoice choice;
  static std::string format = "json";
  static std::string out;
  static bool history = false;
  addGameOptions(*command, choice);
  command->add_option("--format", format, "json or csv")
      ->type_name("")
      ->check(CLI::IsMember({"json", "csv"}))
      ->default_str("json");
  command
      ->add_option("--out", out,
                   "the folder to write into (league.json, or the CSV files); JSON goes to "
                   "standard output without it, CSV into the working folder")
      ->type_name("DIR");
  command->add_flag("--history", history, "add the history of the game (history.db beside data)");
  command->callback([&status] {
    const fs::path folder = choice.dataFolder();
    requireDataFolder(folder);
    std::vector<DataTable> tables = leagueTables(folder);
    if (history) {
      // Appended after the league's tables so both formats write them alike; historyTables throws
      // when there is no history, and then nothing has been written yet.
      for (DataTable& t : historyTables(suite::historyOf(folder))) tables.push_back(std::move(t));
    }
    const fs::path into = out.empty() ? fs::path(".") : fs::path(out);
    // Only a folder the user named is made; without --out the working folder serves.
    if (!out.empty()) fs::create_directories(into);
    if (format == "json") {
      // One text for both ways out, indented by two and ended with a newline.
      const std::string text = tablesJson(tables).dump(2) + "\n";
      if (out.empty())
        std::cout << text;
      else
        writeFile(into / "league.json", text);
    } else {
      for (const DataTable& t : tables) writeFile(into / (t.name + ".csv"), tableCsv(t));
      std::cout << tables.size() << " tables in " << into.string() << '\n';
    }
    status = 0;
  });
}

}  // namespace sideline::tools
