// sideline: one command to play, check, back up, export, remember and replay a league.
#include <exception>
#include <iostream>

#include "common/failure.h"
#include "tools/command.h"

int main(int argc, char** argv) {
  CLI::App app{"Sideline: play, check, back up, export, remember and replay a league", "sideline"};
  app.require_subcommand(1);
  int status = 0;
  // Every subcommand, in the order of the help: one line each.
  for (sideline::tools::AddCommand add : {
           sideline::tools::addPlayCommand,
           sideline::tools::addGamesCommand,
           sideline::tools::addNewCommand,
           sideline::tools::addCheckCommand,
           sideline::tools::addBackupCommands,
           sideline::tools::addExportCommand,
           sideline::tools::addHistoryCommand,
           sideline::tools::addReplayCommands,
       }) {
    add(app, status);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int shown = app.exit(error);
    return shown == 0 ? 0 : 2;
  } catch (const sideline::Failure& failure) {
    std::cerr << "sideline: " << failure.what() << '\n';
    return 1;
  } catch (const std::exception& failure) {  // a file system or library error
    std::cerr << "sideline: " << failure.what() << '\n';
    return 1;
  }
  return status;
}
