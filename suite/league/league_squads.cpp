// The league's squads: made from the league's seed, the manager's club's identities kept in
// step with MINI.DAT, and SQUADS.DAT.
#include "suite/league/league_squads.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/numbers/failure.h"
#include "suite/players/intake.h"
#include "suite/players/line_up.h"
#include "suite/players/player_maker.h"
#include "suite/players/squad_layout.h"
#include "suite/players/squad_maker.h"

namespace sideline::suite {

namespace {

// The file number shared by loading and storing, so each closes it before it returns.
constexpr int File = 1;
// A club's players are drawn from its strength less this to its strength plus the next: the
// line-up, the best of each position, then comes out near the strength.
constexpr int BelowStrength = 14;
// A club of strength 70 draws its players from 56 to 76.
constexpr int AboveStrength = 6;

// The season's turn: who retires, and the rookies' abilities before the club's luck.
constexpr int RetireAge = 32;
// Players younger than this are never released for weakness, only kept to grow.
constexpr int WeakFromAge = 25;
constexpr Real WeakBelowStrength = 8;  // short of the club's line-up by this much: released
// A club's rookies are drawn around its players' mean ability taken a part of the way to the
// league's: strong clubs draft well, and yet the league comes together a little each season.
constexpr Real OwnPull = 0.6f;
constexpr int RookieSpread = 10;
constexpr int RookieShort = 7;  // rookies start below the veterans and grow
// Drawn once a club and season, so it moves all of that club's rookies together.
constexpr int DraftLuck = 18;

Real meanAbility(const ClubSquad& club) {
  Real sum = 0;
  for (int p = 1; p <= SquadSize; ++p) sum += club[p].ability;
  return sum / SquadSize;
}
// A unit this much better than the other sets the club's style.
constexpr Real StyleMargin = 2.5f;

// The slots must not be empty, as their number is the divisor, and each must hold a valid squad
// place, as it is used as an index.
Real unitAverage(const Squad& squad, const LineUp& lineUp, std::initializer_list<int> slots) {
  Real sum = 0;
  for (const int slot : slots) sum += static_cast<Real>(squad[lineUp[slot]].ability);
  return sum / static_cast<Real>(slots.size());
}

// The offence leans on its better unit, the passers or the runners; the defence presses with
// a front better than its backs.
void styleFromSquad(const Squad& squad, const LineUp& lineUp, LeagueClubRow& row) {
  // The two lists share out slots 1 to 11, each used once. With runners at 71, passers at 74 clear
  // 73.5 and make the club pass-heavy; passers at 73 leave it balanced.
  const Real passers = unitAverage(squad, lineUp, {1, 4, 5, 6});
  const Real runners = unitAverage(squad, lineUp, {2, 3, 7, 8, 9, 10, 11});
  row.offence = static_cast<Int>(passers > runners + StyleMargin   ? Offence::PassHeavy
                                 : runners > passers + StyleMargin ? Offence::RunHeavy
                                                                   : Offence::Balanced);
  const Real front = unitAverage(squad, lineUp, {12, 13, 14, 15, 16, 17, 18});
  const Real backs = unitAverage(squad, lineUp, {19, 20, 21, 22});
  // There is no margin here: the front needs only to be better, and a level pair is cautious.
  row.defence = static_cast<Int>(front > backs ? Defence::Aggressive : Defence::Cautious);
}

// The manager's club holds only identities and names in squads. Code that reads or changes other
// fields must pass it by.
bool managers(const LeagueSquads& squads, int club) {
  return club == squads.club;
}

}  // namespace

// The identities and particulars are not carried over, and changes to the result do not reach the
// league's squads.
Squad LeagueSquads::squad(int index) const {
  Squad squad;
  for (int p = 1; p <= SquadSize; ++p) {
    const LeaguePlayer& from = clubs[index][p];
    SquadPlayer& player = squad[p];
    player.name = from.name;
    player.position = from.position;
    player.age = from.age;
    player.ability = toInteger(from.ability);
    player.injuryWeeks = from.injuryWeeks;
  }
  return squad;
}

LineUp LeagueSquads::lineUp(int index) const {
  return lineUpOf(squad(index));
}

LineUp LeagueSquads::lineUpOf(const Squad& players) {
  LineUp kickers;
  // Squad places 1 and 2 are taken as the kicker and the punter at every club; afterMatch relies
  // on the same two places.
  kickers[KickerSlot] = 1;
  kickers[PunterSlot] = 2;
  return proposeLineUp(players, kickers);
}

int LeagueSquads::strength(int index) const {
  // The players are drawn once and used for both steps, which saves copying the whole squad again.
  const Squad players = squad(index);
  return squadStrength(players, lineUpOf(players));
}

void LeagueSquads::afterMatch(int index, int margin, Random& random) {
  if (!isLeagueClub(index) || managers(*this, index)) return;
  constexpr int MostInjuries = 4;
  constexpr int MostWeeks = 9;
  // Taken before the loop touches any injury, so that the players judged are those picked for the
  // match.
  const LineUp played = lineUp(index);
  Table<bool, SquadSize> inMatch;
  for (int slot = 1; slot <= LineUpSize; ++slot) {
    // A slot without a valid place is skipped, since its number could not index the table.
    if (isSquadPlace(played[slot])) inMatch[played[slot]] = true;
  }
  // A defeat by 20 points makes it -1 and a win by 20 makes it +1, so the margin moves the risk
  // only slightly.
  const Int scoreMargin = toInteger(static_cast<Real>(margin) / 20.0f);
  int injuries = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    LeaguePlayer& player = clubs[index][p];
    if (!inMatch[p]) {
      if (player.injuryWeeks > 0) --player.injuryWeeks;
      continue;
    }
    // The roll comes before the early exit below, so each player of the line-up uses one draw
    // whatever becomes of him, and the later rolls do not shift.
    const Real m = randomRoll(random, 33);
    // The lower the figure, the worse. A fit player of 30 in a drawn match starts from 70 - 10 =
    // 60; a roll of 32 leaves 28, below 30, and puts him out for 2 weeks.
    const Int risk = toInteger(70.0f - static_cast<Real>(player.age) / 3.0f -
                               2.0f * static_cast<Real>(player.injuryWeeks) +
                               static_cast<Real>(scoreMargin) - m);
    if (p <= 2 || injuries >= MostInjuries) continue;  // as the hub: neither hurt nor healed
    if (risk < 30) {
      // A new injury never shortens an old one: 2 new weeks on top of 4 leave 4. A risk of 15
      // would mean 15 weeks and is cut to 9.
      player.injuryWeeks =
          static_cast<Int>(std::min(MostWeeks, std::max(30 - int{risk}, int{player.injuryWeeks})));
      ++injuries;
    } else if (player.injuryWeeks > 0) {
      --player.injuryWeeks;
    }
  }
}

