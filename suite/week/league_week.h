// The league's week: the club's result goes in, the other clubs' matches are played by the
// match's model (playLeagueMatch), and after the regular season the playoff rounds are drawn
// and played. Above the match, which reads the league but never plays its weeks.
#pragma once

#include "common/data/match_report.h"
#include "common/data/squad.h"
#include "common/files/files.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/season_book.h"
#include "suite/match/match.h"

namespace sideline::suite {

// The club's result of a week goes in, the week's other matches are played (and those of any
// week before it still unplayed), and after the regular season the playoff rounds are drawn;
// rounds without the club are played at once. watcher (matchbalance) sees the matches played.
// squads: the league's (none: every player of a club of its strength), whose doctor sees each
// club after its match (injuries, and the injured a week nearer healed), the other clubs'
// strengths then their line-ups' as the injuries leave them.
// boxes (with squads): the box scores of the matches played, by week.
void closeLeagueWeek(League& league, int week, int pointsFor, int pointsAgainst,
                     LeagueSquads* squads = nullptr, PlayWatcher* watcher = nullptr,
                     WeekBoxes* boxes = nullptr);
// Draws and plays what can be played without the club (used by closeLeagueWeek).
void advancePlayoffs(League& league, LeagueSquads* squads = nullptr, PlayWatcher* watcher = nullptr,
                     WeekBoxes* boxes = nullptr);

// One of the other clubs' matches played (playLeagueMatch), then the doctor sees both clubs
// (squads: none, no doctor).
void playWeekMatch(const League& league, LeagueSquads* squads, LeagueMatch& m,
                   PlayWatcher* watcher = nullptr, WeekBoxes* boxes = nullptr);
// The clubs' strengths their line-ups' as the squads stand (the manager's club's apart).
void strengthsFromLineUps(League& league, const LeagueSquads& squads);

// The league as the file holds it; for a folder without the file (a league from before it),
// one made from the season book, its opponents and strengths kept and the weeks it has played
// played.
League loadOrMakeLeague(Files& files, const SeasonBook& book, const ClubNames& names);

// The week the hub has just finished (dur.dat back to stage 0, matchWeek the week) goes into
// the league, its other matches are played with the league's squads (made once from the seed
// for a league from before SQUADS.DAT), the week's box scores (the club's match's lines as
// MATCH kept them) go into the players' season lines and the files are stored, then the book
// closes the week (closeFinishedWeek).
// Nothing when the league already has it. Safe to call any number of times.
bool closeWeek(Files& files, SeasonBook& book, const MatchReportHeader& report,
               const ClubNames& names);

}  // namespace sideline::suite
