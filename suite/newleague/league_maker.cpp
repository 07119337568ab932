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
#include "suite/league/schedule.h"
#include "suite/match/match_state.h"
#include "suite/players/names.h"

namespace sideline::suite {

std::string writeNewLeague(const std::filesystem::path& folder, std::uint32_t seed, bool force,
                           bool letMatchesRun) {
  std::error_code error;
  // The folder and any folder made above it reach the disk before the league in it.
  try {
    makeFolder(folder);
  } catch (const Failure& failure) {
    throw Failure("cannot make the folder " + folder.string() + ": " + failure.what());
  }
  if (!std::filesystem::is_directory(folder, error)) {
    throw Failure("cannot make the folder " + folder.string() + ": " + std::strerror(ENOTDIR));
  }
  std::string club;
  {
    Files files(folder);
    files.beginRun();
    try {
      if (!force && std::filesystem::exists(findEntry(folder, SeasonControlFile), error)) {
        throw Failure(folder.string() + " already holds a league (use --force)");
      }
      LeagueMaker maker(files, seed);
      maker.makeLeague();
      if (letMatchesRun) {
        setFlag(maker.book, LetMatchesRun, true);
        storeSeasonControl(files, maker.book.control);
      }
      files.closeAllFiles();
      files.commitRun();
      club = maker.clubNames.nameText2;
    } catch (const Failure&) {
      files.rollBackRun();
      throw;
    }
  }
  // The lock was this run's own: no program started from here inherits it.
  ::unsetenv(LockVariable);
  return club;
}

namespace {

constexpr int File = 1;

std::vector<Item> zeros(int count) {
  return std::vector<Item>(static_cast<std::size_t>(count), 0);
}

void writeZeroRecords(Files& files, std::string_view name, int length, int records, int items) {
  const std::vector<Item> cleared = zeros(items);
  files.openRecordFile(File, name, length);
  for (int r = 1; r <= records; ++r) {
    files.writeItems(File, cleared);
    files.storeRecord(File, r);
  }
  files.closeFile(File);
}

int wear(Table<bool, 99>& worn, int shirt) {
  worn[shirt] = true;
  return shirt;
}

}  // namespace

LeagueMaker::LeagueMaker(Files& dataFiles, std::uint32_t seed) : files(dataFiles) {
  random.setState(stateOfSeed(seed));
  // Apart from the league's own sequence, so that the same seed still makes the same league.
  matchSeed = ((seed ^ 0x5BD1E995u) * 2654435761u ^ seed >> 13) & 0x3FFFFFFFu;
}

void LeagueMaker::makeLeague() {
  makeClub();
  makeSquad();
  makeLineUp();
  makeSchedule();
  writeFiles();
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

int LeagueMaker::freeShirt(const PositionProfile& profile, Table<bool, 99>& worn) {
  const int first = randomWhole(random, profile.firstShirt, profile.lastShirt);
  const int span = profile.lastShirt - profile.firstShirt + 1;
  for (int k = 0; k < span; ++k) {
    const int shirt = profile.firstShirt + (first - profile.firstShirt + k) % span;
    if (!worn[shirt]) return wear(worn, shirt);
  }
  for (int shirt = 1; shirt <= 99; ++shirt) {
    if (!worn[shirt]) return wear(worn, shirt);
  }
  return 0;  // more than 99 players: cannot happen with 45
}

void LeagueMaker::makeSquad() {
  Table<bool, 99> worn;
  std::vector<std::string> names;
  int place = 0;
  for (const PositionCount& group : SquadLayout) {
    const PositionProfile& profile = profileOf(group.code);
    for (int k = 0; k < group.count; ++k) {
      ++place;
      SquadPlayer& player = squad[place];
      do {
        player.name = makeName(random);
      } while (std::find(names.begin(), names.end(), player.name) != names.end());
      names.push_back(player.name);
      player.position = std::string(group.code);
      player.age = static_cast<Int>(randomWhole(random, YoungestPlayer, OldestPlayer));
      player.ability = static_cast<Int>(randomWhole(random, WeakestPlayer, StrongestPlayer));
      player.mvpPoints = 0;
      player.injuryWeeks = 0;
      Particulars& p = particulars[place];
      p.shirtNumber = static_cast<Real>(freeShirt(profile, worn));
      p.college = std::string(makeCollege(random));
      p.height = makeHeight(random, profile);
      p.weight = static_cast<Real>(makeWeight(random, profile));
    }
  }
}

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
  drawLeague(random, clubNames, squadStrength(squad, lineUp), league, book);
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
