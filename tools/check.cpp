// The checker's core: the folder (the journal, names differing by case), the order of the
// families of files, the findings worst first and the command. Each family of files has its
// own source (tools/check_*.cpp) on the Scan of tools/check_scan.h.
#include "tools/check.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <system_error>

#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"
#include "tools/check_scan.h"
#include "tools/run_lock.h"

namespace sideline::tools {

// Runs the checks over one data folder and gathers what they find in a single list. Checker::run
// calls the families in a fixed order; each appends to findings through add, and the list is
// sorted only at the end. Families also share the Checker's members: what the match report leaves
// there is read by later ones. openOwnTextFile is the common opening step for text files and
// leaves file 1 open for its caller when it returns true.
std::string displayName(const fs::path& folder, std::string_view name) {
  return (folder / findEntry(folder, name).filename()).string();
}

// One index moves left to right over the optional parts, and the text passes only if it reaches
// the end. "-12.5E+3" passes; "8x" stops at index 1 of 2 and fails, as do a leading space and a
// small "e".
bool wellFormedNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // The digits on both sides of the point count together, so "5." and ".5" pass while "", "-" and
  // "." fail.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'D')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// files is built from the member folder, not the parameter, which has been moved from by then;
// this relies on folder being declared before files in the class.
Checker::Checker(fs::path dataFolder)
    : folder(std::move(dataFolder)), files(folder, Files::Access::ReadOnly) {}

void Checker::add(Severity severity, std::string line, bool journal) {
  findings.push_back({severity, std::move(line), journal});
}

// The list is cleared first, so a second run does not repeat the findings of the first. Without a
// folder no family is called and the one finding is returned.
std::vector<Finding> Checker::run() {
  findings.clear();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    add(Severity::Stop, folder.string() + ": the data folder is missing (Path not found)");
    return findings;
  }
  // Every family of files, one call each (a new file of ours adds its line); the match report
  // before the season control, whose after-match line takes its points.
  static constexpr void (Checker::*Families[])() = {
      &Checker::checkFolder,      &Checker::checkMatchReport,    &Checker::checkSeasonControl,
      &Checker::checkClubNames,   &Checker::checkSquad,          &Checker::checkLineUp,
      &Checker::checkTeamStats,   &Checker::checkLeaderFiles,    &Checker::checkSacks,
      &Checker::checkPassing,     &Checker::checkQuartersPlayed, &Checker::checkRookies,
      &Checker::checkParticulars, &Checker::checkMatchState,     &Checker::checkLeague,
      &Checker::checkSquads,      &Checker::checkPlayers,
  };
  for (const auto family : Families) (this->*family)();
  // Severity's enumerators are declared worst first, so the plain comparison puts Stop on top. The
  // sort must be stable to keep the families' order within a severity: Model A, Stop B, Model C
  // becomes B, A, C.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
  return findings;
}

void Checker::checkFolder() {
  switch (journalState(folder)) {
    case JournalState::None:
      break;
    case JournalState::Hot:
      add(Severity::Stop,
          displayName(folder, JournalFile) +
              ": a run did not finish: its log holds changes the files do not have yet; the "
              "next start of a program applies them",
          true);
      break;
    case JournalState::Damaged:
      add(Severity::Stop,
          displayName(folder, JournalFile) +
              ": the log is damaged (cut short, a byte changed, another league's, too large, "
              "or written over files that changed under it since): no program applies it, "
              "each stops with \"Damaged journal\"; sideline recover shows it, and "
              "sideline recover --set-aside moves it out of the folder to go on from the "
              "files as they stand, or restore a snapshot (sideline backup --list)",
          true);
      break;
    case JournalState::UnderWay:
      add(Severity::Stop,
          displayName(folder, JournalFile) +
              ": a run is under way (the folder is locked); its files may be "
              "half written; check again when it has ended",
          true);
      break;
  }
  // Keyed by the upper-case name, so "Mini.dat" and "MINI.DAT" land in one group; the map's order
  // also makes the order of these findings independent of the directory's.
  std::map<std::string, std::vector<std::string>> spellings;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    spellings[upperCase(name)].push_back(name);
    // Separate from error, which the loop condition tests: trouble with one entry must not end the
    // walk.
    std::error_code kind;
    if (it->is_symlink(kind)) {
      add(Severity::Stop, (folder / name).string() +
                              ": a link; expected a file of the folder's own (the programs never "
                              "follow a link: they stop with \"Path/File access error\", and "
                              "backups leave it out)");
    }
  }
  for (auto& [upper, names] : spellings) {
    if (names.size() < 2) continue;
    // A directory is listed in no fixed order; sorting keeps the message and its leading name the
    // same from run to run.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    add(Severity::Model, (folder / names.front()).string() + ": " + list +
                             " differ only by letter case; expected one file of the name (the "
                             "programs read " +
                             findEntry(folder, upper).filename().string() + ")");
  }
}

}  // namespace sideline::tools

namespace sideline::tools {

bool Checker::openOwnTextFile(std::string_view name, std::string_view notFile,
                              std::string_view missing) {
  const std::string shown = displayName(folder, name);
  std::error_code error;
  const fs::path path = findEntry(folder, name);
  // symlink_status does not follow a link, so a link to nothing counts as present and is reported
  // here instead of as missing. is_regular_file does follow it, so a link to a real file gets past
  // this test.
  if (fs::exists(fs::symlink_status(path, error)) && !fs::is_regular_file(path, error)) {
    add(Severity::Stop,
        shown + ": Path/File access error (not a file); expected " + std::string(notFile));
    return false;
  }
  if (!fs::is_regular_file(path, error)) {
    add(Severity::Model, shown + ": the file is missing; expected " + std::string(missing));
    return false;
  }
  try {
    files.openTextFile(1, name, 'I');
  } catch (const Failure& failure) {
    add(Severity::Stop, shown + ": " + failure.what());
    return false;
  }
  return true;
}

// Severity plays no part in the result: a single Surplus finding gives 1 too.
int printFindings(const std::vector<Finding>& found, std::ostream& out) {
  for (const Finding& finding : found) out << finding.line << '\n';
  return found.empty() ? 0 : 1;
}

}  // namespace sideline::tools
