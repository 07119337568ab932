// The training camp's files. rooky.dat: a text file, the rookies flag (0: none waiting), then
// 12 rookies of seven items (name, position, college, age, ability, height, weight); the camp
// writes only the exhausted form " 0 " + line end. MAST.DAT: 45 lines in comma style of
// shirt number, college, height, weight, line i for squad place i.
#pragma once

#include <string>

#include "common/numbers.h"

namespace sideline {

inline constexpr int RookieCount = 12;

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

}  // namespace sideline
