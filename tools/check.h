// The league checker: reads every file of a data folder through the same data layer as the
// programs and says, one line a finding, what the programs would stop on or misread: which
// file, which line or record, which item and byte, what was found and what was expected.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline::tools {

enum class Severity {
  Stop,     // a program stops on it (or a run did not finish)
  Model,    // read without a stop, but outside the data model: wrong figures or a later stop
  Surplus,  // outside the format but harmless: items after the last, a last line without its end
};

struct Finding {
  Severity severity = Severity::Stop;
  std::string line;      // "data/MINI.DAT:12: item 4 (ability): ..."
  bool journal = false;  // about the run journal, not the league's files
};

class Checker {
 public:
  explicit Checker(std::filesystem::path dataFolder);

  // Every file, then the findings sorted worst first (in file order within a severity).
  std::vector<Finding> run();

  // One family of files each, in its own source: the folder (check.cpp), SCORE.DAT
  // (check_season_control.cpp), the squad's files (check_squad.cpp), the statistics
  // (check_statistics.cpp), the match report (check_match_report.cpp), the camp's files
  // (check_camp_files.cpp).
  void checkFolder();
  void checkSeasonControl();
  void checkClubNames();
  void checkSquad();
  void checkLineUp();
  void checkTeamStats();
  void checkLeaderFiles();
  void checkSacks();
  void checkPassing();
  void checkMatchReport();
  void checkQuartersPlayed();
  void checkRookies();
  void checkParticulars();
  void checkMatchState();  // tools/check_match.cpp
  void checkLeague();      // tools/check_league.cpp
  void checkSquads();      // tools/check_squads.cpp
  void checkPlayers();     // tools/check_players.cpp

  void add(Severity severity, std::string line, bool journal = false);
  // Opens one of the stand-ins' own text files as file 1 for its check. False, with the
  // finding, where something that is no file stands in its place (a stop: "expected " and
  // notFile), where it is missing (a model finding: "expected " and missing, which says who
  // makes it again), or where it cannot be opened (a stop).
  bool openOwnTextFile(std::string_view name, std::string_view notFile, std::string_view missing);

  std::filesystem::path folder;
  Files files;
  std::vector<Finding> findings;
  Int matchClubPoints = 0;  // from dur.dat, for the season control's after-match line
  Int matchOpponentPoints = 0;
  bool matchReportRead = false;
  Int matchStage = 0;  // from dur.dat when read: whether a match is under way
};

// The display name of a file of the folder ("data/MINI.DAT"), as it is spelled on the disk.
std::string displayName(const std::filesystem::path& folder, std::string_view name);

// Writes the findings one a line; 1 when there are any, else 0.
int printFindings(const std::vector<Finding>& found, std::ostream& out);

// Whether text is a number as the writers write one: sign, digits, point, exponent.
bool wellFormedNumber(std::string_view text);

}  // namespace sideline::tools