Int LeagueSquads::newId() {
  // The last identity given is MostPlayerId - 1. The check comes before the step, so a failure
  // leaves nextId unchanged.
  if (nextId >= MostPlayerId) throw Failure("Overflow");
  return nextId++;
}

LeagueSquads makeLeagueSquads(League& league, const Squad& clubSquad) {
  LeagueSquads squads;
  squads.club = league.club;
  Random random;
  // The state comes from the league's seed alone, so the same league makes the same squads again.
  // The sum is unsigned so that it may wrap. One generator serves the clubs in index order, and an
  // extra draw for one would change all those after it.
  random.setState(stateOfSeed(static_cast<std::uint32_t>(league.seed) * 7919u + 17u));
  for (int c = 1; c <= LeagueSize; ++c) {
    ClubSquad& club = squads.clubs[c];
    if (managers(squads, c)) {
      for (int p = 1; p <= SquadSize; ++p) {
        // Identities run on through the clubs in index order: with 45 places, club 1 gets 1 to 45
        // and club 2 starts at 46.
        club[p].id = squads.newId();
        club[p].name = clubSquad[p].name;
      }
      continue;
    }
    const int target = league.clubs[c].strength;
    Squad made;
    AllParticulars particulars;
    makeLayoutSquad(random, target - BelowStrength, target + AboveStrength, made, particulars);
    for (int p = 1; p <= SquadSize; ++p) {
      LeaguePlayer& player = club[p];
      player.id = squads.newId();
      player.name = made[p].name;
      player.position = made[p].position;
      player.age = made[p].age;
      player.ability = static_cast<Real>(made[p].ability);
      player.particulars = particulars[p];
    }
    // Every player moved by the same whole number: the line-up stays and its average is the
    // club's strength to the point.
    const int off = target - squads.strength(c);
    // With a target of 70 and a line-up that came out at 73, off is -3 and every player loses 3
    // points.
    for (int p = 1; p <= SquadSize; ++p) club[p].ability += static_cast<Real>(off);
    league.clubs[c].strength = static_cast<Int>(squads.strength(c));
  }
  return squads;
}

