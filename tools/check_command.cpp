// sideline check: the checker's subcommand (the checker itself is tools/check.cpp, which the
// page's module takes without the command line).
#include <iostream>
#include <string>
#include <vector>

#include "common/files.h"
#include "tools/check.h"
#include "tools/command.h"

namespace sideline::tools {

void addCheckCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand(
      "check",
      "check every file of a data folder as the programs read it; one line a finding, "
      "worst first");
  static std::string folder = std::string(DataFolder);
  command->add_option("FOLDER", folder, "the data folder")->default_str("data");
  command->callback([&status] {
    const std::vector<Finding> found = Checker(folder).run();
    status = printFindings(found, std::cout);
    if (found.empty()) std::cout << folder << ": no findings\n";
  });
}

}  // namespace sideline::tools
