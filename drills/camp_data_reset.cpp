// The end of a camp with an intake: the intake marked as used, then the new season's squad
// written to MAST.DAT and MINI.DAT (no MVP points yet).
#include "common/data/camp_files.h"
#include "drills/camp.h"

namespace sideline {

void Camp::campDataReset() {
  console_.moveTo(16, 34);
  console_.setColours(0, 7);
  console_.printText(" PLEASE WAIT FOR DATA RESETTING ", true);
  console_.setColours(2, 0);

  storeExhaustedRookies(files_);

  files_.openTextFile(1, ParticularsFile, 'O');
  files_.openTextFile(2, SquadFile, 'O');
  for (int place = 1; place <= SquadSize; ++place) {
    const CampPlayer& p = campPlayers_[place];
    files_.writeItems(1, {p.shirtNumber, p.college, p.height, p.weight});
    files_.writeItems(2, {p.name, p.position, p.age, p.ability, 0, p.injuryWeeks});
  }
  files_.closeAllFiles();
}

}  // namespace sideline
