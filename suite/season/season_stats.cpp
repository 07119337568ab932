// STATS: the season halves read whole, then the team's figures and the leaders.
#include "suite/season/season_stats.h"

#include <string>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "common/program/program.h"
#include "suite/league/season_book.h"
#include "suite/match/match.h"
#include "suite/screen/suite_screen.h"
#include "suite/season/season_history.h"

namespace sideline::suite {

namespace {

// Gathers the club's season figures into the members, then draws them as two panels: the team
// beside its opponents on the left, the leaders on the right. run loads once and hands the drawing
// over as a callback, which only reads what loadStats left behind, so the load has to come first.
// The record files are read before the history is asked, and a season found there replaces their
// figures. The record files take turns on one file number, each closed before the next is opened.
constexpr int File = 1;
constexpr int LabelEnd = 30;
constexpr int ClubEnd = 40;
constexpr int OpponentsEnd = 51;
constexpr int LeaderColumn = 54;
constexpr int Interceptions = 0;  // index of "INT" in LeaderKinds

// endColumn is the last column the text fills, not the one after it: the nine letters of OPPONENTS
// ending at 51 start at 51 + 1 - 9 = 43.
void printRight(Console& console, int row, int endColumn, const std::string& text, int colour) {
  printAt(console, row, endColumn + 1 - static_cast<int>(text.size()), text, colour);
}

std::string pair(int first, const char* separator, int second) {
  return numberText(first) + separator + numberText(second);
}

}  // namespace

void SeasonStats::run() {
  loadStats();
  showUntilAnyKey(console, "Any key: back to the office  F1 ?: help", " THE SEASON'S STATISTICS ",
                  {"The club's and the opponents' figures of the season so far, and",
                   "the club's leaders.", "", "Any key  back to the office", "F1 ?     this help"},
                  [this] { showStats(); });
  // run is declared noreturn, so control must not come back from this call.
  handOff(files, "OFFICE");
}

void SeasonStats::loadStats() {
  clubNames = loadClubNames(files);
  loadSquad(files, squad);
  loadLineUp(files, lineUp);
  loadTeamStats(files, teamStats);
  for (std::size_t k = 0; k < leaders.size(); ++k) {
    files.openRecordFile(File, leaderFileName(LeaderKinds[k]), LeaderRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      files.loadRecord(File, p);
      leaders[k][p] = readLeaderHalf(files, File);
    }
    files.closeFile(File);
  }
  files.openRecordFile(File, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(File, p);
    sacks[p] = readSackRecord(files, File).season;
  }
  files.closeFile(File);
  files.openRecordFile(File, PassingFile, PassingRecordLength);
  for (int r = 1; r <= PassingRecordCount; ++r) {
    files.loadRecord(File, r);
    // The number of items differs from record to record, so the reader is told how many to take
    // for r.
    passing[r] = readPassingHalf(files, File, passingItemCount(r));
  }
  files.closeFile(File);
  season = loadSeasonBook(files).season();
  HistorySeason kept;
  fromHistory = readSeasonHistory(files.folder(), season, kept);
  // Without a kept season the figures just read from the files stand, and finish stays empty.
  if (!fromHistory) return;
  // Only names and positions are taken over; the other fields of squad remain those of the squad
  // file.
  for (int p = 1; p <= SquadSize; ++p) {
    squad[p].name = kept.squad[p].name;
    squad[p].position = kept.squad[p].position;
  }
  teamStats = kept.teamStats;
  leaders = kept.leaders;
  sacks = kept.sacks;
  passing = kept.passing;
  // Slots 23 and 24 hold squad places and change together with passing, so the kicker and punter
  // named match the figures shown. A 0 in the history becomes place 1 or 2, which keeps
  // showLeaders from printing "-" for them.
  lineUp[23] = static_cast<Int>(kept.kicker == 0 ? 1 : kept.kicker);
  lineUp[24] = static_cast<Int>(kept.punter == 0 ? 2 : kept.punter);
  finish = kept.finish;
}

int SeasonStats::leaderOf(int kind) const {
  const Table<LeaderHalf, SquadSize>& table = leaders[static_cast<std::size_t>(kind)];
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    const LeaderHalf& h = table[p];
    if (h.no <= 0) continue;
    const int key = kind == Interceptions ? h.no : h.yds;
    const int bestKey = best == 0 ? 0 : kind == Interceptions ? table[best].no : table[best].yds;
    // The first player with a play is taken whatever his key, so a lone rusher with 2 for -3 still
    // leads. After him only a strictly greater key wins, so a tie stays with the lower place.
    if (best == 0 || key > bestKey) best = p;
  }
  return best;
}

int SeasonStats::sackLeader() const {
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    if (sacks[p] > 0 && (best == 0 || sacks[p] > sacks[best])) best = p;
  }
  return best;
}

// Squad places 3 to 5 own passing records 1 to 3, hence q - 2. Item 2 is the attempts, which must
// be above 0, and item 3 the yards that decide: 1200 at place 4 beats 900 at place 3, while equal
// yards keep the lower place.
int SeasonStats::passingLeader() const {
  int best = 0;
  for (int q = 3; q <= 5; ++q) {
    if (squad[q].position != "QB" || passing[q - 2][2] <= 0) continue;
    if (best == 0 || passing[q - 2][3] > passing[best - 2][3]) best = q;
  }
  return best;
}

