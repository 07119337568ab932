// OFFICE, the suite's front office and its way in and out: the club, the season so far and
// the next step. It plays the next match week (through the hub), drafts the new intake at
// the end of a season and sends the squad to the training camp, shows the season's
// statistics, or ends the suite.
#pragma once

#include <string>

#include "common/console/console.h"
#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/squad.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "suite/league/league.h"
#include "suite/league/league_leaders.h"
#include "suite/league/player_lines.h"
#include "suite/league/season_book.h"

namespace sideline::suite {

enum class OfficeStep {
  PlayWeek,       // the next week of the season
  ContinueMatch,  // a match week under way: back to the hub
  Draft,          // the season is over: draft the intake, then the camp
  Camp,           // the camp: before the first week, or with an intake waiting
  Statistics,
  Roster,        // the roster screen, back to the office
  MatchSetting,  // the manager calls the plays, or the matches run by themselves
  League,        // the table and the results of the weeks
  Scouting,      // the coming opponent
  LineUpHelper,  // the best line-up proposed, written when the manager accepts
  Help,
  Quit,
};

class Office {
 public:
  Office(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  // Loads, shows the office and carries out the manager's choice; returns only on quit.
  void run();

  void loadOffice();
  void startNewSeason();
  void drawOffice();
  // The step of a key, or nothing (Quit is a step too) when the key offers none now.
  bool stepOfKey(const std::string& key, OfficeStep& step) const;
  void carryOut(OfficeStep step);

  [[noreturn]] void playNextWeek();
  [[noreturn]] void draftAndGoToCamp();

  bool matchUnderWay() const;
  bool campOffered() const;
  bool draftOffered() const;
  bool weekOffered() const;
  bool periodAwaitingMatch() const;
  bool campFinishedResetDue() const;
  // A club's squad and line-up, chosen from the league table.
  void showClubSquad(int club);
  struct LeaguePlayers {
    PlayerBook lines;
    PlayerDirectory directory;
  };
  LeaguePlayers leaguePlayers();
  // The week the club plays next: of the sixteen, else its playoff match; 0 when none.
  int nextWeek() const;
  // The regular season and the playoffs are over: the champion is known.
  bool seasonFinished() const;

  Console& console;
  Files& files;
  Random random;
  ClubNames clubNames;
  SeasonBook book;
  MatchReportHeader report;
  Int rookiesFlag = 0;
  League league;
  Squad squad;
  LineUp lineUp;

 private:
  void drawWeeks();
  void drawStanding();
  void drawOptions();
  void showHelp();
};

}  // namespace sideline::suite
