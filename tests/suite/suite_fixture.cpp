/*
 * Prepares leagues and program folders for the suite's tests and turns what a run leaves behind
 * into text or numbers they can compare. The league helpers load from the scratch folder, change
 * the data and store it again, so a book a test loaded earlier does not see the change. The
 * readers take screens and records straight from the files or the console, with rows, columns and
 * records counted from 1.
 */
#include "suite_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/program/program.h"
#include "suite/league/league.h"
#include "suite/league/schedule.h"
#include "suite/league/season_book.h"
#include "suite/week/league_week.h"

namespace sideline::testing {

namespace fs = std::filesystem;

// Members are initialised in declaration order: files needs the folder's path and maker needs
// files.
LeagueFolder::LeagueFolder(std::uint32_t seed) : files(folder.data()), maker(files, seed) {
  maker.makeLeague();
}

void leagueFromBook(LeagueFolder& league, bool finishPlayoffs, int clubMargin) {
  // With the old file gone, loadOrMakeLeague has to build the league from the book; removing a
  // file that does not exist is no error.
  std::filesystem::remove(league.folder.data() / std::string(suite::LeagueFile));
  const suite::SeasonBook book = suite::loadSeasonBook(league.files);
  const ClubNames names = loadClubNames(league.files);
  suite::League made = suite::loadOrMakeLeague(league.files, book, names);
  while (finishPlayoffs && made.champion() == 0) {
    const int week = made.clubPlayoffWeek();
    // Without a playoff week for the club there is nothing to close, and the loop would never end.
    if (week == 0) break;
    // A margin of 7 gives 27-20, one of -7 gives 20-27; 0 would give a 20-20 tie.
    suite::closeLeagueWeek(made, week, 20 + std::max(clubMargin, 0), 20 - std::min(clubMargin, 0));
  }
  suite::storeLeague(league.files, made);
}

std::string ScriptedConsole::row(int r) const {
  std::string text = console.rowText(r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScriptedConsole::text(int r, int c, int count) const {
  // Column 1 is index 0. A count running past the row's end gives a shorter text, a column beyond
  // it throws.
  return console.rowText(r).substr(static_cast<std::size_t>(c - 1),
                                   static_cast<std::size_t>(count));
}

bool ScriptedConsole::shows(std::string_view wanted) const {
  for (int r = 1; r <= ScreenRows; ++r) {
    if (console.rowText(r).find(wanted) != std::string::npos) return true;
  }
  return false;
}

std::string missingProgram(const std::vector<std::string>& programs) {
  for (const std::string& program : programs) {
    if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / program)) return program;
  }
  return "";
}

void linkPrograms(const ScratchFolder& folder, const std::vector<std::string>& programs) {
  for (const std::string& program : programs) {
    // Throws if the link already exists, so each program can be linked only once per folder.
    fs::create_symlink(fs::path(SIDELINE_BIN_DIR) / program, folder.progs() / program);
  }
}

// A file that cannot be opened gives no rows.
std::vector<std::string> screenRows(const fs::path& screenFile) {
  std::ifstream in(screenFile);
  std::vector<std::string> rows;
  std::string line;
  while (rows.size() < 25 && std::getline(in, line)) rows.push_back(line);
  return rows;
}

bool screenShows(const fs::path& screenFile, std::string_view text) {
  for (const std::string& row : screenRows(screenFile)) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::vector<int> numbersOf(std::string_view line) {
  std::vector<int> numbers;
  // Without a '\r' the whole line is read; an item that is not a number makes stoi throw.
  const auto end = line.find('\r');
  std::istringstream in(std::string(line.substr(0, end)));
  std::string item;
  while (std::getline(in, item, ',')) numbers.push_back(std::stoi(item));
  return numbers;
}

std::string recordBytes(const ScratchFolder& folder, std::string_view file, int length, int r) {
  const std::string bytes = folder.readData(file);
  const auto start = static_cast<std::size_t>((r - 1) * length);
  // A record wholly past the end of the file reads as zero bytes; one cut off by the end comes
  // back shorter than length.
  if (start >= bytes.size()) return std::string(static_cast<std::size_t>(length), '\0');
  return bytes.substr(start, static_cast<std::size_t>(length));
}

void letMatchesRun(LeagueFolder& league) {
  suite::SeasonBook book = suite::loadSeasonBook(league.files);
  suite::setFlag(book, suite::LetMatchesRun, true);
  suite::storeSeasonControl(league.files, book.control);
}

}  // namespace sideline::testing
