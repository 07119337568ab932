// The league table, the week's results and the scouting report.
#include "suite/office/office_league.h"

#include <algorithm>

#include "common/numbers/number_text.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

// The table's rows run from TableRow - 1, just under the bar on row 5, to row 15. The results have
// their title two rows above ResultRow and five rows from it, down to row 23.
constexpr int TableRow = 7;
constexpr int ResultRow = 19;
constexpr int Columns[] = {3, 42};
constexpr std::string_view LeagueKeys =
    "N B: week  S: a club's squad  L: leaders  A: awards  Q: office  F1 ?: help";

std::string number(int value, std::size_t width) {
  return rightAligned(commaNumber(value), width);
}

std::string weekTitle(int week) {
  // roundName is empty for a week that is no playoff round, and that alone decides between the two
  // titles.
  const std::string_view round = roundName(week);
  if (!round.empty()) return " THE " + std::string(round) + " (WEEK " + commaNumber(week) + ") ";
  return " RESULTS OF WEEK " + commaNumber(week) + " ";
}

// The last week with a match played, 1 before any.
int lastPlayedWeek(const League& league) {
  int last = 1;
  for (int i = 1; i <= league.matchCount; ++i) {
    // The highest week is kept rather than the last one found, so the result does not depend on
    // the order of the matches.
    if (league.matches[i].played != 0) last = std::max(last, int{league.matches[i].week});
  }
  return last;
}

}  // namespace

// The home club comes first in both forms. A match not played shows "v" and no points, so that it
// cannot be read as a 0 to 0 result.
std::string matchLine(const League& league, const LeagueMatch& m) {
  if (m.played == 0)
    return leftAligned(league.name(m.home), 10) + " v  " + std::string(league.name(m.away));
  return leftAligned(league.name(m.home), 10) + number(m.homePoints, 3) + "  " +
         leftAligned(league.name(m.away), 10) + number(m.awayPoints, 3);
}

void LeagueScreen::run() {
  // A week below 1 means that none was chosen, and the screen opens on the latest results; a week
  // already set is kept.
  if (week < 1) week = lastPlayedWeek(league);
  draw();
  for (;;) {
    const std::string key = readKey(console);
    if (isHelpKey(key)) {
      showHelpScreen(
          console, " THE LEAGUE ",
          {"The table of the regular season and the results of a week.", "N, PgDn    the next week",
           "B, PgUp    the week before", "Q, Esc     back to the office", "F1, ?      this help",
           "", "The order: the share of matches won (a tie counts half), then the",
           "record among the clubs level on it, the point difference, the points",
           "scored. The first eight (their rank in brown) play the playoffs:",
           "1 v 8, 4 v 5, 2 v 7, 3 v 6, the winners on to the semi-finals and",
           "the final in weeks 17 to 19. STK: the current streak.",
           "S, then a club's rank (1 to 20) and Enter: its squad and line-up.",
           "L: the league's leading players; A: the season's awards."});
      draw();
      continue;
    }
    if (!press(key)) return;
    draw();
  }
}

// Gives 0 for Esc, for Enter without digits and for a number outside the table, so the caller has
// a single case to test.
int LeagueScreen::askRank() {
  std::string digits;
  for (;;) {
    printKeyLine(console, "The club's rank in the table (1 to 20), then Enter: " + digits);
    const std::string key = readKey(console);
    if (key == "\x1b") return 0;
    if (key == "\r") break;
    if (key == "\b" && !digits.empty()) digits.pop_back();
    // Two digits are enough for the ranks and keep stoi within its range. "07" is taken as 7,
    // while "25" is turned down by the range check below.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && digits.size() < 2) digits += key;
  }
  const int rank = digits.empty() ? 0 : std::stoi(digits);
  return rank >= 1 && rank <= LeagueSize ? rank : 0;
}

// False only for the keys that leave. A letter whose callback is not set falls through to the
// paging below, where it changes nothing.
bool LeagueScreen::press(const std::string& key) {
  if (key == "Q" || key == "\x1b") return false;
  if (key == "S" && showSquad) {
    // The rank typed is an index into the same table that is drawn, counted from 1. With no valid
    // rank nothing opens, but the key still counts as handled, and the redraw wipes the prompt.
    if (const int rank = askRank(); rank != 0) showSquad(league.table()[rank].club);
    return true;
  }
  if (key == "L" && showLeaders) {
    showLeaders();
    return true;
  }
  if (key == "A" && showAwards) {
    showAwards();
    return true;
  }
  const std::string pageDown{'\0', 'Q'};
  const std::string pageUp{'\0', 'I'};
  // Paging forward stops at the last week that has matches, so playoff rounds without any yet
  // cannot be reached. FinalWeek is tested first, so no week beyond it is asked for.
  if ((key == "N" || key == pageDown || key == " ") && week < FinalWeek &&
      league.matchesOf(week + 1) > 0)
    ++week;
  if ((key == "B" || key == pageUp) && week > 1) --week;
  return true;
}

