// The league: its file, the schedule, the quick matches of the other clubs, the table and
// the playoffs.
#include "suite/league.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "common/numbers/failure.h"
#include "suite/names.h"
#include "suite/player_maker.h"
#include "suite/schedule.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;
constexpr int WeakestClub = WeakestOpponent;
constexpr int StrongestClub = StrongestOpponent;
constexpr int Possessions = 11;         // a side's drives in a quick match
constexpr int MostKnockoutDrives = 40;  // then the home side kicks the winner

// Clubs count from 1, which leaves 0 free to mean no club or no winner.
bool validClub(int index) {
  return index >= 1 && index <= LeagueSize;
}

// The clubs in the circle of the round robin: place 0 is the manager's club, places 1 to 19
// turn; in week w the club meets place w.
using Circle = std::array<int, LeagueSize>;

// Lays out the season as a round robin: place 0 stays put while the other nineteen move on one
// place a week. In week 1, place 0 meets place 1, place 2 meets 19, place 3 meets 18, and so on to
// 10 against 11. The places 1 + k and 20 - k do not overlap for k from 1 to 9, so no club plays
// twice in a week. The 19 in the arithmetic holds for a league of twenty.
void scheduleFromCircle(League& league, const Circle& circle) {
  league.matchCount = 0;
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const int r = w - 1;
    auto rotated = [&](int k) { return circle[static_cast<std::size_t>(1 + (r + k) % 19)]; };
    for (int k = 0; k < MatchesPerWeek; ++k) {
      int a = k == 0 ? circle[0] : rotated(k);
      int b = k == 0 ? rotated(0) : rotated(19 - k);
      if ((w + k) % 2 == 0) std::swap(a, b);
      LeagueMatch& m = league.matches[++league.matchCount];
      m = LeagueMatch{static_cast<Int>(w), static_cast<Int>(a), static_cast<Int>(b), 0, 0, 0};
    }
  }
}

// Relies on scheduleFromCircle having given the club a match in each regular week. Strengths must
// be final too, as the book takes a copy of them.
void copyScheduleToBook(const League& league, SeasonBook& book) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const LeagueMatch* m = league.clubMatch(w, league.club);
    const int other = m->home == league.club ? m->away : m->home;
    book.weeks[w] = WeekRecord{static_cast<Int>(other), league.clubs[other].strength, 0, 0, 0};
  }
}

// The state comes from the league's seed, the season, the week and the two clubs alone, so a match
// has the same score whenever and in whatever order it is simulated. The unsigned arithmetic may
// wrap, which is well defined. Home and away have different factors, so the return fixture gets a
// sum of its own.
std::uint32_t matchState(const League& league, const LeagueMatch& m) {
  const std::uint32_t mix =
      static_cast<std::uint32_t>(league.seed) * 40503u +
      static_cast<std::uint32_t>(league.season) * 1009u + static_cast<std::uint32_t>(m.week) * 37u +
      static_cast<std::uint32_t>(m.home) * 101u + static_cast<std::uint32_t>(m.away) * 7u;
  return (mix * 2654435761u) >> 8;
}

// The chance that a drive scores: strength against strength, the style against the defence.
Real driveChance(const LeagueClubRow& own, const LeagueClubRow& other, bool home) {
  // With strengths 70 against 58 at home this is 0.30 + 12 / 120 + 0.01 = 0.41; a run-heavy side
  // facing an aggressive defence then has 0.44.
  Real p = 0.30f + static_cast<Real>(own.strength - other.strength) / 120.0f + (home ? 0.01f : 0);
  const bool aggressive = other.defence == static_cast<Int>(Defence::Aggressive);
  if (own.offence == static_cast<Int>(Offence::RunHeavy)) p += aggressive ? 0.03f : -0.02f;
  if (own.offence == static_cast<Int>(Offence::PassHeavy)) p += aggressive ? -0.03f : 0.02f;
  // Keeps the weakest side able to score and the strongest able to fail: a gap of 60 would give
  // 0.80 and is held at 0.6.
  return std::clamp(p, 0.08f, 0.6f);
}