void syncClubIds(LeagueSquads& squads, const Squad& clubSquad) {
  if (!isLeagueClub(squads.club)) return;
  ClubSquad& club = squads.clubs[squads.club];
  for (int p = 1; p <= SquadSize; ++p) {
    // Identity 0 means none given yet, so such a place gets one even if the name agrees. Names are
    // compared place by place: a player who moved to another place would count as new there.
    if (club[p].name == clubSquad[p].name && club[p].id != 0) continue;
    club[p].id = squads.newId();
    club[p].name = clubSquad[p].name;
  }
}

void ageOneSeason(Real& age, Real& ability) {
  age = age + 1.0f;
  ability = ability + 1.0f;
  // The loss is reckoned from the new age. Turning 28 costs 0.8 against the point gained, a net
  // 0.2 up; turning 32 costs 2.4, a net 1.4 down. Below 26 the figure is negative, and the test
  // keeps it from becoming a gain.
  const Real loss = std::floor(age - 26.0f) / 2.5f;
  if (loss > 0) ability = ability - loss;
}

void turnLeagueSquads(LeagueSquads& squads, League& league, Random& random) {
  Real leagueMean = 0;
  for (int c = 1; c <= LeagueSize; ++c) leagueMean += meanAbility(squads.clubs[c]);
  leagueMean /= LeagueSize;
  for (int c = 1; c <= LeagueSize; ++c) {
    if (managers(squads, c)) continue;
    ClubSquad& club = squads.clubs[c];
    const int luck = randomWhole(random, -DraftLuck, DraftLuck);
    // Measured before anyone ages, then compared with the aged abilities. At strength 70 the bar
    // is 62: a player of 25 at 61 goes, one of 24 stays, and one of 32 goes however good he is.
    const Real keepFrom = static_cast<Real>(squads.strength(c)) - WeakBelowStrength;
    // With a club mean of 70, leagueMean at 65 and luck of 5, this is 42 + 26 - 7 + 5 = 66, and
    // the rookies are drawn from 56 to 76.
    const int centre =
        toInteger(OwnPull * meanAbility(club) + (1 - OwnPull) * leagueMean) - RookieShort + luck;
    SquadMaker maker(random);
    Table<bool, SquadSize> leaving;
    for (int p = 1; p <= SquadSize; ++p) {
      LeaguePlayer& player = club[p];
      Real age = static_cast<Real>(player.age);
      ageOneSeason(age, player.ability);
      player.age = toInteger(age);
      player.injuryWeeks = 0;
      leaving[p] =
          player.age >= RetireAge || (player.age >= WeakFromAge && player.ability < keepFrom);
      // The maker hears of all the staying names and shirt numbers in this first pass. In a single
      // pass a rookie would be made before the players after him were known.
      if (!leaving[p]) maker.take(player.name, static_cast<int>(player.particulars.shirtNumber));
    }
    for (int p = 1; p <= SquadSize; ++p) {
      if (!leaving[p]) continue;
      LeaguePlayer& player = club[p];
      SquadPlayer rookie;
      // The rookie takes the leaver's place and position, so the squad's layout stays as it was.
      // His particulars overwrite the old ones directly.
      maker.make(player.position, YoungestRookie, OldestRookie, centre - RookieSpread,
                 centre + RookieSpread, rookie, player.particulars);
      // A new identity keeps the rookie apart from season lines recorded for the player who held
      // the place before.
      player.id = squads.newId();
      player.name = rookie.name;
      player.age = rookie.age;
      player.ability = static_cast<Real>(rookie.ability);
      player.injuryWeeks = 0;
    }
    // Drawn only after the last rookie is in, so that style and strength describe the new squad.
    const Squad squad = squads.squad(c);
    const LineUp lineUp = LeagueSquads::lineUpOf(squad);
    styleFromSquad(squad, lineUp, league.clubs[c]);
    league.clubs[c].strength = static_cast<Int>(squadStrength(squad, lineUp));
  }
}

