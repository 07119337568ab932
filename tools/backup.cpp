// sideline backup / restore: snapshots of a game's data folder, taken and brought back only
// between runs (the run lock held, no journal in the folder).
#include "tools/backup.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <vector>

#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "suite/office/office_backup.h"
#include "tools/check.h"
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
    const fs::path aside = fs::absolute(data).lexically_normal().parent_path() / "data.old~";
    if (!fs::exists(data, error) && fs::is_directory(aside, error)) {
      throw Failure(data.string() + " is missing and " + aside.string() +
                    " holds the league from before a restore that was cut short: rename it to " +
                    data.filename().string() + " to go on");
    }
    requireDataFolder(data);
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
  requirePlainName(label, "the label");
  const BetweenRuns between(data);
  return suite::takeSnapshot(data, label);
}

std::string findSnapshot(const fs::path& data, const std::string& weekOrName) {
  requirePlainName(weekOrName, "the snapshot");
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

namespace {

// Swaps two folders in one step where the file system can, so no moment of the swap lacks a
// data folder; elsewhere two renames, the old folder first moved aside.
void swapFolders(const fs::path& staged, const fs::path& data, const fs::path& aside) {
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, data.c_str(), RENAME_EXCHANGE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) {
    throw Failure("cannot put the snapshot in place of " + data.string() + ": " +
                  std::strerror(errno));
  }
  if (::rename(data.c_str(), aside.c_str()) != 0) {
    throw Failure("cannot move " + data.string() + " aside: " + std::strerror(errno));
  }
  if (::rename(staged.c_str(), data.c_str()) != 0) {
    const int error = errno;
    ::rename(aside.c_str(), data.c_str());
    throw Failure("cannot put the snapshot in place of " + data.string() + ": " +
                  std::strerror(error));
  }
  // The exchange leaves the old folder at the staged name, as this does.
  if (::rename(aside.c_str(), staged.c_str()) != 0) {
    throw Failure("cannot move " + aside.string() + ": " + std::strerror(errno));
  }
}

}  // namespace

Restored restoreSnapshot(const fs::path& data, const std::string& weekOrName) {
  const std::string name = findSnapshot(data, weekOrName);
  const fs::path game = fs::absolute(data).lexically_normal().parent_path();
  const fs::path staged = game / "data.restoring~";
  const fs::path aside = game / "data.old~";
  // Held until the snapshot stands in place: no program starts on a folder half swapped.
  const BetweenRuns between(data);
  std::error_code error;
  fs::remove_all(aside, error);
  // Staged before the current folder is kept, so keeping it can never prune the one wanted;
  // every file of it and the folder itself are on the disk before the swap publishes it.
  const std::string damage =
      suite::snapshotDamage(data, name, copyFolderFiles(suite::snapshotsOf(data) / name, staged));
  if (!damage.empty()) {
    fs::remove_all(staged, error);
    throw Failure("the snapshot " + name + " is damaged (" + damage +
                  "): a power cut stopped it before it was on the disk; bring back another "
                  "(sideline backup --list shows them)");
  }
  // Only a league the programs would play on comes back: the checker on the snapshot itself
  // (its sums, when it has them, said the staged copy is the same bytes).
  std::vector<Finding> found = Checker(suite::snapshotsOf(data) / name).run();
  std::erase_if(found, [](const Finding& f) { return f.severity == Severity::Surplus; });
  if (!found.empty()) {
    fs::remove_all(staged, error);
    throw Failure("the snapshot " + name + " would not pass the checker (" +
                  std::to_string(found.size()) + (found.size() == 1 ? " finding" : " findings") +
                  ", the first: " + found.front().line +
                  "); bring back another (sideline backup --list shows them)");
  }
  const std::string kept = suite::takeSnapshot(data, "before-restore");
  try {
    swapFolders(staged, data, aside);
  } catch (const Failure&) {
    fs::remove_all(staged, error);
    throw;
  }
  syncFolder(game);
  fs::remove_all(staged, error);  // now the old folder, kept as a snapshot above
  return {name, kept};
}

void addBackupCommands(CLI::App& app, int& status) {
  static GameChoice choice;
  static bool list = false;
  static std::string label = "by-hand";
  CLI::App* backup = app.add_subcommand(
      "backup", "take a snapshot of a game's data folder now, or list the snapshots");
  addGameOptions(*backup, choice);
  backup->add_flag("--list", list, "list the snapshots, oldest first");
  backup->add_option("--label", label, "the snapshot's name after its number (a plain name)")
      ->type_name("LABEL")
      ->default_str("by-hand");
  backup->callback([&status] {
    const fs::path data = choice.dataFolder();
    if (list) {
      const std::vector<std::string> names = suite::listSnapshots(data);
      if (names.empty())
        std::cout << "No snapshots in " << suite::snapshotsOf(data).string() << '\n';
      for (const std::string& name : names) {
        const std::string damage = suite::snapshotDamage(data, name);
        std::cout << name << (damage.empty() ? "" : " (damaged: " + damage + ")") << '\n';
      }
    } else {
      const std::string taken = backupNow(data, label);
      std::cout << "Snapshot " << taken << " in " << suite::snapshotsOf(data).string() << '\n';
    }
    status = 0;
  });

  static std::string which;
  CLI::App* restore = app.add_subcommand(
      "restore",
      "bring back a snapshot: the latest before a week, or one by name; the current "
      "folder is kept as a snapshot first");
  addGameOptions(*restore, choice);
  restore->add_option("WEEK|NAME", which, "a week number, or a snapshot's name")
      ->type_name("")
      ->required();
  restore->callback([&status] {
    const Restored restored = restoreSnapshot(choice.dataFolder(), which);
    std::cout << "Restored " << restored.snapshot << "; the folder before it is kept as "
              << restored.kept << '\n';
    status = 0;
  });
}

}  // namespace sideline::tools