void LeagueScreen::draw() {
  drawSuiteScreen(console, " T H E   L E A G U E   SEASON" + numberText(int{league.season}) +
                               ":  THE TABLE OF THE REGULAR SEASON ");
  drawTable();
  drawResults();
  printTitle(console, 24, " N B Q, or F1 for help ");
  printKeyLine(console, LeagueKeys);
}

void LeagueScreen::drawTable() {
  const Table<Standing, LeagueSize> t = league.table();
  for (const int column : Columns) {
    printBar(console, 5, column, "  # CLUB         W  L  T  PF  PA STK ");
  }
  for (int r = 1; r <= LeagueSize; ++r) {
    const Standing& s = t[r];
    // Ranks 1 to 10 stand on the left and 11 to 20 on the right. Rank 13 goes to column 42, row 6
    // + 12 % 10 = 8.
    const int column = Columns[r <= LeagueSize / 2 ? 0 : 1];
    const int row = TableRow - 1 + (r - 1) % (LeagueSize / 2);
    // Brown has two meanings in a row: on the rank it marks a playoff place, on the name the
    // manager's own club. They are printed apart so that each keeps its own colour.
    printAt(console, row, column, number(r, 3), r <= PlayoffClubs ? Figures : Text);
    printAt(console, row, column + 4, leftAligned(league.name(s.club), 11),
            s.club == league.club ? Figures : Text);
    // The widths 2, 3, 3, 4 and 4 set the figures under W, L, T, PF and PA of the bar, so the two
    // change together.
    printAt(console, row, column + 15,
            number(s.won, 2) + number(s.lost, 3) + number(s.tied, 3) + number(s.pointsFor, 4) +
                number(s.pointsAgainst, 4) + " " + s.streak);
  }
}

void LeagueScreen::drawResults() {
  printTitle(console, ResultRow - 2, weekTitle(week));
  int k = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    const LeagueMatch& m = league.matches[i];
    if (m.week != week) continue;
    // Five matches fill a column. The sixth found has k = 5 and starts the right one, at row 19,
    // column 43. k counts the matches of this week only, not the index in the league.
    const int row = ResultRow + k % 5;
    const int column = Columns[k / 5 == 0 ? 0 : 1] + 1;
    printAt(console, row, column, matchLine(league, m), m.involves(league.club) ? Figures : Text);
    ++k;
  }
  if (k == 0) printAt(console, ResultRow, Columns[0] + 1, "Not drawn yet");
}

namespace {

// Both lists are read with the same index as the tallies, so their order must be that of the
// counts. The bars in drawScoutedCalls repeat the order in their headings and must change with
// them.
constexpr const char* PlayShort[] = {"inside", "outside", "short", "long", "action", "screen"};
constexpr const char* DefenceShort[] = {"run stop", "balanced", "pass rush", "prevent", "blitz"};

// One row of counts, the most frequent in brown: what the manager should expect.
void printCounts(Console& console, int row, int column, const int* counts, int count, int width) {
  // The highest count is found before anything is printed. Counts level at the top are all brown;
  // in a row of zeros none is, as nothing can be expected from it.
  int most = 0;
  for (int k = 0; k < count; ++k) most = std::max(most, counts[k]);
  for (int k = 0; k < count; ++k) {
    printAt(console, row, column + k * width, number(counts[k], static_cast<std::size_t>(width)),
            most > 0 && counts[k] == most ? Figures : Text);
  }
}

}  // namespace

void drawScoutedCalls(Console& console, const League& league, int opponent,
                      const std::vector<ScoutedClub>& scouted) {
  const ScoutedClub* met = scoutedClub(scouted, opponent);
  const ScoutedClub all = everyClub(scouted);
  // A reference to either the club's own tally or the sum over all clubs. The sum is a local kept
  // for the whole function, so the reference stays valid while drawing.
  const ScoutedClub& shown = met != nullptr ? *met : all;
  if (met != nullptr) {
    printTitle(console, 16,
               " HOW " + std::string(league.name(opponent)) + " HAVE CALLED AGAINST YOUR CALLS ");
  } else {
    printTitle(console, 16, " NOT MET YET: HOW THE LEAGUE HAS CALLED AGAINST YOURS ");
  }
  // Leaves before the bars are drawn, so a tally without plays shows one sentence instead of two
  // grids of zeros.
  if (shown.plays() == 0) {
    printAt(console, 18, 6, "No play of yours called yet this season.");
    return;
  }
  // Inside the frame (columns 3 to 78): the club's plays on the left, its defences right.
  printBar(console, 17, 3, "YOUR PLAY  STOP  BAL RUSH PREV BLTZ");
  printBar(console, 17, 41, "YOUR DEFENCE  IN OUT  SH  LO  PA  SC");
  // Each row is one of the manager's plays, and the counts across it are the defences that
  // answered. Five counts of width 5 from column 13 end at column 37, before the right half at 41.
  for (int p = 0; p < TallyPlays; ++p) {
    printAt(console, 18 + p, 4, PlayShort[p]);
    printCounts(console, 18 + p, 13, shown.defenceCalls[p], TallyDefences, 5);
  }
  // The other way round: a row for each of the manager's defences, with the plays run against it.
  // Its five rows end at row 22, which leaves row 23 for the total.
  for (int d = 0; d < TallyDefences; ++d) {
    printAt(console, 18 + d, 42, DefenceShort[d]);
    printCounts(console, 18 + d, 53, shown.offenceCalls[d], TallyPlays, 4);
  }
  printAt(console, 23, 42, commaNumber(shown.plays()) + " plays counted");
}

