// What matchbalance measures: seasons of generated leagues played in memory against their
// built-in schedules through the match's model, the opponents' coordinator against the club's
// (or a fixed policy of the club's), with what each side made and how the plays and the
// matches were spread.
#pragma once

#include <cstdint>

#include "common/data/statistics.h"
#include "suite/match/match.h"

namespace sideline::suite {

inline constexpr int FieldGoalBands = 4;  // under 30 yards, 30-39, 40-49, 50 and more

// A side's sums over the matches played.
struct SideTotals {
  long figures[TeamStatCount + 1] = {};
  long points = 0;
  long penalties = 0;
  long possession = 0;
  double wins = 0;   // a tie a half
  long plays20 = 0;  // downs from scrimmage that gained 20 yards or more
  long plays40 = 0;
  long plays70 = 0;
  int longest = 0;
  long fieldGoalsMade[FieldGoalBands] = {};
  long fieldGoalsTried[FieldGoalBands] = {};
  long safeties = 0;  // scored
  long returnTouchdowns = 0;
};

// The other clubs' matches of the same seasons, played as the league plays them.
struct LeagueTotals {
  long matches = 0;
  long points = 0;  // both sides
  long tied = 0;
  long within8 = 0;
  double homeWins = 0;      // a tie a half
  long uneven = 0;          // matches of clubs 6 or more points of strength apart
  double strongerWins = 0;  // won by the stronger of them, a tie a half
};

// How often the stronger side wins a match of two strengths 6 or more apart.
inline constexpr int UnevenStrengths = 6;

struct BalanceTotals {
  SideTotals club;
  SideTotals opponents;
  LeagueTotals league;
  long uneven = 0;  // the club's matches against an opponent 6 or more points apart
  double strongerWins = 0;
  long matches = 0;
  long won = 0;
  long lost = 0;
  long tied = 0;
  long overtimes = 0;
  long within8 = 0;  // won by 8 points or fewer
  long homeMatches = 0;
  double homeWins = 0;  // the club's at home, a tie a half
  double homeWinShare() const {
    return homeMatches > 0 ? homeWins / static_cast<double>(homeMatches) : 0;
  }
  double awayWinShare() const {
    return matches > homeMatches
               ? (club.wins - homeWins) / static_cast<double>(matches - homeMatches)
               : 0;
  }
  double winShare() const { return matches > 0 ? club.wins / static_cast<double>(matches) : 0; }
};

// The band of a field goal's distance.
int fieldGoalBand(int distance);

// Seasons seed, seed + 1, ... of the league maker, a league each, sixteen matches a season,
// the club's calls from scrimmage under policy.
BalanceTotals playSeasons(const ClubPolicy& policy, int seasons, std::uint32_t seed);

}  // namespace sideline::suite