Real touchdownShare(const LeagueClubRow& own) {
  if (own.offence == static_cast<Int>(Offence::RunHeavy)) return 0.48f;
  if (own.offence == static_cast<Int>(Offence::PassHeavy)) return 0.64f;
  return 0.56f;
}

// Uses one random number for a drive without points and two for one with points. A further draw
// here would shift the later drives of the match and so change known scores.
int driveResult(Random& random, const LeagueClubRow& own, const LeagueClubRow& other, bool home) {
  if (random.randomUnit() >= driveChance(own, other, home)) return 0;
  return random.randomUnit() < touchdownShare(own) ? 7 : 3;
}

// Before its first match a club counts as even, which also avoids a division by zero. Three wins
// and a tie in five matches give 3.5 / 5 = 0.7.
double winShare(const Standing& s) {
  return s.played() == 0 ? 0.5 : (s.won + 0.5 * s.tied) / s.played();
}

// The record of each club of a group against the others of it: the head-to-head tie-break.
double headToHead(const League& league, int club, const std::vector<int>& group) {
  // The group holds the club itself too, which does no harm as a club does not meet itself. A win
  // and a tie against the group give 0.75; a club that has met none of them gets 0.5, between a
  // winning and a losing record.
  double score = 0;
  int games = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    const LeagueMatch& m = league.matches[i];
    if (m.played == 0 || m.week > SeasonWeeks || !m.involves(club)) continue;
    const int other = m.home == club ? m.away : m.home;
    if (std::find(group.begin(), group.end(), other) == group.end()) continue;
    ++games;
    const int winner = m.winner();
    score += winner == club ? 1.0 : winner == 0 ? 0.5 : 0.0;
  }
  return games == 0 ? 0.5 : score / games;
}

}  // namespace

// 0 stands for an unplayed match or a level one in the regular season, so a caller must test for
// it before using the result as an index.
int LeagueMatch::winner() const {
  if (played == 0) return 0;
  if (homePoints > awayPoints) return home;
  if (awayPoints > homePoints) return away;
  // A playoff match the match could not break goes to the home side, the better seed.
  return isKnockoutWeek(week) ? home : 0;
}

std::string_view League::name(int index) const {
  return validClub(index) ? std::string_view(clubs[index].name) : std::string_view("VISITORS");
}

// Null when the club has no match that week, as in a playoff round it is not part of.
const LeagueMatch* League::clubMatch(int week, int whose) const {
  for (int i = 1; i <= matchCount; ++i) {
    const LeagueMatch& m = matches[i];
    if (m.week == week && m.involves(whose)) return &m;
  }
  return nullptr;
}

LeagueMatch* League::clubMatch(int week, int whose) {
  // Shares the search of the const overload. The cast only gives back the write access that this
  // non-const call already had.
  return const_cast<LeagueMatch*>(std::as_const(*this).clubMatch(week, whose));
}

int League::matchesOf(int week) const {
  int n = 0;
  for (int i = 1; i <= matchCount; ++i) n += matches[i].week == week ? 1 : 0;
  return n;
}

// A week without matches is not complete. advancePlayoffs depends on this: a round not yet drawn
// must not pass for one that is finished.
bool League::weekComplete(int week) const {
  int n = 0;
  for (int i = 1; i <= matchCount; ++i) {
    if (matches[i].week != week) continue;
    if (matches[i].played == 0) return false;
    ++n;
  }
  return n > 0;
}

