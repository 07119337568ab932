// matchbalance: how matches go when the coordinators call every play. It plays seasons of a
// generated league against the built-in schedule in memory, through the same game as MATCH,
// and prints a table of what a side makes in a match on average.
//   matchbalance [--seasons N] [--seed S] [--offence KEY] [--defence KEY] [--json]
// (100 seasons from seed 1 by default). --offence (I O S L A C) and --defence (1 to 5) fix the
// club's calls; the opponents are always their own coordinator. --json prints one object.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "suite/match/match.h"
#include "suite/newleague/league_maker.h"

namespace {

using namespace sideline;
using namespace sideline::suite;

struct SideTotals {
  long figures[TeamStatCount + 1] = {};
  long points = 0;
  long penalties = 0;
  long possession = 0;
  double wins = 0;  // a tie a half
};

int usage() {
  std::cerr << "usage: matchbalance [--seasons N] [--seed S] [--offence IOSLAC] [--defence 1-5] "
               "[--json]\n";
  return 2;
}

void addPeriod(const PeriodFigures& f, SideTotals& club, SideTotals& opponents) {
  for (int k = 1; k <= TeamStatCount; ++k) {
    club.figures[k] += f.team[k].matchClub;
    opponents.figures[k] += f.team[k].matchOpponents;
  }
}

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
  int fixedOffense = -1;
  int fixedDefense = -1;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    try {
      if (arg == "--seasons" && i + 1 < argc) {
        seasons = std::stoi(argv[++i]);
      } else if (arg == "--seed" && i + 1 < argc) {
        seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      } else if (arg == "--offence" && i + 1 < argc) {
        const std::string key = argv[++i];
        const std::size_t k = std::string_view("IOSLAC").find(key);
        if (key.size() != 1 || k == std::string_view::npos) return usage();
        fixedOffense = static_cast<int>(k);
      } else if (arg == "--defence" && i + 1 < argc) {
        const std::string key = argv[++i];
        const std::size_t k = std::string_view("12345").find(key);
        if (key.size() != 1 || k == std::string_view::npos) return usage();
        fixedDefense = static_cast<int>(k);
      } else if (arg == "--json") {
        json = true;
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  if (seasons < 1) return usage();

  Files files(std::filesystem::temp_directory_path());  // nothing is read or written
  ScriptedDevice device("");
  Console console(device);
  SideTotals club;
  SideTotals opponents;
  long matches = 0, won = 0, lost = 0, tied = 0;
  try {
    for (int s = 0; s < seasons; ++s) {
      LeagueMaker maker(files, seed + static_cast<std::uint32_t>(s));
      maker.makeClub();
      maker.makeSquad();
      maker.makeLineUp();
      maker.makeSchedule();
      for (int w = 1; w <= SeasonWeeks; ++w) {
        Match match(console, files);
        match.clubNames = maker.clubNames;
        match.squad = maker.squad;
        match.lineUp = maker.lineUp;
        match.week = maker.book.weeks[w];
        match.state =
            newMatchState(seed * 7919u + static_cast<std::uint32_t>(s), s + 1, w, Side::Club);
        match.state.period = 0;  // the first period tosses the coin
        match.fixedOffense = fixedOffense;
        match.fixedDefense = fixedDefense;
        for (int p = 1; p <= OvertimePeriod; ++p) {
          const bool level = match.header.clubPoints == match.header.opponentPoints;
          if (p == OvertimePeriod && !level) break;
          match.figures = PeriodFigures{};
          match.period = p;
          match.header.matchStage = static_cast<Int>(p);
          match.firstNewLine = match.header.scoringLineCount + 1;
          match.playPeriod();
          addPeriod(match.figures, club, opponents);
        }
        club.points += match.header.clubPoints;
        opponents.points += match.header.opponentPoints;
        for (int side = 0; side < 2; ++side) {
          SideTotals& t = side == 0 ? club : opponents;
          t.penalties += match.state.own[side].penalties;
          t.possession += match.state.own[side].possessionSeconds;
        }
        const int lead = match.header.clubPoints - match.header.opponentPoints;
        club.wins += lead > 0 ? 1 : lead == 0 ? 0.5 : 0;
        opponents.wins += lead < 0 ? 1 : lead == 0 ? 0.5 : 0;
        ++matches;
        won += match.header.clubPoints > match.header.opponentPoints ? 1 : 0;
        lost += match.header.clubPoints < match.header.opponentPoints ? 1 : 0;
        tied += match.header.clubPoints == match.header.opponentPoints ? 1 : 0;
      }
    }
  } catch (const Failure& failure) {
    std::cerr << "matchbalance: " << failure.what() << '\n';
    return 1;
  }

  const double n = static_cast<double>(matches);
  auto per = [&](const SideTotals& t, int k) { return static_cast<double>(t.figures[k]) / n; };
  auto share = [](long part, long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
  };
  auto net = [&](const SideTotals& t) {
    return per(t, RushingYards) + per(t, PassingYards) - per(t, SackYards);
  };
  if (json) {
    auto side = [&](const SideTotals& t, const SideTotals& other) {
      std::printf(
          "{\"points\": %.2f, \"net_yards\": %.1f, \"completion_pct\": %.1f, "
          "\"third_down_pct\": %.1f, \"sacks\": %.2f, \"interceptions\": %.2f, "
          "\"fumbles_lost\": %.2f, \"punts\": %.2f, \"penalties\": %.2f, \"plays\": %.1f, "
          "\"possession_seconds\": %.0f, \"wins\": %.3f}",
          static_cast<double>(t.points) / n, net(t),
          share(t.figures[PassesCompleted], t.figures[PassesTried]),
          share(t.figures[ThirdDownsMade], t.figures[ThirdDownsTried]), per(other, TimesSacked),
          per(t, TimesIntercepted), per(t, Fumbles), per(t, Punts),
          static_cast<double>(t.penalties) / n,
          per(t, Rushes) + per(t, PassesTried) + per(t, TimesSacked),
          static_cast<double>(t.possession) / n, t.wins / n);
    };
    std::printf("{\"seasons\": %d, \"club\": ", seasons);
    side(club, opponents);
    std::printf(", \"opponents\": ");
    side(opponents, club);
    std::printf("}\n");
    return 0;
  }
  std::printf("%d seasons, %ld matches: the club won %.1f%%, lost %.1f%%, tied %.1f%%\n\n", seasons,
              matches, share(won, matches), share(lost, matches), share(tied, matches));
  std::printf("| a side in a match                  |     club | opponents |\n");
  std::printf("|---|---:|---:|\n");
  printRow("points", static_cast<double>(club.points) / n,
           static_cast<double>(opponents.points) / n);
  printRow("total net yards", net(club), net(opponents));
  printRow("rushes", per(club, Rushes), per(opponents, Rushes));
  printRow("rushing yards", per(club, RushingYards), per(opponents, RushingYards));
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
  printRow("penalties", static_cast<double>(club.penalties) / n,
           static_cast<double>(opponents.penalties) / n);
  printRow("time of possession (minutes)", static_cast<double>(club.possession) / n / 60,
           static_cast<double>(opponents.possession) / n / 60);
  return 0;
}
