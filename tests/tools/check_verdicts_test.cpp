// The checker's verdicts against the programs': every file of a league (new, with a match
// under way, in the pre-season) cut and its bytes changed, each damaged league checked and
// then played on the roads from there. Where a program stops (exit 1), the checker must have a
// stop for that file; where every program runs through (0, or 3 out of keys), it must have none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "suite/league/season_book.h"
#include "tools/check.h"
#include "tools_fixture.h"

extern char** environ;

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;
using tools::Checker;
using tools::Finding;
using tools::Severity;

const std::string WeekKeys = "PH H H H H H HRQ";
const std::string CampKeys = "DS" + std::string(12, 'N') + " X Q";

// The runs of one road: the program started with each script of keys in turn, the next only
// once the one before ran through.
struct Road {
  std::string program;
  std::vector<std::string> keys;
};

std::string seasonKeys() {
  std::string keys;
  for (int week = 1; week <= 16; ++week) keys += "PH H H H H H HR";
  return keys;
}

// A league to damage: a new one (made with the matches let run), or one the office has
// carried on with keys, and the roads its files are read on from there.
struct Start {
  std::string name;
  std::string keys;  // to the office before the damage ("" none), which runs out of them
  std::vector<Road> roads;
};
const Start Starts[] = {
    // Two weeks: the first week's close writes the squads back, the second's match reads them.
    {"ANewLeague", "", {{"OFFICE", {WeekKeys, WeekKeys}}, {"DRILLS", {CampKeys}}}},
    // Out of keys at the hub's menu after two periods: the match's files as they stand
    // between periods, QTRPL.DAT among them.
    {"AMatchUnderWay", "PH H H", {{"OFFICE", {WeekKeys, WeekKeys}}, {"DRILLS", {CampKeys}}}},
    // The season played: the office's draft, the camp with its intake, the reset and STATS,
    // then the new season's first week, which reads what the camp's road passed over.
    {"ThePreSeason", seasonKeys(), {{"OFFICE", {CampKeys, WeekKeys}}}},
};
void PrintTo(const Start& start, std::ostream* out) {
  *out << start.name;
}

// Disagreements left as they are, each with why; a case listed that agrees again fails too,
// so the table never outlives its reason.
struct Exception {
  std::string start;
  std::string file;
  std::string damage;
  std::string reason;
};
const std::vector<Exception> KnownExceptions = {};

struct Case {
  std::string file;
  std::string damage;  // "cut to 12 bytes", "byte 40 '7' to 'x'"
  std::string bytes;
};

// A byte changed to one that reads otherwise: a digit to a letter, anything else with its
// 0x40 bit turned (CR to M, a comma to l, a quote to b, a zero byte to @).
char flipped(char c) {
  return c >= '0' && c <= '9' ? 'x' : static_cast<char>(c ^ 0x40);
}

std::string shownByte(char c) {
  if (c >= 0x20 && c < 0x7f) return std::string("'") + c + "'";
  static const char Hex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("0x") + Hex[byte >> 4] + Hex[byte & 15];
}

std::vector<Case> casesOf(const std::string& file, const std::string& bytes) {
  std::vector<Case> cases;
  const std::size_t size = bytes.size();
  std::set<std::size_t> cuts = {0, 1, size / 3, 2 * size / 3, size - 1};
  for (const std::size_t cut : cuts) {
    if (cut >= size) continue;
    cases.push_back({file, "cut to " + std::to_string(cut) + " bytes", bytes.substr(0, cut)});
  }
  std::set<std::size_t> places;
  for (std::size_t k = 0; k < 8; ++k) places.insert((2 * k + 1) * size / 16);
  for (const std::size_t place : places) {
    if (place >= size) continue;
    std::string changed = bytes;
    changed[place] = flipped(bytes[place]);
    cases.push_back({file,
                     "byte " + std::to_string(place) + " " + shownByte(bytes[place]) + " to " +
                         shownByte(changed[place]),
                     changed});
  }
  return cases;
}

// A program started headless in folder with keys, not waited for. Started from the test's
// own thread only; the child calls nothing but chdir, open, dup2 and execve, which is safe
// beside the threads that check.
struct Running {
  pid_t pid = -1;
  fs::path errors;
};

Running start(const std::string& program, const fs::path& folder, const std::string& keys,
              const std::vector<std::string>& environment) {
  return Running{startHeadless(program, folder, keys, environment), folder / ".stderr"};
}

// The environment of the runs: the test clock, and sanitizer reports kept apart from a stop.
std::vector<std::string> runEnvironment() {
  std::map<std::string, std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) environment[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  environment["SIDELINE_CLOCK"] = "36000";
  environment["SIDELINE_NO_FSYNC"] = "1";  // what is read is the same; the runs are many
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    std::string& options = environment[name];
    options += std::string(options.empty() ? "" : ":") + "exitcode=70";
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
  return entries;
}

