// sideline play: the game folder made or refreshed, the league checked, then OFFICE in the
// terminal, started from the game folder as the suite expects.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "common/failure.h"
#include "common/files.h"
#include "common/number_text.h"
#include "tools/check.h"
#include "tools/command.h"
#include "tools/games.h"

namespace sideline::tools {

namespace fs = std::filesystem;

void addPlayCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand("play", "play a game: continue it, or start it");
  static struct {
    GameChoice choice;
    bool newLeague = false;
    std::optional<std::uint32_t> seed;
    std::string pace;
    std::string record;
  } options;
  addGameOptions(*command, options.choice);
  CLI::Option* newLeague = command->add_flag(
      "--new", options.newLeague,
      "a new league replaces the game's league (the old one is kept as a snapshot)");
  command->add_option("--seed", options.seed, "the seed of the new league (with --new)")
      ->type_name("N")
      ->needs(newLeague);
  command
      ->add_option("--pace", options.pace,
                   "fast or normal: passed to the programs as SIDELINE_PACE")
      ->type_name("")
      ->check(CLI::IsMember({"fast", "normal"}));
  command
      ->add_option("--record", options.record,
                   "a file to record the game into: passed to the programs as "
                   "SIDELINE_RECORD (its absolute path)")
      ->type_name("FILE");
  command->callback([&status] {
    const fs::path game = options.choice.gameFolder();
    fs::path named = fs::absolute(options.choice.dataFolder()).lexically_normal();
    if (named.filename().empty()) named = named.parent_path();
    if (upperCase(named.filename().string()) != upperCase(DataFolder)) {
      throw Failure("the programs read the league from a folder named data; " +
                    options.choice.data + " is not one");
    }
    prepareGame(game, programsFolder(), options.newLeague, options.seed);
    const std::vector<Finding> found = Checker(game / DataFolder).run();
    printFindings(found, std::cout);
    for (const Finding& finding : found) {
      if (finding.severity == Severity::Stop && !finding.journal) {
        std::cerr << "sideline play: the programs would stop on the league's files (above); "
                     "restore a snapshot (sideline restore) or mend them\n";
        status = 1;
        return;
      }
    }
    if (!options.pace.empty()) ::setenv("SIDELINE_PACE", options.pace.c_str(), 1);
    if (!options.record.empty())
      ::setenv("SIDELINE_RECORD", fs::absolute(options.record).c_str(), 1);
    std::cout.flush();  // exec drops what is still buffered
    fs::current_path(game);
    const std::string office = (fs::path(ProgramFolder) / "OFFICE").string();
    char* const arguments[] = {const_cast<char*>(office.c_str()), nullptr};
    ::execv(office.c_str(), arguments);
    throw Failure("cannot start " + (game / office).string());
  });
}

}  // namespace sideline::tools