// The order of the table: the share of matches won (a tie half a win); among clubs level on
// it, their record against one another; the point difference; the points scored; the lower
// index (the list's order, for a coin toss that never changes).
Table<Standing, LeagueSize> League::table() const {
  Table<Standing, LeagueSize> byClub;
  // The index is set for each club beforehand, so one without a result still has a proper row.
  for (int c = 1; c <= LeagueSize; ++c) byClub[c].club = c;
  std::vector<std::pair<int, int>> results;  // club, week order of every result, for streaks
  for (int i = 1; i <= matchCount; ++i) {
    const LeagueMatch& m = matches[i];
    // Playoff matches are left out so that the seeds, which playoffSeed works out anew from this
    // table on each call, stay the same while the playoffs are played.
    if (m.played == 0 || m.week > SeasonWeeks || !validClub(m.home) || !validClub(m.away)) continue;
    for (const int side : {int{m.home}, int{m.away}}) {
      Standing& s = byClub[side];
      const int own = side == m.home ? m.homePoints : m.awayPoints;
      const int other = side == m.home ? m.awayPoints : m.homePoints;
      s.pointsFor += own;
      s.pointsAgainst += other;
      if (own > other) {
        ++s.won;
      } else if (own < other) {
        ++s.lost;
      } else {
        ++s.tied;
      }
    }
  }
  // The streak runs over every match played, the playoffs too, the latest week last.
  for (int c = 1; c <= LeagueSize; ++c) {
    char mark = 0;
    int run = 0;
    for (int w = 1; w <= FinalWeek; ++w) {
      const LeagueMatch* m = clubMatch(w, c);
      if (m == nullptr || m->played == 0) continue;
      const int own = m->home == c ? m->homePoints : m->awayPoints;
      const int other = m->home == c ? m->awayPoints : m->homePoints;
      const char now = own > other ? 'W' : own < other ? 'L' : 'T';
      // Wins in weeks 1 and 2, a loss and then a win end as W1. The starting mark 0 equals no
      // letter, so the first match opens a run of 1.
      run = now == mark ? run + 1 : 1;
      mark = now;
    }
    if (mark != 0) byClub[c].streak = std::string(1, mark) + std::to_string(run);
  }
  std::vector<Standing> order;
  for (int c = 1; c <= LeagueSize; ++c) order.push_back(byClub[c]);
  // Sorting by share alone comes first, because the head-to-head record depends on the whole group
  // of level clubs and that group is known only once they stand together.
  std::stable_sort(order.begin(), order.end(),
                   [](const Standing& a, const Standing& b) { return winShare(a) > winShare(b); });
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && winShare(order[end]) == winShare(order[start])) ++end;
    std::vector<int> group;
    for (std::size_t i = start; i < end; ++i) group.push_back(order[i].club);
    std::vector<std::pair<double, Standing>> keyed;
    for (std::size_t i = start; i < end; ++i)
      keyed.emplace_back(headToHead(*this, order[i].club, group), order[i]);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      // The comparison ends with the club's index, which differs for any two clubs, so the order
      // is the same on each call.
      if (a.first != b.first) return a.first > b.first;
      const int da = a.second.pointsFor - a.second.pointsAgainst;
      const int db = b.second.pointsFor - b.second.pointsAgainst;
      if (da != db) return da > db;
      if (a.second.pointsFor != b.second.pointsFor) return a.second.pointsFor > b.second.pointsFor;
      return a.second.club < b.second.club;
    });
    for (std::size_t i = start; i < end; ++i) order[i] = keyed[i - start].second;
    start = end;
  }
  Table<Standing, LeagueSize> ranked;
  for (int r = 1; r <= LeagueSize; ++r) ranked[r] = order[static_cast<std::size_t>(r - 1)];
  return ranked;
}

// 0 until the last regular week is complete, and for a club ranked below the playoff places. Each
// call builds the whole table again.
int League::playoffSeed(int whose) const {
  if (!weekComplete(SeasonWeeks)) return 0;
  const Table<Standing, LeagueSize> t = table();
  for (int r = 1; r <= PlayoffClubs; ++r) {
    if (t[r].club == whose) return r;
  }
  return 0;
}

int League::champion() const {
  for (int i = 1; i <= matchCount; ++i) {
    if (matches[i].week == FinalWeek && matches[i].played != 0) return matches[i].winner();
  }
  return 0;
}

