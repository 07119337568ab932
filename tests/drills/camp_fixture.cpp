// Fixture files of the training camp.
#include "camp_fixture.h"

namespace sideline::testing {

namespace {

// The index is the place less one. Tests lean on this order: WR holds places 1, 2, 6, 7 and 8, CB
// 9 to 12, and K only 44.
const char* const SquadPositions[45] = {
    "WR", "WR", "QB", "QB", "QB", "WR", "WR", "WR", "CB", "CB", "CB", "CB", "S",  "S",  "S",
    "RB", "RB", "RB", "RB", "LB", "LB", "LB", "LB", "LB", "LB", "DE", "DE", "DE", "TE", "TE",
    "TE", "NT", "NT", "C",  "C",  "G",  "G",  "G",  "G",  "T",  "T",  "T",  "T",  "K",  "P"};

// No rookie is a C or a P. The order also fixes the letters, so index 9, the G, is Rookie J.
const char* const RookiePositions[12] = {"WR", "CB", "S",  "RB", "LB", "DE",
                                         "TE", "QB", "NT", "G",  "T",  "K"};

// Equal widths keep one name from being part of another, so a search of the screen for player 44
// finds only him.
std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

// The remainders keep ages within 21 to 34, abilities within 55 to 94 and shirts within 11 to 55.
// Place 21 gets age 28 and ability 82. Injury weeks stay 0, so a test must injure players itself.
std::vector<SquadRow> defaultSquad() {
  std::vector<SquadRow> squad;
  for (int i = 1; i <= 45; ++i) {
    SquadRow row;
    row.name = "Squad Player " + two(i);
    row.position = SquadPositions[i - 1];
    row.age = 21 + (i * 5) % 14;
    row.ability = 55 + (i * 7) % 40;
    row.mvpPoints = i % 4;
    row.shirtNumber = 10 + i;
    row.college = "College " + two(i);
    // The sum stays within 70 to 99, always two digits. Places 10 and 30 give 1.80 and 1.70, whose
    // last zero the reset is expected to drop.
    row.height = "1." + std::to_string(70 + i % 30);
    row.weight = 170 + 3 * i;
    squad.push_back(row);
  }
  return squad;
}

// Ages run from 21 to 23 and abilities from 62 to 84 in steps of 2; Rookie A is 22 with ability
// 62.
std::vector<RookieRow> defaultRookies() {
  std::vector<RookieRow> rookies;
  for (int r = 1; r <= 12; ++r) {
    RookieRow row;
    row.name = std::string("Rookie ") + static_cast<char>('A' + r - 1);
    row.position = RookiePositions[r - 1];
    row.college = "State " + two(r);
    row.age = 21 + r % 3;
    row.ability = 60 + 2 * r;
    row.height = "1.9" + std::to_string(r % 10);
    row.weight = 190 + 5 * r;
    rookies.push_back(row);
  }
  return rookies;
}

std::string nameDat(const std::string& club, const std::string& text3, const std::string& text4) {
  return crlf(quoted(club) + "\n" + quoted("Second Text") + "\n" + quoted(text3) + "\n" +
              quoted(text4) + "\n");
}

// No place number is written: the line order alone ties a player to his line in MAST.DAT. Place 1
// gives "Squad Player 01","WR",26,62,1,0.
std::string miniDat(const std::vector<SquadRow>& squad) {
  std::string text;
  for (const SquadRow& p : squad) {
    text += quoted(p.name) + "," + quoted(p.position) + "," + std::to_string(p.age) + "," +
            std::to_string(p.ability) + "," + std::to_string(p.mvpPoints) + "," +
            std::to_string(p.injuryWeeks) + "\n";
  }
  return crlf(text);
}

std::string mastDat(const std::vector<SquadRow>& squad) {
  std::string text;
  for (const SquadRow& p : squad) {
    text += std::to_string(p.shirtNumber) + "," + quoted(p.college) + "," + p.height + "," +
            std::to_string(p.weight) + "\n";
  }
  return crlf(text);
}

// The flag and the list are independent here; writeCampFiles is what keeps them in step.
std::string rookyDat(int flag, const std::vector<RookieRow>& rookies) {
  std::string text = " " + std::to_string(flag) + " \n";
  for (const RookieRow& r : rookies) {
    text += quoted(r.name) + "," + quoted(r.position) + "," + quoted(r.college) + "," +
            std::to_string(r.age) + "," + std::to_string(r.ability) + "," + r.height + "," +
            std::to_string(r.weight) + "\n";
  }
  return crlf(text);
}

void writeCampFiles(const ScratchFolder& folder, const std::vector<SquadRow>& squad,
                    const std::vector<RookieRow>& rookies, const std::string& text3,
                    const std::string& text4) {
  folder.writeData("NAME.DAT", nameDat("Bay City", text3, text4));
  folder.writeData("MINI.DAT", miniDat(squad));
  folder.writeData("MAST.DAT", mastDat(squad));
  folder.writeData("rooky.dat", rookyDat(rookies.empty() ? 0 : 1, rookies));
}

// A position nobody holds gives an empty list, so callers that index the result must ask for one
// the squad has.
std::vector<int> placesOf(const std::vector<SquadRow>& squad, const std::string& position) {
  std::vector<int> places;
  for (std::size_t i = 0; i < squad.size(); ++i) {
    if (squad[i].position == position) places.push_back(static_cast<int>(i) + 1);
  }
  return places;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace sideline::testing
