// sideline check: the checker's subcommand (the checker itself is tools/check.cpp, which the
// page's module takes without the command line).
#include <iostream>
#include <string>
#include <vector>

#include "common/files/files.h"
#include "tools/check.h"
#include "tools/command.h"
#include "tools/games.h"

namespace sideline::tools {

void addCheckCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand(
      "check",
      "check every file of a game's data folder as the programs read it; one line a finding, "
      "worst first");
  static GameChoice choice;
  addGameOptions(*command, choice);
  command->callback([&status] {
    const std::filesystem::path data = choice.dataFolder();
    requireDataFolder(data);
    const std::vector<Finding> found = Checker(data).run();
    status = printFindings(found, std::cout);
    if (found.empty()) std::cout << data.string() << ": no findings\n";
  });
}

}  // namespace sideline::tools
