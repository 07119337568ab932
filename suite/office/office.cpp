// The front office: what the season book, the match report and the intake say, the screen,
// and the hand-offs to the hub, the camp and the statistics.
#include "suite/office/office.h"

#include "common/data/season_control.h"
#include "common/numbers/number_text.h"
#include "common/program/program.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "suite/league/schedule.h"
#include "suite/match/match.h"
#include "suite/office/line_up_screen.h"
#include "suite/office/office_backup.h"
#include "suite/office/office_leaders.h"
#include "suite/office/office_league.h"
#include "suite/office/office_roster.h"
#include "suite/players/intake.h"
#include "suite/players/line_up.h"
#include "suite/players/names.h"
#include "suite/screen/suite_screen.h"
#include "suite/season/season_history.h"
#include "suite/week/league_week.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;
constexpr int OptionColumn = 48;

std::string weekText(int week) {
  return "WEEK" + numberText(week);
}

}  // namespace

void Office::run() {
  random.seedFromClock(console.clockSeconds());
  loadOffice();
  drawOffice();
  for (;;) {
    const std::string key = promptForKey(console, " Choose an option ");
    OfficeStep step;
    if (!stepOfKey(key, step)) continue;
    if (step == OfficeStep::Quit) return;
    carryOut(step);
  }
}

void Office::loadOffice() {
  clubNames = loadClubNames(files);
  book = loadSeasonBook(files);
  report = loadMatchReportHeader(files);
  Rookies rookies;
  rookiesFlag = loadRookies(files, rookies);
  loadSquad(files, squad);
  loadLineUp(files, lineUp);
  closeWeek(files, book, report, clubNames);
  // A league from before the league file gets one, made from the book.
  const bool leagueKnown = leagueFileExists(files);
  league = loadOrMakeLeague(files, book, clubNames);
  if (!leagueKnown) storeLeague(files, league);
  if (book.resetHasRun()) startNewSeason();
  files.commitStep();
  // The camp wrote the new squad but the reset never ran (stopped between the two): the
  // reset comes next, never a second draft and camp.
  if (campFinishedResetDue()) handOff(files, "ROLLOVER");
}

// A club's squad from the league table: the club's own roster, or another's from the league's
// squads (made in memory from the seed for a league whose week has not closed since).
void Office::showClubSquad(int club) {
  Roster roster(console, files);
  if (club == league.club) {
    roster.run();
    return;
  }
  League copy = league;
  const LeagueSquads squads = loadOrMakeSquads(files, copy, squad);
  roster.loadClub(squads, club, league.name(club));
  roster.show();
}

// The league's players and their lines as the files hold them (a league from before the
// lines: none yet; before the squads: made in memory from the seed).
Office::LeaguePlayers Office::leaguePlayers() {
  League copy = league;
  LeagueSquads squads = loadOrMakeSquads(files, copy, squad);
  PlayerBook lines = loadOrNewPlayerLines(files, book.season(), squads.nextId);
  return LeaguePlayers{std::move(lines), PlayerDirectory(squads, squad)};
}

bool Office::campFinishedResetDue() const {
  return hasFlag(book, CampUnderWay) && rookiesFlag == 0 && !book.resetHasRun() && seasonFinished();
}

// The hub has started a period (dur.dat advanced) that MATCH has not played: MATCH plays it
// now, so the hub never advances twice over one period.
bool Office::periodAwaitingMatch() const {
  return report.matchStage >= 1 && report.matchStage <= OvertimePeriod && report.matchOver != 1 &&
         report.reportItem3 < report.matchStage;
}

// The reset of the last season has run: the book starts again with a new schedule.
void Office::startNewSeason() {
  book.control.carriedA = checkedInt(long{book.control.carriedA} + 1);
  setFlag(book, CampUnderWay, false);
  // The squad and line-up were loaded with the office, just before; the camp may have signed
  // new players to the club, and the other clubs turn the season themselves.
  LeagueSquads squads = loadOrMakeSquads(files, league, squad);
  // The season's players' lines start afresh (the history took the last season's at the
  // draft); every identity from here on is a rookie's, the camp's signings among them.
  PlayerBook lines;
  lines.firstRookie = squads.nextId;
  syncClubIds(squads, squad);
  turnLeagueSquads(squads, league, random);
  nextLeagueSeason(random, squadStrength(squad, lineUp), league, book);
  lines.season = book.season();
  storeSeasonBook(files, book);
  storeLeague(files, league);
  storeSquads(files, squads);
  storePlayerLines(files, lines);
}