// Finds the round the club still has to play; 0 when none is drawn for it or its drawn matches are
// played.
int League::clubPlayoffWeek() const {
  for (int w = SeasonWeeks + 1; w <= FinalWeek; ++w) {
    const LeagueMatch* m = clubMatch(w, club);
    if (m != nullptr && m->played == 0) return w;
  }
  return 0;
}

// Out means no seed after the regular season or a lost playoff match. A club waiting for its next
// round to be drawn is still in.
bool League::clubEliminated() const {
  if (!weekComplete(SeasonWeeks)) return false;
  if (playoffSeed(club) == 0) return true;
  for (int w = SeasonWeeks + 1; w <= FinalWeek; ++w) {
    const LeagueMatch* m = clubMatch(w, club);
    if (m != nullptr && m->played != 0 && m->winner() != club) return true;
  }
  return false;
}

// A name that is not on the list takes the last index; drawLeague and loadOrMakeLeague then write
// the club's own name over that row.
int leagueIndexOf(std::string_view clubName) {
  const auto clubs = leagueClubs();
  for (std::size_t i = 0; i < clubs.size() && i < LeagueSize; ++i) {
    if (clubs[i].nickname == clubName) return static_cast<int>(i + 1);
  }
  return LeagueSize;
}

// The divisor stays 22 whatever the line-up holds, so an empty or invalid place counts as 0: 21
// starters of 70 and one gap give 1470 / 22, rounded to 67.
int squadStrength(const Squad& squad, const LineUp& lineUp) {
  long sum = 0;
  for (int s = 1; s <= 22; ++s) {
    const int place = lineUp[s];
    sum += place >= 1 && place <= SquadSize ? squad[place].ability : 0;
  }
  return static_cast<int>(std::lround(static_cast<double>(sum) / 22.0));
}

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
  // The loop has drawn values for this row as well, so the number of draws does not depend on
  // which club is managed. They are replaced here.
  LeagueClubRow& own = league.clubs[league.club];
  own.name = names.clubName;
  own.strength = static_cast<Int>(clubStrength);
  own.offence = static_cast<Int>(Offence::Balanced);
  own.defence = static_cast<Int>(Defence::Cautious);
  // Comes last because the book's copy and the season's goal are both taken from the strengths set
  // above.
  scheduleLeague(random, league, book);
}

// Names, styles and the seed carry over, and the other clubs' strengths move by at most 3 within
// their limits. The season must be set anew, as matchState mixes it into each result.
void nextLeagueSeason(Random& random, int clubStrength, League& league, SeasonBook& book) {
  league.season = book.control.carriedA;
  for (int c = 1; c <= LeagueSize; ++c) {
    if (c == league.club) continue;
    Int& s = league.clubs[c].strength;
    s = static_cast<Int>(std::clamp(s + randomWhole(random, -3, 3), WeakestClub, StrongestClub));
  }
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
  // Shuffles places 1 and up, each swapped with one at or below it. Place 0 is never touched: the
  // manager's club has to stay the fixed point of the circle.
  for (std::size_t i = LeagueSize - 1; i > 1; --i) {
    const auto j = static_cast<std::size_t>(randomWhole(random, 1, static_cast<int>(i)));
    std::swap(circle[i], circle[j]);
  }
  // Sets matchCount back to 0 first, so the matches of the season before are dropped here.
  scheduleFromCircle(league, circle);
  copyScheduleToBook(league, book);
  league.goal = static_cast<Int>(goalFor(league));
}

// Counts the clubs stronger than the manager's: up to 2 ask for the title, from 3 to below
// PlayoffClubs for the playoffs, then up to 13 for a winning record, and 14 or more for six wins.
// A club of equal strength does not count.
SeasonGoal goalFor(const League& league) {
  int stronger = 0;
  for (int c = 1; c <= LeagueSize; ++c) {
    if (c != league.club && league.clubs[c].strength > league.clubs[league.club].strength)
      ++stronger;
  }
  if (stronger < 3) return SeasonGoal::Title;
  if (stronger < PlayoffClubs) return SeasonGoal::Playoffs;
  if (stronger < 14) return SeasonGoal::WinningRecord;
  return SeasonGoal::SixWins;
}