void SeasonStats::showStats() {
  drawSuiteScreen(console, " " + clubNames.nameText2 + " ");
  if (fromHistory) {
    printTitle(console, 5,
               " " + clubNames.clubName + " SEASON" + numberText(season) + " FINISHED" +
                   (finish.empty() ? "" : ": " + finish) + " ");
  } else {
    // The season halves count every match of the season, the playoffs too.
    printTitle(console, 5, " " + clubNames.clubName + " SEASON STATISTICS, PLAYOFFS INCLUDED ");
  }
  showTeam();
  showLeaders();
}

void SeasonStats::showTeam() {
  printRight(console, 7, ClubEnd, cut(clubNames.clubName, 9), Figures);
  printRight(console, 7, OpponentsEnd, "OPPONENTS", Figures);
  auto s = [&](int k, bool club) {
    const TeamStat& t = teamStats[k];
    return club ? int{t.seasonClub} : int{t.seasonOpponents};
  };
  struct Line {
    const char* label;
    int row;
  };
  const Line lines[] = {{"Total net yards", 8},
                        {"Net yards rushing", 9},
                        {"Rushes", 10},
                        {"Net yards passing", 11},
                        {"Comps/Atts", 12},
                        {"Sacked-Yards lost", 13},
                        {"Times intercepted", 14},
                        {"3rd downs", 15},
                        {"4th downs", 16},
                        {"Touchdowns", 17},
                        {"Field goals", 18},
                        {"Punts", 19},
                        {"Fumbles", 20}};
  for (const Line& line : lines) printRight(console, line.row, LabelEnd, line.label, Figures);
  // Both columns run through the same formulas; only the side that s picks and the end column
  // change.
  for (bool club : {true, false}) {
    const int end = club ? ClubEnd : OpponentsEnd;
    auto value = [&](int row, const std::string& text) {
      printRight(console, row, end, text, Text);
    };
    // Yards lost to sacks come off the passing, here and in the net passing line: 1500 rushing,
    // 2400 passing and 200 lost give 3700 in all and 2200 net passing.
    value(8, numberText(s(RushingYards, club) + s(PassingYards, club) - s(SackYards, club)));
    value(9, numberText(s(RushingYards, club)));
    value(10, numberText(s(Rushes, club)));
    value(11, numberText(s(PassingYards, club) - s(SackYards, club)));
    value(12, pair(s(PassesCompleted, club), "/", s(PassesTried, club)));
    value(13, pair(s(TimesSacked, club), "-", s(SackYards, club)));
    value(14, numberText(s(TimesIntercepted, club)));
    value(15, pair(s(ThirdDownsMade, club), "/", s(ThirdDownsTried, club)));
    value(16, pair(s(FourthDownsMade, club), "/", s(FourthDownsTried, club)));
    value(17, numberText(s(Touchdowns, club)));
    value(18, numberText(s(FieldGoalsMade, club)));
    value(19, numberText(s(Punts, club)));
    value(20, numberText(s(Fumbles, club)));
  }
}

void SeasonStats::showLeaders() {
  printBar(console, 7, LeaderColumn, " LEADERS ");
  // The lambda advances this row by two per leader, even for an empty one, so the order of the
  // calls is the layout: passing at 8, the three kinds from 10 to 15, sacks at 16, kicking at 18,
  // punting at 20.
  int row = 8;
  auto leader = [&](const char* what, int place, const std::string& figures) {
    printAt(console, row, LeaderColumn, what, Figures);
    if (place == 0) {
      printAt(console, row + 1, LeaderColumn + 1, "-");
    } else {
      printAt(console, row, LeaderColumn + 10, cut(squad[place].name, 12));
      printAt(console, row + 1, LeaderColumn + 1, figures);
    }
    row += 2;
  };
  const int qb = passingLeader();
  // With no passer, record 1 merely gives the reference something valid to bind to; its figures
  // are never printed, since place 0 shows "-".
  const PassingHalf& pass = passing[qb == 0 ? 1 : qb - 2];
  leader("Passing", qb,
         pair(pass[1], "/", pass[2]) + numberText(pass[3]) + " yds" + numberText(pass[4]) + " TD");
  const char* titles[] = {"Intercept", "Rushing", "Receiving", "Punt ret", "Kick ret"};
  // The numbers index both titles and leaders, so the two must keep the same order; the list puts
  // rushing and receiving ahead of interceptions.
  for (int k : {1, 2, 0}) {
    const int p = leaderOf(k);
    const LeaderHalf h = p == 0 ? LeaderHalf{} : leaders[static_cast<std::size_t>(k)][p];
    leader(titles[k], p,
           numberText(int{h.no}) + " for" + numberText(int{h.yds}) + " yds" +
               numberText(int{h.td}) + " TD");
  }
  const int sacker = sackLeader();
  leader("Sacks", sacker, numberText(sacker == 0 ? Real{0} : sacks[sacker]) + " sacks");
  const PassingHalf& kick = passing[KickerRecord];
  leader("Kicking", lineUp[23],
         "FG" + pair(kick[3], "/", kick[4]) + "  XP" + pair(kick[1], "/", kick[2]));
  const PassingHalf& punts = passing[PunterRecord];
  // Whole-number division drops the fraction, 212 yards on 5 punts giving 42, and the test avoids
  // dividing by zero before the first punt.
  const int average = punts[1] > 0 ? punts[2] / punts[1] : 0;
  leader("Punting", lineUp[24], numberText(int{punts[1]}) + " punts, ave" + numberText(average));
}

}  // namespace sideline::suite
