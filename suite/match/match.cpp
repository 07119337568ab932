// MATCH: loading the match, seeding the period, storing what it added and showing it.
#include "suite/match/match.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/console/furniture.h"
#include "common/data/season_control.h"
#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"
#include "common/program/program.h"
#include "suite/league/league.h"
#include "suite/match/box_score.h"
#include "suite/players/names.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;

// Limits that keep every record within its length also once the hub rewrites it in print
// style (a number takes its digits and three characters there).
constexpr long MostCount = 999;
constexpr long MostYards = 9999;
constexpr long FewestYards = -999;
constexpr long MostLongest = 99;
constexpr long MostTouchdowns = 99;
constexpr long MostTeamFigure = 9999;
constexpr Real MostSacks = 999;

Int capped(long value, long low, long high) {
  return static_cast<Int>(std::clamp(value, low, high));
}

constexpr const char* PeriodNames[] = {"FIRST QUARTER", "SECOND QUARTER", "THIRD QUARTER",
                                       "FOURTH QUARTER", "OVERTIME"};

}  // namespace

void notePlay(LeaderHalf& half, int gain, bool touchdown) {
  half.lg = half.no == 0 ? static_cast<Int>(gain) : std::max(half.lg, static_cast<Int>(gain));
  half.no = capped(long{half.no} + 1, 0, MostCount);
  half.yds = capped(long{half.yds} + gain, FewestYards, MostYards);
  if (touchdown) half.td = capped(long{half.td} + 1, 0, MostTouchdowns);
}

void addLeaderFigures(LeaderHalf& half, const LeaderHalf& add) {
  if (add.no <= 0) return;
  const long longest = half.no > 0 ? std::max(half.lg, add.lg) : add.lg;
  half.no = capped(long{half.no} + add.no, 0, MostCount);
  half.yds = capped(long{half.yds} + add.yds, FewestYards, MostYards);
  half.lg = capped(longest, -MostLongest, MostLongest);
  half.td = capped(long{half.td} + add.td, 0, MostTouchdowns);
}

void addPassingFigures(PassingHalf& half, const PassingHalf& add, int itemCount, int longestItem,
                       int yardsItem) {
  for (int i = 1; i <= itemCount; ++i) {
    if (i == longestItem) {
      half[i] = capped(std::max(half[i], add[i]), 0, MostLongest);
    } else if (i == yardsItem) {
      half[i] = capped(long{half[i]} + add[i], FewestYards, MostYards);
    } else {
      half[i] = capped(long{half[i]} + add[i], 0, MostCount);
    }
  }
}

void Match::run() {
  loadMatch();
  callingPlays = !letsMatchesRun(book);
  if (periodToPlay()) {
    loadState();
    // Each play is a step of its own: a period stopped in the middle resumes there. Kept,
    // not flushed: a power cut goes back to the period's start at most, the period's end is
    // flushed below.
    // The tally in the state stands still through the period: its lines are formed once.
    afterStep = [this, tallyLines = tallyText(state.scouted)] {
      MatchState underWay = state;
      underWay.calls = ball.calls;
      storeMatchState(files, underWay, tallyLines);
      files.keepStep();
    };
    playPeriod();
    storeMatch();
    storePeriodLines();
    storeMatchState(files, state);
    files.commitStep();
    showPeriod();
  }
  handOff(files, "during");
}

void Match::loadMatch() {
  clubNames = loadClubNames(files);
  loadSquad(files, squad);
  loadLineUp(files, lineUp);
  book = loadSeasonBook(files);
  // The league names a playoff week's opponent, the book every other; and where the match is
  // played and how the opponents play, when it has the week.
  const int w = book.control.matchWeek;
  week = opponentOfWeek(book, w);
  if (leagueFileExists(files)) {
    const League league = loadLeague(files);
    const WeekRecord playoff = weekOpponent(league, book, w);
    if (isKnockoutWeek(w) && playoff.opponent != 0) week = playoff;
    if (const LeagueMatch* m = league.clubMatch(w, league.club)) {
      clubAtHome = m->home == league.club;
      const int other = clubAtHome ? m->away : m->home;
      if (isLeagueClub(other)) {
        opponentOffence = league.clubs[other].offence;
        opponentDefence = league.clubs[other].defence;
      }
      // The opponents' players get their lines of the match where the league has squads.
      if (isLeagueClub(other) && isLeagueClub(league.club) && squadsFileExists(files)) {
        const LeagueSquads squads = loadSquads(files);
        boxClubs = {league.club, other};
        clubIds = placeIds(squads, league.club);
        opponentIds = placeIds(squads, other);
        leagueNextId = squads.nextId;
        creditOpponents(squads, other);
      }
    }
  }
  loadMatchReport(files, header, scoringLines);
  loadTeamStats(files, teamStats);
  period = header.matchStage;
  firstNewLine = std::clamp(int{header.scoringLineCount}, 0, MaxScoringLines) + 1;
  header.scoringLineCount = static_cast<Int>(firstNewLine - 1);
}

