// The camp's start-up: the seed, the club names, the rookie intake, the squad with its
// particulars, and the new-season update when an intake waits.
#include <cmath>

#include "common/data/camp_files.h"
#include "common/numbers/failure.h"
#include "drills/camp.h"

namespace sideline {

// Fills the camp's state from the clock and the data files before the first screen is drawn. The
// rookie file must be read before the squad: its flag sets the length of the player list and
// decides whether each squad player read afterwards gets the new-season update. Slot numbers and
// list positions start out equal.
Camp::Camp(Console& console, Files& files) : console_(console), files_(files) {
  for (int slot = 1; slot <= CampSlots; ++slot) slotOrder_[slot] = slot;
}

void Camp::run() {
  startUp();
  drawCampScreen();
  selectMenu();
}

void Camp::startUp() {
  random_.seedFromClock(console_.clockSeconds());
  names_ = loadClubNames(files_);
  loadRookies();
  loadSquadAndParticulars();
}

void Camp::loadRookies() {
  files_.openTextFile(1, RookieFile, 'I');
  Int flag = 0;
  files_.readItems(1, flag);
  // A nonzero flag opens all 57 list places, zero leaves the 45 of the squad and the rest of the
  // file unread.
  setActiveCount(flag != 0 ? CampSlots : SquadSize, flag != 0);
  if (rookiesAvailable()) {
    for (int slot = FirstRookieSlot; slot <= CampSlots; ++slot) {
      CampPlayer& rookie = campPlayers_[slot];
      files_.readItems(1, rookie.name, rookie.position, rookie.college, rookie.age, rookie.ability,
                       rookie.height, rookie.weight);
      rookie.injuryWeeks = 0;
    }
  }
  files_.closeFile(1);
}

void Camp::loadSquadAndParticulars() {
  files_.openTextFile(1, ParticularsFile, 'I');
  files_.openTextFile(2, SquadFile, 'I');
  injurySum_ = 0;
  for (int place = 1; place <= SquadSize; ++place) {
    CampPlayer& p = campPlayers_[place];
    files_.readItems(1, p.shirtNumber, p.college, p.height, p.weight);
    Real mvpPoints = 0;  // read past: the new season starts without points
    files_.readItems(2, p.name, p.position, p.age, p.ability, mvpPoints, p.injuryWeeks);
    // Added before applyNewSeason clears the injury, so with an intake the sum can be nonzero
    // although everyone is fit; showFitness therefore tests rookiesAvailable() as well.
    injurySum_ += p.injuryWeeks;
    slotOrder_[place] = place;
    if (rookiesAvailable()) applyNewSeason(p);
  }
  files_.closeAllFiles();
}

void Camp::applyNewSeason(CampPlayer& player) {
  player.injuryWeeks = 0;
  player.age = player.age + 1.0f;
  player.ability = player.ability + 1.0f;
  // Uses the age already raised: a player turning 30 loses 4 / 2.5 = 1.6, a net change of -0.6
  // after the point gained above. Up to 26 nothing is lost.
  const Real loss = std::floor(player.age - 26.0f) / 2.5f;
  if (loss > 0) player.ability = player.ability - loss;
}

void Camp::setActiveCount(int count, bool rookies) {
  if (count < SquadSize || count > CampSlots) throw Failure("Subscript out of range");
  activeCount_ = count;
  rookiesAvailable_ = rookies ? -1 : 0;
  for (int slot = 1; slot <= CampSlots; ++slot) slotOrder_[slot] = slot;
}

}  // namespace sideline
