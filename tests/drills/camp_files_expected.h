// The bytes a camp's data reset writes, worked out in decimal apart from the camp's reals:
// the aged squad line by line, and the rookies in the places they took.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "camp_fixture.h"

namespace sideline::testing {

// Tenths as the shortest decimal: 706 gives "70.6", 710 gives "71".
inline std::string fromTenths(int tenths) {
  const std::string whole = std::to_string(tenths / 10);
  return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}

// A decimal text without trailing zeros after its point: "1.70" gives "1.7".
inline std::string shortestDecimal(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// A year older, one point better, 0.4 lost for every year past 26.
inline std::string agedAbility(int age, int ability) {
  const int yearsPast = age + 1 - 26;
  return fromTenths(10 * (ability + 1) - (yearsPast > 0 ? 4 * yearsPast : 0));
}

struct ExpectedCampFiles {
  std::string mini;
  std::string mast;
};

// signings: squad place -> the rookie who took it.
inline ExpectedCampFiles expectedAfterReset(const std::vector<SquadRow>& squad,
                                            const std::map<int, RookieRow>& signings) {
  ExpectedCampFiles files;
  for (std::size_t i = 0; i < squad.size(); ++i) {
    const SquadRow& p = squad[i];
    const auto signing = signings.find(static_cast<int>(i) + 1);
    const std::string shirt = std::to_string(p.shirtNumber);
    if (signing == signings.end()) {
      files.mini += "\"" + p.name + "\",\"" + p.position + "\"," + std::to_string(p.age + 1) + "," +
                    agedAbility(p.age, p.ability) + ",0,0\r\n";
      files.mast += shirt + ",\"" + p.college + "\"," + shortestDecimal(p.height) + "," +
                    std::to_string(p.weight) + "\r\n";
      continue;
    }
    const RookieRow& r = signing->second;
    files.mini += "\"" + r.name + "\",\"" + p.position + "\"," + std::to_string(r.age) + "," +
                  std::to_string(r.ability) + ",0,0\r\n";
    files.mast += shirt + ",\"" + r.college + "\"," + shortestDecimal(r.height) + "," +
                  std::to_string(r.weight) + "\r\n";
  }
  return files;
}

}  // namespace sideline::testing