// The period's lines of both sides' players join the match's lines under way, which the
// week's close takes into the league's box score; the first period counts each a game.
void Match::storePeriodLines() {
  if (!opponentsCredited) return;
  PlayerBook lines = loadOrNewPlayerLines(files, book.season(), leagueNextId);
  MatchBox box;
  const auto [club, opponents] = boxClubs;
  if (period == 1) {
    addGames(lineUp, club, clubIds, box);
    addGames(opponentLineUp, opponents, opponentIds, box);
  }
  addPeriodToBox(*this, club, clubIds, opponents, opponentIds, box);
  const int w = book.control.matchWeek;
  for (const auto& [key, line] : box.lines) {
    lines.underWay[UnderWayKey{w, key.first, key.second}].add(line);
  }
  storePlayerLines(files, lines);
}

bool Match::periodToPlay() const {
  return period >= 1 && period <= OvertimePeriod && header.matchOver != 1 &&
         header.reportItem3 < period;
}

void Match::loadState() {
  MatchState loaded;
  int format = 0;
  const bool kept = loadMatchState(files, loaded, &format);
  const std::string finding = kept ? matchStateFinding(loaded, format) : "";
  if (!finding.empty()) throw Failure("MATCHST.DAT " + finding);
  // A league without the file (made before it) draws its seed once, and keeps it from now on.
  const std::uint32_t seed =
      kept ? loaded.seed : static_cast<std::uint32_t>(console.clockSeconds() * 100) * 2654435761u;
  const int season = book.season();
  const int w = book.control.matchWeek;
  if (kept && loaded.season == season && loaded.week == w) {
    state = loaded;
  } else {
    state = newMatchState(seed, season, w, Side::Club);
    state.period = 0;  // the first period tosses the coin
    // The season's scouting goes on into its next match.
    if (kept && loaded.season == season) state.scouted = loaded.scouted;
  }
}

void Match::storeMatch() {
  storeTeamStats();
  storeLeaderFile("RUS", figures.rushing);
  storeLeaderFile("REC", figures.receiving);
  storeLeaderFile("INT", figures.interceptions);
  storeLeaderFile("PUN", figures.puntReturns);
  storeLeaderFile("KIC", figures.kickReturns);
  storeSacks();
  const int q = passer();
  if (q >= 3 && q <= 5) storePassingRecord(q - 2, figures.passer);
  storePassingRecord(KickerRecord, figures.kicker);
  storePassingRecord(PunterRecord, figures.punter);
  storeMatchReport();
}

void Match::storeTeamStats() {
  for (int k = 1; k <= TeamStatCount; ++k) {
    TeamStat& s = teamStats[k];
    const TeamStat& add = figures.team[k];
    s.seasonClub = capped(long{s.seasonClub} + add.matchClub, -MostTeamFigure, MostTeamFigure);
    s.matchClub = capped(long{s.matchClub} + add.matchClub, -MostTeamFigure, MostTeamFigure);
    s.seasonOpponents =
        capped(long{s.seasonOpponents} + add.matchOpponents, -MostTeamFigure, MostTeamFigure);
    s.matchOpponents =
        capped(long{s.matchOpponents} + add.matchOpponents, -MostTeamFigure, MostTeamFigure);
  }
  sideline::storeTeamStats(files, teamStats);
}

void Match::storeLeaderFile(std::string_view kind, const Table<LeaderHalf, SquadSize>& adds) {
  files.openRecordFile(File, leaderFileName(kind), LeaderRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    if (adds[p].no <= 0) continue;
    files.loadRecord(File, p);
    LeaderRecord record = readLeaderRecord(files, File);
    addLeaderFigures(record.season, adds[p]);
    addLeaderFigures(record.match, adds[p]);
    files.loadRecord(File, p);
    writeLeaderRecord(files, File, record);
    files.storeRecord(File, p);
  }
  files.closeFile(File);
}

void Match::storeSacks() {
  files.openRecordFile(File, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    if (figures.sacks[p] <= 0) continue;
    files.loadRecord(File, p);
    SackRecord record = readSackRecord(files, File);
    record.season = std::min(record.season + figures.sacks[p], MostSacks);
    record.match = std::min(record.match + figures.sacks[p], MostSacks);
    files.loadRecord(File, p);
    writeSackRecord(files, File, record);
    files.storeRecord(File, p);
  }
  files.closeFile(File);
}