bool squadsFileExists(Files& files) {
  return files.kindOf(SquadsFile) == Journal::Kind::Regular;
}

LeagueSquads loadSquads(Files& files) {
  LeagueSquads squads;
  files.openTextFile(File, SquadsFile, 'I');
  Int format = 0;
  Int clubs = 0;
  files.readItems(File, format, clubs, squads.club, squads.nextId);
  // A next identity equal to MostPlayerId is accepted: the file still loads, and only the next
  // call of newId fails.
  if (format != SquadsFormat || clubs != LeagueSize || !isLeagueClub(squads.club) ||
      squads.nextId < 1 || squads.nextId > MostPlayerId) {
    throw Failure("Bad squads file");
  }
  for (int c = 1; c <= LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      LeaguePlayer& player = squads.clubs[c][p];
      Int club = 0;
      Int place = 0;
      files.readItems(File, club, place, player.id, player.name);
      // Lines must come in exact club and place order, so a missing, doubled or swapped line stops
      // the load.
      if (club != c || place != p) throw Failure("Bad squads file");
      // The manager's lines end after the name; reading on would take items from the next line.
      // The order of items here must match squadsText.
      if (managers(squads, c)) continue;
      Particulars& q = player.particulars;
      files.readItems(File, player.position, player.age, player.ability, player.injuryWeeks,
                      q.shirtNumber, q.college, q.height, q.weight);
    }
  }
  files.closeFile(File);
  return squads;
}

std::string squadsText(const LeagueSquads& squads) {
  std::string text =
      commaLine(std::vector<Item>{SquadsFormat, LeagueSize, int{squads.club}, int{squads.nextId}});
  for (int c = 1; c <= LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      const LeaguePlayer& player = squads.clubs[c][p];
      // Four items for the manager's club, twelve for the others. Any change here needs the same
      // change in loadSquads and a new SquadsFormat.
      if (managers(squads, c)) {
        text += commaLine(std::vector<Item>{c, p, int{player.id}, player.name});
        continue;
      }
      const Particulars& q = player.particulars;
      text += commaLine(std::vector<Item>{c, p, int{player.id}, player.name, player.position,
                                          int{player.age}, player.ability, int{player.injuryWeeks},
                                          q.shirtNumber, q.college, q.height, q.weight});
    }
  }
  return text;
}

void storeSquads(Files& files, const LeagueSquads& squads) {
  files.openTextFile(File, SquadsFile, 'O');
  files.writeText(File, squadsText(squads));
  files.closeFile(File);
}

LeagueSquads loadOrMakeSquads(Files& files, League& league, const Squad& clubSquad) {
  // An existing file is returned as it stands, with league and clubSquad untouched. Newly made
  // squads are not written here, so the caller has to store them along with the league's changed
  // strengths.
  if (squadsFileExists(files)) return loadSquads(files);
  return makeLeagueSquads(league, clubSquad);
}

}  // namespace sideline::suite
