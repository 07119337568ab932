/*
 * Draws the players of a squad so that no two share a name and no shirt is given out twice. A
 * SquadMaker keeps the names and shirts used so far: take enters those of players who already
 * exist, and make adds to them with each new player. For an existing squad, take must therefore
 * come before the first make. makeLayoutSquad runs a single maker over the whole layout. The draws
 * come from one shared sequence, so changing their order changes the squad a given state leads to.
 */
#include "suite/players/squad_maker.h"

#include <algorithm>

#include "suite/players/player_maker.h"
#include "suite/players/squad_layout.h"

namespace sideline::suite {

void SquadMaker::take(const std::string& name, int shirt) {
  names_.push_back(name);
  // A number outside 1 to 99 marks nothing, as worn_ has no place for it; the name is still taken.
  if (shirt >= 1 && shirt <= 99) worn_[shirt] = true;
}

// A shirt of the position's numbers from a drawn one on, else the first free of all.
int SquadMaker::freeShirt(std::string_view position) {
  const PositionProfile& profile = profileOf(position);
  const int first = randomWhole(random_, profile.firstShirt, profile.lastShirt);
  const int span = profile.lastShirt - profile.firstShirt + 1;
  for (int k = 0; k < span; ++k) {
    // Wraps round inside the position's range: for 50 to 59 with 57 drawn, k = 5 gives 50 + (7 +
    // 5) % 10 = 52.
    const int shirt = profile.firstShirt + (first - profile.firstShirt + k) % span;
    if (!worn_[shirt]) {
      worn_[shirt] = true;
      return shirt;
    }
  }
  // Reached when the position's own numbers are used up, which can happen because positions share
  // ranges, such as 1 to 19 for QB, K and P.
  for (int shirt = 1; shirt <= 99; ++shirt) {
    if (!worn_[shirt]) {
      worn_[shirt] = true;
      return shirt;
    }
  }
  return 0;  // more than 99 players: cannot happen with 45
}

void SquadMaker::make(std::string_view position, int youngest, int oldest, int weakest,
                      int strongest, SquadPlayer& player, Particulars& particulars) {
  // Draws again until the name is new. This ends because a squad uses few of the 2400 possible
  // names; with every name taken it would run for ever.
  do {
    player.name = makeName(random_);
  } while (std::find(names_.begin(), names_.end(), player.name) != names_.end());
  names_.push_back(player.name);
  player.position = std::string(position);
  player.age = static_cast<Int>(randomWhole(random_, youngest, oldest));
  player.ability = static_cast<Int>(randomWhole(random_, weakest, strongest));
  player.mvpPoints = 0;
  player.injuryWeeks = 0;
  const PositionProfile& profile = profileOf(position);
  particulars.shirtNumber = static_cast<Real>(freeShirt(position));
  particulars.college = std::string(makeCollege(random_));
  particulars.height = makeHeight(random_, profile);
  particulars.weight = static_cast<Real>(makeWeight(random_, profile));
}

void makeLayoutSquad(Random& random, int weakest, int strongest, Squad& squad,
                     AllParticulars& particulars) {
  SquadMaker maker(random);
  int place = 0;
  for (const PositionCount& group : SquadLayout) {
    for (int k = 0; k < group.count; ++k) {
      // Places count from 1, so the step comes before the use: K gets 1, P 2, the quarterbacks 3
      // to 5, the next group 6 to 9.
      ++place;
      maker.make(group.code, YoungestPlayer, OldestPlayer, weakest, strongest, squad[place],
                 particulars[place]);
    }
  }
}

}  // namespace sideline::suite
