// The league: its table with the tie-breaks, the playoff seeds and the champion, the season's
// goal, the names of its rounds and styles, and its file, LEAGUE.DAT.
#include "suite/league/league.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numbers/failure.h"
#include "suite/players/names.h"

namespace sideline::suite {

namespace {

constexpr int File = 1;

// A club without a match counts as 0.5, which also avoids dividing by zero. A record of 9 won, 6
// lost and 1 tied gives 9.5 / 16 = 0.59375.
double winShare(const Standing& s) {
  return s.played() == 0 ? 0.5 : (s.won + 0.5 * s.tied) / s.played();
}

// The record of each club of a group against the others of it: the head-to-head tie-break.
double headToHead(const League& league, int club, const std::vector<int>& group) {
  double score = 0;
  int games = 0;
  for (int i = 1; i <= league.matchCount; ++i) {
    const LeagueMatch& m = league.matches[i];
    // Playoff matches are left out, so the tie-break cannot shift once the regular season is over.
    if (m.played == 0 || m.week > SeasonWeeks || !m.involves(club)) continue;
    const int other = m.home == club ? m.away : m.home;
    if (std::find(group.begin(), group.end(), other) == group.end()) continue;
    ++games;
    const int winner = m.winner();
    score += winner == club ? 1.0 : winner == 0 ? 0.5 : 0.0;
  }
  // Clubs that have not met anyone in the group get the neutral 0.5, between a winning and a
  // losing record.
  return games == 0 ? 0.5 : score / games;
}

}  // namespace

// A tie in the regular season and an unplayed match both give 0, so a caller that must tell them
// apart checks played first, as headToHead does.
int LeagueMatch::winner() const {
  if (played == 0) return 0;
  if (homePoints > awayPoints) return home;
  if (awayPoints > homePoints) return away;
  // A playoff match the match could not break goes to the home side, the better seed.
  return isKnockoutWeek(week) ? home : 0;
}

// The view points into this League's own row, so it must not outlive the League or a change of
// that name.
std::string_view League::name(int index) const {
  return isLeagueClub(index) ? std::string_view(clubs[index].name) : std::string_view("VISITORS");
}

const LeagueMatch* League::clubMatch(int week, int whose) const {
  for (int i = 1; i <= matchCount; ++i) {
    const LeagueMatch& m = matches[i];
    if (m.week == week && m.involves(whose)) return &m;
  }
  return nullptr;
}

// The const overload does the search; the cast gives back the write access that this non-const
// object already had.
LeagueMatch* League::clubMatch(int week, int whose) {
  return const_cast<LeagueMatch*>(std::as_const(*this).clubMatch(week, whose));
}

int League::matchesOf(int week) const {
  int n = 0;
  for (int i = 1; i <= matchCount; ++i) n += matches[i].week == week ? 1 : 0;
  return n;
}

// One unplayed match settles it as false. The count keeps a week with no matches from passing as
// complete, which would otherwise let playoffSeed rank clubs too early.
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
  for (int c = 1; c <= LeagueSize; ++c) byClub[c].club = c;
  std::vector<std::pair<int, int>> results;  // club, week order of every result, for streaks
  for (int i = 1; i <= matchCount; ++i) {
    const LeagueMatch& m = matches[i];
    if (m.played == 0 || m.week > SeasonWeeks || !isLeagueClub(m.home) || !isLeagueClub(m.away))
      continue;
    // Each match is entered twice, once from either side, with own and other points swapped.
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
    // Going by week rather than by position in the list makes the streak independent of the order
    // in which matches are stored. Weeks without a played match are skipped and do not break a
    // run.
    for (int w = 1; w <= FinalWeek; ++w) {
      const LeagueMatch* m = clubMatch(w, c);
      if (m == nullptr || m->played == 0) continue;
      const int own = m->home == c ? m->homePoints : m->awayPoints;
      const int other = m->home == c ? m->awayPoints : m->homePoints;
      // The points decide here, not winner(), so a level playoff match shows as a tie even though
      // the home side goes through. Results W, W, L, L end as "L2".
      const char now = own > other ? 'W' : own < other ? 'L' : 'T';
      run = now == mark ? run + 1 : 1;
      mark = now;
    }
    if (mark != 0) byClub[c].streak = std::string(1, mark) + std::to_string(run);
  }
  std::vector<Standing> order;
  for (int c = 1; c <= LeagueSize; ++c) order.push_back(byClub[c]);
  // The first sort brings clubs with equal shares next to each other; the loop below then orders
  // each such group by the remaining tie-breaks.
  std::stable_sort(order.begin(), order.end(),
                   [](const Standing& a, const Standing& b) { return winShare(a) > winShare(b); });
  for (std::size_t start = 0; start < order.size();) {
    // Exact comparison works because equal shares divide to the same value: 4 of 8 and 8 of 16 are
    // both 0.5.
    std::size_t end = start + 1;
    while (end < order.size() && winShare(order[end]) == winShare(order[start])) ++end;
    std::vector<int> group;
    for (std::size_t i = start; i < end; ++i) group.push_back(order[i].club);
    // The head-to-head keys are worked out once, against the whole group, before anything moves.
    // They are not worked out again for clubs that stay level within it; those go on to the point
    // difference.
    std::vector<std::pair<double, Standing>> keyed;
    for (std::size_t i = start; i < end; ++i)
      keyed.emplace_back(headToHead(*this, order[i].club, group), order[i]);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first > b.first;
      const int da = a.second.pointsFor - a.second.pointsAgainst;
      const int db = b.second.pointsFor - b.second.pointsAgainst;
      if (da != db) return da > db;
      if (a.second.pointsFor != b.second.pointsFor) return a.second.pointsFor > b.second.pointsFor;
      // Club indexes are distinct, so no two entries compare equal and the result is the same on
      // every run, though std::sort is not stable.
      return a.second.club < b.second.club;
    });
    for (std::size_t i = start; i < end; ++i) order[i] = keyed[i - start].second;
    start = end;
  }
  Table<Standing, LeagueSize> ranked;
  for (int r = 1; r <= LeagueSize; ++r) ranked[r] = order[static_cast<std::size_t>(r - 1)];
  return ranked;
}

