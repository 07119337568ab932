// The player maker's squads: players of a position with a name no one else of their squad has,
// an age and an ability drawn from ranges, a free shirt of the position's numbers, a college,
// a height and a weight. The new league's squad, the other clubs' squads and their rookies are
// made by it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/data/camp_files.h"
#include "common/data/squad.h"
#include "common/data/table.h"
#include "common/numbers/numbers.h"

namespace sideline::suite {

class SquadMaker {
 public:
  explicit SquadMaker(Random& random) : random_(random) {}

  // A player already in the squad: his name and shirt are taken.
  void take(const std::string& name, int shirt);
  // A new player of position, his age and ability each drawn from its range.
  void make(std::string_view position, int youngest, int oldest, int weakest, int strongest,
            SquadPlayer& player, Particulars& particulars);

 private:
  int freeShirt(std::string_view position);
  Random& random_;
  Table<bool, 99> worn_;
  std::vector<std::string> names_;
};

// A squad of the layout's positions in place order (suite/players/squad_layout.h), ages of the
// squad's range and abilities from weakest to strongest.
void makeLayoutSquad(Random& random, int weakest, int strongest, Squad& squad,
                     AllParticulars& particulars);

}  // namespace sideline::suite
