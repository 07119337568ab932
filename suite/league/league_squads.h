// The squads of the league, kept in data/SQUADS.DAT (a text file of our own, comma style,
// CR LF): every club but the manager's with 45 players of the fields of the club's own squad
// (MINI.DAT's and MAST.DAT's), made by the same player maker, and an identity for every player
// of the league, the manager's club's too: theirs beside MINI.DAT's places, seen again after
// each camp (its rookie signing is the only step that changes who holds a place, and a new
// name at a place is a new player).
//   line 1   the format (1), the clubs (20), the manager's club's index, the next identity
//   then     for each club in index order, a line a squad place (45): the club, the place, the
//            identity, the name; for the other clubs then the position, age, ability (as the
//            camp's rule leaves it, fractions kept), injury weeks, shirt number, college,
//            height and weight
// A club's strength is its line-up's (the line-up helper's choice of its fit players).
#pragma once

#include <string>
#include <string_view>

#include "common/data/camp_files.h"
#include "common/data/squad.h"
#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "suite/league/league.h"

namespace sideline::suite {

inline constexpr std::string_view SquadsFile = "SQUADS.DAT";
inline constexpr int SquadsFormat = 1;
inline constexpr int MostPlayerId = 32000;  // identities stop there (none is ever reused)

struct LeaguePlayer {
  Int id = 0;
  std::string name;
  std::string position;
  Int age = 0;
  Real ability = 0;
  Int injuryWeeks = 0;
  Particulars particulars;
};

using ClubSquad = Table<LeaguePlayer, SquadSize>;

struct LeagueSquads {
  Int club = 0;  // the manager's: identities and names only, his squad is MINI.DAT
  Int nextId = 1;
  Table<ClubSquad, LeagueSize> clubs;

  // A club's players as the match and the line-up helper take them (abilities rounded).
  Squad squad(int index) const;
  // The line-up helper's choice for a club: the best fit player of each slot.
  LineUp lineUp(int index) const;
  // The same for players already drawn from the squads (each squad() call makes them anew).
  static LineUp lineUpOf(const Squad& players);
  int strength(int index) const;
  // The identity of a player of the league: a new one, never used before.
  Int newId();
  // The doctor after a club's match (not the manager's club, whose doctor is the hub's): the
  // players of its line-up at risk by the hub's rule (older and already hurt players more,
  // a heavy defeat more; the kicker and the punter never), at most four hurt, every other
  // injury a week nearer healed. margin: the club's points less the other side's.
  void afterMatch(int club, int margin, Random& random);
};

// The squads of a league: each other club's made from the league's seed (its players around
// the club's strength), the manager's club's identities for clubSquad's players; every club's
// strength then set to its line-up's.
LeagueSquads makeLeagueSquads(League& league, const Squad& clubSquad);
// The manager's club after a camp: a place whose name changed holds a new player.
void syncClubIds(LeagueSquads& squads, const Squad& clubSquad);

// The season's turn for the other clubs: every player a year older with his ability changed by
// the camp's rule (a point more, less a fifth of each year past 26 ... as the camp reckons it),
// the old and the weak retired, each club's squad filled with rookies of its own (their
// abilities moved together by the club's luck in the draft), its styles from its new squad and
// its strength from its new line-up.
void turnLeagueSquads(LeagueSquads& squads, League& league, Random& random);
// The camp's rule for a player's new season, on age and ability as reals.
void ageOneSeason(Real& age, Real& ability);

// As the run sees it: one this run has written counts before its commit.
bool squadsFileExists(Files& files);
LeagueSquads loadSquads(Files& files);
void storeSquads(Files& files, const LeagueSquads& squads);
// The bytes storeSquads writes.
std::string squadsText(const LeagueSquads& squads);
// The file's squads, or the league's made once from its seed (a league from before the file),
// the league's strengths then set from them.
LeagueSquads loadOrMakeSquads(Files& files, League& league, const Squad& clubSquad);

}  // namespace sideline::suite
