// Where games live and what a game folder holds: progs/ (links to the suite's programs),
// data/ (the league), snapshots/ and history.db beside data/.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sideline::tools {

inline constexpr const char* DefaultGame = "default";

// $XDG_DATA_HOME/sideline/games, $HOME/.local/share/sideline/games without it.
std::filesystem::path gamesFolder();
// A game's folder: a plain name under gamesFolder() (Failure for another name), or a folder
// path (anything with a slash, or starting with a point).
std::filesystem::path gameFolder(const std::string& nameOrPath);
// The folder of the suite's programs: libexec/sideline of an installed tree, else the folder
// of this program (a build's bin/). Failure when the programs are not there.
std::filesystem::path programsFolder();

// progs/ links to every program of programs; a new league in data/ when asked or when there
// is none (an old league is first kept as a snapshot).
void prepareGame(const std::filesystem::path& game, const std::filesystem::path& programs,
                 bool newLeague, std::optional<std::uint32_t> seed);

// Writes a new league into folder (made when missing); refuses one holding a league unless
// force. Returns the club's name.
std::string makeNewLeague(const std::filesystem::path& folder, std::optional<std::uint32_t> seed,
                          bool force);

// How a command names the game it works on: --game NAME|PATH (default "default"), or, for
// scripts, --data DIR, a data folder whose parent is the game folder; never both.
struct GameChoice {
  std::string game = DefaultGame;
  std::string data;
  std::filesystem::path gameFolder() const;
  std::filesystem::path dataFolder() const;
};

// The --game and --data options of a command that works on a game.
void addGameOptions(CLI::App& command, GameChoice& choice);

// Failure naming the folder and the system's reason when data is no folder to work on.
void requireDataFolder(const std::filesystem::path& data);

// Game names, snapshot labels and names are plain names: letters, digits, '-', '_' and '.',
// not starting with a dot; requirePlainName: Failure with the rule otherwise.
bool isPlainName(const std::string& name);
void requirePlainName(const std::string& name, std::string_view what);

}  // namespace sideline::tools
