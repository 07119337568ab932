// The new-league generator: the club, its squad and line-up, the first season's schedule,
// and every data file in its format with nothing played yet.
#include "suite/newleague/league_maker.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/statistics.h"
#include "common/numbers/failure.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "suite/league/schedule.h"
#include "suite/match/match_state.h"
#include "suite/players/names.h"
#include "suite/players/squad_maker.h"

namespace sideline::suite {

std::string writeNewLeague(const std::filesystem::path& folder, std::uint32_t seed, bool force,
                           bool letMatchesRun) {
  std::error_code error;
  // The folder and any folder made above it reach the disk before the league in it.
  try {
    // The failure is thrown again with the folder's path in front, so that the message names the
    // folder the user asked for as well as the cause.
    makeFolder(folder);
  } catch (const Failure& failure) {
    throw Failure("cannot make the folder " + folder.string() + ": " + failure.what());
  }
  // This overload reports through error and answers false instead of throwing, so a path that is
  // not a directory ends in a Failure like the one above.
  if (!std::filesystem::is_directory(folder, error)) {
    throw Failure("cannot make the folder " + folder.string() + ": " + std::strerror(ENOTDIR));
  }
  std::string club;
  {
    Files files(folder);
    files.beginRun();
    try {
      // The check waits until beginRun has undone what a stopped run left, so that a half-made
      // league does not count as one already there.
      if (!force && std::filesystem::exists(findEntry(folder, SeasonControlFile), error)) {
        throw Failure(folder.string() + " already holds a league (use --force)");
      }
      LeagueMaker maker(files, seed);
      maker.makeLeague();
      if (letMatchesRun) {
        // makeLeague has already stored the control file without this setting, so the control is
        // stored a second time. Both writes belong to one run and are committed together.
        setFlag(maker.book, LetMatchesRun, true);
        storeSeasonControl(files, maker.book.control);
      }
      files.closeAllFiles();
      files.commitRun();
      // The name is copied out here because the maker ends with this block.
      club = maker.clubNames.nameText2;
    } catch (const Failure&) {
      // The refusal above arrives here too. The run is undone before the same exception goes on to
      // the caller.
      files.rollBackRun();
      throw;
    }
  }
  // The lock was this run's own: no program started from here inherits it.
  ::unsetenv(LockVariable);
  return club;
}

namespace {

// The functions below share this one file number. Each closes it before returning, so the next can
// open it.
constexpr int File = 1;

std::vector<Item> zeros(int count) {
  return std::vector<Item>(static_cast<std::size_t>(count), 0);
}

// Records are numbered from 1, and each gets the same row of zeros: 3 records of 2 items store the
// pair 0, 0 three times.
void writeZeroRecords(Files& files, std::string_view name, int length, int records, int items) {
  const std::vector<Item> cleared = zeros(items);
  files.openRecordFile(File, name, length);
  for (int r = 1; r <= records; ++r) {
    files.writeItems(File, cleared);
    files.storeRecord(File, r);
  }
  files.closeFile(File);
}

}  // namespace

LeagueMaker::LeagueMaker(Files& dataFiles, std::uint32_t seed) : files(dataFiles) {
  random.setState(stateOfSeed(seed));
  // Apart from the league's own sequence, so that the same seed still makes the same league.
  matchSeed = ((seed ^ 0x5BD1E995u) * 2654435761u ^ seed >> 13) & 0x3FFFFFFFu;
}

void LeagueMaker::makeLeague() {
  makeTables();
  writeFiles();
}

// The order matters: the line-up is picked from the squad, and the schedule needs the club's
// names, the squad and the line-up. The steps that draw share one random sequence, so swapping
// them would change the league a seed gives.
void LeagueMaker::makeTables() {
  makeClub();
  makeSquad();
  makeLineUp();
  makeSchedule();
}

void LeagueMaker::makeClub() {
  const auto clubs = leagueClubs();
  const LeagueClub& club =
      clubs[static_cast<std::size_t>(randomWhole(random, 0, static_cast<int>(clubs.size()) - 1))];
  clubNames.clubName = std::string(club.nickname);
  clubNames.nameText2 = std::string(club.city) + " " + std::string(club.nickname);
  clubNames.nameText3 = std::string(club.city);
  clubNames.nameText4 = std::string(club.nickname);
}

void LeagueMaker::makeSquad() {
  makeLayoutSquad(random, WeakestPlayer, StrongestPlayer, squad, particulars);
}

// A later player must be strictly better to replace the best so far, so the lowest place wins a
// tie: abilities 70, 75, 75 at free places 4, 5, 6 give 5. The answer is 0 when nobody is free,
// and makeLineUp uses it as an index at once, so the squad must have enough players at each
// position asked for.
int LeagueMaker::bestFreePlace(std::string_view position,
                               const Table<bool, SquadSize>& taken) const {
  int best = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    if (squad[p].position != position || taken[p]) continue;
    if (best == 0 || squad[p].ability > squad[best].ability) best = p;
  }
  return best;
}

