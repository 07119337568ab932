// The rookie intake: positions drawn from a pool that holds each of the squad's positions
// twice (once for the kicker and the punter), abilities within the squad's own range.
#include "suite/players/intake.h"

#include <algorithm>
#include <string>
#include <vector>

#include "suite/players/player_maker.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;

// Lists each position code once, in the order the squad first shows it, then appends the field
// positions again. A squad of QB, K and RB gives QB, K, RB, QB, RB.
std::vector<std::string> positionPool(const Squad& squad) {
  std::vector<std::string> pool;
  for (int p = 1; p <= SquadSize; ++p) {
    const std::string& code = squad[p].position;
    if (std::find(pool.begin(), pool.end(), code) != pool.end()) continue;
    pool.push_back(code);
  }
  // The length is fixed before the loop, which appends to the same list and would otherwise go on
  // doubling its own additions.
  const std::size_t single = pool.size();
  for (std::size_t i = 0; i < single; ++i) {
    if (pool[i] != "K" && pool[i] != "P") pool.push_back(pool[i]);
  }
  return pool;
}

// drawn is the number of rookies already named. The one being named must stay outside it, or its
// name would match itself and the caller would draw for ever.
bool nameTaken(const std::string& name, const Squad& squad, const Rookies& rookies, int drawn) {
  for (int p = 1; p <= SquadSize; ++p) {
    if (squad[p].name == name) return true;
  }
  for (int r = 1; r <= drawn; ++r) {
    if (rookies[r].name == name) return true;
  }
  return false;
}

}  // namespace

// The pool must hold at least RookieCount entries, since each rookie uses one up. The draws share
// one random sequence, so changing their order changes the intake a given sequence produces.
void draftIntake(Random& random, const Squad& squad, Rookies& rookies) {
  Int weakest = squad[1].ability;
  Int strongest = squad[1].ability;
  for (int p = 2; p <= SquadSize; ++p) {
    weakest = std::min(weakest, squad[p].ability);
    strongest = std::max(strongest, squad[p].ability);
  }
  std::vector<std::string> pool = positionPool(squad);
  for (int r = 1; r <= RookieCount; ++r) {
    Rookie& rookie = rookies[r];
    const auto at =
        static_cast<std::size_t>(randomWhole(random, 0, static_cast<int>(pool.size()) - 1));
    rookie.position = pool[at];
    // Taking the entry out is what limits a position to as many rookies as it had entries.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    do {
      rookie.name = makeName(random);
    } while (nameTaken(rookie.name, squad, rookies, r - 1));
    // Looked up after the position is drawn, because height and weight both depend on it.
    const PositionProfile& profile = profileOf(rookie.position);
    rookie.college = std::string(makeCollege(random));
    rookie.age = static_cast<Real>(randomWhole(random, YoungestRookie, OldestRookie));
    rookie.ability = static_cast<Real>(randomWhole(random, weakest, strongest));
    rookie.height = makeHeight(random, profile);
    rookie.weight = static_cast<Real>(makeWeight(random, profile));
  }
}

void storeIntake(Files& files, const Rookies& rookies) {
  files.openTextFile(File, RookieFile, 'O');
  files.writeItems(File, {1});
  for (int r = 1; r <= RookieCount; ++r) {
    const Rookie& k = rookies[r];
    files.writeItems(File, {k.name, k.position, k.college, k.age, k.ability, k.height, k.weight});
  }
  files.closeFile(File);
}

}  // namespace sideline::suite