bool Office::matchUnderWay() const {
  const int w = book.control.matchWeek;
  if (isKnockoutWeek(w)) {
    const LeagueMatch* m = league.clubMatch(w, league.club);
    return m != nullptr && report.matchStage != 0 && m->played == 0;
  }
  const WeekRecord* week = book.week(w);
  return week != nullptr && report.matchStage != 0 && week->played == 0;
}

int Office::nextWeek() const {
  if (book.nextWeek() <= SeasonWeeks) return book.nextWeek();
  return league.clubPlayoffWeek();
}

bool Office::seasonFinished() const {
  return book.seasonOver() && league.champion() != 0;
}

bool Office::weekOffered() const {
  return matchUnderWay() || nextWeek() != 0;
}

bool Office::campOffered() const {
  if (matchUnderWay()) return false;
  return rookiesFlag != 0 || book.weeksPlayed() == 0;
}

bool Office::draftOffered() const {
  return !matchUnderWay() && seasonFinished() && rookiesFlag == 0;
}

bool Office::stepOfKey(const std::string& key, OfficeStep& step) const {
  if (key == "P" && weekOffered()) {
    step = matchUnderWay() ? OfficeStep::ContinueMatch : OfficeStep::PlayWeek;
  } else if (key == "T" && campOffered()) {
    step = OfficeStep::Camp;
  } else if (key == "D" && draftOffered()) {
    step = OfficeStep::Draft;
  } else if (key == "S") {
    step = OfficeStep::Statistics;
  } else if (key == "L") {
    step = OfficeStep::Roster;
  } else if (key == "M") {
    step = OfficeStep::MatchSetting;
  } else if (key == "G") {
    step = OfficeStep::League;
  } else if (key == "O" && !matchUnderWay() && nextWeek() != 0) {
    step = OfficeStep::Scouting;
  } else if (key == "U" && !matchUnderWay()) {
    step = OfficeStep::LineUpHelper;
  } else if (isHelpKey(key)) {
    step = OfficeStep::Help;
  } else if (key == "Q") {
    step = OfficeStep::Quit;
  } else {
    return false;
  }
  return true;
}

void Office::carryOut(OfficeStep step) {
  switch (step) {
    case OfficeStep::PlayWeek:
      playNextWeek();
    case OfficeStep::ContinueMatch:
      handOff(files, periodAwaitingMatch() ? "MATCH" : "during");
    case OfficeStep::Draft:
      draftAndGoToCamp();
    case OfficeStep::Camp:
      handOff(files, "DRILLS");
    case OfficeStep::Statistics:
      handOff(files, "STATS");
    case OfficeStep::Roster: {
      Roster roster(console, files);
      roster.run();
      drawOffice();
      return;
    }
    case OfficeStep::MatchSetting:
      toggleMatchSetting(files, book);
      drawOffice();
      return;
    case OfficeStep::League: {
      LeagueScreen screen(console, league, 0);
      screen.showSquad = [this](int club) { showClubSquad(club); };
      screen.showLeaders = [this] {
        const LeaguePlayers players = leaguePlayers();
        LeadersScreen leaders(console, league, players.lines, players.directory);
        leaders.run();
      };
      screen.showAwards = [this] {
        const LeaguePlayers players = leaguePlayers();
        suite::showAwards(console, league, players.lines, players.directory);
      };
      screen.run();
      drawOffice();
      return;
    }
    case OfficeStep::Scouting: {
      // The match keeps the season's tally of the opponents' calls in its state file.
      MatchState kept;
      std::vector<ScoutedClub> scouted;
      if (loadMatchState(files, kept) && kept.season == book.season()) scouted = kept.scouted;
      const LeaguePlayers players = leaguePlayers();
      showScoutingReport(console, league, nextWeek(), scouted, [&](int club) {
        std::string text;
        for (const std::size_t k : {0u, 2u, 3u, 5u}) {
          const std::string one =
              clubLeaderText(players.lines, players.directory, club, LeaderCategories[k]);
          if (!one.empty()) text += (text.empty() ? "" : "  ") + one;
        }
        return text;
      });
      drawOffice();
      return;
    }
    case OfficeStep::LineUpHelper: {
      LineUpHelper helper(console, files);
      if (helper.run()) lineUp = helper.proposed;
      drawOffice();
      return;
    }
    case OfficeStep::Help:
      showHelp();
      drawOffice();
      return;
    case OfficeStep::Quit:
      return;
  }
}

