// The office's roster screen and its match setting: every squad player with his position,
// shirt number, age, ability, size, injury, MVP points and line-up slots, paged and sorted
// at the manager's choice; and whether the manager calls the plays of a match.
#pragma once

#include <string>
#include <string_view>

#include "common/console/console.h"
#include "common/data/camp_files.h"
#include "common/data/squad.h"
#include "common/files/files.h"
#include "suite/league/league_squads.h"
#include "suite/league/season_book.h"

namespace sideline::suite {

inline constexpr int RosterRowsPerPage = 15;
inline constexpr int RosterPages = (SquadSize + RosterRowsPerPage - 1) / RosterRowsPerPage;

enum class RosterOrder { Place, Position, Ability };

class Roster {
 public:
  Roster(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  // Loads the squad and shows the roster until the manager goes back to the office.
  void run();
  // The roster as it stands (loadClub's), until the manager goes back.
  void show();

  void load();
  // Another club's squad and line-up from the league's squads, under its name.
  void loadClub(const LeagueSquads& squads, int club, std::string_view name);
  void sort(RosterOrder by);
  void draw();
  // Carries out a key; false when it leaves the roster.
  bool press(const std::string& key);
  // "O4 PR": the line-up slots the squad place holds, "" for none.
  std::string slotsOf(int squadPlace) const;

  Console& console;
  Files& files;
  Squad squad;
  LineUp lineUp;
  AllParticulars particulars;
  Table<int, SquadSize> shown;  // squad places in the order shown
  RosterOrder order = RosterOrder::Place;
  int page = 1;
  std::string banner = " T H E   R O S T E R ";
};

// The match setting of the season book turned over and stored (SCORE.DAT record 1).
void toggleMatchSetting(Files& files, SeasonBook& book);

}  // namespace sideline::suite
