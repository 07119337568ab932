// The league's making: the clubs with their strengths and styles, the round robin of the
// season, the next season's drift, and a league made from the season book for a folder from
// before LEAGUE.DAT.
#include "suite/league/schedule.h"

#include <algorithm>
#include <array>
#include <string>

#include "suite/league/league.h"
#include "suite/players/names.h"
#include "suite/players/player_maker.h"

namespace sideline::suite {

namespace {

constexpr int WeakestClub = WeakestOpponent;
constexpr int StrongestClub = StrongestOpponent;

// The clubs in the circle of the round robin: place 0 is the manager's club, places 1 to 19
// turn; in week w the club meets place w.
using Circle = std::array<int, LeagueSize>;

// Place 0 stands still while the other 19 turn by one place a week, and place k of the turned
// circle meets place 19 - k. In week 1 place 0 meets 1, 2 meets 19, and so on to 10 against 11; in
// week 2 place 0 meets 2. A full turn takes 19 weeks, so in sixteen no two clubs meet twice.
void scheduleFromCircle(League& league, const Circle& circle) {
  league.matchCount = 0;
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const int r = w - 1;
    auto rotated = [&](int k) { return circle[static_cast<std::size_t>(1 + (r + k) % 19)]; };
    for (int k = 0; k < MatchesPerWeek; ++k) {
      int a = k == 0 ? circle[0] : rotated(k);
      int b = k == 0 ? rotated(0) : rotated(19 - k);
      // Swaps the sides by week and match: the manager's club (k = 0) is put first in odd weeks
      // and second in even ones.
      if ((w + k) % 2 == 0) std::swap(a, b);
      // Matches are numbered from 1, so the count is raised before it is used as the index.
      LeagueMatch& m = league.matches[++league.matchCount];
      m = LeagueMatch{static_cast<Int>(w), static_cast<Int>(a), static_cast<Int>(b), 0, 0, 0};
    }
  }
}

// Replaces each week's record, its result included, so this belongs to the start of a season. The
// strengths are copies; copyStrengthsToBook brings later changes over.
void copyScheduleToBook(const League& league, SeasonBook& book) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const LeagueMatch* m = league.clubMatch(w, league.club);
    const int other = m->home == league.club ? m->away : m->home;
    book.weeks[w] = WeekRecord{static_cast<Int>(other), league.clubs[other].strength, 0, 0, 0};
  }
}

}  // namespace

void drawLeague(Random& random, const ClubNames& names, int clubStrength, League& league,
                SeasonBook& book) {
  league = League{};
  league.season = book.control.carriedA;
  league.club = static_cast<Int>(leagueIndexOf(names.clubName));
  league.seed = static_cast<Int>(randomWhole(random, 1, 32767));
  const auto clubs = leagueClubs();
  for (int c = 1; c <= LeagueSize; ++c) {
    LeagueClubRow& row = league.clubs[c];
    row.name = std::string(clubs[static_cast<std::size_t>(c - 1)].nickname);
    row.strength = static_cast<Int>(randomWhole(random, WeakestClub, StrongestClub));
    row.offence = static_cast<Int>(randomWhole(random, 1, 3));
    row.defence = static_cast<Int>(randomWhole(random, 1, 2));
  }
  // The club's own row was drawn like the rest and is overwritten here, so the number of draws
  // before the schedule is the same whichever club is managed.
  LeagueClubRow& own = league.clubs[league.club];
  own.name = names.clubName;
  own.strength = static_cast<Int>(clubStrength);
  own.offence = static_cast<Int>(Offence::Balanced);
  own.defence = static_cast<Int>(Defence::Cautious);
  scheduleLeague(random, league, book);
}

// The seed, the names, the styles and the other clubs' strengths carry over from the season
// before.
void nextLeagueSeason(Random& random, int clubStrength, League& league, SeasonBook& book) {
  league.season = book.control.carriedA;
  league.clubs[league.club].strength = static_cast<Int>(clubStrength);
  scheduleLeague(random, league, book);
}

void scheduleLeague(Random& random, League& league, SeasonBook& book) {
  Circle circle{};
  circle[0] = league.club;
  std::size_t n = 1;
  for (int c = 1; c <= LeagueSize; ++c) {
    if (c != league.club) circle[n++] = c;
  }
  // Shuffles places 1 to 19. The draw starts at 1, so the manager's club never leaves place 0; j
  // may equal i, which leaves a club where it is.
  for (std::size_t i = LeagueSize - 1; i > 1; --i) {
    const auto j = static_cast<std::size_t>(randomWhole(random, 1, static_cast<int>(i)));
    std::swap(circle[i], circle[j]);
  }
  scheduleFromCircle(league, circle);
  copyScheduleToBook(league, book);
  league.goal = static_cast<Int>(goalFor(league));
}

void copyStrengthsToBook(const League& league, SeasonBook& book) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    WeekRecord& week = book.weeks[w];
    // A played week keeps the strength its opponent had when the result was noted.
    if (week.played == 0 && isLeagueClub(week.opponent)) {
      week.strength = league.clubs[week.opponent].strength;
    }
  }
}

League leagueFromBook(const SeasonBook& book, const ClubNames& names) {
  // Strengths and styles from the book and the list's order, the club's opponents in the
  // book's order.
  League league;
  league.season = book.control.carriedA;
  league.club = static_cast<Int>(leagueIndexOf(names.clubName));
  // Worked out, not drawn, so the same book gives the same league. The result lies in 1 to 32767,
  // as a drawn seed does: season 1 and club 5 give 1 + 8074 = 8075.
  league.seed = static_cast<Int>(1 + (book.control.carriedA * 7919 + league.club * 31) % 32767);
  const auto clubs = leagueClubs();
  for (int c = 1; c <= LeagueSize; ++c) {
    LeagueClubRow& row = league.clubs[c];
    row.name = std::string(clubs[static_cast<std::size_t>(c - 1)].nickname);
    // Clubs 1, 2 and 3 get 75, 82 and 68, and the three values repeat from there. Opponents found
    // in the book get their strength from it below.
    row.strength = static_cast<Int>(WeakestClub + (c * 7) % (StrongestClub - WeakestClub + 1));
    row.offence = static_cast<Int>(1 + c % 3);
    row.defence = static_cast<Int>(1 + c % 2);
  }
  league.clubs[league.club].name = names.clubName;
  Circle circle{};
  circle[0] = league.club;
  Table<bool, LeagueSize> taken;
  // Keeps the club itself from being placed a second time, by a book week or by the filling of
  // gaps.
  taken[league.club] = true;
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const int o = book.weeks[w].opponent;
    if (isLeagueClub(o) && !taken[o]) {
      // scheduleFromCircle has the club meet place w in week w, so this placing gives back the
      // book's order. A week with a repeated or unknown opponent leaves its place 0, to be filled
      // below.
      circle[static_cast<std::size_t>(w)] = o;
      taken[o] = true;
      league.clubs[o].strength = book.weeks[w].strength;
    }
  }
  // The places still empty, those past the last week among them, take the lowest-numbered clubs
  // left over, so that each club is in the circle once.
  for (std::size_t place = 1; place < LeagueSize; ++place) {
    if (circle[place] != 0) continue;
    int c = 1;
    while (taken[c]) ++c;
    circle[place] = c;
    taken[c] = true;
  }
  scheduleFromCircle(league, circle);
  league.goal = static_cast<Int>(goalFor(league));
  return league;
}

}  // namespace sideline::suite
