// The club: NAME.DAT (four texts), MINI.DAT (45 squad places of six items, comma style) and
// team.dat (28 line-up slots, one squad place a line). Text files read and written whole.
#pragma once

#include <string>
#include <string_view>

#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

inline constexpr int SquadSize = 45;
inline constexpr int LineUpSize = 28;
inline constexpr std::string_view ClubNamesFile = "NAME.DAT";
inline constexpr std::string_view SquadFile = "MINI.DAT";
inline constexpr std::string_view LineUpFile = "team.dat";

struct ClubNames {
  std::string clubName;
  std::string nameText2;
  std::string nameText3;
  std::string nameText4;
};

struct SquadPlayer {
  std::string name;
  std::string
      position;  // "WR", "CB", "S", "RB", "LB", "DE", "TE", "QB", "NT", "C", "G", "T", "K", "P"
  Int age = 0;
  Int ability = 0;
  Int mvpPoints = 0;
  Int injuryWeeks = 0;  // 0 or less: fit
};

using Squad = Table<SquadPlayer, SquadSize>;  // squad places 1..45
using LineUp = Table<Int, LineUpSize>;        // slot -> squad place; 23 kicker, 24 punter

// Each opens its file as file number 1 and closes it again.
ClubNames loadClubNames(Files& files);
void loadSquad(Files& files, Squad& squad);
void storeSquad(Files& files, const Squad& squad);
void loadLineUp(Files& files, LineUp& lineUp);
void storeLineUp(Files& files, const LineUp& lineUp);

// One MINI.DAT row through an open text file: six items read, or written in comma style.
void readSquadPlayer(Files& files, int number, SquadPlayer& player);
void writeSquadPlayer(Files& files, int number, const SquadPlayer& player);

}  // namespace sideline
