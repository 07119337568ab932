// rooky.dat and MAST.DAT.
#include "common/data/camp_files.h"

namespace sideline {

void readRookie(Files& files, int number, Rookie& r) {
  files.readItems(number, r.name, r.position, r.college, r.age, r.ability, r.height, r.weight);
}

// Each read goes on where the one before stopped, so the flag has to be taken before the rookies.
// With flag 0 nothing more is read, as the exhausted form ends there.
Int loadRookies(Files& files, Rookies& rookies) {
  files.openTextFile(1, RookieFile, 'I');
  Int flag = 0;
  files.readItems(1, flag);
  if (flag != 0) {
    for (int r = 1; r <= RookieCount; ++r) readRookie(files, 1, rookies[r]);
  }
  files.closeFile(1);
  return flag;
}

void storeExhaustedRookies(Files& files) {
  files.openTextFile(1, RookieFile, 'O');
  files.printItems(1, {0}, true);
  files.closeFile(1);
}

// The items are matched by position alone, so their order must stay the same as in
// writeParticulars.
void readParticulars(Files& files, int number, Particulars& p) {
  files.readItems(number, p.shirtNumber, p.college, p.height, p.weight);
}

void writeParticulars(Files& files, int number, const Particulars& p) {
  files.writeItems(number, {p.shirtNumber, p.college, p.height, p.weight});
}

void loadParticulars(Files& files, AllParticulars& all) {
  files.openTextFile(1, ParticularsFile, 'I');
  for (int place = 1; place <= ParticularsCount; ++place) readParticulars(files, 1, all[place]);
  files.closeFile(1);
}

// No line carries its squad place; the place follows from the line's position. That is why every
// place is written, in order, even when only one has changed.
void storeParticulars(Files& files, const AllParticulars& all) {
  files.openTextFile(1, ParticularsFile, 'O');
  for (int place = 1; place <= ParticularsCount; ++place) writeParticulars(files, 1, all[place]);
  files.closeFile(1);
}

}  // namespace sideline