std::string_view goalText(SeasonGoal goal) {
  switch (goal) {
    case SeasonGoal::SixWins:
      return "win six matches";
    case SeasonGoal::WinningRecord:
      return "a winning record";
    case SeasonGoal::Playoffs:
      return "reach the playoffs";
    case SeasonGoal::Title:
      return "win the title";
  }
  // Reached when the goal was cast from a stored number that matches none of the cases; goalMet
  // treats such a number as a winning record too.
  return "a winning record";
}

bool goalMet(const League& league) {
  const Table<Standing, LeagueSize> t = league.table();
  Standing own;
  for (int r = 1; r <= LeagueSize; ++r) {
    if (t[r].club == league.club) own = t[r];
  }
  switch (static_cast<SeasonGoal>(league.goal)) {
    case SeasonGoal::SixWins:
      return own.won >= 6;
    case SeasonGoal::Playoffs:
      return league.playoffSeed(league.club) != 0;
    case SeasonGoal::Title:
      return league.champion() == league.club;
    case SeasonGoal::WinningRecord:
    default:
      // Ties count for neither side: seven wins, seven losses and some ties are not a winning
      // record.
      return own.won > own.lost;
  }
}

// Empty while the season is still open for the club: before the last regular week is complete, or
// with a playoff match to come.
std::string clubFinish(const League& league) {
  if (league.champion() == league.club) return "champion";
  if (!league.weekComplete(SeasonWeeks)) return "";
  if (league.playoffSeed(league.club) == 0) return "missed the playoffs";
  for (int w = SeasonWeeks + 1; w <= FinalWeek; ++w) {
    const LeagueMatch* m = league.clubMatch(w, league.club);
    if (m == nullptr || m->played == 0 || m->winner() == league.club) continue;
    if (w == FinalWeek) return "lost the final";
    return w == SeasonWeeks + 1 ? "lost in the quarter-final" : "lost in the semi-final";
  }
  return "";
}

void simulateMatch(const League& league, LeagueMatch& m, bool knockout) {
  if (!validClub(m.home) || !validClub(m.away)) return;
  // A generator of its own, set from the match, keeps the result apart from the game's other
  // random draws.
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
  // The score is compared before each drive, so a side that scores first wins at once without a
  // reply. The home side has the even turns and begins.
  for (int d = 0; homePoints == awayPoints && d < drives; ++d) {
    if (d % 2 == 0) {
      homePoints += driveResult(random, home, away, true);
    } else {
      awayPoints += driveResult(random, away, home, false);
    }
  }
  // After the last drive a knockout is settled by a field goal, so it cannot end level.
  if (knockout && homePoints == awayPoints) homePoints += 3;
  m.homePoints = static_cast<Int>(homePoints);
  m.awayPoints = static_cast<Int>(awayPoints);
  m.played = 1;
}

namespace {

// Leaves out the club's own match, whose score comes from the real game, and matches already
// played. Calling it again for a week therefore changes nothing, which closeLeagueWeek makes use
// of.
void playOthers(League& league, int week) {
  for (int i = 1; i <= league.matchCount; ++i) {
    LeagueMatch& m = league.matches[i];
    if (m.week == week && m.played == 0 && !m.involves(league.club)) {
      simulateMatch(league, m, isKnockoutWeek(week));
    }
  }
}

void addMatch(League& league, int week, int home, int away) {
  // The test stands before the count is raised, so a full table is left as it was.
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
    // The order of these lines is the bracket. The winners of 1 v 8 and 4 v 5 meet next, and those
    // of 2 v 7 and 3 v 6, so seeds 1 and 2 can meet only in the final.
    for (const auto& [a, b] : {std::pair{1, 8}, {4, 5}, {2, 7}, {3, 6}}) {
      addMatch(league, week, t[a].club, t[b].club);
    }
    return;
  }
  std::vector<int> winners;
  for (int i = 1; i <= league.matchCount; ++i) {
    if (league.matches[i].week == week - 1) winners.push_back(league.matches[i].winner());
  }
  // Takes neighbours in match order: four winners give the matches 0-1 and 2-3, two give the
  // final.
  for (std::size_t k = 0; k + 1 < winners.size(); k += 2) {
    addMatch(league, week, winners[k], winners[k + 1]);
  }
}

}  // namespace