// The match report is set before kick-off first and the week second, so that a stop between
// the two leaves a book in which the week just played is still the last one.
void Office::playNextWeek() {
  const int week = nextWeek();
  snapshotBeforeWeek(files, book.season(), week);
  // With the matches left to run nobody else would take an injured starter out: the fit
  // replacement goes in before the hub counts the periods played.
  if (letsMatchesRun(book) && injuredInLineUp(squad, lineUp) > 0) {
    lineUp = replaceInjured(squad, lineUp);
    storeLineUp(files, lineUp);
  }
  MatchReportHeader kickOff;
  kickOff.matchStage = BeforeKickOff;
  files.openRecordFile(File, MatchReportFile, MatchReportRecordLength);
  files.loadRecord(File, 1);
  writeMatchReportHeader(files, File, kickOff);
  files.storeRecord(File, 1);
  files.closeFile(File);
  book.control.matchWeek = static_cast<Int>(week);
  storeSeasonControl(files, book.control);
  handOff(files, "during");
}

void Office::draftAndGoToCamp() {
  // The season into the history before anything of the draft is written; a second draft
  // after a stop finds it there.
  recordSeasonHistory(files);
  snapshotBeforeDraft(files, book.season());
  // The squad as it stands now, after whatever this run of the office has changed.
  Squad drafting;
  loadSquad(files, drafting);
  Rookies rookies;
  draftIntake(random, drafting, rookies);
  storeIntake(files, rookies);
  setFlag(book, CampUnderWay, true);
  storeSeasonControl(files, book.control);
  handOff(files, "DRILLS");
}

void Office::drawOffice() {
  drawSuiteScreen(console,
                  " " + clubNames.nameText2 + "   SEASON" + numberText(book.season()) + " ");
  printTitle(console, 5, " F R O N T   O F F I C E ");
  drawWeeks();
  drawStanding();
  drawOptions();
}

void Office::drawWeeks() {
  printBar(console, 7, 5, " WK  OPPONENT      RESULT ");
  const int next = matchUnderWay() ? int{book.control.matchWeek} : nextWeek();
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const WeekRecord& week = book.weeks[w];
    const int row = 7 + w;
    if (w == next) printAt(console, row, 4, ">", Figures);
    printAt(console, row, 5, numberText(w));
    printAt(console, row, 10, cut(opponentName(week.opponent), 12));
    printAt(console, row, 24, resultText(week), Figures);
  }
}

namespace {

std::string ordinal(int n) {
  const int tens = n % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : n % 10 == 1            ? "st"
                       : n % 10 == 2            ? "nd"
                       : n % 10 == 3            ? "rd"
                                                : "th";
  return commaNumber(n) + suffix;
}

// The club's result of a league match: "W 21-14".
std::string clubResult(const League& league, const LeagueMatch& m) {
  const bool home = m.home == league.club;
  WeekRecord week{0, 0, m.played, home ? m.homePoints : m.awayPoints,
                  home ? m.awayPoints : m.homePoints};
  return resultText(week);
}

}  // namespace

