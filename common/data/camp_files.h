// The training camp's files. rooky.dat: a text file, the rookies flag (0: none waiting), then
// 12 rookies of seven items (name, position, college, age, ability, height, weight); the camp
// writes only the exhausted form " 0 " + line end. MAST.DAT: 45 lines in comma style of
// shirt number, college, height, weight, line i for squad place i.
#pragma once

#include <string>
#include <string_view>

#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

inline constexpr int RookieCount = 12;
inline constexpr int ParticularsCount = 45;
inline constexpr std::string_view RookieFile = "rooky.dat";
inline constexpr std::string_view ParticularsFile = "MAST.DAT";

struct Rookie {
  std::string name;
  std::string position;
  std::string college;
  Real age = 0;
  Real ability = 0;
  Real height = 0;
  Real weight = 0;
};

struct Particulars {  // one line of MAST.DAT
  Real shirtNumber = 0;
  std::string college;
  Real height = 0;
  Real weight = 0;
};

using Rookies = Table<Rookie, RookieCount>;
using AllParticulars = Table<Particulars, ParticularsCount>;  // squad places 1..45

// Reads rooky.dat (file 1, closed again): returns the flag; the 12 rookies only when it is
// not 0 (rookies is left alone otherwise).
Int loadRookies(Files& files, Rookies& rookies);
// Seven items of one rookie from an open file.
void readRookie(Files& files, int number, Rookie& rookie);
// Writes rooky.dat as the exhausted intake: " 0 " and a line end, print style.
void storeExhaustedRookies(Files& files);

// One MAST.DAT line through an open file: four items read, or written in comma style.
void readParticulars(Files& files, int number, Particulars& particulars);
void writeParticulars(Files& files, int number, const Particulars& particulars);
// All 45 lines of MAST.DAT through file 1.
void loadParticulars(Files& files, AllParticulars& all);
void storeParticulars(Files& files, const AllParticulars& all);

}  // namespace sideline