struct Outcome {
  int status = -1;
  std::string errors;
};

// The runs of every case, as many at a time as the machine has cores: a case's roads start
// once it has been checked, while the next cases are laid out and checked.
class Runs {
 public:
  Runs(const std::vector<Road>& roads, std::size_t cases)
      : roads_(roads),
        environment_(runEnvironment()),
        outcomes_(cases, std::vector<Outcome>(roads.size())),
        most_(std::max(2u, std::thread::hardware_concurrency())) {}

  void add(std::size_t c, const fs::path& root) {
    for (std::size_t r = 0; r < roads_.size(); ++r) waiting_.push_back({c, r, 0, root});
    pump(false);
  }
  void poll() { pump(false); }

  std::vector<std::vector<Outcome>> finish() {
    while (!waiting_.empty() || !under_.empty()) pump(true);
    return outcomes_;
  }

 private:
  struct Run {
    std::size_t c;
    std::size_t road;
    std::size_t step;
    fs::path root;
  };

  fs::path folderOf(const Run& run) const {
    return run.root / ("road" + std::to_string(run.road + 1));
  }

  // Reaps what has ended (waiting for one when block and nothing can start), starts the next
  // step of a road that ran through and what waits while there is room.
  void pump(bool block) {
    for (;;) {
      const bool room = under_.size() < most_ && !waiting_.empty();
      if (under_.empty()) break;
      int status = 0;
      const pid_t pid = ::waitpid(-1, &status, block && !room ? 0 : WNOHANG);
      if (pid <= 0) break;
      const auto found = under_.find(pid);
      if (found == under_.end()) continue;
      const auto [run, errors] = found->second;
      under_.erase(found);
      Outcome& outcome = outcomes_[run.c][run.road];
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      outcome.errors = readBytes(errors);
      const bool through = outcome.status == 0 || outcome.status == 3;
      if (through && run.step + 1 < roads_[run.road].keys.size()) {
        waiting_.push_front({run.c, run.road, run.step + 1, run.root});
      }
    }
    while (under_.size() < most_ && !waiting_.empty()) {
      const Run run = waiting_.front();
      waiting_.pop_front();
      const Road& road = roads_[run.road];
      const Running running = start(road.program, folderOf(run), road.keys[run.step], environment_);
      if (running.pid > 0) under_[running.pid] = {run, running.errors};
    }
  }

  const std::vector<Road>& roads_;
  std::vector<std::string> environment_;
  std::vector<std::vector<Outcome>> outcomes_;
  std::size_t most_;
  std::deque<Run> waiting_;
  std::map<pid_t, std::pair<Run, fs::path>> under_;
};

// A league of a folder of its own for each road: data/ and progs/ under root/roadN.
void layOut(const fs::path& root, std::size_t roads,
            const std::map<std::string, std::string>& files) {
  for (std::size_t r = 1; r <= roads; ++r) {
    const fs::path folder = root / ("road" + std::to_string(r));
    fs::create_directories(folder / "data");
    fs::create_directories(folder / "progs");
    for (const auto& [name, bytes] : files) writeBytes(folder / "data" / name, bytes);
    for (const std::string& program : SuitePrograms)
      fs::create_symlink(fs::path(SIDELINE_BIN_DIR) / program, folder / "progs" / program);
  }
}

std::string firstLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  return text.substr(0, end == std::string::npos ? text.size() : end);
}

class CheckVerdicts : public ::testing::TestWithParam<Start> {};

