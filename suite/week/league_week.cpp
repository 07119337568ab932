// A week of the league: the club's result goes in, the other clubs' matches are played by the
// match's model, and after the regular season the playoff rounds are drawn and played.
#include "suite/week/league_week.h"

#include <algorithm>
#include <cstdint>

#include "suite/league/schedule.h"
#include "suite/players/player_maker.h"

namespace sideline::suite {

namespace {

// The doctor's draws of a match: the league's seed, the season, the week and the two clubs.
std::uint32_t doctorsSeed(const League& league, const LeagueMatch& m) {
  return static_cast<std::uint32_t>(league.seed) * 69069u +
         static_cast<std::uint32_t>(league.season) * 7919u +
         static_cast<std::uint32_t>(m.week) * 131u + static_cast<std::uint32_t>(m.home) * 23u +
         static_cast<std::uint32_t>(m.away);
}

void playOthers(League& league, int week, LeagueSquads* squads, PlayWatcher* watcher,
                WeekBoxes* boxes) {
  bool played = false;
  for (int i = 1; i <= league.matchCount; ++i) {
    LeagueMatch& m = league.matches[i];
    if (m.week != week || m.played != 0 || m.involves(league.club)) continue;
    playWeekMatch(league, squads, m, watcher, boxes);
    played = true;
  }
  if (played && squads != nullptr) strengthsFromLineUps(league, *squads);
}

void addMatch(League& league, int week, int home, int away) {
  if (league.matchCount >= MostLeagueMatches) throw Failure("Subscript out of range");
  // The better seed plays at home.
  if (league.playoffSeed(away) != 0 && league.playoffSeed(away) < league.playoffSeed(home))
    std::swap(home, away);
  league.matches[++league.matchCount] =
      LeagueMatch{static_cast<Int>(week), static_cast<Int>(home), static_cast<Int>(away), 0, 0, 0};
}

// Quarter-finals 1 v 8, 4 v 5, 2 v 7, 3 v 6; then the winners of each pair of lines meet.
void drawRound(League& league, int week) {
  if (week == SeasonWeeks + 1) {
    const Table<Standing, LeagueSize> t = league.table();
    for (const auto& [a, b] : {std::pair{1, 8}, {4, 5}, {2, 7}, {3, 6}}) {
      addMatch(league, week, t[a].club, t[b].club);
    }
    return;
  }
  std::vector<int> winners;
  for (int i = 1; i <= league.matchCount; ++i) {
    if (league.matches[i].week == week - 1) winners.push_back(league.matches[i].winner());
  }
  for (std::size_t k = 0; k + 1 < winners.size(); k += 2) {
    addMatch(league, week, winners[k], winners[k + 1]);
  }
}

}  // namespace

void playWeekMatch(const League& league, LeagueSquads* squads, LeagueMatch& m, PlayWatcher* watcher,
                   WeekBoxes* boxes) {
  MatchBox box;
  playLeagueMatch(league, squads, m, watcher, boxes != nullptr ? &box : nullptr);
  if (boxes != nullptr && squads != nullptr) addMatchBox((*boxes)[m.week], m.week, box);
  if (squads == nullptr) return;
  Random random;
  random.setState(stateOfSeed(doctorsSeed(league, m)));
  const int margin = m.homePoints - m.awayPoints;
  squads->afterMatch(m.home, margin, random);
  squads->afterMatch(m.away, -margin, random);
}

void strengthsFromLineUps(League& league, const LeagueSquads& squads) {
  for (int c = 1; c <= LeagueSize; ++c) {
    if (c != squads.club) league.clubs[c].strength = static_cast<Int>(squads.strength(c));
  }
}

void advancePlayoffs(League& league, LeagueSquads* squads, PlayWatcher* watcher, WeekBoxes* boxes) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    if (!league.weekComplete(w)) return;
  }
  for (int week = SeasonWeeks + 1; week <= FinalWeek; ++week) {
    if (league.matchesOf(week) == 0) drawRound(league, week);
    if (league.weekComplete(week)) continue;
    // A round with the club in it is played when the club's match closes, all of it at once.
    const LeagueMatch* own = league.clubMatch(week, league.club);
    if (own != nullptr && own->played == 0) return;
    playOthers(league, week, squads, watcher, boxes);
  }
}

void closeLeagueWeek(League& league, int week, int pointsFor, int pointsAgainst,
                     LeagueSquads* squads, PlayWatcher* watcher, WeekBoxes* boxes) {
  LeagueMatch* m = league.clubMatch(week, league.club);
  if (m != nullptr && m->played == 0) {
    const bool home = m->home == league.club;
    m->homePoints = static_cast<Int>(home ? pointsFor : pointsAgainst);
    m->awayPoints = static_cast<Int>(home ? pointsAgainst : pointsFor);
    m->played = 1;
  }
  // Every week up to this one: a league that missed a week catches up with it.
  for (int w = 1; w <= std::min(week, SeasonWeeks); ++w) {
    playOthers(league, w, squads, watcher, boxes);
  }
  if (isKnockoutWeek(week)) playOthers(league, week, squads, watcher, boxes);
  advancePlayoffs(league, squads, watcher, boxes);
}

League loadOrMakeLeague(Files& files, const SeasonBook& book, const ClubNames& names) {
  if (leagueFileExists(files)) return loadLeague(files);
  // A league from before the file: its weeks played as the book has the club's results.
  League league = leagueFromBook(book, names);
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const WeekRecord& week = book.weeks[w];
    if (week.played != 0) closeLeagueWeek(league, w, week.pointsFor, week.pointsAgainst);
  }
  return league;
}

bool closeWeek(Files& files, SeasonBook& book, const MatchReportHeader& report,
               const ClubNames& names) {
  const int w = book.control.matchWeek;
  bool changed = false;
  if (w >= 1 && report.matchStage == 0) {
    League league = loadOrMakeLeague(files, book, names);
    const LeagueMatch* m = league.clubMatch(w, league.club);
    if (m != nullptr && m->played == 0) {
      LeagueSquads squads;
      if (squadsFileExists(files)) {
        squads = loadSquads(files);
      } else {
        // A league from before the file: its squads made once, the club's names from MINI.DAT.
        Squad clubSquad;
        loadSquad(files, clubSquad);
        squads = makeLeagueSquads(league, clubSquad);
      }
      PlayerBook players = loadOrNewPlayerLines(files, book.season(), squads.nextId);
      WeekBoxes boxes;
      boxes[w] = players.takeUnderWay(w, m->home, m->away);
      closeLeagueWeek(league, w, book.control.lastPointsFor, book.control.lastPointsAgainst,
                      &squads, nullptr, &boxes);
      for (const auto& [week, lines] : boxes) players.addWeek(week, isKnockoutWeek(week), lines);
      storePlayerLines(files, players);
      // The weeks still to play meet the opponents' line-ups as the week left them.
      copyStrengthsToBook(league, book);
      storeSeasonBook(files, book);
      storeSquads(files, squads);
      storeLeague(files, league);
      changed = true;
    }
  }
  return closeFinishedWeek(files, book, report) || changed;
}

}  // namespace sideline::suite
