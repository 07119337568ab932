// A week of the league: the club's result goes in, the other clubs' matches are played as
// quick simulations, and after the regular season the playoff rounds are drawn and played.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "suite/league/league.h"
#include "suite/league/schedule.h"

namespace sideline::suite {

namespace {

constexpr int Possessions = 11;         // a side's drives in a quick match
constexpr int MostKnockoutDrives = 40;  // then the home side kicks the winner

std::uint32_t matchState(const League& league, const LeagueMatch& m) {
  const std::uint32_t mix =
      static_cast<std::uint32_t>(league.seed) * 40503u +
      static_cast<std::uint32_t>(league.season) * 1009u + static_cast<std::uint32_t>(m.week) * 37u +
      static_cast<std::uint32_t>(m.home) * 101u + static_cast<std::uint32_t>(m.away) * 7u;
  return (mix * 2654435761u) >> 8;
}

// The chance that a drive scores: strength against strength, the style against the defence.
Real driveChance(const LeagueClubRow& own, const LeagueClubRow& other, bool home) {
  Real p = 0.30f + static_cast<Real>(own.strength - other.strength) / 120.0f + (home ? 0.01f : 0);
  const bool aggressive = other.defence == static_cast<Int>(Defence::Aggressive);
  if (own.offence == static_cast<Int>(Offence::RunHeavy)) p += aggressive ? 0.03f : -0.02f;
  if (own.offence == static_cast<Int>(Offence::PassHeavy)) p += aggressive ? -0.03f : 0.02f;
  return std::clamp(p, 0.08f, 0.6f);
}

Real touchdownShare(const LeagueClubRow& own) {
  if (own.offence == static_cast<Int>(Offence::RunHeavy)) return 0.48f;
  if (own.offence == static_cast<Int>(Offence::PassHeavy)) return 0.64f;
  return 0.56f;
}

int driveResult(Random& random, const LeagueClubRow& own, const LeagueClubRow& other, bool home) {
  if (random.randomUnit() >= driveChance(own, other, home)) return 0;
  return random.randomUnit() < touchdownShare(own) ? 7 : 3;
}

void playOthers(League& league, int week) {
  for (int i = 1; i <= league.matchCount; ++i) {
    LeagueMatch& m = league.matches[i];
    if (m.week == week && m.played == 0 && !m.involves(league.club)) {
      simulateMatch(league, m, isKnockoutWeek(week));
    }
  }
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

void simulateMatch(const League& league, LeagueMatch& m, bool knockout) {
  if (!isLeagueClub(m.home) || !isLeagueClub(m.away)) return;
  Random random;
  random.setState(matchState(league, m));
  const LeagueClubRow& home = league.clubs[m.home];
  const LeagueClubRow& away = league.clubs[m.away];
  int homePoints = 0;
  int awayPoints = 0;
  for (int d = 0; d < Possessions; ++d) {
    homePoints += driveResult(random, home, away, true);
    awayPoints += driveResult(random, away, home, false);
  }
  // The overtime: a drive each in turn until one scores; four at most in the season, on to a
  // winner in a knockout.
  const int drives = knockout ? MostKnockoutDrives : 4;
  for (int d = 0; homePoints == awayPoints && d < drives; ++d) {
    if (d % 2 == 0) {
      homePoints += driveResult(random, home, away, true);
    } else {
      awayPoints += driveResult(random, away, home, false);
    }
  }
  if (knockout && homePoints == awayPoints) homePoints += 3;
  m.homePoints = static_cast<Int>(homePoints);
  m.awayPoints = static_cast<Int>(awayPoints);
  m.played = 1;
}

void advancePlayoffs(League& league) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    if (!league.weekComplete(w)) return;
  }
  for (int week = SeasonWeeks + 1; week <= FinalWeek; ++week) {
    if (league.matchesOf(week) == 0) drawRound(league, week);
    if (league.weekComplete(week)) continue;
    // A round with the club in it is played when the club's match closes, all of it at once.
    const LeagueMatch* own = league.clubMatch(week, league.club);
    if (own != nullptr && own->played == 0) return;
    playOthers(league, week);
  }
}

void closeLeagueWeek(League& league, int week, int pointsFor, int pointsAgainst) {
  LeagueMatch* m = league.clubMatch(week, league.club);
  if (m != nullptr && m->played == 0) {
    const bool home = m->home == league.club;
    m->homePoints = static_cast<Int>(home ? pointsFor : pointsAgainst);
    m->awayPoints = static_cast<Int>(home ? pointsAgainst : pointsFor);
    m->played = 1;
  }
  // Every week up to this one: a league that missed a week catches up with it.
  for (int w = 1; w <= std::min(week, SeasonWeeks); ++w) playOthers(league, w);
  if (isKnockoutWeek(week)) playOthers(league, week);
  advancePlayoffs(league);
}

bool closeWeek(Files& files, SeasonBook& book, const MatchReportHeader& report,
               const ClubNames& names) {
  const int w = book.control.matchWeek;
  bool changed = false;
  if (w >= 1 && report.matchStage == 0) {
    League league = loadOrMakeLeague(files, book, names);
    const LeagueMatch* m = league.clubMatch(w, league.club);
    if (m != nullptr && m->played == 0) {
      closeLeagueWeek(league, w, book.control.lastPointsFor, book.control.lastPointsAgainst);
      storeLeague(files, league);
      changed = true;
    }
  }
  return closeFinishedWeek(files, book, report) || changed;
}

WeekRecord weekOpponent(const League& league, const SeasonBook& book, int week) {
  if (const WeekRecord* w = book.week(week)) return *w;
  WeekRecord none;
  if (!isKnockoutWeek(week)) return none;
  const LeagueMatch* m = league.clubMatch(week, league.club);
  if (m == nullptr) return none;
  const int other = m->home == league.club ? m->away : m->home;
  if (!isLeagueClub(other)) return none;
  none.opponent = static_cast<Int>(other);
  none.strength = league.clubs[other].strength;
  return none;
}

}  // namespace sideline::suite
