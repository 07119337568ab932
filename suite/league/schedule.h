// The making of the league's seasons: the clubs' strengths (on the squad's ability scale) and
// styles, the round robin of each season, and a league made from the season book for a folder
// from before LEAGUE.DAT.
#pragma once

#include "common/data/squad.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "suite/league/league.h"
#include "suite/league/season_book.h"

namespace sideline::suite {

inline constexpr int WeakestOpponent = 68;
inline constexpr int StrongestOpponent = 88;

// A new league: the built-in clubs, strengths 68 to 88 and styles drawn, the club's from its
// squad, a seed for the other matches, and the first season's schedule (book and league).
void drawLeague(Random& random, const ClubNames& names, int clubStrength, League& league,
                SeasonBook& book);

// The next season: the club's strength from its squad again (the others' from theirs, by the
// season's turn of suite/league/league_squads.h), a new schedule in the book and the league,
// nothing played.
void nextLeagueSeason(Random& random, int clubStrength, League& league, SeasonBook& book);

// The round robin of the season: sixteen weeks of ten matches, the club's opponents those of
// the book in its order.
void scheduleLeague(Random& random, League& league, SeasonBook& book);

// The book's weeks still to play take their opponents' strengths from the league.
void copyStrengthsToBook(const League& league, SeasonBook& book);

// A league for a folder from before LEAGUE.DAT, made from the season book: its opponents and
// strengths kept, nothing played (suite/week/league_week.h plays the weeks it has played).
League leagueFromBook(const SeasonBook& book, const ClubNames& names);

}  // namespace sideline::suite
