// sideline recover: what the log of a game would still write into its files, and the way out
// of a log no start applies: apply it whole (as a start would), or set it aside and go on
// from the files as they stand. Either way the files are kept as a snapshot first.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "common/files/files.h"
#include "common/files/journal.h"
#include "common/numbers/failure.h"
#include "suite/office/office_backup.h"
#include "tools/command.h"
#include "tools/games.h"
#include "tools/run_lock.h"

namespace sideline::tools {

namespace fs = std::filesystem;

namespace {

// The log moved out of the data folder under a name no earlier one has: SIDELINE-1.JNL, ...
fs::path setAside(const fs::path& data) {
  const fs::path game = fs::absolute(data).lexically_normal().parent_path();
  fs::path to;
  std::error_code error;
  // Takes the first free number: with SIDELINE-1.JNL and SIDELINE-2.JNL there, the log becomes
  // SIDELINE-3.JNL. The rename below would silently replace an existing file, so the name must be
  // free; symlink_status makes even a dangling link count as taken.
  for (int n = 1;; ++n) {
    to = game / ("SIDELINE-" + std::to_string(n) + ".JNL");
    if (!fs::exists(fs::symlink_status(to, error))) break;
  }
  // The files as they stand go on the disk before no log covers them.
  const int folder = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || (syncWanted() && ::syncfs(folder) != 0)) {
    // errno is saved first because close may change it before the message is made.
    const int failed = errno;
    if (folder >= 0) ::close(folder);
    throw Failure("cannot flush " + data.string() + ": " + std::strerror(failed));
  }
  ::close(folder);
  const fs::path log = data / JournalName;
  if (std::rename(log.c_str(), to.c_str()) != 0) {
    throw Failure("cannot move " + log.string() + " to " + to.string() + ": " +
                  std::strerror(errno));
  }
  // The rename changes the entries of two folders, so both are synced: the one the log left and
  // the one it went to.
  syncFolder(data);
  syncFolder(game);
  return to;
}

std::string conditionText(const JournalPreview& preview) {
  switch (preview.condition) {
    case LogCondition::Settled:
      return "every change of the log stands in the files: nothing to do";
    case LogCondition::ChangesToApply:
      return "a run did not finish: the next start of a program applies these changes";
    // Leaves the switch for the return below, the one text that gives the preview's reason.
    case LogCondition::Damaged:
      break;
  }
  return "no start applies the log (" + preview.reason +
         "): each program stops with \"Damaged journal\"; --set-aside moves it out of the "
         "folder and goes on from the files as they stand";
}

}  // namespace

void addRecoverCommand(CLI::App& app, int& status) {
  // The options are static because the callback reads them during parsing, after this function has
  // returned. status is held by reference and must live that long too.
  static GameChoice choice;
  static bool apply = false;
  static bool aside = false;
  CLI::App* command = app.add_subcommand(
      "recover",
      "what the log of a run that did not finish would write, and the way out of a log no "
      "start applies: apply it whole or set it aside (the files kept as a snapshot first)");
  addGameOptions(*command, choice);
  CLI::Option* applying =
      command->add_flag("--apply", apply, "apply the log whole, as the next start would");
  CLI::Option* setting = command->add_flag(
      "--set-aside", aside,
      "move the log out of the data folder (to SIDELINE-N.JNL beside it) and keep the files "
      "as they stand");
  // The two options cannot be given together, so past the early return below, no --apply means
  // --set-aside.
  applying->excludes(setting);
  command->callback([&status] {
    const fs::path data = choice.dataFolder();
    requireDataFolder(data);
    // Held until the callback ends, so that the log previewed here is still the one applied or
    // moved further down.
    const FolderLock lock(data);
    if (!lock.held()) throw Failure("a run is under way in " + data.string() + ": try later");
    const JournalPreview preview = previewJournal(data);
    std::cout << (data / JournalName).string() << ": " << conditionText(preview) << '\n';
    // A file that exists shows the bytes to be written out of its size afterwards, as in "128 of
    // 4096 bytes written", and its present size if that will change. A file not there yet is shown
    // as made.
    for (const JournalPreview::Change& change : preview.changes) {
      std::cout << "  " << change.name << ": "
                << (change.exists ? std::to_string(change.bytes) + " of " +
                                        std::to_string(change.sizeAfter) + " bytes written"
                                  : "made, " + std::to_string(change.sizeAfter) + " bytes")
                << (change.exists && change.sizeNow != change.sizeAfter
                        ? " (now " + std::to_string(change.sizeNow) + " bytes)"
                        : "")
                << '\n';
    }
    status = 0;
    // With neither option the command ends here, having only reported, with status 0 even for a
    // damaged log.
    if (!apply && !aside) return;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(data / JournalName, error))) {
      std::cout << "No log to " << (apply ? "apply" : "set aside") << '\n';
      return;
    }
    // Refused before a snapshot is taken. Setting aside has no such condition, as it does not need
    // the log's contents.
    if (apply && preview.condition == LogCondition::Damaged) {
      throw Failure("the log cannot be applied whole (" + preview.reason +
                    "); sideline recover --set-aside goes on from the files as they stand");
    }
    // The snapshot comes before either change, so a failure thrown here leaves both the log and
    // the files as they were.
    const std::string kept = suite::takeSnapshot(data, apply ? "before-apply" : "before-set-aside");
    if (apply) {
      recoverJournal(data);
      std::cout << "Applied; the files before it are kept as " << kept << '\n';
    } else {
      const fs::path to = setAside(data);
      std::cout << "Set aside as " << to.string() << "; the files are kept as " << kept << '\n';
    }
  });
}

}  // namespace sideline::tools
