// The box score of a match from the period figures of its two sides.
#include "suite/match/box_score.h"

#include <cmath>
#include <optional>
#include <set>

#include "suite/players/squad_layout.h"

namespace sideline::suite {

namespace {

using enum LineItem;

// Merges one half of a player's figures into his line, under the items the caller names. When
// half.no is 0 the line stays untouched, whatever the other fields hold; longest is left out for
// the kinds of play that have no such item, as with the returns.
void addHalf(PlayerLine& line, const LeaderHalf& half, LineItem count, LineItem yards,
             LineItem touchdowns, std::optional<LineItem> longest = std::nullopt) {
  if (half.no == 0) return;
  PlayerLine add;
  add[count] = half.no;
  add[yards] = half.yds;
  add[touchdowns] = half.td;
  if (longest) add[*longest] = half.lg;
  line.add(add);
}

// Adds to what the box already holds under the club and player identity, so successive periods add
// up. Places without figures are skipped and make no entry.
void addSide(const PeriodFigures& figures, int passer, int kicker, int punter, const PlaceIds& ids,
             int club, MatchBox& box) {
  const Table<PlayerLine, SquadSize> lines = linesOfFigures(figures, passer, kicker, punter);
  for (int p = 1; p <= SquadSize; ++p) {
    if (lines[p].empty()) continue;
    box.lines[{club, ids[p]}].add(lines[p]);
  }
}

}  // namespace

// Place-indexed figures go straight to their own player, while the passing, kicking and punting
// figures exist once a side and go whole to the one place named for each. They are added to what
// the place already has, so a passer keeps his rushes and one man may both kick and punt.
Table<PlayerLine, SquadSize> linesOfFigures(const PeriodFigures& figures, int passer, int kicker,
                                            int punter) {
  using enum LineItem;
  Table<PlayerLine, SquadSize> lines;
  for (int p = 1; p <= SquadSize; ++p) {
    PlayerLine& line = lines[p];
    addHalf(line, figures.rushing[p], Rushes, RushYards, RushTouchdowns, LongestRush);
    addHalf(line, figures.receiving[p], Catches, CatchYards, CatchTouchdowns, LongestCatch);
    addHalf(line, figures.interceptions[p], Interceptions, InterceptionYards,
            InterceptionTouchdowns);
    addHalf(line, figures.kickReturns[p], KickReturns, KickReturnYards, KickReturnTouchdowns);
    addHalf(line, figures.puntReturns[p], PuntReturns, PuntReturnYards, PuntReturnTouchdowns);
    // Sacks are kept as whole halves: 1.5 sacks become 3. Rounding rather than truncating keeps a
    // value just under a whole number from losing a half.
    line[HalfSacks] += static_cast<int>(std::lround(figures.sacks[p] * 2));
    line[FumbleTouchdowns] += figures.fumbleTouchdowns[p];
  }
  // A place outside 1 to SquadSize, 0 included, would index past the table; its figures are then
  // credited to nobody.
  auto valid = [](int place) { return place >= 1 && place <= SquadSize; };
  if (valid(passer)) {
    PlayerLine& line = lines[passer];
    line[Completions] += figures.passer[1];
    // Includes spikes, which clockPlay counts in passer[2] without a completion.
    line[PassAttempts] += figures.passer[2];
    line[PassYards] += figures.passer[3];
    line[PassTouchdowns] += figures.passer[4];
    line[PassInterceptions] += figures.passer[5];
  }
  if (valid(kicker)) {
    PlayerLine add;
    add[ExtraPoints] = figures.kicker[1];
    add[ExtraPointsTried] = figures.kicker[2];
    add[FieldGoals] = figures.kicker[3];
    add[FieldGoalsTried] = figures.kicker[4];
    add[LongestFieldGoal] = figures.kicker[5];
    lines[kicker].add(add);
  }
  if (valid(punter)) {
    PlayerLine add;
    add[Punts] = figures.punter[1];
    add[PuntYards] = figures.punter[2];
    add[LongestPunt] = figures.punter[3];
    lines[punter].add(add);
  }
  return lines;
}

// The squad must be set before the line-up, which is derived from it. The flag lets clockPlay
// credit the opponents' players and addPeriodToBox list them.
void Match::creditOpponents(const LeagueSquads& squads, int opponents) {
  opponentsCredited = true;
  opponentSquad = squads.squad(opponents);
  opponentLineUp = LeagueSquads::lineUpOf(opponentSquad);
}

PlaceIds placeIds(const LeagueSquads& squads, int club) {
  PlaceIds ids;
  if (!isLeagueClub(club)) return ids;
  for (int p = 1; p <= SquadSize; ++p) ids[p] = squads.clubs[club][p].id;
  return ids;
}

// Call once for each period played: a second call would add the same figures again.
void addPeriodToBox(const Match& match, int club, const PlaceIds& clubIds, int opponents,
                    const PlaceIds& opponentIds, MatchBox& box) {
  for (const Side side : {Side::Club, Side::Opponents}) {
    const int index = side == Side::Club ? club : opponents;
    if (!isLeagueClub(index)) continue;
    const OwnFigures& now = match.ball.own[sideIndex(side)];
    const OwnFigures& before = match.ownAtPeriodStart[sideIndex(side)];
    PlayerLine team;
    // The side's own figures run on through the match, so the period's share is the difference
    // from its start: 2 safeties now and 1 before give 1.
    team[LineItem::TwoPointsMade] = now.twoPointMade - before.twoPointMade;
    team[LineItem::Safeties] = now.safeties - before.safeties;
    if (!team.empty()) box.lines[{index, TeamLineId}].add(team);
  }
  if (isLeagueClub(club)) {
    addSide(match.figures, match.passer(), match.lineUp[KickerSlot], match.lineUp[PunterSlot],
            clubIds, club, box);
  }
  if (match.opponentsCredited && isLeagueClub(opponents)) {
    addSide(match.opponentFigures, match.opponentPasser(), match.opponentLineUp[KickerSlot],
            match.opponentLineUp[PunterSlot], opponentIds, opponents, box);
  }
}

void addGames(const LineUp& lineUp, int club, const PlaceIds& ids, MatchBox& box) {
  if (!isLeagueClub(club)) return;
  std::set<int> seen;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    const int place = lineUp[slot];
    // A receiver in slot 4 who also returns kicks in slot 25 gets one game, as the second insert
    // fails.
    if (place < 1 || place > SquadSize || !seen.insert(place).second) continue;
    box.lines[{club, ids[place]}][LineItem::Games] += 1;
  }
}

}  // namespace sideline::suite