TEST_P(CheckVerdicts, TheCheckerStopsExactlyWhereAProgramStops) {
  const std::string missing = missingProgram();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not built yet";
  const Start& begin = GetParam();
  const std::vector<Road>& roads = begin.roads;
  ToolsLeague league;
  {
    suite::SeasonBook book = suite::loadSeasonBook(league.files);
    suite::setFlag(book, suite::LetMatchesRun, true);
    suite::storeSeasonBook(league.files, book);
  }
  if (!begin.keys.empty()) {
    linkPrograms(league.folder);
    const RunResult before = runHeadless("OFFICE", league.folder.root(), begin.keys,
                                         {{"SIDELINE_CLOCK", "36000"}, {"SIDELINE_NO_FSYNC", "1"}});
    ASSERT_TRUE(before.status == 0 || before.status == 3) << before.errors;
  }
  const std::map<std::string, std::string> pristine = folderBytes(league.folder.data());
  ASSERT_FALSE(pristine.empty());

  // The league undamaged first: no finding, and every road runs through.
  std::vector<Case> cases = {{"", "none", ""}};
  for (const auto& [name, bytes] : pristine) {
    for (Case& c : casesOf(name, bytes)) cases.push_back(std::move(c));
  }
  std::vector<std::unique_ptr<ScratchFolder>> roots;
  for (std::size_t i = 0; i < cases.size(); ++i) roots.push_back(std::make_unique<ScratchFolder>());
  // Checked in threads of their own (the checker is the slow part); each case's roads start
  // from this thread once the checker has read its folder.
  std::vector<char> checkerStops(cases.size(), 0);
  std::vector<std::string> checkerSays(cases.size());
  std::mutex mutex;
  std::deque<std::size_t> checked;
  std::atomic<std::size_t> nextCase{0};
  auto check = [&] {
    for (std::size_t i = nextCase++; i < cases.size(); i = nextCase++) {
      const Case& c = cases[i];
      std::map<std::string, std::string> files = pristine;
      if (!c.file.empty()) files[c.file] = c.bytes;
      layOut(roots[i]->root(), roads.size(), files);
      const fs::path data = roots[i]->root() / "road1" / "data";
      const std::string prefix = (data / c.file).string() + ":";
      bool stops = false;
      std::string says;
      for (const Finding& finding : Checker(data).run()) {
        const bool ofTheFile = c.file.empty() || finding.line.rfind(prefix, 0) == 0;
        if (finding.journal || !ofTheFile) continue;
        stops = stops || finding.severity == Severity::Stop;
        if (says.empty()) says = finding.line.substr(data.string().size() + 1);
      }
      const std::lock_guard<std::mutex> hold(mutex);
      checkerStops[i] = stops;
      checkerSays[i] = says.empty() ? "no finding" : says;
      checked.push_back(i);
    }
  };
  std::vector<std::thread> checkers;
  for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency() / 2); ++t)
    checkers.emplace_back(check);
  Runs runs(roads, cases.size());
  for (std::size_t started = 0; started < cases.size();) {
    std::deque<std::size_t> ready;
    {
      const std::lock_guard<std::mutex> hold(mutex);
      ready.swap(checked);
    }
    for (const std::size_t i : ready) runs.add(i, roots[i]->root());
    started += ready.size();
    if (!ready.empty()) continue;
    runs.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (std::thread& t : checkers) t.join();
  const std::vector<std::vector<Outcome>> outcomes = runs.finish();

  std::set<std::pair<std::string, std::string>> disagreeing;
  std::string report;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string stoppedBy;
    std::string failed;
    for (std::size_t r = 0; r < roads.size(); ++r) {
      const Outcome& o = outcomes[i][r];
      const bool sanitizer = o.errors.find("Sanitizer") != std::string::npos ||
                             o.errors.find("runtime error:") != std::string::npos;
      if (o.status == 1 && !sanitizer) {
        stoppedBy += (stoppedBy.empty() ? "" : ", ") + roads[r].program + " (\"" +
                     firstLine(o.errors) + "\")";
      } else if (o.status != 0 && o.status != 3) {
        failed += roads[r].program + " ended with " + std::to_string(o.status) + ": " +
                  o.errors.substr(0, 400);
      }
    }
    const Case& c = cases[i];
    EXPECT_EQ(failed, "") << c.file << " " << c.damage;
    if (c.file.empty()) {
      EXPECT_EQ(stoppedBy, "") << "the league undamaged";
      EXPECT_EQ(checkerSays[i], "no finding") << "the league undamaged";
      // The first road went its way: the files changed.
      EXPECT_NE(folderBytes(roots[i]->root() / "road1" / "data"), pristine);
      continue;
    }
    const bool programStops = !stoppedBy.empty();
    if (programStops == checkerStops[i]) continue;
    disagreeing.insert({c.file, c.damage});
    const bool known =
        std::any_of(KnownExceptions.begin(), KnownExceptions.end(), [&](const Exception& e) {
          return e.start == begin.name && e.file == c.file && e.damage == c.damage;
        });
    if (known) continue;
    report +=
        c.file + " " + c.damage + ": " +
        (programStops ? "stopped by " + stoppedBy : std::string("every program runs through")) +
        "; the checker: " + (checkerStops[i] ? "a stop: " : "no stop: ") + checkerSays[i] + "\n";
  }
  EXPECT_EQ(report, "") << "disagreements of the checker and the programs";
  for (const Exception& e : KnownExceptions) {
    if (e.start != begin.name) continue;
    EXPECT_TRUE(disagreeing.count({e.file, e.damage}))
        << e.file << " " << e.damage << " agrees now; take it out of the exceptions";
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, CheckVerdicts, ::testing::ValuesIn(Starts),
                         [](const ::testing::TestParamInfo<Start>& tested) {
                           return tested.param.name;
                         });

}  // namespace
}  // namespace sideline::testing
