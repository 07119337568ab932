// sideline backup / restore: snapshots of a game's data folder, taken and brought back only
// between runs (the run lock held, no journal in the folder).
#include "tools/backup.h"

#include <iostream>
#include <system_error>

#include "common/failure.h"
#include "common/files.h"
#include "suite/office_backup.h"
#include "tools/command.h"
#include "tools/games.h"
#include "tools/run_lock.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// Holds the run lock for the copy; refuses while a run is under way or left its journal.
class BetweenRuns {
 public:
  explicit BetweenRuns(const fs::path& data) : lock_(data) {
    std::error_code error;
    if (!fs::is_directory(data, error)) throw Failure(data.string() + ": no data folder");
    if (!lock_.held()) throw Failure("a run is under way in " + data.string() + ": try later");
    if (journalIsHot(data)) {
      throw Failure("a run did not finish in " + data.string() + " (" + std::string(JournalFile) +
                    "): start the game once to complete it");
    }
  }

 private:
  FolderLock lock_;
};

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string backupNow(const fs::path& data, const std::string& label) {
  const BetweenRuns between(data);
  return suite::takeSnapshot(data, label);
}

std::string findSnapshot(const fs::path& data, const std::string& weekOrName) {
  const std::vector<std::string> names = suite::listSnapshots(data);
  const std::string week = "-week-" + weekOrName;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    const std::string& name = *it;
    if (name == weekOrName) return name;
    if (name.size() > 5 && name.substr(5) == weekOrName) return name;
    if (allDigits(weekOrName) && name.size() >= week.size() &&
        name.compare(name.size() - week.size(), week.size(), week) == 0) {
      return name;
    }
  }
  throw Failure("no snapshot " + weekOrName + " (sideline backup --list shows them)");
}

Restored restoreSnapshot(const fs::path& data, const std::string& weekOrName) {
  const std::string name = findSnapshot(data, weekOrName);
  const fs::path game = fs::absolute(data).parent_path();
  const fs::path staged = game / "data.restoring~";
  const fs::path old = game / "data.old~";
  // Held until the snapshot stands in place: no program starts on a folder half swapped.
  const BetweenRuns between(data);
  // Staged before the current folder is kept, so keeping it can never prune the one wanted.
  copyFolderFiles(suite::snapshotsOf(data) / name, staged);
  const std::string kept = suite::takeSnapshot(data, "before-restore");
  std::error_code error;
  fs::remove_all(old, error);
  fs::rename(data, old, error);
  if (error) throw Failure("cannot move " + data.string() + " aside: " + error.message());
  fs::rename(staged, data, error);
  if (error) {
    fs::rename(old, data, error);
    throw Failure("cannot put the snapshot in place");
  }
  fs::remove_all(old, error);
  return {name, kept};
}

void addBackupCommands(CLI::App& app, int& status) {
  static std::string game = DefaultGame;
  static bool list = false;
  static std::string label = "by-hand";
  CLI::App* backup = app.add_subcommand(
      "backup", "take a snapshot of a game's data folder now, or list the snapshots");
  addGameOption(*backup, game);
  backup->add_flag("--list", list, "list the snapshots, oldest first");
  backup->add_option("--label", label, "the snapshot's name after its number");
  backup->callback([&status] {
    const fs::path data = gameFolder(game) / DataFolder;
    if (list) {
      const std::vector<std::string> names = suite::listSnapshots(data);
      if (names.empty()) std::cout << "No snapshots in " << suite::snapshotsOf(data) << '\n';
      for (const std::string& name : names) std::cout << name << '\n';
    } else {
      std::cout << "Snapshot " << backupNow(data, label) << " in "
                << suite::snapshotsOf(data).string() << '\n';
    }
    status = 0;
  });

  static std::string which;
  CLI::App* restore = app.add_subcommand(
      "restore",
      "bring back a snapshot: the latest before a week, or one by name; the current "
      "folder is kept as a snapshot first");
  addGameOption(*restore, game);
  restore->add_option("WEEK|NAME", which, "a week number, or a snapshot's name")->required();
  restore->callback([&status] {
    const fs::path data = gameFolder(game) / DataFolder;
    const Restored restored = restoreSnapshot(data, which);
    std::cout << "Restored " << restored.snapshot << "; the folder before it is kept as "
              << restored.kept << '\n';
    status = 0;
  });
}

}  // namespace sideline::tools