void Office::drawStanding() {
  const SeasonResults r = book.results();
  printAt(
      console, 7, OptionColumn,
      "Won" + numberText(r.won) + "  Lost" + numberText(r.lost) + "  Tied" + numberText(r.tied));
  const Table<Standing, LeagueSize> table = league.table();
  int rank = 0;
  for (int k = 1; k <= LeagueSize; ++k) rank = table[k].club == league.club ? k : rank;
  if (seasonFinished()) {
    // The season's outcome: the place in the table and how far the club went.
    printAt(console, 8, OptionColumn, cut(ordinal(rank) + ", " + clubFinish(league), 31));
  } else if (book.weeksPlayed() > 0) {
    printAt(console, 8, OptionColumn,
            ordinal(rank) + " of" + numberText(LeagueSize) + " in the table");
  }
  const auto goal = static_cast<SeasonGoal>(league.goal);
  // Once the season is over, the outcome before the goal, so that the line stays whole.
  std::string goalLine =
      seasonFinished() ? (goalMet(league) ? "Goal met: " : "Goal missed: ") : "Goal: ";
  goalLine += goalText(goal);
  printAt(console, 9, OptionColumn, cut(goalLine, 31));
  const int last = book.lastWeek();
  const LeagueMatch* lastMatch = league.clubMatch(last, league.club);
  if (lastMatch != nullptr && lastMatch->played != 0) {
    const int other = lastMatch->home == league.club ? lastMatch->away : lastMatch->home;
    printAt(console, 10, OptionColumn, "Last: v " + std::string(league.name(other)));
    printAt(console, 10, OptionColumn + 20, clubResult(league, *lastMatch), Figures);
  }
  const int next = nextWeek();
  if (matchUnderWay()) {
    printAt(console, 11, OptionColumn, weekText(book.control.matchWeek) + " is under way");
  } else if (const LeagueMatch* m = league.clubMatch(next, league.club); next != 0 && m) {
    const int other = m->home == league.club ? m->away : m->home;
    const std::string round(roundName(next));
    printAt(console, 11, OptionColumn,
            cut((round.empty() ? "Next: v " : round + " v ") + std::string(league.name(other)) +
                    " (" + commaNumber(int{league.clubs[other].strength}) + ")",
                31));
  } else {
    printAt(console, 11, OptionColumn, "The season is over");
  }
  const int injured = injuredInLineUp(squad, lineUp);
  if (injured > 0 && !matchUnderWay() && next != 0) {
    // With the matches left to run P takes them out; else the manager should know before P.
    printAt(console, 12, OptionColumn,
            "! " + commaNumber(injured) +
                (letsMatchesRun(book) ? " injured: replaced at P" : " injured in the line-up: U"),
            Figures);
  }
  if (league.champion() != 0) {
    const std::string champion(league.name(league.champion()));
    printAt(console, 12, OptionColumn,
            league.champion() == league.club ? "CHAMPIONS OF THE LEAGUE!"
                                             : cut("Champion: " + champion, 31),
            Figures);
  }
}

void Office::drawOptions() {
  int row = 13;
  auto option = [&](std::string_view text) {
    printAt(console, row, OptionColumn, text);
    row += 1;
  };
  if (matchUnderWay()) {
    option("P.  CONTINUE THE MATCH");
  } else if (weekOffered()) {
    option("P.  PLAY " + weekText(nextWeek()));
  }
  if (!matchUnderWay() && nextWeek() != 0) option("O.  SCOUT THE OPPONENT");
  if (campOffered()) option("T.  TRAINING CAMP");
  if (draftOffered()) option("D.  DRAFT, THEN CAMP");
  if (!matchUnderWay()) option("U.  THE LINE-UP HELPER");
  option("G.  THE LEAGUE TABLE");
  option("S.  SEASON STATISTICS");
  option("L.  THE ROSTER");
  option(letsMatchesRun(book) ? "M.  MATCHES: LET THEM RUN" : "M.  MATCHES: CALL THE PLAYS");
  option("Q.  QUIT");
  printKeyLine(console, "The letter of an option  F1 ?: help");
}

void Office::showHelp() {
  showHelpScreen(console, " THE FRONT OFFICE ",
                 {"P    play the next match week (the playoffs too), or the match under way",
                  "O    the scouting report on the coming opponent",
                  "T    the training camp (before the first week, or with an intake)",
                  "D    once the champion is known: draft the rookie intake, then the camp",
                  "G    the league table and the results of each week",
                  "U    the line-up helper: the best line-up, written if you accept",
                  "S    the season's statistics", "L    the roster: every player of the squad",
                  "M    matches: you call every play, or the matches run by themselves",
                  "     (during a match X lets a drive run, Z the rest of the period)", "Q    quit",
                  "F1 ? this help"});
}

}  // namespace sideline::suite