void LeagueMaker::makeLineUp() {
  Table<bool, SquadSize> taken;
  for (int slot = 1; slot <= 22; ++slot) {
    const int place = bestFreePlace(SlotPositions[slot - 1], taken);
    taken[place] = true;
    lineUp[slot] = static_cast<Int>(place);
  }
  lineUp[23] = 1;  // the kicker
  lineUp[24] = 2;  // the punter
  // The starters are still marked taken, so each returner comes from the players left over and
  // nobody fills two of these four slots, 25 to 28.
  for (int k = 0; k < 4; ++k) {
    const int place = bestFreePlace(ReturnerPositions[k], taken);
    taken[place] = true;
    lineUp[25 + k] = static_cast<Int>(place);
  }
}

void LeagueMaker::makeSchedule() {
  book.control = SeasonControl{};
  book.control.carriedA = 1;  // the first season
  book.control.flagA = 1;
  // The strength passed in is that of the line-up just picked, which is why makeLineUp has to run
  // first.
  drawLeague(random, clubNames, squadStrength(squad, lineUp), league, book);
  // The other clubs' squads, from the league's seed: their line-ups are their strengths.
  squads = makeLeagueSquads(league, squad);
  copyStrengthsToBook(league, book);
  league.goal = static_cast<Int>(goalFor(league));
}

void LeagueMaker::writeFiles() {
  writeNames();
  storeSquad(files, squad);
  storeLineUp(files, lineUp);
  writeSeasonControl();
  writeStatistics();
  writeMatchReport();
  writeCampFiles();
  storeLeague(files, league);
  storeSquads(files, squads);
  // The players' lines of the first season, none yet; no identity is a rookie's (the first
  // season's rookies are told by their age).
  PlayerBook lines;
  lines.season = book.season();
  lines.firstRookie = squads.nextId;
  storePlayerLines(files, lines);
  // No match is under way, but the file is still needed: it carries matchSeed to the matches
  // played later.
  MatchState noMatch = newMatchState(matchSeed, book.season(), 0, Side::Club);
  noMatch.period = 0;
  storeMatchState(files, noMatch);
}

void LeagueMaker::writeNames() {
  files.openTextFile(File, ClubNamesFile, 'O');
  for (const std::string* text :
       {&clubNames.clubName, &clubNames.nameText2, &clubNames.nameText3, &clubNames.nameText4}) {
    files.writeItems(File, {*text});
  }
  files.closeFile(File);
}

void LeagueMaker::writeSeasonControl() {
  storeSeasonBook(files, book);
  files.openRecordFile(File, SeasonControlFile, SeasonControlRecordLength);
  // storeSeasonBook has to come first. Its record is loaded, changed in one flag and stored again,
  // so the other items in the record keep what the book wrote.
  files.loadRecord(File, FlagBRecord);
  writeFlagB(files, File, 0);
  files.storeRecord(File, FlagBRecord);
  files.closeFile(File);
}

void LeagueMaker::writeStatistics() {
  TeamStats stats;
  storeTeamStats(files, stats);
  for (std::string_view kind : LeaderKinds) {
    writeZeroRecords(files, leaderFileName(kind), LeaderRecordLength, LeaderRecordCount, 8);
  }
  writeZeroRecords(files, SackFile, SackRecordLength, SackRecordCount, 2);
  writeZeroRecords(files, PassingFile, PassingRecordLength, PassingRecordCount,
                   2 * PunterItemCount);
}

void LeagueMaker::writeMatchReport() {
  files.openRecordFile(File, MatchReportFile, MatchReportRecordLength);
  writeMatchReportHeader(files, File, MatchReportHeader{});
  files.storeRecord(File, 1);
  files.closeFile(File);
  writeZeroRecords(files, QuartersPlayedFile, QuartersPlayedRecordLength, QuartersPlayedCount, 1);
}

void LeagueMaker::writeCampFiles() {
  storeParticulars(files, particulars);
  storeExhaustedRookies(files);
}

}  // namespace sideline::suite
