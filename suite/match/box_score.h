// The box score of a match: the period figures of both sides as a line a player, keyed by the
// players' identities of the league's squads.
#pragma once

#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "suite/match/match.h"

namespace sideline::suite {

// A side's figures by squad place: the players' own, with the side's passing files credited
// to its passer, its kicker and its punter (squad places; 0: none).
Table<PlayerLine, SquadSize> linesOfFigures(const PeriodFigures& figures, int passer, int kicker,
                                            int punter);
// The identities of a club's squad places, as the league's squads hold them.
using PlaceIds = Table<Int, SquadSize>;
PlaceIds placeIds(const LeagueSquads& squads, int club);

// The period just played, both sides, into box: the club's side as club (its places' ids), the
// opponents' (when credited) as opponents.
void addPeriodToBox(const Match& match, int club, const PlaceIds& clubIds, int opponents,
                    const PlaceIds& opponentIds, MatchBox& box);
// A game for every player of a line-up (its 28 slots, a player once).
void addGames(const LineUp& lineUp, int club, const PlaceIds& ids, MatchBox& box);

}  // namespace sideline::suite
