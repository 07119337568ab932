// ROUNDUP, the stand-in that follows the hub's post-match processing: the final score of the
// week, the club's record this season and the season's most valuable players so far. It
// notes the week's result in the season book; any key hands off to OFFICE.
#pragma once

#include "common/console/console.h"
#include "common/data/match_report.h"
#include "common/data/squad.h"
#include "common/files/files.h"
#include "suite/league/league.h"
#include "suite/league/season_book.h"

namespace sideline::suite {

class Roundup {
 public:
  Roundup(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  [[noreturn]] void run();
  void loadRoundup();
  void showRoundup();

  Console& console;
  Files& files;
  ClubNames clubNames;
  SeasonBook book;
  MatchReportHeader report;
  Squad squad;
  League league;

 private:
  void showPlayoffNews(int week);
};

}  // namespace sideline::suite