// Carries the playoffs as far as they can go without the club. Seeds come from the table, so
// nothing is drawn until the regular weeks are complete. If the club is out, one call draws and
// plays the remaining rounds up to the final; if it has a match to play, the loop stops at that
// round.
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

// Records the club's result, turned to home and away, then lets the rest of the league follow. A
// match already marked as played keeps its first score, so closing the same week twice does not
// alter it.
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
  // The other matches of the club's round must be in before advancePlayoffs can pair its winners
  // for the next.
  if (isKnockoutWeek(week)) playOthers(league, week);
  advancePlayoffs(league);
}

std::string_view roundName(int week) {
  switch (week - SeasonWeeks) {
    case 1:
      return "QUARTER-FINAL";
    case 2:
      return "SEMI-FINAL";
    case 3:
      return "FINAL";
    default:
      return "";
  }
}

std::string_view offenceName(Int offence) {
  switch (offence) {
    case 1:
      return "run-heavy";
    case 3:
      return "pass-heavy";
    // Takes in any other number as well, so an unexpected value from the file still has a name.
    default:
      return "balanced";
  }
}

std::string_view defenceName(Int defence) {
  return defence == static_cast<Int>(Defence::Aggressive) ? "aggressive" : "cautious";
}

// The error code overload makes a failed look-up answer false instead of throwing.
bool leagueFileExists(const Files& files) {
  std::error_code error;
  return std::filesystem::is_regular_file(findEntry(files.folder(), LeagueFile), error);
}

League loadLeague(Files& files) {
  League league;
  files.openTextFile(File, LeagueFile, 'I');
  Int clubs = 0;
  Int count = 0;
  files.readItems(File, league.season, clubs, league.club, league.seed, league.goal, count);
  // These values serve as loop limits and as an index further down, so they are checked before any
  // use.
  if (clubs != LeagueSize || count < 0 || count > MostLeagueMatches || !validClub(league.club))
    throw Failure("Bad league file");
  for (int c = 1; c <= LeagueSize; ++c) {
    Int index = 0;
    LeagueClubRow& row = league.clubs[c];
    // The index is read to move past it; a row's place follows from its position in the file.
    files.readItems(File, index, row.name, row.strength, row.offence, row.defence);
  }
  league.matchCount = count;
  for (int i = 1; i <= count; ++i) {
    LeagueMatch& m = league.matches[i];
    files.readItems(File, m.week, m.home, m.away, m.played, m.homePoints, m.awayPoints);
  }
  files.closeFile(File);
  return league;
}

// The order of the items is the file's format and must match the reads in loadLeague one for one.
// The match count stands in the first line because the reader needs it to know where to stop.
void storeLeague(Files& files, const League& league) {
  files.openTextFile(File, LeagueFile, 'O');
  files.writeItems(File, {int{league.season}, LeagueSize, int{league.club}, int{league.seed},
                          int{league.goal}, league.matchCount});
  for (int c = 1; c <= LeagueSize; ++c) {
    const LeagueClubRow& row = league.clubs[c];
    files.writeItems(File, {c, row.name, int{row.strength}, int{row.offence}, int{row.defence}});
  }
  for (int i = 1; i <= league.matchCount; ++i) {
    const LeagueMatch& m = league.matches[i];
    files.writeItems(File, {int{m.week}, int{m.home}, int{m.away}, int{m.played}, int{m.homePoints},
                            int{m.awayPoints}});
  }
  files.closeFile(File);
}

