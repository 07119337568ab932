// The doctor's report after the match: an injury risk for every squad place that took part,
// at most four injuries reported with their weeks, everybody else's injuries counted down by
// a week, and QTRPL.DAT cleared. The participation stays in quartersPlayed for the vote.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "during/hub.h"
#include "during/screen_text.h"

namespace sideline {

namespace {

constexpr int QuartersFile = 1;
constexpr int MaxInjuries = 4;
constexpr int MaxWeeks = 9;
constexpr int InjuryLineColumn = 12;
constexpr int WeeksLineColumn = 15;

constexpr std::string_view Strains[] = {"hamstring", "groin", "shoulder muscles", "back muscles"};
constexpr std::string_view Pulls[] = {"calf muscles", "thigh muscles", "achilles tendon",
                                      "neck muscles"};
constexpr std::string_view Dislocations[] = {"shoulder", "wrist", "knee", "ankle"};

// One of four texts, chosen by a roll of 1 to 4.
std::string pick(Hub& hub, const std::string_view (&texts)[4]) {
  const int k = toInteger(hub.randomRoll(4));
  return std::string(texts[k - 1]);
}

// What a new injury of `weeks` (1 to 9) is, with the rolls its kind needs.
std::string injuryText(Hub& hub, int weeks) {
  if (weeks <= 3) {
    if (hub.randomRoll(100) < 30) return "mild concussion";
    return "strained his " + pick(hub, Strains);
  }
  if (weeks <= 5) return "pulled his " + pick(hub, Pulls);
  if (weeks == 6) return "concussion";
  return "dislocated his " + pick(hub, Dislocations);
}

// The player's name, cut so that a line starting at `column` with `rest` characters after
// the name stays on its row.
std::string fittedName(const SquadPlayer& player, int column, std::size_t rest) {
  const long room = ScreenColumns - column + 1 - static_cast<long>(rest);
  return firstCharacters(upperCase(player.name), static_cast<std::size_t>(std::max(0L, room)));
}

void countDown(SquadPlayer& player) {
  if (player.injuryWeeks > 0) --player.injuryWeeks;
}

void reportInjury(Hub& hub, SquadPlayer& player, Int injuryRisk) {
  Console& console = hub.console;
  int weeks = 30 - injuryRisk;
  std::string leadIn;
  console.tabTo(InjuryLineColumn);
  if (player.injuryWeeks > 0) {
    const std::string_view aggravated = ") has aggravated his existing injury.";
    const std::string name =
        fittedName(player, InjuryLineColumn, 2 + player.position.size() + aggravated.size());
    console.printText(name);
    console.printText(" (");
    console.printText(player.position);
    console.printText(aggravated, true);
    weeks = std::min(std::max(weeks, int{player.injuryWeeks}), MaxWeeks);
    leadIn = "He will now be out for about";
  } else {
    weeks = std::min(weeks, MaxWeeks);
    const std::string text = injuryText(hub, weeks);
    const std::string name =
        fittedName(player, InjuryLineColumn, 2 + player.position.size() + 6 + text.size());
    console.printText(name);
    console.printText(" (");
    console.printText(player.position);
    console.printText(") has ");
    console.printText(text, true);
    leadIn = "He will be out for about";
  }
  player.injuryWeeks = static_cast<Int>(weeks);

  console.tabTo(WeeksLineColumn);
  console.printText(leadIn);
  console.printText(numberText(weeks));
  console.printText(" ");
  console.printText("week");
  if (weeks > 1) console.printText("s");
  console.printText(".", true);
  pauseTwoSeconds(console);
  console.lineEnd();
}

}  // namespace

void Hub::doctorsReport() {
  console.clearScreen();
  random.seedFromClock(console.clockSeconds());

  const std::string_view titleEnd = " DOCTORS REPORT ";
  const std::string club = unframedTitleName(31, clubNames.clubName, 1 + titleEnd.size());
  console.moveTo(2, titleColumn(31, club));
  console.setColours(0, 7);
  console.printText(" ");
  console.printText(club);
  console.printText(titleEnd, true);
  console.setColours(2, 0);
  console.lineEnd();
  console.lineEnd();

  const Int scoreMargin = toInteger(static_cast<Real>(header.clubPoints - header.opponentPoints) /
                                    static_cast<Real>(20));
  int injuries = 0;
  files.openRecordFile(QuartersFile, QuartersPlayedFile, QuartersPlayedRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(QuartersFile, p);
    quartersPlayed[p] = readQuartersPlayed(files, QuartersFile);
    SquadPlayer& player = squad[p];
    if (quartersPlayed[p] > 0) {
      const Real m = randomRoll(33);
      const Int injuryRisk = toInteger(Real{70} - static_cast<Real>(player.age) / Real{3} -
                                       Real{2} * static_cast<Real>(player.injuryWeeks) +
                                       static_cast<Real>(scoreMargin) - m);
      if (p <= 2 || injuries >= MaxInjuries) {
        // Never injured, and not counted down this week.
      } else if (injuryRisk < 30) {
        reportInjury(*this, player, injuryRisk);
        ++injuries;
      } else {
        countDown(player);
      }
    } else {
      countDown(player);
    }
    files.loadRecord(QuartersFile, p);
    writeQuartersPlayed(files, QuartersFile, 0);
    files.storeRecord(QuartersFile, p);
  }
  files.closeFile(QuartersFile);

  if (injuries == 0) {
    console.lineEnd();
    console.lineEnd();
    console.lineEnd();
    console.tabTo(10);
    console.printText("THE DOC REPORTS NO INJURIES WERE SUSTAINED DURING THE GAME!", true);
    pauseTwoSeconds(console);
  }
  pauseTwoSeconds(console);
}

}  // namespace sideline