void showScoutingReport(Console& console, const League& league, int week,
                        const std::vector<ScoutedClub>& scouted,
                        const std::function<std::string(int club)>& leaders) {
  // Null when the club has no match in that week; the callback then prints a sentence and touches
  // nothing that depends on an opponent.
  const LeagueMatch* next = league.clubMatch(week, league.club);
  showUntilAnyKey(
      console, "Any key: back to the office  F1 ?: help", " THE SCOUTING REPORT ",
      {"The club you meet next: its strength (on the players' ability scale),",
       "its record and points, how it plays, and its last results.", "",
       "Below, how it has called against your calls this season: for each of",
       "your plays the defences it answered with, for each of your defences",
       "the plays it ran (IN OUT inside and outside runs, SH LO short and long",
       "passes, PA play action, SC screens), its most frequent in brown. A club",
       "not met yet shows every club's calls against yours.", "", "Any key  back to the office",
       "F1 ?     this help"},
      [&] {
        drawSuiteScreen(console, " T H E   S C O U T I N G   R E P O R T ");
        if (next == nullptr) {
          printAt(console, 8, 6, "No opponent to scout: the club has no match to come.");
          return;
        }
        const int other = next->home == league.club ? next->away : next->home;
        const LeagueClubRow& club = league.clubs[other];
        const LeagueClubRow& own = league.clubs[league.club];
        const Table<Standing, LeagueSize> t = league.table();
        int rank = 0;
        // The table is ordered by rank, not by club, so the opponent's place has to be searched
        // for. The index where it is found serves both as its rank and to reach its standing,
        // which relies on the opponent having a row.
        for (int r = 1; r <= LeagueSize; ++r) rank = t[r].club == other ? r : rank;
        const Standing& s = t[rank];
        const std::string round(roundName(week));
        printTitle(console, 5,
                   " WEEK" + numberText(week) + (round.empty() ? "" : ", THE " + round) + " v " +
                       std::string(league.name(other)) + " ");
        printAt(console, 7, 6, "Strength");
        printAt(
            console, 7, 24,
            commaNumber(int{club.strength}) + "   (yours " + commaNumber(int{own.strength}) + ")",
            Figures);
        printAt(console, 7, 48, "Plays at");
        printAt(console, 7, 58, next->home == other ? "home" : "your ground", Figures);
        printAt(console, 8, 6, "Record");
        printAt(console, 8, 24,
                "Won" + numberText(s.won) + " Lost" + numberText(s.lost) + " Tied" +
                    numberText(s.tied) + "  " + commaNumber(rank) + ". in the table",
                Figures);
        printAt(console, 9, 6, "Points");
        printAt(console, 9, 24,
                commaNumber(s.pointsFor) + " for, " + commaNumber(s.pointsAgainst) + " against",
                Figures);
        printAt(console, 10, 6, "Its style");
        printAt(console, 10, 24,
                std::string(offenceName(club.offence)) + " offence, " +
                    std::string(defenceName(club.defence)) + " defence",
                Figures);
        // The callback is optional, and calling an empty std::function would throw. No callback
        // and no leaders both end as an empty text, and the line is left out.
        const std::string leading = leaders ? leaders(other) : "";
        if (!leading.empty()) {
          printAt(console, 11, 6, "Its leaders");
          printAt(console, 11, 24, cut(leading, 55), Figures);
        }
        printAt(console, 12, 6, "Its last results:");
        int row = 12;
        // Goes back from the week before the match, newest first, and stops after rows 12 to 14. A
        // week without a played match uses no row: before week 6, with matches played in weeks 5,
        // 3 and 2, those three are shown.
        for (int w = week - 1; w >= 1 && row <= 14; --w) {
          const LeagueMatch* m = league.clubMatch(w, other);
          if (m == nullptr || m->played == 0) continue;
          printAt(console, row++, 26, "WEEK" + numberText(w) + " " + matchLine(league, *m));
        }
        // The row moves on only when a result is printed, so 12 here means that none was found.
        if (row == 12) printAt(console, row, 26, "no match yet this season");
        drawScoutedCalls(console, league, other, scouted);
      });
}

}  // namespace sideline::suite
