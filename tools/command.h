// How the sideline command is put together: each subcommand adds itself to the command line
// parser with one call, its callback doing the work and setting the exit status (0 ok,
// 1 findings or failure; usage errors are 2 from the parser).
#pragma once

#include <CLI/CLI.hpp>

namespace sideline::tools {

using AddCommand = void (*)(CLI::App& app, int& status);

void addPlayCommand(CLI::App& app, int& status);
void addGamesCommand(CLI::App& app, int& status);
void addNewCommand(CLI::App& app, int& status);
void addCheckCommand(CLI::App& app, int& status);
void addRecoverCommand(CLI::App& app, int& status);
void addBackupCommands(CLI::App& app, int& status);
void addExportCommand(CLI::App& app, int& status);
void addHistoryCommand(CLI::App& app, int& status);
void addReplayCommands(CLI::App& app, int& status);

}  // namespace sideline::tools
