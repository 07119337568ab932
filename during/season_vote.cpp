// The last post-match step: the match half of every statistics file scored per squad place
// and then cleared (season halves carried as they are), the three most valuable players
// shown and given 5, 3 and 1 points, and the squad stored to MINI.DAT.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "during/hub.h"
#include "during/screen_text.h"

namespace sideline {

namespace {

constexpr int StatsFile = 1;
constexpr int Descending = 1;
constexpr int KickerSlot = 23;
constexpr int PunterSlot = 24;
constexpr int SackedStat = 6;
constexpr int NumberColumn = 25;
constexpr int NameColumn = 31;
constexpr Int MvpAwards[] = {5, 3, 1};

Real real(long value) {
  return static_cast<Real>(value);
}

bool tookPart(const Hub& hub, int place) {
  return hub.quartersPlayed[place] > 0;
}

bool offensiveLine(const SquadPlayer& player) {
  return player.position == "C" || player.position == "G" || player.position == "T";
}

PassingHalf noFigures() {
  return PassingHalf{};
}

// Must run before the other scoring steps, which add to the keys set here. Ability 80 and age 26
// give d = 54, hence 27 plus randomRoll(27). Each companion starts as its own place, even for a
// player who took no part, so that it still names him after the sort.
void scoreBase(Hub& hub) {
  for (int p = 1; p <= SquadSize; ++p) {
    hub.scoreKeys[p] = 0;
    hub.scoreCompanions[p] = static_cast<Int>(p);
    if (!tookPart(hub, p)) continue;
    const Real d = real(long{hub.squad[p].ability} - hub.squad[p].age);
    hub.scoreKeys[p] = d / 2 + hub.randomRoll(d * 0.5f);
  }
}

// 20 completions in 25 attempts for 300 yards, 3 touchdowns and 1 interception: 8 * 20 * 0.8 =
// 128, and -450 + 50 * 2 + 300 = -50, together 78. Without attempts the division is left out.
Real quarterbackScore(const PassingHalf& match) {
  const long c = match[1], a = match[2], y = match[3], t = match[4], i = match[5];
  const Real g = a != 0 ? real(8 * c) * (real(c) / real(a)) : real(8 * c);
  return real(-450 + 50 * (t - i) + y) + g;
}

// 3 of 3 extra points, 2 of 3 field goals and a longest of 45 give 60 * -1 + 20 * 2 + 45 = 25.
Real kickerScore(const PassingHalf& match) {
  const long e1 = match[1], e2 = match[2], f1 = match[3], f2 = match[4], longest = match[5];
  return real(60 * (e1 - e2 + f1 - f2) + 20 * f1 + longest);
}

// All in reals from the first division on, term by term from the left.
Real punterScore(const PassingHalf& match) {
  const long n = match[1], yards = match[2], longest = match[3], touchbacks = match[4],
             returned = match[5], blocked = match[6];
  // Needs at least one punt, which the caller checks. 4 punts for 180 yards give 15; a longest of
  // 55, 10 return yards and 1 touchback make it 15 + 55 - 30 - 20 = 20.
  Real score = real(yards) / real(3 * n);
  score += real(longest);
  score -= real(3 * returned);
  score -= real(20 * touchbacks);
  score -= real(500 * blocked);
  return score;
}

// Reads record r of the open QBKP.DAT whole, rewrites it with its match half cleared, and
// gives back the match half as read.
PassingHalf clearPassingRecord(Files& files, int record) {
  const int items = passingItemCount(record);
  files.loadRecord(StatsFile, record);
  const PassingHalf season = readPassingHalf(files, StatsFile, items);
  const PassingHalf match = readPassingHalf(files, StatsFile, items);
  // The two reads have moved through the items, so the record is loaded afresh before it is
  // printed from its first item on.
  files.loadRecord(StatsFile, record);
  printPassingRecord(files, StatsFile, items, season, noFigures());
  files.storeRecord(StatsFile, record);
  // The match half in the file has been overwritten by now, so the caller must score from this
  // value.
  return match;
}

void scorePassingAndKicking(Hub& hub) {
  Files& files = hub.files;
  files.openRecordFile(StatsFile, PassingFile, PassingRecordLength);
  // All three records are cleared whoever holds places 3 to 5; the position decides just whether
  // the figures count.
  for (int q = 3; q <= 5; ++q) {
    const PassingHalf match = clearPassingRecord(files, q - 2);
    if (hub.squad[q].position == "QB") hub.scoreKeys[q] += quarterbackScore(match);
  }
  const PassingHalf kicker = clearPassingRecord(files, KickerRecord);
  const PassingHalf punter = clearPassingRecord(files, PunterRecord);
  files.closeFile(StatsFile);

  hub.scoreKeys[hub.lineUp[KickerSlot]] += kickerScore(kicker);
  if (punter[1] >= 1) hub.scoreKeys[hub.lineUp[PunterSlot]] += punterScore(punter);
}

void scoreSacks(Hub& hub) {
  Files& files = hub.files;
  files.openRecordFile(StatsFile, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(StatsFile, p);
    const SackRecord sacks = readSackRecord(files, StatsFile);
    // With nothing to score or clear, the record is not rewritten.
    if (!(sacks.match > 0)) continue;
    hub.scoreKeys[p] += 50 * sacks.match;
    files.loadRecord(StatsFile, p);
    files.writeItems(StatsFile, {sacks.season, 0});
    files.storeRecord(StatsFile, p);
  }
  files.closeFile(StatsFile);
}

// The amount taken off per try sets the yards it must bring: 20 rushes for 90 yards and a
// touchdown give 50 + 90 - 80 = 60. Interceptions earn 50 apiece instead.
long leaderContribution(std::string_view kind, const LeaderHalf& match) {
  const long n = match.no, y = match.yds, t = match.td;
  if (kind == "INT") return 50 * n + y + 50 * t;
  if (kind == "RUS") return 50 * t + y - 4 * n;
  if (kind == "REC") return 50 * t + y - 16 * n;
  if (kind == "PUN") return 50 * t + y - 8 * n;
  // Takes every kind not named above, so a kind added to LeaderKinds would be scored like this
  // too.
  return 50 * t + y - 24 * n;  // KIC
}

void scoreLeaders(Hub& hub) {
  Files& files = hub.files;
  for (const std::string_view kind : LeaderKinds) {
    files.openRecordFile(StatsFile, leaderFileName(kind), LeaderRecordLength);
    for (int p = 1; p <= LeaderRecordCount; ++p) {
      files.loadRecord(StatsFile, p);
      const LeaderRecord record = readLeaderRecord(files, StatsFile);
      if (record.match.no < 1) continue;
      hub.scoreKeys[p] += real(leaderContribution(kind, record.match));
      files.loadRecord(StatsFile, p);
      printLeaderRecord(files, StatsFile, {record.season, LeaderHalf{}});
      files.storeRecord(StatsFile, p);
    }
    files.closeFile(StatsFile);
  }
}

// A count of 0 gives each lineman who took part 50 points, 1 gives nothing and 3 give -100.
void scoreOffensiveLine(Hub& hub) {
  const long sacked = hub.teamStats[SackedStat].matchOpponents;
  for (int p = 1; p <= SquadSize; ++p) {
    if (offensiveLine(hub.squad[p]) && tookPart(hub, p)) hub.scoreKeys[p] += real(50 - 50 * sacked);
  }
}

void clearTeamStats(Hub& hub) {
  // The zeros go into this local value and from there to the file; hub.teamStats itself is not
  // assigned.
  TeamStats cleared = hub.teamStats;
  for (int k = 1; k <= TeamStatCount; ++k) {
    cleared[k].matchClub = 0;
    cleared[k].matchOpponents = 0;
  }
  storeTeamStats(hub.files, cleared);
}

void showVotingTitle(Hub& hub) {
  Console& console = hub.console;
  const std::string_view opening = " VOTING FOR ";
  const std::string_view closing = " M.V.P's ";
  const std::string club =
      unframedTitleName(29, hub.clubNames.clubName, opening.size() + closing.size());
  console.clearScreen();
  console.moveTo(4, titleColumn(29, club));
  console.setColours(0, 7);
  console.printText(opening);
  console.printText(club);
  console.printText(closing, true);
  console.setColours(2, 0);
  console.lineEnd();
}

// One line of the three voted players; a long name is cut so that the line stays on its row.
void showVoted(Console& console, int rank, const SquadPlayer& player) {
  const std::size_t rest = 3 + player.position.size() + 1;
  // Signed, so that a shortage of room comes out below 0 and is raised to 0 at the cut; an
  // unsigned result would wrap to a huge length.
  const long room = ScreenColumns - NameColumn + 1 - static_cast<long>(rest);
  console.tabTo(NumberColumn);
  console.printNumber(rank);
  console.tabTo(NameColumn);
  console.printText(
      firstCharacters(upperCase(player.name), static_cast<std::size_t>(std::max(0L, room))));
  console.printText("  (");
  console.printText(player.position);
  console.printText(")");
  console.printText("\a", true);
  console.lineEnd();
  pauseTwoSeconds(console);
}

}  // namespace

void Hub::seasonUpdateAndVote() {
  showVotingTitle(*this);
  scoreBase(*this);
  scorePassingAndKicking(*this);
  scoreSacks(*this);
  scoreLeaders(*this);
  scoreOffensiveLine(*this);
  clearTeamStats(*this);

  // Needs all scoring done. Afterwards the index of a key is a rank and no longer a place:
  // scoreCompanions[k] names the player, and nothing may be added to scoreKeys by place.
  rankScores(1, SquadSize, Descending);
  for (int k = 1; k <= 3; ++k) showVoted(console, k, squad[scoreCompanions[k]]);
  console.printText("\a", true);
  for (int k = 1; k <= 3; ++k) {
    SquadPlayer& voted = squad[scoreCompanions[k]];
    // Ranks count from 1 and the awards from 0. The sum is formed in long and passes through
    // checkedInt before it is stored.
    voted.mvpPoints = checkedInt(long{voted.mvpPoints} + MvpAwards[k - 1]);
  }
  pauseTwoSeconds(console);
  pauseTwoSeconds(console);
  storeSquad(files, squad);
}

}  // namespace sideline
