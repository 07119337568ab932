// newleague: writes a new league into a data folder.
//   newleague [--seed N] [--force] [--let-matches-run] [FOLDER]     (FOLDER defaults to ./data)
// Without --seed the seed comes from the time of day; --force writes over an existing league;
// --let-matches-run starts the league with the office's match setting turned to let the
// matches run by themselves (for scripts that play whole weeks with one key a period).
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "suite/newleague/league_maker.h"

namespace {

constexpr const char* Usage =
    "usage: newleague [--seed N] [--force] [--let-matches-run] [FOLDER]\n";

int usage() {
  std::cerr << Usage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr));
  bool force = false;
  bool letMatchesRun = false;
  std::filesystem::path folder = "data";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    }
    if (arg == "--seed" && i + 1 < argc) {
      try {
        seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      } catch (const std::exception&) {
        return usage();
      }
    } else if (arg == "--force") {
      force = true;
    } else if (arg == "--let-matches-run") {
      letMatchesRun = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      folder = arg;
    }
  }
  try {
    const std::string club = sideline::suite::writeNewLeague(folder, seed, force, letMatchesRun);
    std::cout << "New league in " << folder.string() << ": " << club << " (seed " << seed << ")\n";
  } catch (const sideline::Failure& failure) {
    std::cerr << "newleague: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
