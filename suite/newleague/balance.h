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
  long twoPointTries = 0;
  long twoPointMade = 0;
};

// How often the stronger side wins a match of two strengths 6 or more apart.
inline constexpr int UnevenStrengths = 6;

// Matches of two sides and how they ended: the club's against its opponents, or the other
// clubs' matches with the home side in the club's place.
struct MatchTotals {
  SideTotals club;
  SideTotals opponents;
  long matches = 0;
  long won = 0;
  long lost = 0;
  long tied = 0;
  long overtimes = 0;
  long within8 = 0;  // won by 8 points or fewer
  long uneven = 0;   // matches of sides 6 or more points of strength apart
  double strongerWins = 0;
  long homeMatches = 0;
  double homeWins = 0;  // the club's side's at home, a tie a half
  double homeWinShare() const {
    return homeMatches > 0 ? homeWins / static_cast<double>(homeMatches) : 0;
  }
  double awayWinShare() const {
    return matches > homeMatches
               ? (club.wins - homeWins) / static_cast<double>(matches - homeMatches)
               : 0;
  }
  double winShare() const { return matches > 0 ? club.wins / static_cast<double>(matches) : 0; }
  // The home side's, whichever it was.
  double homeSideWinShare() const {
    const double away = static_cast<double>(matches - homeMatches);
    return matches > 0 ? (homeWins + away - (club.wins - homeWins)) / static_cast<double>(matches)
                       : 0;
  }
  // A match played to its end goes in: its points, its own figures and how it ended.
  void count(const Match& match, int clubStrength);
};

// The club's matches, and the other clubs' matches of the same seasons, played as the league
// plays them.
struct BalanceTotals : MatchTotals {
  MatchTotals league;
};

// The band of a field goal's distance.
int fieldGoalBand(int distance);

// Seasons seed, seed + 1, ... of the league maker, a league each, sixteen matches a season,
// the club's calls from scrimmage under policy; withLeague, the other clubs' matches too.
BalanceTotals playSeasons(const ClubPolicy& policy, int seasons, std::uint32_t seed,
                          bool withLeague = true);

}  // namespace sideline::suite
