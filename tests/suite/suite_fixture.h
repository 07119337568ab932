// What the stand-ins' tests share: a generated league in a scratch folder, in-process runs of
// a stand-in on an in-memory console, the screen as text, and the built programs linked into
// a scratch progs/ for the headless runs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/files/files.h"
#include "common/program/program.h"
#include "suite/newleague/league_maker.h"
#include "support/test_support.h"

namespace sideline::testing {

inline constexpr std::uint32_t LeagueSeed = 2024;

// A scratch folder holding a new league made from the seed.
class LeagueFolder {
 public:
  explicit LeagueFolder(std::uint32_t seed = LeagueSeed);
  ScratchFolder folder;
  Files files;
  suite::LeagueMaker maker;
};

// The office's match setting turned to let the matches run: one key after each period.
void letMatchesRun(LeagueFolder& league);

// LEAGUE.DAT made again from the season book as it stands (its weeks played, the other
// clubs' matches of those weeks with them); with finishPlayoffs the club's playoff matches
// are played too (won by clubMargin points, lost when it is negative) until the champion is
// known.
void leagueFromBook(LeagueFolder& league, bool finishPlayoffs = false, int clubMargin = 7);

// An in-memory console with scripted keys.
struct ScriptedConsole {
  explicit ScriptedConsole(std::string keys, double clock = 36000.0)
      : device(std::move(keys), clock), console(device) {}
  ScriptedDevice device;
  Console console;
  // Row as shown, trailing blanks removed (box characters are code page 437 bytes).
  std::string row(int r) const;
  // Characters from (r, c) on, count of them.
  std::string text(int r, int c, int count) const;
  bool shows(std::string_view text) const;
};

// Runs body, which ends with a hand-off; the program handed off to ("" when none).
template <class Body>
std::string handOffOf(Body&& body) {
  try {
    body();
  } catch (const HandOff& next) {
    return next.program;
  }
  return "";
}

// The programs of the suite, as they stand in build/bin.
inline const std::vector<std::string> SuitePrograms = {"during", "DRILLS",  "ROLLOVER", "OFFICE",
                                                       "MATCH",  "ROUNDUP", "STATS"};
// The first of programs missing from build/bin ("" when none is).
std::string missingProgram(const std::vector<std::string>& programs = SuitePrograms);
// Links every program of build/bin into the folder's progs/.
void linkPrograms(const ScratchFolder& folder,
                  const std::vector<std::string>& programs = SuitePrograms);

// The rows of a screen file written by the headless mode (the 25 character rows).
std::vector<std::string> screenRows(const std::filesystem::path& screenFile);
bool screenShows(const std::filesystem::path& screenFile, std::string_view text);

// The integers of a comma-style record or line, up to its line end.
std::vector<int> numbersOf(std::string_view line);
// Record r of length L of a data file, as raw bytes.
std::string recordBytes(const ScratchFolder& folder, std::string_view file, int length, int r);

}  // namespace sideline::testing
