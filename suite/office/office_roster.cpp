// The roster screen and the match setting.
#include "suite/office/office_roster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/numbers/number_text.h"
#include "suite/players/squad_layout.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int FirstRow = 8;
// The length is given because the key starts with a zero byte; built from the bare literal, the
// view would end there and be empty.
constexpr std::string_view PageDown{"\0Q", 2};  // scan code 81
constexpr std::string_view PageUp{"\0I", 2};    // scan code 73

constexpr std::string_view RosterKeys =
    "P: by position  A: by ability  N B: pages on and back  Q: office  F1 ?: help";

// The rank of a position in the squad's layout (kicker first), after every known one for
// a code outside it.
int positionRank(std::string_view code) {
  int rank = 0;
  for (const PositionCount& p : SquadLayout) {
    if (p.code == code) return rank;
    ++rank;
  }
  return rank;
}

// A figure of MAST.DAT as a whole number; the file is the camp's, so a value beyond any
// size shows as its limit rather than overflowing.
long wholeOf(Real value, long limit) {
  // An infinity or a NaN shows as 0: clamp cannot order a NaN, and converting one to long is
  // undefined.
  if (!std::isfinite(value)) return 0;
  return static_cast<long>(
      roundHalfEven(std::clamp(static_cast<double>(value), -double(limit), double(limit))));
}

// Feet and inches as the camp's "#.##" shows them: 6.03 is 6 ft 3 in.
std::string heightText(Real height) {
  // Scaled before rounding, so a stored 6.03 that is slightly off in binary still gives 603, then
  // 6 and 3. Zero, negative and non-finite heights end as "-", and anything above 9.99 shows as
  // 9.99.
  const long hundredths = wholeOf(height * 100, 999);
  if (hundredths <= 0) return "-";
  const long inches = hundredths % 100;
  return commaNumber(static_cast<int>(hundredths / 100)) + "." + (inches < 10 ? "0" : "") +
         commaNumber(static_cast<int>(inches));
}

// O1-O11 the offence, D1-D11 the defence, then the kicker, the punter and the returners.
std::string slotName(int slot) {
  // The defence's slots follow the offence's eleven, so slot 12 is D1 and slot 22 is D11. Slots 25
  // and 26 are the punt returners, and whatever comes after is a kick-off returner.
  if (slot <= 11) return "O" + commaNumber(slot);
  if (slot <= 22) return "D" + commaNumber(slot - 11);
  if (slot == 23) return "K";
  if (slot == 24) return "P";
  return slot <= 26 ? "PR" : "KR";
}

}  // namespace

void Roster::run() {
  load();
  show();
}

// Draws once before waiting for a key, then again after each key that stays on the screen. Help is
// handled here because it overwrites the screen without changing the order or the page. The squad
// must already be loaded and sorted.
void Roster::show() {
  draw();
  for (;;) {
    const std::string key = readKey(console);
    if (isHelpKey(key)) {
      showHelpScreen(
          console, " THE ROSTER ",
          {"P          sort by position (the squad's order), the best first",
           "A          sort by ability, the best first", "N, PgDn    the next page",
           "B, PgUp    the page before", "Q, Esc     back to the office", "F1, ?      this help",
           "", "SLOTS: O1-O11 the offence's line-up slots (O1 the quarterback),",
           "D1-D11 the defence's, K kicker, P punter, PR punt returner,",
           "KR kick-off returner. INJ: weeks out injured. HT: 6.03 is 6 ft 3 in."});
      draw();
      continue;
    }
    if (!press(key)) return;
    draw();
  }
}

void Roster::load() {
  loadSquad(files, squad);
  loadLineUp(files, lineUp);
  loadParticulars(files, particulars);
  sort(RosterOrder::Place);
}

// The particulars are copied one by one, since the league's squads keep them inside each player
// while the roster has them in a table of their own. The club number is used as an index
// unchecked. Sorting comes last because it fills the table that draw reads.
void Roster::loadClub(const LeagueSquads& squads, int club, std::string_view name) {
  squad = squads.squad(club);
  lineUp = squads.lineUp(club);
  for (int p = 1; p <= SquadSize; ++p) particulars[p] = squads.clubs[club][p].particulars;
  banner = " THE SQUAD OF THE " + std::string(name) + " ";
  sort(RosterOrder::Place);
}

