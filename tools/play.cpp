// sideline play: the game folder made or refreshed, the league checked, then OFFICE in the
// terminal, started from the game folder as the suite expects.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"
#include "tools/check.h"
#include "tools/command.h"
#include "tools/games.h"
#include "tools/launcher.h"
#include "tools/run_lock.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// One key in the terminal's raw mode; false when the terminal has closed or Ctrl-C was pressed.
bool waitForKey(int fd) {
  termios found{};
  // When the modes cannot be read there is no key to wait for in raw mode, and the answer is to
  // play on.
  if (::tcgetattr(fd, &found) != 0) return true;
  termios raw = found;
  // Ctrl-C comes as its byte, so the modes are always put back.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  // The read blocks until one byte has come, with no time limit.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSADRAIN, &raw);
  char key = 0;
  ssize_t got;
  // A signal that interrupts the read only restarts it; a result of 0 means the terminal has
  // closed.
  while ((got = ::read(fd, &key, 1)) < 0 && errno == EINTR) {
  }
  ::tcsetattr(fd, TCSADRAIN, &found);
  // With ISIG off, Ctrl-C arrives as byte 3 and is told apart here, after the modes are back.
  return got == 1 && key != 3;
}

// A Ctrl-C ends the command as it ends a shell's: 128 and SIGINT's number.
constexpr int InterruptedStatus = 130;

}  // namespace

void addPlayCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand("play", "play a game: continue it, or start it");
  static struct {
    GameChoice choice;
    bool newLeague = false;
    std::optional<std::uint32_t> seed;
    std::string pace;
    std::string record;
    bool yes = false;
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
  command->add_flag("--yes", options.yes,
                    "play on past findings the programs do not stop on, without a key");
  command->callback([&status] {
    const fs::path game = options.choice.gameFolder();
    fs::path named = fs::absolute(options.choice.dataFolder()).lexically_normal();
    if (named.filename().empty()) named = named.parent_path();
    if (upperCase(named.filename().string()) != upperCase(DataFolder)) {
      throw Failure("the programs read the league from a folder named data; " +
                    options.choice.data + " is not one");
    }
    prepareGame(game, programsFolder(), options.newLeague, options.seed);
    // Kept plays in the log are how a match is left at any moment: the programs' own start
    // applies them, so they are no finding to stop over. A damaged log is: no program applies
    // it, every one stops on it.
    const JournalState log = journalState(game / DataFolder);
    std::vector<Finding> found = Checker(game / DataFolder).run();
    std::erase_if(found, [log](const Finding& f) { return f.journal && log == JournalState::Hot; });
    printFindings(found, std::cout);
    for (const Finding& finding : found) {
      if (finding.severity == Severity::Stop &&
          (!finding.journal || log == JournalState::Damaged)) {
        std::cerr << "sideline: the programs would stop on the league's files (above); "
                     "restore a snapshot (sideline restore) or mend them\n";
        status = 1;
        return;
      }
    }
    // Findings the programs read past stay on the screen until the player has seen them.
    if (!found.empty() && !options.yes && ::isatty(STDIN_FILENO)) {
      std::cout << "press a key to play on (Ctrl-C stops here)" << std::flush;
      if (!waitForKey(STDIN_FILENO)) {
        std::cout << '\n';
        status = InterruptedStatus;
        return;
      }
      std::cout << '\n';
    }
    if (!options.pace.empty()) ::setenv("SIDELINE_PACE", options.pace.c_str(), 1);
    if (!options.record.empty())
      ::setenv("SIDELINE_RECORD", fs::absolute(options.record).c_str(), 1);
    const ChainEnd end = runChain(game, "OFFICE");
    if (interrupted(end)) {
      std::cerr << "sideline: interrupted; the league stands at its last step, a match at its "
                   "last play\n";
      status = InterruptedStatus;
      return;
    }
    if (!normalEnd(end)) {
      std::cerr << "sideline: " << endLine(end) << '\n';
      status = 1;
      return;
    }
    status = end.status;
  });
}

}  // namespace sideline::tools
