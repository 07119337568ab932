// The checker's verdicts against the programs': every file of a new league cut and its bytes
// changed, each damaged league checked and then played on the normal roads (the office's match
// week with the matches let run, the camp without an intake). Where a program stops (exit 1),
// the checker must have a stop for that file; where every program runs through (0, or 3 out of
// keys), it must have none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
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

struct Road {
  std::string program;
  std::string keys;
};

// A league to damage: a new one (made with the matches let run), or one the office has
// carried on with keys, and the roads its files are read on from there.
struct Start {
  std::string name;
  std::string keys;  // to the office before the damage ("" none), which runs out of them
  std::vector<Road> roads;
};
const Start Starts[] = {
    {"ANewLeague", "", {{"OFFICE", WeekKeys}, {"DRILLS", CampKeys}}},
    // Out of keys at the hub's menu after two periods: the match's files as they stand
    // between periods, QTRPL.DAT among them.
    {"AMatchUnderWay", "PH H H", {{"OFFICE", WeekKeys}, {"DRILLS", CampKeys}}},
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

// A program started headless in folder with keys, not waited for: fork and exec only, the
// test's one thread starting many at a time.
struct Running {
  pid_t pid = -1;
  fs::path errors;
};

Running start(const std::string& program, const fs::path& folder, const std::string& keys,
              const std::vector<std::string>& environment) {
  writeBytes(folder / ".keys", keys);
  Running running{-1, folder / ".stderr"};
  const std::string binary = std::string(SIDELINE_BIN_DIR) + "/" + program;
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const std::string keyFile = (folder / ".keys").string();
  const std::string errorFile = running.errors.string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  running.pid = ::fork();
  if (running.pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open(keyFile.c_str(), O_RDONLY);
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || err < 0 || out < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(binary.c_str(), argv, envp.data());
    ::_exit(127);
  }
  return running;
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

// Every run of every case, as many at a time as the machine has cores.
std::vector<std::vector<Outcome>> runAll(const std::vector<std::unique_ptr<ScratchFolder>>& roots,
                                         const std::vector<Road>& roadsOf) {
  const std::size_t roads = roadsOf.size();
  const std::vector<std::string> environment = runEnvironment();
  std::vector<std::vector<Outcome>> outcomes(roots.size(), std::vector<Outcome>(roads));
  const std::size_t most = std::max(2u, std::thread::hardware_concurrency());
  std::map<pid_t, std::pair<std::size_t, Running>> under;
  std::size_t next = 0;
  const std::size_t total = roots.size() * roads;
  auto finishOne = [&] {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, 0);
    const auto found = under.find(pid);
    if (found == under.end()) return;
    const auto [index, running] = found->second;
    Outcome& outcome = outcomes[index / roads][index % roads];
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.errors = readBytes(running.errors);
    under.erase(found);
  };
  while (next < total || !under.empty()) {
    if (next < total && under.size() < most) {
      const std::size_t c = next / roads;
      const Road& road = roadsOf[next % roads];
      const fs::path folder = roots[c]->root() / road.program;
      const Running running = start(road.program, folder, road.keys, environment);
      if (running.pid > 0) under[running.pid] = {next, running};
      ++next;
    } else {
      finishOne();
    }
  }
  return outcomes;
}

// A league of a folder of its own for each road: data/ and progs/ under root/PROGRAM.
void layOut(const fs::path& root, const std::vector<Road>& roads,
            const std::map<std::string, std::string>& files) {
  for (const Road& road : roads) {
    const fs::path folder = root / road.program;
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
    const RunResult before =
        runHeadless("OFFICE", league.folder.root(), begin.keys, {{"SIDELINE_CLOCK", "36000"}});
    ASSERT_EQ(before.status, 3) << before.errors;
  }
  const std::map<std::string, std::string> pristine = folderBytes(league.folder.data());
  ASSERT_FALSE(pristine.empty());

  // The league as made first: no finding, and both roads run through.
  std::vector<Case> cases = {{"", "none", ""}};
  for (const auto& [name, bytes] : pristine) {
    for (Case& c : casesOf(name, bytes)) cases.push_back(std::move(c));
  }
  std::vector<std::unique_ptr<ScratchFolder>> roots;
  std::vector<bool> checkerStops;
  std::vector<std::string> checkerSays;
  for (const Case& c : cases) {
    roots.push_back(std::make_unique<ScratchFolder>());
    std::map<std::string, std::string> files = pristine;
    if (!c.file.empty()) files[c.file] = c.bytes;
    layOut(roots.back()->root(), roads, files);
    const fs::path data = roots.back()->root() / roads[0].program / "data";
    const std::string prefix = (data / c.file).string() + ":";
    bool stops = false;
    std::string says;
    for (const Finding& finding : Checker(data).run()) {
      const bool ofTheFile = c.file.empty() || finding.line.rfind(prefix, 0) == 0;
      if (finding.journal || !ofTheFile) continue;
      stops = stops || finding.severity == Severity::Stop;
      if (says.empty()) says = finding.line.substr(data.string().size() + 1);
    }
    checkerStops.push_back(stops);
    checkerSays.push_back(says.empty() ? "no finding" : says);
  }
  // The checker read the folders before any program wrote in them.
  const std::vector<std::vector<Outcome>> outcomes = runAll(roots, roads);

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
      EXPECT_EQ(stoppedBy, "") << "the league as made";
      EXPECT_EQ(checkerSays[i], "no finding") << "the league as made";
      // The office's road played the week: the league's results changed.
      EXPECT_NE(readBytes(roots[i]->root() / roads[0].program / "data" / "LEAGUE.DAT"),
                pristine.at("LEAGUE.DAT"));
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
