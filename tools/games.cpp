/*
 * Finds, prepares and lists the folders that games live in. A name or path is turned into a game
 * folder, the data folder below it holds the league, and GameChoice carries the user's options to
 * either. prepareGame renews the links to the programs and then writes a league where one is
 * missing or a new one is asked for, taking a snapshot before it replaces an old one. The commands
 * games and new are built on the same helpers. Trouble is raised as Failure, except in gameLine,
 * which turns it into text so that the listing goes on.
 */
#include "tools/games.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>

#include "common/data/squad.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"
#include "suite/league/season_book.h"
#include "suite/newleague/league_maker.h"
#include "suite/office/office_backup.h"
#include "tools/backup.h"

namespace sideline::tools {

namespace fs = std::filesystem;

fs::path gamesFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is passed over, as the XDG rules want an absolute path, and
  // HOME is used.
  if (data != nullptr && data[0] == '/') return fs::path(data) / "sideline" / "games";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') throw Failure("HOME is not set: no place for games");
  return fs::path(home) / ".local" / "share" / "sideline" / "games";
}

fs::path gameFolder(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return gamesFolder() / DefaultGame;
  // Tested before the plain-name rule, which would refuse a slash or a leading dot: "./cup" is
  // taken as a path, "cup" becomes a folder under gamesFolder().
  if (nameOrPath.find('/') != std::string::npos || nameOrPath[0] == '.') return nameOrPath;
  requirePlainName(nameOrPath, "the game's name");
  return gamesFolder() / nameOrPath;
}

fs::path programsFolder() {
  std::error_code error;
  // Linux's link to the running executable, so the place is found however the command was started.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw Failure("cannot find where sideline stands");
  const fs::path bin = self.parent_path();
  // For /opt/x/bin/sideline this tries /opt/x/libexec/sideline, then /opt/x/bin; the first holding
  // OFFICE wins.
  for (const fs::path& candidate : {bin.parent_path() / "libexec" / "sideline", bin}) {
    if (fs::exists(candidate / "OFFICE", error)) return candidate;
  }
  throw Failure("the suite's programs are neither in " +
                (bin.parent_path() / "libexec" / "sideline").string() + " nor in " + bin.string());
}

std::string makeNewLeague(const fs::path& folder, std::optional<std::uint32_t> seed, bool force) {
  return suite::writeNewLeague(
      folder, seed.value_or(static_cast<std::uint32_t>(std::time(nullptr))), force);
}

void prepareGame(const fs::path& game, const fs::path& programs, bool newLeague,
                 std::optional<std::uint32_t> seed) {
  const fs::path progs = game / ProgramFolder;
  fs::create_directories(progs);
  for (const std::string_view program : SuitePrograms) {
    const fs::path link = progs / program;
    std::error_code error;
    // An old link has to go first, since create_symlink fails on an existing name; making them
    // anew each time also follows programs that have moved.
    fs::remove(link, error);
    // Absolute, because a relative target would be resolved from progs/ and not from the working
    // folder.
    fs::create_symlink(fs::absolute(programs / program), link);
  }
  const fs::path data = game / DataFolder;
  std::error_code error;
  const bool hasLeague = fs::exists(findEntry(data, SeasonControlFile), error);
  if (hasLeague && !newLeague) return;
  if (hasLeague) {
    // Taken between runs; the new league then replaces every file in a run of its own.
    const std::string kept = backupNow(data, "before-new-league");
    std::cout << "The old league is kept as snapshot " << kept << '\n';
  }
  // Force is passed because either there was no league or the old one was kept just above.
  const std::string club = makeNewLeague(data, seed, true);
  std::cout << "New league in " << data.string() << ": " << club << '\n';
}

fs::path GameChoice::dataFolder() const {
  // The tools:: is needed: inside the struct the plain name finds the member function.
  if (data.empty()) return tools::gameFolder(game) / DataFolder;
  return data;
}

fs::path GameChoice::gameFolder() const {
  if (data.empty()) return tools::gameFolder(game);
  fs::path folder = fs::absolute(data).lexically_normal();
  // A trailing slash leaves an empty last part, and parent_path() would then only drop the slash:
  // "/a/data/" first becomes "/a/data", whose parent is "/a".
  if (folder.filename().empty()) folder = folder.parent_path();  // "DIR/"
  return folder.parent_path();
}