League loadOrMakeLeague(Files& files, const SeasonBook& book, const ClubNames& names) {
  if (leagueFileExists(files)) return loadLeague(files);
  // A league from before the file: strengths and styles from the book and the list's order,
  // the club's opponents in the book's order, its results as the book has them.
  League league;
  league.season = book.control.carriedA;
  league.club = static_cast<Int>(leagueIndexOf(names.clubName));
  // Worked out instead of drawn, so the same book and club name lead to the same league each time.
  // Season 1 and club 5 give 1 + (7919 + 155) % 32767 = 8075.
  league.seed = static_cast<Int>(1 + (book.control.carriedA * 7919 + league.club * 31) % 32767);
  const auto clubs = leagueClubs();
  for (int c = 1; c <= LeagueSize; ++c) {
    LeagueClubRow& row = league.clubs[c];
    row.name = std::string(clubs[static_cast<std::size_t>(c - 1)].nickname);
    // The remainder keeps the strength between the two limits, both included.
    row.strength = static_cast<Int>(WeakestClub + (c * 7) % (StrongestClub - WeakestClub + 1));
    row.offence = static_cast<Int>(1 + c % 3);
    row.defence = static_cast<Int>(1 + c % 2);
  }
  league.clubs[league.club].name = names.clubName;
  Circle circle{};
  circle[0] = league.club;
  Table<bool, LeagueSize> taken;
  taken[league.club] = true;
  // Place w of the circle is the club's opponent in week w, so filling it from the book keeps the
  // fixtures already known. An invalid or repeated opponent leaves the place at 0, to be filled
  // below.
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const int o = book.weeks[w].opponent;
    if (validClub(o) && !taken[o]) {
      circle[static_cast<std::size_t>(w)] = o;
      taken[o] = true;
      league.clubs[o].strength = book.weeks[w].strength;
    }
  }
  // Each gap takes the lowest club not yet used. The search ends because there are as many clubs
  // as places.
  for (std::size_t place = 1; place < LeagueSize; ++place) {
    if (circle[place] != 0) continue;
    int c = 1;
    while (taken[c]) ++c;
    circle[place] = c;
    taken[c] = true;
  }
  scheduleFromCircle(league, circle);
  league.goal = static_cast<Int>(goalFor(league));
  // Replays the played weeks in order once strengths and schedule stand, since the other clubs'
  // scores are simulated from them.
  for (int w = 1; w <= SeasonWeeks; ++w) {
    const WeekRecord& week = book.weeks[w];
    if (week.played != 0) closeLeagueWeek(league, w, week.pointsFor, week.pointsAgainst);
  }
  return league;
}

// Puts the last match into the league file and then closes the week in the book; true when either
// changed something. The league is touched only at match stage 0 and while the club's match is
// still unplayed, so a second call does not count the score again.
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
  // The call stands before the || on purpose: the other way round it would be skipped whenever the
  // league had changed.
  return closeFinishedWeek(files, book, report) || changed;
}

// Regular weeks come from the book, playoff weeks from the league file. The default record comes
// back when there is no file, no match for the club that week or no valid opponent.
WeekRecord weekOpponent(Files& files, const SeasonBook& book, int week) {
  if (const WeekRecord* w = book.week(week)) return *w;
  WeekRecord none;
  if (!isKnockoutWeek(week) || !leagueFileExists(files)) return none;
  const League league = loadLeague(files);
  const LeagueMatch* m = league.clubMatch(week, league.club);
  if (m == nullptr) return none;
  const int other = m->home == league.club ? m->away : m->home;
  if (!validClub(other)) return none;
  none.opponent = static_cast<Int>(other);
  none.strength = league.clubs[other].strength;
  return none;
}

}  // namespace sideline::suite
