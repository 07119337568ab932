// matchbalance: how matches go when the coordinators call every play. It plays seasons of a
// generated league against the built-in schedule in memory, through the same game as MATCH,
// and prints a table of what a side makes in a match on average.
//   matchbalance [--seasons N] [--seed S]      (100 seasons from seed 1 by default)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/console.h"
#include "common/failure.h"
#include "common/files.h"
#include "suite/league_maker.h"
#include "suite/match.h"

namespace {

using namespace sideline;
using namespace sideline::suite;

struct SideTotals {
  // Indexed by the statistic's own number from 1 to TeamStatCount, hence the extra element;
  // addPeriod never touches slot 0.
  long figures[TeamStatCount + 1] = {};
  long points = 0;
};

int usage() {
  std::cerr << "usage: matchbalance [--seasons N] [--seed S]\n";
  return 2;
}

// Adds whatever the figures hold at the call, so it must run once after each period, on figures
// that were cleared before that period.
void addPeriod(const PeriodFigures& f, SideTotals& club, SideTotals& opponents) {
  for (int k = 1; k <= TeamStatCount; ++k) {
    club.figures[k] += f.team[k].matchClub;
    opponents.figures[k] += f.team[k].matchOpponents;
  }
}

// The format goes to printf once for each side, so a caller's own format must take exactly one
// double.
void printRow(const char* what, double club, double opponents, const char* format = "%8.1f") {
  std::printf("| %-34s |", what);
  std::printf(format, club);
  std::printf(" |");
  std::printf(format, opponents);
  std::printf(" |\n");
}

}  // namespace

int main(int argc, char** argv) {
  int seasons = 100;
  std::uint32_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    try {
      // A flag given as the last argument has no value to take, fails this test and ends in the
      // usage text. Otherwise ++i steps over the value, so the loop doesn't read it as a flag.
      if (arg == "--seasons" && i + 1 < argc) {
        seasons = std::stoi(argv[++i]);
      } else if (arg == "--seed" && i + 1 < argc) {
        seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  // With at least one season the averages below have matches to divide by.
  if (seasons < 1) return usage();

  Files files(std::filesystem::temp_directory_path());  // nothing is read or written
  ScriptedDevice device("");
  Console console(device);
  SideTotals club;
  SideTotals opponents;
  long matches = 0, won = 0, lost = 0, tied = 0;
  try {
    for (int s = 0; s < seasons; ++s) {
      // Each season has its own league: --seed 5 --seasons 3 makes leagues from seeds 5, 6 and 7.
      LeagueMaker maker(files, seed + static_cast<std::uint32_t>(s));
      maker.makeClub();
      maker.makeSquad();
      maker.makeLineUp();
      maker.makeSchedule();
      for (int w = 1; w <= SeasonWeeks; ++w) {
        // A new Match for each week, so no score or state is carried over from the week before.
        Match match(console, files);
        match.clubNames = maker.clubNames;
        match.squad = maker.squad;
        match.lineUp = maker.lineUp;
        match.week = maker.book.weeks[w];
        // Season and week are passed counted from 1, while s starts at 0. With seed 1 the third
        // season (s = 2) passes 7921 as its seed and 3 as its season.
        match.state =
            newMatchState(seed * 7919u + static_cast<std::uint32_t>(s), s + 1, w, Side::Club);
        match.state.period = 0;  // the first period tosses the coin
        for (int p = 1; p <= OvertimePeriod; ++p) {
          // Read before the period is played, so it is the score after the earlier periods. At
          // 21-21 overtime goes ahead; at 24-21 the loop stops. Overtime is the last pass, so a
          // match still level after it counts as tied.
          const bool level = match.header.clubPoints == match.header.opponentPoints;
          if (p == OvertimePeriod && !level) break;
          // Cleared for each period because addPeriod adds the figures after every one; anything
          // left over would be summed twice.
          match.figures = PeriodFigures{};
          match.period = p;
          match.header.matchStage = static_cast<Int>(p);
          match.firstNewLine = match.header.scoringLineCount + 1;
          match.playPeriod();
          addPeriod(match.figures, club, opponents);
        }
        // The header's score runs on through the periods, so points are taken once, after the last
        // of them, and not in addPeriod.
        club.points += match.header.clubPoints;
        opponents.points += match.header.opponentPoints;
        ++matches;
        // Just one of the three sums grows for a match, so won, lost and tied always add up to
        // matches.
        won += match.header.clubPoints > match.header.opponentPoints ? 1 : 0;
        lost += match.header.clubPoints < match.header.opponentPoints ? 1 : 0;
        tied += match.header.clubPoints == match.header.opponentPoints ? 1 : 0;
      }
    }
  } catch (const Failure& failure) {
    // A failure in any match ends the run before the table, so no averages of a part of the
    // seasons are printed.
    std::cerr << "matchbalance: " << failure.what() << '\n';
    return 1;
  }

  const double n = static_cast<double>(matches);
  auto per = [&](const SideTotals& t, int k) { return static_cast<double>(t.figures[k]) / n; };
  // A percentage of two sums, 0 when there is nothing to divide by: 45 of 60 gives 75.0.
  auto share = [](long part, long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
  };
  std::printf("%d seasons, %ld matches: the club won %.1f%%, lost %.1f%%, tied %.1f%%\n\n", seasons,
              matches, share(won, matches), share(lost, matches), share(tied, matches));
  std::printf("| a side in a match                  |     club | opponents |\n");
  std::printf("|---|---:|---:|\n");
  printRow("points", static_cast<double>(club.points) / n,
           static_cast<double>(opponents.points) / n);
  // Yards lost to sacks are taken off here because the passing figure is before sacks: 120
  // rushing, 210 passing and 15 lost make 315.
  auto net = [&](const SideTotals& t) {
    return per(t, RushingYards) + per(t, PassingYards) - per(t, SackYards);
  };
  printRow("total net yards", net(club), net(opponents));
  printRow("rushes", per(club, Rushes), per(opponents, Rushes));
  printRow("rushing yards", per(club, RushingYards), per(opponents, RushingYards));
  // The number of matches cancels out, so this is all yards over all rushes: 2400 yards from 600
  // rushes give 4.0, whatever the spread over matches.
  printRow("yards a rush", per(club, RushingYards) / per(club, Rushes),
           per(opponents, RushingYards) / per(opponents, Rushes));
  printRow("passes tried", per(club, PassesTried), per(opponents, PassesTried));
  printRow("completions %", share(club.figures[PassesCompleted], club.figures[PassesTried]),
           share(opponents.figures[PassesCompleted], opponents.figures[PassesTried]));
  printRow("passing yards (before sacks)", per(club, PassingYards), per(opponents, PassingYards));
  printRow("times sacked", per(club, TimesSacked), per(opponents, TimesSacked));
  printRow("interceptions thrown", per(club, TimesIntercepted), per(opponents, TimesIntercepted));
  printRow("fumbles lost", per(club, Fumbles), per(opponents, Fumbles));
  printRow("touchdowns", per(club, Touchdowns), per(opponents, Touchdowns));
  printRow("field goals made", per(club, FieldGoalsMade), per(opponents, FieldGoalsMade));
  printRow("punts", per(club, Punts), per(opponents, Punts));
  printRow("third downs made %", share(club.figures[ThirdDownsMade], club.figures[ThirdDownsTried]),
           share(opponents.figures[ThirdDownsMade], opponents.figures[ThirdDownsTried]));
  return 0;
}