int League::playoffSeed(int whose) const {
  // 0 means either that the regular season is unfinished or that the club is not among the eight;
  // clubEliminated and clubFinish check weekComplete first to tell these apart.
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

// Playoff matches join the list as their round is drawn, so 0 can also mean that the club has won
// and its next round is not there yet.
int League::clubPlayoffWeek() const {
  for (int w = SeasonWeeks + 1; w <= FinalWeek; ++w) {
    const LeagueMatch* m = clubMatch(w, club);
    if (m != nullptr && m->played == 0) return w;
  }
  return 0;
}

bool League::clubEliminated() const {
  if (!weekComplete(SeasonWeeks)) return false;
  // The season is known to be complete here, so seed 0 can only mean ninth place or lower.
  if (playoffSeed(club) == 0) return true;
  for (int w = SeasonWeeks + 1; w <= FinalWeek; ++w) {
    const LeagueMatch* m = clubMatch(w, club);
    if (m != nullptr && m->played != 0 && m->winner() != club) return true;
  }
  return false;
}

// The match on the nickname is exact, and the list's position from 0 becomes an index from 1.
int leagueIndexOf(std::string_view clubName) {
  const auto clubs = leagueClubs();
  for (std::size_t i = 0; i < clubs.size() && i < LeagueSize; ++i) {
    if (clubs[i].nickname == clubName) return static_cast<int>(i + 1);
  }
  return LeagueSize;
}

int squadStrength(const Squad& squad, const LineUp& lineUp) {
  long sum = 0;
  for (int s = 1; s <= 22; ++s) {
    const int place = lineUp[s];
    // An empty or invalid slot adds 0 but still counts in the divisor: 21 players of ability 70
    // and one gap give 1470 / 22 = 66.8, rounded to 67.
    sum += place >= 1 && place <= SquadSize ? squad[place].ability : 0;
  }
  return static_cast<int>(std::lround(static_cast<double>(sum) / 22.0));
}

SeasonGoal goalFor(const League& league) {
  int stronger = 0;
  for (int c = 1; c <= LeagueSize; ++c) {
    // Clubs of equal strength do not count as stronger. With 0 to 2 stronger clubs the goal is the
    // title, with 3 to 7 the playoffs, with 8 to 13 a winning record, and from 14 on six wins.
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
  // Reached by a number outside the enum; goalMet treats such a goal as a winning record too.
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
      // The wins come from table(), so playoff victories count neither here nor towards a winning
      // record.
      return own.won >= 6;
    case SeasonGoal::Playoffs:
      return league.playoffSeed(league.club) != 0;
    case SeasonGoal::Title:
      // Before the final is played champion() is 0, which matches no club index, so the title
      // counts as not met.
      return league.champion() == league.club;
    case SeasonGoal::WinningRecord:
    default:
      return own.won > own.lost;
  }
}

std::string clubFinish(const League& league) {
  if (league.champion() == league.club) return "champion";
  if (!league.weekComplete(SeasonWeeks)) return "";
  if (league.playoffSeed(league.club) == 0) return "missed the playoffs";
  for (int w = SeasonWeeks + 1; w <= FinalWeek; ++w) {
    const LeagueMatch* m = league.clubMatch(w, league.club);
    // Rounds not drawn, not played or won are passed over, so the first match that gets past this
    // line is the one that put the club out.
    if (m == nullptr || m->played == 0 || m->winner() == league.club) continue;
    if (w == FinalWeek) return "lost the final";
    return w == SeasonWeeks + 1 ? "lost in the quarter-final" : "lost in the semi-final";
  }
  // The club is still in the playoffs, with a match to play or a round to be drawn.
  return "";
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

// Style 2 and any unknown number read as balanced.
std::string_view offenceName(Int offence) {
  switch (offence) {
    case 1:
      return "run-heavy";
    case 3:
      return "pass-heavy";
    default:
      return "balanced";
  }
}

std::string_view defenceName(Int defence) {
  return defence == static_cast<Int>(Defence::Aggressive) ? "aggressive" : "cautious";
}

bool leagueFileExists(Files& files) {
  return files.kindOf(LeagueFile) == Journal::Kind::Regular;
}

League loadLeague(Files& files) {
  League league;
  files.openTextFile(File, LeagueFile, 'I');
  Int clubs = 0;
  Int count = 0;
  files.readItems(File, league.season, clubs, league.club, league.seed, league.goal, count);
  // Checked before the rows are read, because the counts drive the loops below and the club's
  // index is used to look up its row; a count above MostLeagueMatches would run past the matches
  // table.
  if (clubs != LeagueSize || count < 0 || count > MostLeagueMatches || !isLeagueClub(league.club))
    throw Failure("Bad league file");
  for (int c = 1; c <= LeagueSize; ++c) {
    Int index = 0;
    LeagueClubRow& row = league.clubs[c];
    // The index is read to step over it; a row belongs to the club of its position in the file, so
    // the order of lines matters.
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

// The items and their order must mirror loadLeague, which reads them back by position. The match
// count goes in the first line because the reader needs it to know how many match lines follow.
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

WeekRecord weekOpponent(const League& league, const SeasonBook& book, int week) {
  // The season book has precedence. The league is consulted when the book has no entry, and then
  // for playoff weeks alone; any other week returns an empty record.
  if (const WeekRecord* w = book.week(week)) return *w;
  WeekRecord none;
  if (!isKnockoutWeek(week)) return none;
  const LeagueMatch* m = league.clubMatch(week, league.club);
  if (m == nullptr) return none;
  const int other = m->home == league.club ? m->away : m->home;
  // Guards the lookup of the strength below, which needs an index from 1 to LeagueSize.
  if (!isLeagueClub(other)) return none;
  none.opponent = static_cast<Int>(other);
  none.strength = league.clubs[other].strength;
  return none;
}

}  // namespace sideline::suite
