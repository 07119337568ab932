// matchbalance: how matches go when the coordinators call every play, or when the club follows
// a fixed rule a player might try. It plays seasons of a generated league against the built-in
// schedule in memory, through the same game as MATCH (suite/newleague/balance.h), and prints
// what a side makes in a match on average and how the plays and the matches spread.
//   matchbalance [--seasons N] [--seed S] [--offence KEY | --pattern KEYS | --by-down KKK]
//                [--defence KEY | --defence-pattern DIGITS] [--json]
//   matchbalance --patterns [--seasons N] [--seed S] [--json]
// (100 seasons from seed 1 by default). The rules fix the club's calls from scrimmage; the
// opponents are always their own coordinator. --patterns plays every rule of one to three
// calls against the coordinator.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/numbers/failure.h"
#include "suite/newleague/balance.h"

namespace {

using namespace sideline;
using namespace sideline::suite;

// The result is the exit status for a bad command line, so main can return the call directly.
// Status 1 is kept for a Failure while playing.
int usage(std::string_view why = "") {
  if (!why.empty()) std::cerr << "matchbalance: " << why << '\n';
  std::cerr << "usage: matchbalance [--seasons N] [--seed S] "
               "[--offence IOSLAC | --pattern KEYS | --by-down KKK] "
               "[--defence 1-5 | --defence-pattern DIGITS] [--json]\n"
               "       matchbalance --patterns [--seasons N] [--seed S] [--json]\n";
  return 2;
}

// Both length limits are inclusive and a key may be repeated, so with limits 3 and 3 a text such
// as "SSS" passes if S is allowed, while "SS" does not.
bool keysOf(std::string_view keys, std::string_view allowed, std::size_t least, std::size_t most) {
  return keys.size() >= least && keys.size() <= most &&
         std::all_of(keys.begin(), keys.end(),
                     [&](char k) { return allowed.find(k) != std::string_view::npos; });
}

// A rule of --patterns: its name as the flag that plays it alone, and the policy.
struct Rule {
  std::string name;
  ClubPolicy policy;
};

// Every sequence of one to three of keys that is not a shorter one repeated ("SS" is "S").
std::vector<std::string> sequences(std::string_view keys) {
  // Five keys give 5 single ones, 20 pairs of different keys and 125 - 5 = 120 triples, 145
  // sequences in all. The shorter ones come first.
  std::vector<std::string> all;
  for (const char a : keys) all.push_back(std::string(1, a));
  for (const char a : keys) {
    for (const char b : keys) {
      if (a != b) all.push_back(std::string{a, b});
    }
  }
  for (const char a : keys) {
    for (const char b : keys) {
      for (const char c : keys) {
        // Only a triple of one key repeats something shorter. One like "SLS" stays, because played
        // over and over it runs SLSSLS, which is not what "SL" gives.
        if (!(a == b && b == c)) all.push_back(std::string{a, b, c});
      }
    }
  }
  return all;
}

// The by-down rules take every triple, those of one key included, so they do not go through
// sequences. With the six offence keys and five defence keys in the usage text this makes 246 +
// 145 + 216 = 607 rules. Their order here is the order of the printed rows.
std::vector<Rule> everyRule() {
  std::vector<Rule> rules;
  for (const std::string& keys : sequences(PlayKeys)) {
    Rule r{"--pattern " + keys, {}};
    r.policy.offence = keys;
    rules.push_back(r);
  }
  for (const std::string& keys : sequences(DefenseCallKeys)) {
    Rule r{"--defence-pattern " + keys, {}};
    r.policy.defence = keys;
    rules.push_back(r);
  }
  for (const char a : PlayKeys) {
    for (const char b : PlayKeys) {
      for (const char c : PlayKeys) {
        Rule r{"--by-down " + std::string{a, b, c}, {}};
        r.policy.byDown = std::string{a, b, c};
        rules.push_back(r);
      }
    }
  }
  return rules;
}

// Plays each policy's seasons on every core; done is told of each one finished.
template <class Done>
std::vector<BalanceTotals> playAll(const std::vector<ClubPolicy>& policies, int seasons,
                                   std::uint32_t seed, Done&& done) {
  // The list gets its full size before any thread starts. Each worker then writes only the
  // elements whose index it drew, so the results need no lock and stay in the order of the
  // policies.
  std::vector<BalanceTotals> results(policies.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> finished{0};
  std::string failed;  // a worker's failure, said once every worker is done
  std::mutex failing;
  // hardware_concurrency may answer 0 when the number is unknown, and without the maximum no
  // worker would start and the wait below would never end.
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  // More threads than policies would find nothing to do, so the smaller number is started.
  for (unsigned w = 0; w < std::min<std::size_t>(workers, policies.size()); ++w) {
    threads.emplace_back([&] {
      // Each atomic increment hands out an index once, so no policy is played twice. A worker that
      // finishes early draws the next one at once, and one that draws an index past the end stops.
      for (std::size_t k = next++; k < policies.size(); k = next++) {
        try {
          results[k] = playSeasons(policies[k], seasons, seed, false);  // the club's matches only
        } catch (const Failure& failure) {
          // A Failure must not leave the thread's function, since that would end the whole
          // program. Its text is kept under the lock instead; if several workers fail, the last
          // text stored is the one reported.
          const std::lock_guard<std::mutex> hold(failing);
          failed = failure.what();
        }
        // This is counted after a Failure too, because the main thread waits until the count
        // reaches the number of policies.
        ++finished;
      }
    });
  }
  // The main thread tells the progress while the workers play.
  while (finished < policies.size()) {
    done(finished.load(), policies.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Joining comes before failed and results are used: once the workers have ended, both can be
  // read without the lock. It also keeps the variables the threads refer to alive for as long as
  // they are needed.
  for (std::thread& t : threads) t.join();
  // The loop above can end without having told the last count, so the full count is told once more
  // here. The progress line relies on it for its line break.
  done(policies.size(), policies.size());
  if (!failed.empty()) throw Failure(failed);
  return results;
}

// No matches give 0 instead of a division by zero. For a count of matches, such as those tied, the
// result is a fraction from 0 to 1, not a percentage.
double perMatch(long total, const MatchTotals& t) {
  return t.matches > 0 ? static_cast<double>(total) / static_cast<double>(t.matches) : 0;
}

// A side's team statistic k a match, and its net yards (rushing and passing, less the sacks').
double figureOf(const SideTotals& s, int k, const MatchTotals& t) {
  return perMatch(s.figures[k], t);
}
double netYards(const SideTotals& s, const MatchTotals& t) {
  return figureOf(s, RushingYards, t) + figureOf(s, PassingYards, t) - figureOf(s, SackYards, t);
}

double ratio(double part, long whole) {
  return whole > 0 ? part / static_cast<double>(whole) : 0;
}

// Unlike ratio, this answers in percent: 3 of 4 is 75 here and 0.75 there.
double share(long part, long whole) {
  return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The standard error of a win share over matches.
double standardError(const BalanceTotals& t) {
  // A share of 0.5 over 1600 matches gives the root of 0.25 / 1600, which is 0.0125. Four times
  // the matches halve the error.
  const double p = t.winShare();
  return t.matches > 0 ? std::sqrt(p * (1 - p) / static_cast<double>(t.matches)) : 0;
}

// Both sides' plays and kicks of the matches, and how the matches ended; leading, fields
// before them.
void printDistributionsJson(const MatchTotals& t, const std::string& leading = "") {
  const SideTotals& c = t.club;
  const SideTotals& o = t.opponents;
  // Each match has two sides, so 10 matches make 20. The maximum keeps the divisor above zero when
  // no match was played, as may happen for the other clubs' matches.
  const double sides = 2.0 * static_cast<double>(std::max(1L, t.matches));
  std::printf(
      "{%s\"plays_20_plus\": %.3f, \"plays_40_plus\": %.3f, \"plays_70_plus\": %.3f, "
      "\"longest_play\": %d, \"field_goals\": {",
      leading.c_str(), static_cast<double>(c.plays20 + o.plays20) / sides,
      static_cast<double>(c.plays40 + o.plays40) / sides,
      static_cast<double>(c.plays70 + o.plays70) / sides, std::max(c.longest, o.longest));
  constexpr const char* Bands[FieldGoalBands] = {"20-29", "30-39", "40-49", "50+"};
  for (int b = 0; b < FieldGoalBands; ++b) {
    std::printf("%s\"%s\": {\"made\": %ld, \"tried\": %ld}", b > 0 ? ", " : "", Bands[b],
                c.fieldGoalsMade[b] + o.fieldGoalsMade[b],
                c.fieldGoalsTried[b] + o.fieldGoalsTried[b]);
  }
  // The stronger side's share is taken over the uneven matches alone, while the shares before it
  // are over all matches.
  std::printf(
      "}, \"overtime_share\": %.4f, \"tie_share\": %.4f, \"within_8_share\": %.4f, "
      "\"safeties\": %.3f, \"return_touchdowns\": %.3f, \"points\": %.2f, "
      "\"stronger_win_share\": %.3f}",
      perMatch(t.overtimes, t), perMatch(t.tied, t), perMatch(t.within8, t),
      perMatch(c.safeties + o.safeties, t), perMatch(c.returnTouchdowns + o.returnTouchdowns, t),
      static_cast<double>(c.points + o.points) / sides, ratio(t.strongerWins, t.uneven));
}

void printJson(const BalanceTotals& t, int seasons) {
  const double n = static_cast<double>(t.matches);
  // The other side is passed along because a side's sacks are counted as the times its opponent
  // was sacked. The closing brace is printed last, so that the club's object can take its extra
  // fields first.
  auto side = [&](const SideTotals& s, const SideTotals& other, bool club) {
    std::printf(
        "{\"points\": %.2f, \"net_yards\": %.1f, \"completion_pct\": %.1f, "
        "\"third_down_pct\": %.1f, \"sacks\": %.2f, \"interceptions\": %.2f, "
        "\"fumbles_lost\": %.2f, \"punts\": %.2f, \"penalties\": %.2f, \"plays\": %.1f, "
        "\"possession_seconds\": %.0f, \"wins\": %.3f",
        static_cast<double>(s.points) / n, netYards(s, t),
        share(s.figures[PassesCompleted], s.figures[PassesTried]),
        share(s.figures[ThirdDownsMade], s.figures[ThirdDownsTried]),
        figureOf(other, TimesSacked, t), figureOf(s, TimesIntercepted, t), figureOf(s, Fumbles, t),
        figureOf(s, Punts, t), static_cast<double>(s.penalties) / n,
        figureOf(s, Rushes, t) + figureOf(s, PassesTried, t) + figureOf(s, TimesSacked, t),
        static_cast<double>(s.possession) / n, s.wins / n);
    if (club) {
      std::printf(
          ", \"win_share\": %.3f, \"points_against\": %.2f, \"home_win_share\": %.3f, "
          "\"away_win_share\": %.3f",
          t.winShare(), static_cast<double>(other.points) / n, t.homeWinShare(), t.awayWinShare());
    }
    std::printf("}");
  };
  std::printf("{\"seasons\": %d, \"club\": ", seasons);
  side(t.club, t.opponents, true);
  std::printf(", \"opponents\": ");
  side(t.opponents, t.club, false);
  std::printf(", \"distributions\": ");
  printDistributionsJson(t);
  // The other clubs' matches, the home side in the club's place.
  char leading[96];
  // snprintf never writes past the buffer. The trailing comma and space join these fields to the
  // first one printDistributionsJson prints itself.
  std::snprintf(leading, sizeof leading, "\"matches\": %ld, \"home_win_share\": %.3f, ",
                t.league.matches, t.league.homeSideWinShare());
  std::printf(", \"league\": ");
  printDistributionsJson(t.league, leading);
  std::printf("}\n");
}

// The same format serves both columns, so it must take exactly one double. Whole numbers such as
// the longest play become doubles when passed in, and a width of 8 keeps the columns aligned.
void printRow(const char* what, double club, double opponents, const char* format = "%8.1f") {
  std::printf("| %-34s |", what);
  std::printf(format, club);
  std::printf(" |");
  std::printf(format, opponents);
  std::printf(" |\n");
}

void printTable(const BalanceTotals& t, int seasons) {
  const double n = static_cast<double>(t.matches);
  const SideTotals& club = t.club;
  const SideTotals& opponents = t.opponents;
  std::printf("%d seasons, %ld matches: the club won %.1f%%, lost %.1f%%, tied %.1f%%\n\n", seasons,
              t.matches, share(t.won, t.matches), share(t.lost, t.matches),
              share(t.tied, t.matches));
  std::printf("| a side in a match                  |     club | opponents |\n");
  std::printf("|---|---:|---:|\n");
  printRow("points", static_cast<double>(club.points) / n,
           static_cast<double>(opponents.points) / n);
  printRow("total net yards", netYards(club, t), netYards(opponents, t));
  printRow("rushes", figureOf(club, Rushes, t), figureOf(opponents, Rushes, t));
  printRow("rushing yards", figureOf(club, RushingYards, t), figureOf(opponents, RushingYards, t));
  printRow("yards a rush", figureOf(club, RushingYards, t) / figureOf(club, Rushes, t),
           figureOf(opponents, RushingYards, t) / figureOf(opponents, Rushes, t));
  printRow("passes tried", figureOf(club, PassesTried, t), figureOf(opponents, PassesTried, t));
  printRow("completions %", share(club.figures[PassesCompleted], club.figures[PassesTried]),
           share(opponents.figures[PassesCompleted], opponents.figures[PassesTried]));
  printRow("passing yards (before sacks)", figureOf(club, PassingYards, t),
           figureOf(opponents, PassingYards, t));
  printRow("times sacked", figureOf(club, TimesSacked, t), figureOf(opponents, TimesSacked, t));
  printRow("interceptions thrown", figureOf(club, TimesIntercepted, t),
           figureOf(opponents, TimesIntercepted, t));
  printRow("fumbles lost", figureOf(club, Fumbles, t), figureOf(opponents, Fumbles, t));
  printRow("touchdowns", figureOf(club, Touchdowns, t), figureOf(opponents, Touchdowns, t));
  printRow("field goals made", figureOf(club, FieldGoalsMade, t),
           figureOf(opponents, FieldGoalsMade, t));
  printRow("punts", figureOf(club, Punts, t), figureOf(opponents, Punts, t));
  printRow("third downs made %", share(club.figures[ThirdDownsMade], club.figures[ThirdDownsTried]),
           share(opponents.figures[ThirdDownsMade], opponents.figures[ThirdDownsTried]));
  printRow("penalties", static_cast<double>(club.penalties) / n,
           static_cast<double>(opponents.penalties) / n);
  // Possession is kept in seconds: 14400 over 8 matches is 1800 a match, printed as 30 minutes.
  // The JSON output gives the seconds instead.
  printRow("time of possession (minutes)", static_cast<double>(club.possession) / n / 60,
           static_cast<double>(opponents.possession) / n / 60);
  printRow("plays of 20 yards or more", perMatch(club.plays20, t), perMatch(opponents.plays20, t),
           "%8.2f");
  printRow("plays of 40 yards or more", perMatch(club.plays40, t), perMatch(opponents.plays40, t),
           "%8.2f");
  printRow("plays of 70 yards or more", perMatch(club.plays70, t), perMatch(opponents.plays70, t),
           "%8.3f");
  printRow("the longest play (yards)", club.longest, opponents.longest, "%8.0f");
  printRow("safeties scored", perMatch(club.safeties, t), perMatch(opponents.safeties, t), "%8.3f");
  printRow("return touchdowns", perMatch(club.returnTouchdowns, t),
           perMatch(opponents.returnTouchdowns, t), "%8.3f");
  printRow("two-point tries made %", share(club.twoPointMade, club.twoPointTries),
           share(opponents.twoPointMade, opponents.twoPointTries));
  constexpr const char* Bands[FieldGoalBands] = {"under 30", "30-39", "40-49", "50 or more"};
  for (int b = 0; b < FieldGoalBands; ++b) {
    // With "50 or more" the label is 34 characters long, which just fills the column printRow pads
    // to.
    const std::string what = std::string("field goals made % from ") + Bands[b];
    printRow(what.c_str(), share(club.fieldGoalsMade[b], club.fieldGoalsTried[b]),
             share(opponents.fieldGoalsMade[b], opponents.fieldGoalsTried[b]));
  }
  std::printf("\nmatches: %.1f%% to an overtime, %.1f%% tied, %.1f%% won by 8 points or fewer\n",
              share(t.overtimes, t.matches), share(t.tied, t.matches), share(t.within8, t.matches));
  std::printf("the club's win share at home %.3f, away %.3f\n", t.homeWinShare(), t.awayWinShare());
  // The other clubs' matches beside the club's.
  const MatchTotals& l = t.league;
  // The league may hold no matches, so its divisor is kept at 1 or more and the averages come out
  // as 0.
  const double m = static_cast<double>(std::max(1L, l.matches));
  std::printf("\n%ld matches of the other clubs beside the club's:\n\n", l.matches);
  std::printf("| a match | the club's | the other clubs' |\n|---|---:|---:|\n");
  printRow("points a side", static_cast<double>(club.points + opponents.points) / (2 * n),
           static_cast<double>(l.club.points + l.opponents.points) / (2 * m));
  // perMatch gives both sides together, so it is halved to get the figure for one side. The rows
  // for safeties and return touchdowns stay per match.
  printRow("plays of 20 yards or more a side", perMatch(club.plays20 + opponents.plays20, t) / 2,
           perMatch(l.club.plays20 + l.opponents.plays20, l) / 2, "%8.2f");
  printRow("plays of 40 yards or more a side", perMatch(club.plays40 + opponents.plays40, t) / 2,
           perMatch(l.club.plays40 + l.opponents.plays40, l) / 2, "%8.2f");
  printRow("safeties", perMatch(club.safeties + opponents.safeties, t),
           perMatch(l.club.safeties + l.opponents.safeties, l), "%8.3f");
  printRow("return touchdowns", perMatch(club.returnTouchdowns + opponents.returnTouchdowns, t),
           perMatch(l.club.returnTouchdowns + l.opponents.returnTouchdowns, l), "%8.3f");
  printRow("to an overtime %", share(t.overtimes, t.matches), share(l.overtimes, l.matches));
  printRow("tied %", share(t.tied, t.matches), share(l.tied, l.matches));
  printRow("won by 8 points or fewer %", share(t.within8, t.matches), share(l.within8, l.matches));
  // ratio gives a fraction, so it is multiplied by 100 to match the rows that use share.
  printRow("won by the stronger (6 or more) %", 100 * ratio(t.strongerWins, t.uneven),
           100 * ratio(l.strongerWins, l.uneven));
  printRow("won by the home side %", 100 * t.homeSideWinShare(), 100 * l.homeSideWinShare());
}

// Every rule against the coordinator; a rule above it on the first seed is played again on a
// second one (the seasons after the first seed's).
int playPatterns(int seasons, std::uint32_t seed, bool json) {
  const std::vector<Rule> rules = everyRule();
  // Progress is told only when the error output is a terminal, so a log file does not fill with
  // lines rewritten by carriage returns.
  const bool tell = isatty(STDERR_FILENO) != 0;
  const auto start = std::chrono::steady_clock::now();
  auto progress = [&](std::size_t done, std::size_t all) {
    if (!tell) return;
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The average time of a rule so far is applied to those left: 30 of 90 done in 120 seconds is
    // 4 seconds each, so 240 for the other 60. Nothing done yet gives 0 and avoids the division.
    const double left =
        done > 0 ? spent / static_cast<double>(done) * static_cast<double>(all - done) : 0;
    std::fprintf(stderr, "\r%zu of %zu rules, about %.0f s left   ", done, all, left);
    if (done == all) std::fprintf(stderr, "\n");
  };
  // The empty policy, the coordinator's own play, takes index 0. Rule k is therefore at k + 1 in
  // this list and in the results, and the loops below depend on that shift.
  std::vector<ClubPolicy> first{ClubPolicy{}};
  for (const Rule& r : rules) first.push_back(r.policy);
  const std::vector<BalanceTotals> one = playAll(first, seasons, seed, progress);
  // If a run's seasons take consecutive seeds, 100 seasons from seed 1 use 1 to 100 and the second
  // pass starts at 101.
  const std::uint32_t seed2 = seed + static_cast<std::uint32_t>(seasons);
  std::vector<ClubPolicy> again{ClubPolicy{}};
  std::vector<std::size_t> which;
  for (std::size_t k = 0; k < rules.size(); ++k) {
    // A rule exactly level with the coordinator is not played again. The coordinator itself is
    // always in the second pass, so that there is a figure from the same seasons to compare with.
    if (one[k + 1].winShare() > one[0].winShare()) {
      again.push_back(rules[k].policy);
      which.push_back(k);
    }
  }
  const std::vector<BalanceTotals> two = playAll(again, seasons, seed2, progress);
  // A win share cannot be negative, so -1 marks a rule that was not played again. The printing
  // below turns it into null in the JSON and an empty cell in the table.
  std::vector<double> second(rules.size(), -1);
  // which leads from the second pass back to the rules: if rules 4 and 9 were played again, two[1]
  // belongs to rule 4 and two[2] to rule 9.
  for (std::size_t i = 0; i < which.size(); ++i) second[which[i]] = two[i + 1].winShare();

  auto points = [](const SideTotals& s, const BalanceTotals& t) { return perMatch(s.points, t); };
  const BalanceTotals& c = one[0];
  if (json) {
    std::printf(
        "{\"seasons\": %d, \"coordinator\": {\"win_share\": %.3f, \"points\": %.2f, "
        "\"points_against\": %.2f, \"second_seed_win_share\": %.3f}, \"patterns\": [",
        seasons, c.winShare(), points(c.club, c), points(c.opponents, c), two[0].winShare());
    for (std::size_t k = 0; k < rules.size(); ++k) {
      const BalanceTotals& t = one[k + 1];
      std::printf(
          "%s{\"rule\": \"%s\", \"win_share\": %.3f, \"points\": %.2f, "
          "\"points_against\": %.2f, \"second_seed_win_share\": ",
          k > 0 ? ", " : "", rules[k].name.c_str(), t.winShare(), points(t.club, t),
          points(t.opponents, t));
      if (second[k] < 0) {
        std::printf("null}");
      } else {
        std::printf("%.3f}", second[k]);
      }
    }
    std::printf("]}\n");
    return 0;
  }
  std::printf(
      "%d seasons a rule from seed %u: the coordinator wins %.3f (standard error %.3f), "
      "%.1f-%.1f; on the second seed %.3f\n\n",
      seasons, seed, c.winShare(), standardError(c), points(c.club, c), points(c.opponents, c),
      two[0].winShare());
  std::printf("| rule | win share | points | against | second seed |\n|---|---:|---:|---:|---:|\n");
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const BalanceTotals& t = one[k + 1];
    std::printf("| %s | %.3f | %.1f | %.1f | ", rules[k].name.c_str(), t.winShare(),
                points(t.club, t), points(t.opponents, t));
    if (second[k] < 0) {
      std::printf(" |\n");
    } else {
      std::printf("%.3f |\n", second[k]);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seasons = 100;
  std::uint32_t seed = 1;
  ClubPolicy policy;
  // The rules are counted, not just noted, so giving the same flag twice is refused as well as
  // mixing --pattern with --by-down.
  int offenceRules = 0;
  int defenceRules = 0;
  bool json = false;
  bool patterns = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag that needs a value but stands last on the line matches none of the branches with
    // valued and ends in the usage text.
    const bool valued = i + 1 < argc;
    try {
      if (arg == "--seasons" && valued) {
        seasons = std::stoi(argv[++i]);
      } else if (arg == "--seed" && valued) {
        seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      } else if ((arg == "--offence" || arg == "--pattern") && valued) {
        policy.offence = argv[++i];
        // Both flags fill the same field and differ only in length: --offence takes exactly one
        // key, --pattern from 1 to 24.
        if (!keysOf(policy.offence, PlayKeys, 1, arg == "--offence" ? 1 : 24)) return usage();
        ++offenceRules;
      } else if (arg == "--by-down" && valued) {
        policy.byDown = argv[++i];
        if (!keysOf(policy.byDown, PlayKeys, 3, 3)) return usage();
        ++offenceRules;
      } else if ((arg == "--defence" || arg == "--defence-pattern") && valued) {
        policy.defence = argv[++i];
        if (!keysOf(policy.defence, DefenseCallKeys, 1, arg == "--defence" ? 1 : 24))
          return usage();
        ++defenceRules;
      } else if (arg == "--patterns") {
        patterns = true;
      } else if (arg == "--json") {
        json = true;
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  // The averages printed later divide by the number of matches, so at least one season is
  // required.
  if (seasons < 1) return usage();
  if (offenceRules > 1) return usage("one rule for the offence at a time");
  if (defenceRules > 1) return usage("one rule for the defence at a time");
  // playPatterns takes no policy, so a rule given beside --patterns would have no effect; it is
  // refused instead.
  if (patterns && offenceRules + defenceRules > 0) return usage("--patterns plays every rule");

  try {
    if (patterns) return playPatterns(seasons, seed, json);
    // playAll passes false as a fourth argument to play the club's matches only. Here it is left
    // at its default, and both printers also report the other clubs' matches from t.league.
    const BalanceTotals t = playSeasons(policy, seasons, seed);
    if (json) {
      printJson(t, seasons);
    } else {
      printTable(t, seasons);
    }
  } catch (const Failure& failure) {
    std::cerr << "matchbalance: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