void Match::storePassingRecord(int record, const PassingHalf& adds) {
  const int items = passingItemCount(record);
  bool any = false;
  for (int i = 1; i <= items; ++i) any = any || adds[i] != 0;
  if (!any) return;
  const int longestItem = record == KickerRecord ? 5 : record == PunterRecord ? 3 : 0;
  const int yardsItem = record == KickerRecord ? 0 : record == PunterRecord ? 2 : 3;
  files.openRecordFile(File, PassingFile, PassingRecordLength);
  files.loadRecord(File, record);
  PassingHalf season = readPassingHalf(files, File, items);
  PassingHalf match = readPassingHalf(files, File, items);
  addPassingFigures(season, adds, items, longestItem, yardsItem);
  addPassingFigures(match, adds, items, longestItem, yardsItem);
  std::vector<Item> values;
  for (int i = 1; i <= items; ++i) values.emplace_back(int{season[i]});
  for (int i = 1; i <= items; ++i) values.emplace_back(int{match[i]});
  files.loadRecord(File, record);
  files.writeItems(File, values);
  files.storeRecord(File, record);
  files.closeFile(File);
}

// The scoring lines first and record 1 last: record 1 names the period as played.
void Match::storeMatchReport() {
  files.openRecordFile(File, MatchReportFile, MatchReportRecordLength);
  for (int e = firstNewLine; e <= header.scoringLineCount; ++e) {
    files.loadRecord(File, e + 1);
    files.writeItems(File, {scoringLines[e]});
    files.storeRecord(File, e + 1);
  }
  header.reportItem3 = static_cast<Int>(period);
  if (decided) header.matchOver = 1;
  files.loadRecord(File, 1);
  writeMatchReportHeader(files, File, header);
  files.storeRecord(File, 1);
  files.closeFile(File);
}

std::string Match::teamName(Side side) const {
  return side == Side::Club ? clubNames.clubName : std::string(opponentName(week.opponent));
}

std::string Match::scoreText() const {
  return commaNumber(int{header.clubPoints}) + "-" + commaNumber(int{header.opponentPoints});
}

void Match::showPeriod() {
  showUntilAnyKey(console, "Any key: back to the hub  F1 ?: help", " THE END OF A PERIOD ",
                  {"Any key  back to the hub: its screens show the period just played,",
                   "         and H plays the next period", "F1 ?     this help"},
                  [this] { drawPeriod(); });
}

void Match::drawPeriod() {
  // The play screens' banner would show the score of the last call; the hub's stays as it is.
  if (callingPlays) {
    drawSuiteScreen(console, scoreBanner());
  } else {
    drawFrame(console);
  }
  std::string title;
  if (header.matchOver == 1) {
    title = " FINAL ";
  } else if (period == 2) {
    title = " HALF TIME ";
  } else if (period == RegularPeriods) {
    title = " END OF THE FOURTH QUARTER: A TIE, OVERTIME FOLLOWS ";
  } else {
    title = " END OF THE " + std::string(PeriodNames[period - 1]) + " ";
  }
  printTitle(console, 5, title);
  printTitle(console, 8, scoreBanner());
  printAt(console, 10, 10, "Scoring in the " + std::string(PeriodNames[period - 1]) + ":");
  // Every score of the period, also those the hub's lines hold together.
  int row = 11;
  const int shown = static_cast<int>(periodScores.size());
  for (int k = std::max(0, shown - 8); k < shown; ++k, ++row) {
    const std::string& entry = periodScores[static_cast<std::size_t>(k)];
    const std::size_t bar = entry.find('|');
    const std::string text =
        entry.substr(0, bar) + "  " + (bar == std::string::npos ? "" : entry.substr(bar + 1));
    printAt(console, row, 12, cut(text, 64), Figures);
  }
  if (shown == 0) printAt(console, row, 12, "No score", Figures);
  const OwnFigures& club = ball.own[0];
  const OwnFigures& them = ball.own[1];
  auto possession = [](int seconds) { return periodClockText(seconds); };
  printAt(console, 19, 10,
          "In the match: penalties " + std::to_string(club.penalties) + "-" +
              std::to_string(them.penalties) + ", time of possession " +
              possession(club.possessionSeconds) + " - " + possession(them.possessionSeconds));
  if (callingPlays && playLineCount > 0) {
    printAt(console, 21, 10, "The last play:");
    printAt(console, 22, 10, cut(playLines[playLineCount], 68));
  }
}

}  // namespace sideline::suite
