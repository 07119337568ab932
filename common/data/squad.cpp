// NAME.DAT, MINI.DAT and team.dat, each read or written whole as file number 1.
#include "common/data/squad.h"

namespace sideline {

// The four reads continue through the same open file, so their order decides which text lands in
// which field.
ClubNames loadClubNames(Files& files) {
  ClubNames names;
  files.openTextFile(1, ClubNamesFile, 'I');
  files.readItems(1, names.clubName);
  files.readItems(1, names.nameText2);
  files.readItems(1, names.nameText3);
  files.readItems(1, names.nameText4);
  files.closeFile(1);
  return names;
}

// Must take the six items in the order writeSquadPlayer puts them; nothing in the row names its
// fields.
void readSquadPlayer(Files& files, int number, SquadPlayer& p) {
  files.readItems(number, p.name, p.position, p.age, p.ability, p.mvpPoints, p.injuryWeeks);
}

void writeSquadPlayer(Files& files, int number, const SquadPlayer& p) {
  files.writeItems(number, {p.name, p.position, int{p.age}, int{p.ability}, int{p.mvpPoints},
                            int{p.injuryWeeks}});
}

void loadSquad(Files& files, Squad& squad) {
  files.openTextFile(1, SquadFile, 'I');
  for (int place = 1; place <= SquadSize; ++place) readSquadPlayer(files, 1, squad[place]);
  files.closeFile(1);
}

// Opening for output starts the file anew, so all 45 places are written, and in order: loadSquad
// knows a player's place only by counting rows.
void storeSquad(Files& files, const Squad& squad) {
  files.openTextFile(1, SquadFile, 'O');
  for (int place = 1; place <= SquadSize; ++place) writeSquadPlayer(files, 1, squad[place]);
  files.closeFile(1);
}

// The values are stored unchecked. A slot holding a number outside 1 to 45 fails only later, when
// it is used as an index into a Squad.
void loadLineUp(Files& files, LineUp& lineUp) {
  files.openTextFile(1, LineUpFile, 'I');
  for (int slot = 1; slot <= LineUpSize; ++slot) files.readItems(1, lineUp[slot]);
  files.closeFile(1);
}

void storeLineUp(Files& files, const LineUp& lineUp) {
  files.openTextFile(1, LineUpFile, 'O');
  for (int slot = 1; slot <= LineUpSize; ++slot) files.writeItems(1, {int{lineUp[slot]}});
  files.closeFile(1);
}

}  // namespace sideline
