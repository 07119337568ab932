// ROUNDUP: the week's result into the book, then the roundup screen.
#include "suite/season/roundup.h"

#include <algorithm>
#include <array>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "common/program/program.h"
#include "suite/league/schedule.h"
#include "suite/players/names.h"
#include "suite/screen/suite_screen.h"
#include "suite/week/league_week.h"

namespace sideline::suite {

namespace {

// The rows 19 to 21 hold them; a larger number moves the list down the screen.
constexpr int MvpShown = 3;

// Equal points fall through both tests and read as a tie.
std::string verdict(const WeekRecord& week, const std::string& club) {
  if (week.pointsFor > week.pointsAgainst) return "A win for the " + club;
  if (week.pointsFor < week.pointsAgainst) return "A defeat for the " + club;
  return "A tie";
}

}  // namespace

// The loading and the closing of the week stand outside the drawing callback. Coming back from the
// help therefore draws the screen again without closing the week a second time.
void Roundup::run() {
  loadRoundup();
  showUntilAnyKey(
      console, "Any key: back to the office  F1 ?: help", " THE MATCH ROUNDUP ",
      {"The week's final score, the season's record and the most", "valuable players so far.", "",
       "Any key  back to the office", "F1 ?     this help"},
      [this] { showRoundup(); });
  handOff(files, "OFFICE");
}

// The order matters: closeWeek needs the names, the book and the report, and the league is fetched
// after it so that the screen shows the league with the week closed. The commit comes last and
// takes in both steps.
void Roundup::loadRoundup() {
  clubNames = loadClubNames(files);
  loadSquad(files, squad);
  book = loadSeasonBook(files);
  report = loadMatchReportHeader(files);
  // The week closed (the league's other matches with it) stays closed even if the roundup's
  // screen is never left.
  closeWeek(files, book, report, clubNames);
  league = loadOrMakeLeague(files, book, clubNames);
  files.commitStep();
}

void Roundup::showRoundup() {
  drawSuiteScreen(console,
                  " " + clubNames.nameText2 + "   SEASON" + numberText(book.season()) + " ");
  printTitle(console, 5, " M A T C H   R O U N D U P ");
  const int w = book.lastWeek();
  // The pointer may be null, which the test further down treats like a week without a result.
  const WeekRecord* week = book.week(w);
  WeekRecord playoff;
  // In a knockout week the result is taken from the league's match instead of the season book.
  // Without a match of the club, the book's record stays in use.
  if (const LeagueMatch* m = league.clubMatch(w, league.club); isKnockoutWeek(w) && m) {
    // The points are turned to the club's view: if it plays away and the match ends 24 to 17 for
    // the home side, its record reads 17 for and 24 against. The strength is not shown here and is
    // set to 0.
    const bool home = m->home == league.club;
    playoff =
        WeekRecord{home ? m->away : m->home, 0, m->played, home ? m->homePoints : m->awayPoints,
                   home ? m->awayPoints : m->homePoints};
    week = &playoff;
  }
  if (week != nullptr && week->played != 0) {
    // A week without a round name is headed by its number.
    const std::string round(roundName(w));
    printTitle(console, 8, round.empty() ? "WEEK" + numberText(w) : " THE " + round + " ");
    printTitle(console, 10,
               " " + clubNames.clubName + numberText(int{week->pointsFor}) + "     " +
                   std::string(league.name(week->opponent)) + numberText(int{week->pointsAgainst}) +
                   " ");
    const std::string text = verdict(*week, clubNames.clubName);
    printAt(console, 12, titleColumn(40, text), text, Figures);
    showPlayoffNews(w);
  } else {
    printAt(console, 10, 30, "No match result this week");
  }
  const SeasonResults r = book.results();
  const std::string record = "Season record:  Won" + numberText(r.won) + "   Lost" +
                             numberText(r.lost) + "   Tied" + numberText(r.tied);
  printAt(console, 15, titleColumn(40, record), record);

  // Place numbers are sorted, not the squad itself, whose order has a meaning elsewhere. The
  // stable sort keeps equal players in place order: with 3 points each, place 4 stands before
  // place 9.
  std::array<int, SquadSize> places{};
  for (int p = 1; p <= SquadSize; ++p) places[static_cast<std::size_t>(p - 1)] = p;
  std::stable_sort(places.begin(), places.end(),
                   [&](int a, int b) { return squad[a].mvpPoints > squad[b].mvpPoints; });
  printAt(console, 18, 20, "Most valuable players of the season:");
  for (int k = 0; k < MvpShown; ++k) {
    const SquadPlayer& player = squad[places[static_cast<std::size_t>(k)]];
    // The list runs downwards, so the first player without points ends it; early in a season the
    // heading may stand alone.
    if (player.mvpPoints <= 0) break;
    // A name of 18 characters with a two-letter position ends at column 46, clear of the figures
    // at column 50.
    printAt(console, 19 + k, 24, cut(player.name, 18) + " (" + player.position + ")");
    printAt(console, 19 + k, 50,
            numberText(int{player.mvpPoints}) + (player.mvpPoints == 1 ? " point" : " points"),
            Figures);
  }
}

}  // namespace sideline::suite

namespace sideline::suite {

// After the regular season: whether the club is in the playoffs, through, out or champion.
void Roundup::showPlayoffNews(int week) {
  // Before the last regular week there is no playoff news to tell.
  if (week < SeasonWeeks) return;
  std::string news;
  // The title is tested first, then whether the club is out, then its next round. In the last
  // regular week an eliminated club gets the short text, because no champion is known yet.
  if (league.champion() == league.club) {
    news = "CHAMPIONS OF THE LEAGUE";
  } else if (league.clubEliminated()) {
    news = week == SeasonWeeks
               ? "Out of the playoffs"
               : "Out of the playoffs; champion: " + std::string(league.name(league.champion()));
  } else if (const int next = league.clubPlayoffWeek(); next != 0) {
    news = "On to the " + std::string(roundName(next)) + ": seed" +
           numberText(league.playoffSeed(league.club));
  }
  // With none of the three cases true the text stays empty and row 13 is left alone.
  if (!news.empty()) printAt(console, 13, titleColumn(40, news), news, Figures);
}

}  // namespace sideline::suite
