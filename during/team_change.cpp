// Option A: the team change. The 26 slots that the manager may change (offense, defense, punt
// and kick-off returners), a replacement list for the chosen slot, and the choice put into
// the LineUp in memory; the hub writes team.dat only when the match starts or goes on.
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "during/hub.h"
#include "during/screen_text.h"

namespace sideline {

namespace {

constexpr std::string_view SlotPicture = R"(\\  \\   \                    \)";
constexpr std::string_view InjuryMarker = " * Inj *";
constexpr std::string_view TitleEnd = "   T E A M   C H A N G E  <";
constexpr std::string_view SlotPrompt =
    "To Change a Player, Enter a Position Code, or Press <RETURN> to Exit -> ";
constexpr std::string_view NumberPrompt = "           Enter a number or <RETURN> to Exit          ";
constexpr std::string_view NumberPagesPrompt =
    "  Enter a number, <SPACE> for more, or <RETURN> to Exit  ";
constexpr std::string_view LetterPrompt = " Enter a letter or <RETURN> to Exit ";
constexpr std::string_view LetterPagesPrompt =
    " Enter a letter, <SPACE> for more, or <RETURN> to Exit ";
constexpr std::string_view Enter = "\r";
constexpr std::string_view Bell = "\a";
constexpr int NumberPageSize = 6;   // rows 18 to 23, above the prompt on row 24
constexpr int LetterPageSize = 16;  // rows 7 to 22, above the prompt on row 23
// Room for a name up to the next item or the frame's side; a name that fits prints whole.
constexpr std::size_t HolderNameRoom = 38;     // row 17 from column 22 ends in column 78
constexpr std::size_t ReturnerTitleRoom = 37;  // row 5 from column 23 ends in column 78
constexpr std::size_t CandidateNameRoom = 22;  // columns 23 to 44, "Age" in column 45
constexpr std::size_t ReturnerNameRoom = 18;   // columns 26 to 43, "(" in column 44

static_assert(NumberPagesPrompt.size() <= 78 - 14 + 1);
static_assert(LetterPagesPrompt.size() <= 78 - 23 + 1);

struct SlotPlace {
  int slot;
  char key;
  int row;
  int column;
};

// Every changeable slot with its key, in the order the screen prints them.
constexpr SlotPlace slotPlace(int index) {
  if (index < 11) return {index + 1, static_cast<char>('A' + index), 6 + index, 9};
  if (index < 22) return {index + 1, static_cast<char>('A' + index), index - 5, 44};
  constexpr SlotPlace returners[] = {
      {25, 'W', 18, 9}, {27, 'Y', 18, 44}, {26, 'X', 19, 9}, {28, 'Z', 19, 44}};
  return returners[index - 22];
}
constexpr int ChangeableSlots = 26;

int slotOfKey(char key) {
  if (key >= 'A' && key <= 'V') return key - 'A' + 1;
  return 25 + (key - 'W');
}

struct Candidates {
  Table<Int, SquadSize> places;
  int count = 0;
  void add(int place) { places[++count] = static_cast<Int>(place); }
};

int keyCode(const std::string& key) {
  return key.empty() ? 0 : static_cast<unsigned char>(key[0]);
}

std::string readKey(Console& console) {
  console.flushKeys();
  return upperCase(console.waitKey());
}

void printBar(Console& console, int row, int column, int width) {
  console.moveTo(row, column);
  console.printText(std::string(static_cast<std::size_t>(width), ' '));
}

// The player text of a slot line; the picture's 22-character field cuts what is longer.
std::string playerText(const SquadPlayer& player) {
  std::string text = trimTrailingBlanks(player.name);
  if (player.injuryWeeks > 0) text += InjuryMarker;
  return text;
}

std::string slotLabel(const Hub& hub, int slot) {
  if (slot <= 22) return hub.squad[hub.lineUp[slot]].position;
  return slot <= 26 ? "PR" : "KR";
}

void drawTeamChangeScreen(Hub& hub) {
  Console& console = hub.console;
  drawFrame(console);
  const std::string name = titleName(25, hub.clubNames.nameText3, 3 + TitleEnd.size());
  console.setColours(2, 0);
  console.moveTo(4, titleColumn(25, name));
  console.printText(">  " + name + std::string(TitleEnd));

  console.setColours(0, 7);
  printBar(console, 5, 8, 64);
  console.moveTo(5, 19);
  console.printText("OFFENSE");
  console.moveTo(5, 54);
  console.printText("DEFENSE");
  printBar(console, 17, 8, 64);
  console.moveTo(17, 19);
  console.printText("Punt Rets");
  console.moveTo(17, 54);
  console.printText("Kick-Off Rets");
  console.setColours(2, 0);

  for (int i = 0; i < ChangeableSlots; ++i) {
    const SlotPlace place = slotPlace(i);
    console.moveTo(place.row, place.column);
    console.printUsing(SlotPicture, {std::string(1, place.key), slotLabel(hub, place.slot),
                                     playerText(hub.squad[hub.lineUp[place.slot]])});
  }

  console.setColours(0, 7);
  printBar(console, 20, 3, 76);
  console.moveTo(20, 5, true);
  console.printText(std::string(SlotPrompt) + std::string(Bell));
  console.setColours(2, 0);
}

// The page of candidates that starts at `first`: how many it shows.
int pageSize(const Candidates& candidates, int first, int most) {
  return std::min(most, candidates.count - first + 1);
}

// Waits for a choice on the page that starts at `first`: the candidate's place in the list,
// 0 for none, -1 for the next page.
int choose(Console& console, const Candidates& candidates, int first, int most, int zeroCode) {
  const std::string key = readKey(console);
  if (key == " " && candidates.count > most) return -1;
  const int value = keyCode(key) - zeroCode;
  if (value >= 1 && value <= pageSize(candidates, first, most)) return first + value - 1;
  return 0;
}

int nextPage(const Candidates& candidates, int first, int most) {
  return first + most > candidates.count ? 1 : first + most;
}

// Shows the list page by page (the space bar turns it) until the manager picks a candidate,
// who then takes the slot, or leaves the list.
template <class DrawPage>
void chooseReplacement(Hub& hub, int slot, const Candidates& candidates, int most, int zeroCode,
                       DrawPage drawPage) {
  for (int first = 1;; first = nextPage(candidates, first, most)) {
    drawPage(first);
    const int chosen = choose(hub.console, candidates, first, most, zeroCode);
    if (chosen < 0) continue;
    if (chosen > 0) hub.lineUp[slot] = candidates.places[chosen];
    return;
  }
}

void drawOffenseDefensePage(Hub& hub, const SquadPlayer& holder, const Candidates& candidates,
                            int first) {
  Console& console = hub.console;
  console.setColours(2, 0);
  for (int row = 17; row <= 23; ++row) printBar(console, row, 3, 76);
  console.setColours(0, 7);
  printBar(console, 17, 8, 64);
  console.moveTo(17, 22);
  console.printText("Replacements for " + firstCharacters(holder.name, HolderNameRoom) + ": ");
  console.setColours(2, 0);

  for (int n = 1; n <= pageSize(candidates, first, NumberPageSize); ++n) {
    const SquadPlayer& player = hub.squad[candidates.places[first + n - 1]];
    const int row = 17 + n;
    console.moveTo(row, 20);
    console.printNumber(n);
    console.moveTo(row, 23);
    console.printText(firstCharacters(player.name, CandidateNameRoom));
    console.moveTo(row, 45);
    console.printText("Age ");
    console.printNumber(int{player.age});
    console.moveTo(row, 55);
    if (player.injuryWeeks > 0) {
      console.setColours(0, 7);
      console.printText(" Inj " + numberText(int{player.injuryWeeks}) + " wk ");
    } else {
      console.setColours(2, 0);
      console.printText(" Fit");
    }
    console.setColours(2, 0);
  }

  const bool pages = candidates.count > NumberPageSize;
  console.moveTo(24, 14);
  console.setColours(0, 7);
  console.printText(std::string(pages ? NumberPagesPrompt : NumberPrompt) + std::string(Bell));
  console.setColours(2, 0);
}

void replaceOffenseDefense(Hub& hub, int slot) {
  const SquadPlayer& holder = hub.squad[hub.lineUp[slot]];
  Candidates candidates;
  for (int p = 1; p <= SquadSize; ++p) {
    if (hub.squad[p].position != holder.position) continue;
    bool playing = false;
    for (int s = 1; s <= 22; ++s) playing = playing || hub.lineUp[s] == p;
    if (!playing) candidates.add(p);
  }
  chooseReplacement(hub, slot, candidates, NumberPageSize, '0',
                    [&](int first) { drawOffenseDefensePage(hub, holder, candidates, first); });
}

bool mayReturn(const SquadPlayer& player) {
  const std::string& code = player.position;
  return (code == "RB" || code == "WR" || code == "CB" || code == "S") && player.injuryWeeks <= 0;
}

void drawReturnerPage(Hub& hub, const SquadPlayer& holder, const Candidates& candidates,
                      int first) {
  Console& console = hub.console;
  drawFrame(console);
  console.moveTo(5, 23);
  console.setColours(0, 7);
  console.printText(" Replacements for " + firstCharacters(holder.name, ReturnerTitleRoom) + " ");
  console.setColours(2, 0);
  console.lineEnd();

  for (int n = 1; n <= pageSize(candidates, first, LetterPageSize); ++n) {
    const SquadPlayer& player = hub.squad[candidates.places[first + n - 1]];
    const int row = 6 + n;
    console.moveTo(row, 23);
    console.printText(std::string(1, static_cast<char>(64 + n)));
    console.moveTo(row, 24);
    console.printText(") " + firstCharacters(player.name, ReturnerNameRoom));
    console.moveTo(row, 44);
    console.printText("(" + player.position + ")");
    console.moveTo(row, 52);
    console.printText("Age");
    console.printNumber(int{player.age});
  }

  const bool pages = candidates.count > LetterPageSize;
  console.moveTo(23, 23, true);
  console.setColours(0, 7);
  console.printText(std::string(pages ? LetterPagesPrompt : LetterPrompt) + std::string(Bell));
  console.setColours(2, 0);
}

void replaceReturner(Hub& hub, int slot) {
  const Int holderPlace = hub.lineUp[slot];
  const SquadPlayer& holder = hub.squad[holderPlace];
  Candidates candidates;
  for (int p = 1; p <= SquadSize; ++p) {
    if (p != holderPlace && mayReturn(hub.squad[p])) candidates.add(p);
  }
  chooseReplacement(hub, slot, candidates, LetterPageSize, '@',
                    [&](int first) { drawReturnerPage(hub, holder, candidates, first); });
}

// The slot the manager picks at the slot prompt, or 0 for Enter. Keys other than the letters
// are ignored; the character of code 0 before a scan code is one of them.
int pickSlot(Console& console) {
  for (;;) {
    const std::string key = readKey(console);
    if (key == Enter) return 0;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return slotOfKey(key[0]);
  }
}

}  // namespace

void Hub::teamChange() {
  for (;;) {
    drawTeamChangeScreen(*this);
    const int slot = pickSlot(console);
    if (slot == 0) return;
    if (slot <= 22) {
      replaceOffenseDefense(*this, slot);
    } else {
      replaceReturner(*this, slot);
    }
  }
}

}  // namespace sideline