void addGameOptions(CLI::App& command, GameChoice& choice) {
  CLI::Option* game =
      command
          .add_option("--game", choice.game,
                      "the game: a name under $XDG_DATA_HOME/sideline/games, or a folder "
                      "(a value with a slash or starting with a dot)")
          ->type_name("NAME|PATH")
          ->default_str(DefaultGame);
  CLI::Option* data =
      command
          .add_option("--data", choice.data,
                      "a data folder itself; its game folder is the folder above it")
          ->type_name("DIR");
  game->excludes(data);
}

void requireDataFolder(const fs::path& data) {
  struct stat status {};
  // stat sets errno, which gives the message its reason; a path that exists but is no folder sets
  // none, so ENOTDIR is used below.
  if (::stat(data.c_str(), &status) != 0) {
    throw Failure(data.string() + ": the data folder is missing (" + std::strerror(errno) + ")");
  }
  if (!S_ISDIR(status.st_mode)) {
    throw Failure(data.string() + ": the data folder is missing (" + std::strerror(ENOTDIR) + ")");
  }
}

bool isPlainName(const std::string& name) {
  // With no slash allowed and no dot in front, a plain name is one folder name and cannot lead out
  // of the folder it is joined to.
  return !name.empty() && name[0] != '.' && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

void requirePlainName(const std::string& name, std::string_view what) {
  if (!isPlainName(name)) {
    throw Failure(std::string(what) + " \"" + name +
                  "\" is not a plain name: letters, digits, '-', '_' and '.', not starting "
                  "with a dot");
  }
}

namespace {

std::string gameLine(const std::string& name, const fs::path& data) {
  try {
    Files files(data, Files::Access::ReadOnly);
    const ClubNames club = loadClubNames(files);
    const suite::SeasonBook book = suite::loadSeasonBook(files);
    std::string week;
    // A week under way comes first; else the last week is shown, or the count of weeks played when
    // that is 0.
    if (book.weekUnderWay() > 0)
      week = "week " + std::to_string(book.weekUnderWay()) + " under way";
    else if (book.lastWeek() > 0 || book.weeksPlayed() > 0)
      week = "week " + std::to_string(book.lastWeek() > 0 ? book.lastWeek() : book.weeksPlayed()) +
             " played";
    else
      week = "no week played yet";
    return name + "  " + club.nameText2 + "  season " + std::to_string(book.season()) + ", " + week;
  } catch (const Failure& failure) {
    return name + "  (" + failure.what() + ": try sideline check)";
  }
}

}  // namespace

void addGamesCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand("games", "list the games with club, season and week");
  command->callback([&status] {
    const fs::path folder = gamesFolder();
    std::error_code error;
    std::vector<std::string> names;
    // With the error code a missing games folder ends the loop at once instead of throwing, and
    // the list is empty.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      // A folder made by hand with a name that is no game's name is none of the games.
      const std::string name = it->path().filename();
      if (isPlainName(name) && fs::is_directory(it->path() / DataFolder)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) std::cout << "No games in " << folder.string() << " yet\n";
    for (const std::string& name : names)
      std::cout << gameLine(name, folder / name / DataFolder) << '\n';
    status = 0;
  });
}

void addNewCommand(CLI::App& app, int& status) {
  CLI::App* command = app.add_subcommand("new", "write a new league into a game's data folder");
  static struct {
    GameChoice choice;
    std::optional<std::uint32_t> seed;
    bool force = false;
  } options;
  addGameOptions(*command, options.choice);
  command->add_option("--seed", options.seed, "the same seed gives the same league")
      ->type_name("N");
  command->add_flag("--force", options.force, "write over a league in the folder");
  command->callback([&status] {
    const fs::path data = options.choice.dataFolder();
    const std::string club = makeNewLeague(data, options.seed, options.force);
    std::cout << "New league in " << data.string() << ": " << club << '\n';
    status = 0;
  });
}

}  // namespace sideline::tools