// Reorders squad places, not players, so squad, particulars and line-up keep agreeing on what a
// place number means. Each sort starts again from squad order, whatever was shown before, and
// returns to page 1.
void Roster::sort(RosterOrder by) {
  order = by;
  page = 1;
  std::array<int, SquadSize> places{};
  for (int p = 1; p <= SquadSize; ++p) places[static_cast<std::size_t>(p - 1)] = p;
  // Strictly greater, as a sort's comparison must be; with the stable sort, players of equal
  // ability stay in squad order.
  auto better = [&](int a, int b) { return squad[a].ability > squad[b].ability; };
  if (by == RosterOrder::Ability) {
    std::stable_sort(places.begin(), places.end(), better);
  } else if (by == RosterOrder::Position) {
    std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
      const int ra = positionRank(squad[a].position);
      const int rb = positionRank(squad[b].position);
      return ra != rb ? ra < rb : better(a, b);
    });
  }
  for (int k = 1; k <= SquadSize; ++k) shown[k] = places[static_cast<std::size_t>(k - 1)];
}

// Sorting keys also go back to the first page. Paging stops at both ends instead of wrapping
// round, and an unknown key changes nothing but still returns true, so the screen stays.
bool Roster::press(const std::string& key) {
  if (key == "Q" || key == "\x1b") return false;
  if (key == "P") sort(RosterOrder::Position);
  if (key == "A") sort(RosterOrder::Ability);
  if ((key == "N" || key == PageDown || key == " ") && page < RosterPages) ++page;
  if ((key == "B" || key == PageUp) && page > 1) --page;
  return true;
}

// Searches the line-up from the first slot up, so a place held in slots 4 and 25 gives "O4 PR".
std::string Roster::slotsOf(int squadPlace) const {
  std::string slots;
  for (int s = 1; s <= LineUpSize; ++s) {
    if (lineUp[s] != squadPlace) continue;
    if (!slots.empty()) slots += ' ';
    slots += slotName(s);
  }
  return slots;
}

void Roster::draw() {
  // Indexed by the value of RosterOrder, so these names must stay in the order of its enumerators.
  static constexpr const char* OrderNames[] = {"squad order", "by position", "by ability"};
  drawSuiteScreen(console, banner);
  printAt(console, 5, 4,
          std::string(OrderNames[static_cast<int>(order)]) + ", page " + commaNumber(page) +
              " of " + commaNumber(RosterPages));
  printBar(console, 7, 3,
           " POS NO NAME                 AGE ABL   HT   WT INJ MVP SLOTS              ");
  for (int row = 0; row < RosterRowsPerPage; ++row) {
    // Positions in the list count from 1: with 15 rows a page, the first row of page 2 is (2 - 1)
    // * 15 + 0 + 1 = 16. The last page may run out before its rows do.
    const int k = (page - 1) * RosterRowsPerPage + row + 1;
    if (k > SquadSize) break;
    // From here on everything is looked up by squad place p, not by list position k.
    const int p = shown[k];
    const SquadPlayer& player = squad[p];
    const Particulars& size = particulars[p];
    const int r = FirstRow + row;
    printAt(console, r, 4, cut(player.position, 3));
    printAt(console, r, 8,
            rightAligned(commaNumber(static_cast<int>(wholeOf(size.shirtNumber, 99))), 2));
    printAt(console, r, 11, cut(player.name, 20));
    printAt(console, r, 32, rightAligned(commaNumber(int{player.age}), 3));
    printAt(console, r, 36, rightAligned(commaNumber(int{player.ability}), 3), Figures);
    printAt(console, r, 40, rightAligned(heightText(size.height), 5));
    printAt(console, r, 46,
            rightAligned(commaNumber(static_cast<int>(wholeOf(size.weight, 999))), 3));
    printAt(console, r, 50,
            rightAligned(player.injuryWeeks > 0 ? commaNumber(int{player.injuryWeeks}) : "-", 3),
            player.injuryWeeks > 0 ? Figures : Text);
    printAt(console, r, 54, rightAligned(commaNumber(int{player.mvpPoints}), 3));
    printAt(console, r, 58, cut(slotsOf(p), 20));
  }
  printTitle(console, 24, " P A N B Q, or F1 for help ");
  printKeyLine(console, RosterKeys);
}

// The flag is turned over in the book first and the book's control record is then stored, so the
// file gets the new setting.
void toggleMatchSetting(Files& files, SeasonBook& book) {
  setFlag(book, LetMatchesRun, !letsMatchesRun(book));
  storeSeasonControl(files, book.control);
}

}  // namespace sideline::suite
