// The seasons matchbalance plays, and what it counts of their plays and matches.
#include "suite/newleague/balance.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/files/files.h"
#include "suite/league/league.h"
#include "suite/newleague/league_maker.h"
#include "suite/week/league_week.h"

namespace sideline::suite {

namespace {

// Counts the plays of one match into the sides' totals.
class Counter : public PlayWatcher {
 public:
  // Holds references only, so both totals must outlive the counter.
  Counter(SideTotals& club, SideTotals& opponents) : club_(club), opponents_(opponents) {}

  // A play that ended in a turnover counts for neither the long gains nor the longest. The
  // thresholds overlap: a gain of 45 goes into plays20 and plays40, but not plays70.
  void down(Side offence, const PlayOutcome& outcome) override {
    if (outcome.turnover) return;
    SideTotals& t = of(offence);
    t.plays20 += outcome.gain >= 20 ? 1 : 0;
    t.plays40 += outcome.gain >= 40 ? 1 : 0;
    t.plays70 += outcome.gain >= 70 ? 1 : 0;
    t.longest = std::max(t.longest, outcome.gain);
  }
  // Each try is counted in its distance band whether good or not, so a band's made never exceeds
  // its tried.
  void fieldGoal(Side kicking, int distance, bool good) override {
    SideTotals& t = of(kicking);
    const int band = fieldGoalBand(distance);
    ++t.fieldGoalsTried[band];
    t.fieldGoalsMade[band] += good ? 1 : 0;
  }

 private:
  SideTotals& of(Side side) { return side == Side::Club ? club_ : opponents_; }
  SideTotals& club_;
  SideTotals& opponents_;
};

// The other clubs' matches as the league plays them, the home side in the club's place.
class LeagueCounter : public Counter {
 public:
  // The base class counts plays into the same MatchTotals object that matchOver later adds the
  // result to.
  explicit LeagueCounter(MatchTotals& totals)
      : Counter(totals.club, totals.opponents), totals_(totals) {}
  // Counter has no matchOver of its own; playSeasons calls count itself for the club's matches.
  // Here the strength is worked out afresh from each match's squad and line-up.
  void matchOver(const Match& match) override {
    totals_.count(match, squadStrength(match.squad, match.lineUp));
  }

 private:
  MatchTotals& totals_;
};

void addPeriod(const PeriodFigures& f, SideTotals& club, SideTotals& opponents) {
  for (int k = 1; k <= TeamStatCount; ++k) {
    club.figures[k] += f.team[k].matchClub;
    opponents.figures[k] += f.team[k].matchOpponents;
  }
}

}  // namespace

// Needs the final score, so call it once, after the match. Long gains, field goals and the period
// figures are not added here; they come in through Counter and addPeriod.
void MatchTotals::count(const Match& match, int clubStrength) {
  club.points += match.header.clubPoints;
  opponents.points += match.header.opponentPoints;
  // Index 0 of the match's own figures is the club, 1 its opponents.
  for (int side = 0; side < 2; ++side) {
    SideTotals& totals = side == 0 ? club : opponents;
    const OwnFigures& own = match.state.own[side];
    totals.penalties += own.penalties;
    totals.possession += own.possessionSeconds;
    totals.safeties += own.safeties;
    totals.returnTouchdowns += own.returnTouchdowns;
    totals.twoPointTries += own.twoPointTries;
    totals.twoPointMade += own.twoPointMade;
  }
  const int lead = match.header.clubPoints - match.header.opponentPoints;
  // The opponents get what is left of 1, so the two sides' wins always add up to matches.
  const double result = lead > 0 ? 1 : lead == 0 ? 0.5 : 0;
  club.wins += result;
  opponents.wins += 1 - result;
  // Only home results are kept apart; awayWinShare gets the rest by taking homeWins from
  // club.wins.
  if (match.clubAtHome) {
    ++homeMatches;
    homeWins += result;
  }
  ++matches;
  won += lead > 0 ? 1 : 0;
  lost += lead < 0 ? 1 : 0;
  tied += lead == 0 ? 1 : 0;
  overtimes += match.period == OvertimePeriod ? 1 : 0;
  // Ties are left out: 24-17 counts, 24-15 and 20-20 do not.
  within8 += lead != 0 && std::abs(lead) <= 8 ? 1 : 0;
  const int gap = clubStrength - int{match.week.strength};
  if (std::abs(gap) >= UnevenStrengths) {
    ++uneven;
    // The stronger side won when lead and gap have the same sign. Strengths 70 and 78 give a gap
    // of -8, so a lead of -3 adds 1 and a lead of 3 adds 0. The gap can't be 0 here, as it is at
    // least UnevenStrengths either way.
    strongerWins += lead == 0 ? 0.5 : (lead > 0) == (gap > 0) ? 1 : 0;
  }
}

int fieldGoalBand(int distance) {
  // Whole-number division picks the band: 47 / 10 - 2 is band 2. The clamp puts 18 yards (-1) into
  // band 0 and 63 yards (4) into band 3.
  return std::clamp(distance / 10 - 2, 0, FieldGoalBands - 1);
}

BalanceTotals playSeasons(const ClubPolicy& policy, int seasons, std::uint32_t seed,
                          bool withLeague) {
  Files files(std::filesystem::temp_directory_path());  // nothing is read or written
  ScriptedDevice device("");
  Console console(device);
  BalanceTotals t;
  Counter counter(t.club, t.opponents);
  // Used only when withLeague is set; otherwise t.league stays at zero, and its share methods
  // return 0.
  LeagueCounter leagueCounter(t.league);
  for (int s = 0; s < seasons; ++s) {
    LeagueMaker maker(files, seed + static_cast<std::uint32_t>(s));
    maker.makeTables();
    // Taken once a season, from the same squad and line-up that every match of it is given.
    const int clubStrength = squadStrength(maker.squad, maker.lineUp);
    for (int w = 1; w <= SeasonWeeks; ++w) {
      Match match(console, files);
      match.clubNames = maker.clubNames;
      match.squad = maker.squad;
      match.lineUp = maker.lineUp;
      match.week = maker.book.weeks[w];
      match.state =
          newMatchState(seed * 7919u + static_cast<std::uint32_t>(s), s + 1, w, Side::Club);
      // Without a league match for the week, clubAtHome and the opponents' offence and defence
      // stay as the new Match set them.
      if (const LeagueMatch* m = maker.league.clubMatch(w, maker.league.club)) {
        match.clubAtHome = m->home == maker.league.club;
        const int other = match.clubAtHome ? m->away : m->home;
        match.opponentOffence = maker.league.clubs[other].offence;
        match.opponentDefence = maker.league.clubs[other].defence;
      }
      // Policy and watcher must be in place before playWhole, or the plays would run without them.
      match.policy = policy;
      match.watcher = &counter;
      match.playWhole([&] { addPeriod(match.figures, t.club, t.opponents); });
      // Comes after playWhole because it reads the final score and the last period played.
      t.count(match, clubStrength);
      // The week as the league closes it: the club's result in, the other matches played.
      if (withLeague)
        closeLeagueWeek(maker.league, w, match.header.clubPoints, match.header.opponentPoints,
                        &maker.squads, &leagueCounter);
    }
  }
  return t;
}

}  // namespace sideline::suite
