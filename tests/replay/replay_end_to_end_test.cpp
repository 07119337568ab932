// Sessions recorded from the built programs (headless, a whole match week) and replayed: the
// replay is exact, a changed recording is caught at the event where the run left it, a cut one
// replays to its end, --until leaves the screen of that moment, --cast writes the output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "common/console/screen_file.h"
#include "common/devices/recording.h"
#include "common/files/files.h"
#include "common/files/journal.h"
#include "common/numbers/failure.h"
#include "replay_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

// A whole match week from the office: the matches set to run by themselves (M), kick-off, four
// periods, the post-match, the roundup.
constexpr std::string_view WeekKeys = "MPH H H H H  Q";

class ReplayEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!programsBuilt()) GTEST_SKIP() << "the programs are not built yet";
    makeGame(game);
    const RunResult run = runHeadless("OFFICE", game.root(), WeekKeys,
                                      {{"SIDELINE_RECORD", recording.string()},
                                       {"SIDELINE_SCREEN", (game.root() / "screen.txt").string()}});
    ASSERT_EQ(run.status, 0) << run.errors;
    text = readBytes(recording);
  }

  // The recording changed by edit, saved beside the original with its data folder.
  fs::path edited(const std::function<std::string(std::string)>& edit) {
    const fs::path path = scratch.root() / ("edited" + std::to_string(++edits) + ".rec");
    writeBytes(path, edit(text));
    fs::copy(fs::path(recording.string() + ".data"), fs::path(path.string() + ".data"));
    return path;
  }

  ScratchFolder game;
  ScratchFolder scratch;
  fs::path recording = scratch.root() / "week.rec";
  std::string text;
  int edits = 0;
};

// The line number of the n-th line (from 1) that starts with the event text after its time.
// The first count lines of text.
std::string firstLines(const std::string& text, int count) {
  std::istringstream lines(text);
  std::string line, out;
  for (int i = 1; i <= count && std::getline(lines, line); ++i) out += line + "\n";
  return out;
}

int lineOf(const std::string& text, const std::string& event, int n = 1) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const auto blank = line.find(' ');
    if (blank != std::string::npos && line.compare(blank + 1, event.size(), event) == 0 &&
        --n == 0) {
      return number;
    }
  }
  return 0;
}

std::string replaceLine(const std::string& text, int number, const std::string& with) {
  std::istringstream lines(text);
  std::string line;
  std::string out;
  for (int i = 1; std::getline(lines, line); ++i) out += (i == number ? with : line) + "\n";
  return out;
}

TEST_F(ReplayEndToEnd, AWholeWeekReplaysExactlyFilesAndScreen) {
  EXPECT_EQ(lineOf(text, "start MATCH", 5), 0) << "four periods, no overtime, in this league";
  const replay::ReplayResult result = replayIn(scratch, recording);
  EXPECT_TRUE(result.exact) << result.report;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.report.rfind("replayed exactly", 0), 0u) << result.report;
  for (const auto& entry : fs::directory_iterator(game.data())) {
    if (entry.path().filename() == JournalName) continue;  // the run's log: no league data
    EXPECT_EQ(readBytes(result.game / "data" / entry.path().filename()), readBytes(entry.path()))
        << entry.path().filename();
  }
  EXPECT_EQ(readBytes(result.screenFile), readBytes(game.root() / "screen.txt"));
}

TEST_F(ReplayEndToEnd, WithoutAScreenFileEveryProgramStartsBlankAndSoDoesTheReplay) {
  ScratchFolder other;
  makeGame(other);
  const fs::path blank = scratch.root() / "blank.rec";
  const RunResult run =
      runHeadless("OFFICE", other.root(), WeekKeys, {{"SIDELINE_RECORD", blank.string()}});
  ASSERT_EQ(run.status, 0) << run.errors;
  const replay::ReplayResult result = replayIn(scratch, blank);
  EXPECT_TRUE(result.exact) << result.report;
}

TEST_F(ReplayEndToEnd, AChangedRecordingIsCaughtWhereTheRunLeftIt) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> edit;
    std::string said;  // a pattern of the report
  };
  // The hub's post-match road (the doctor's report and the vote) draws from the clock; MATCH
  // draws from the league's own seed, whatever the clock says.
  const int roundup = lineOf(text, "start ROUNDUP");
  int road = 0;
  for (int n = 1; lineOf(text, "start during", n) > 0 && lineOf(text, "start during", n) < roundup;
       ++n) {
    road = lineOf(text, "start during", n);
  }
  int roadClock = 0;
  for (int n = 1;; ++n) {
    roadClock = lineOf(text, "clock", n);
    if (roadClock == 0 || roadClock > road) break;
  }
  ASSERT_GT(road, lineOf(text, "start MATCH"));
  ASSERT_GT(roadClock, road);
  ASSERT_LT(roadClock, roundup);
  const int officeKey = lineOf(text, "key 80");  // P in the office
  const int lastEnd = lineOf(text, "end normal");
  const Case cases[] = {
      // The road's files stand with the roundup's first commit, so that is where they differ.
      {"another clock reading in the hub's post-match road",
       [&](std::string t) { return replaceLine(t, roadClock, "0.02 clock 36123.45"); },
       "first file that differs: \\S+ \\(at event \\d+, the end of ROUNDUP\\)|left the "
       "recording at event \\d+: .* where during ended"},
      {"another key in the office: the statistics, not the week",
       [&](std::string t) { return replaceLine(t, officeKey, "0.00 key 83"); },
       "left the recording at event \\d+: the recording has \"[^\"]+\" where \\w+ "},
      {"the session said to end otherwise",
       [&](std::string t) { return replaceLine(t, lastEnd, "0.20 end failure 1 File not found"); },
       "left the recording at event " + std::to_string(lastEnd) +
           ": .* where OFFICE ended \\(normal end\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const replay::ReplayResult result = replayIn(scratch, edited(c.edit));
    EXPECT_FALSE(result.exact);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(std::regex_search(result.report, std::regex(c.said))) << result.report;
  }
}

TEST_F(ReplayEndToEnd, ACutRecordingReplaysToItsLastEventAndSaysSo) {
  const int cut = lineOf(text, "start MATCH", 2) + 3;
  const replay::ReplayResult result =
      replayIn(scratch, edited([&](const std::string& t) { return firstLines(t, cut); }));
  EXPECT_FALSE(result.exact);
  EXPECT_EQ(result.status, 0) << result.report;
  EXPECT_NE(result.report.find("the recording stops at event " + std::to_string(cut) +
                               " without an end: replayed to its last event"),
            std::string::npos)
      << result.report;
}

// Cut inside the block of the last end (its end line and part of its hashes): replayed to the
// last event, the files and screen compared at the end before.
TEST_F(ReplayEndToEnd, ARecordingCutInsideItsLastEndSaysSo) {
  std::vector<int> ends;
  for (int n = 1; lineOf(text, "end ", n) != 0; ++n) ends.push_back(lineOf(text, "end ", n));
  ASSERT_GE(ends.size(), 2u);
  const int lastEnd = ends.back();
  const int endBefore = ends[ends.size() - 2];
  const int cut = lastEnd + 2;  // the end and two of its hashes
  const replay::ReplayResult result =
      replayIn(scratch, edited([&](const std::string& t) { return firstLines(t, cut); }));
  EXPECT_FALSE(result.exact);
  EXPECT_EQ(result.status, 0) << result.report;
  EXPECT_NE(result.report.find("the recording stops at event " + std::to_string(lastEnd) +
                               " inside the hashes of its last end: replayed to its last "
                               "event; files and screen compared at event " +
                               std::to_string(endBefore)),
            std::string::npos)
      << result.report;
}

TEST_F(ReplayEndToEnd, UntilLeavesTheScreenOfThatMoment) {
  // The first period's score is on the screen while MATCH waits for its key and when it hands
  // off; the hub's menu comes after.
  const int matchEnd = lineOf(text, "end handoff during", 2);
  for (const int until : {matchEnd - 2, matchEnd}) {
    SCOPED_TRACE(until);
    replay::ReplayOptions options;
    options.until = until;
    const replay::ReplayResult result = replayIn(scratch, recording, options);
    EXPECT_NE(result.report.find("stopped after event " + std::to_string(until)), std::string::npos)
        << result.report;
    const std::string screen = readBytes(result.screenFile);
    EXPECT_NE(screen.find("END OF THE FIRST QUARTER"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Replay stopped"), std::string::npos) << screen;
  }
}

// The screen that a terminal shows after the cast's output: cursor moves and the glyphs;
// colours and cursor visibility are passed over.
std::vector<std::string> terminalAfter(const std::string& output) {
  std::vector<std::vector<std::string>> cells(25, std::vector<std::string>(80, " "));
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < output.size();) {
    if (output[i] == '\x1b') {
      const std::size_t end = output.find_first_of("HJmlh", i + 2);
      const std::string body = output.substr(i + 2, end - i - 2);
      if (output[end] == 'H') {
        const auto semicolon = body.find(';');
        row = body.empty() ? 0 : std::stoi(body.substr(0, semicolon)) - 1;
        column = body.empty() ? 0 : std::stoi(body.substr(semicolon + 1)) - 1;
      } else if (output[end] == 'J') {
        for (auto& line : cells) line.assign(80, " ");
      }
      i = end + 1;
      continue;
    }
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(output[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    if (row < 25 && column < 80) cells[row][column] = output.substr(i, length);
    ++column;
    i += length;
  }
  std::vector<std::string> rows;
  for (const auto& line : cells) {
    std::string text;
    for (const std::string& glyph : line) text += glyph;
    rows.push_back(text);
  }
  return rows;
}

std::string jsonText(const std::string& literal) {
  std::string text;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\') {
      text += literal[i];
    } else if (literal[++i] == 'u') {
      text += static_cast<char>(std::stoi(literal.substr(i + 1, 4), nullptr, 16));
      i += 4;
    } else {
      text += literal[i];
    }
  }
  return text;
}

TEST_F(ReplayEndToEnd, CastIsAnAsciicastThatEndsOnTheFinalScreen) {
  replay::ReplayOptions options;
  options.cast = scratch.root() / "week.cast";
  const replay::ReplayResult result = replayIn(scratch, recording, options);
  ASSERT_TRUE(result.exact) << result.report;
  std::ifstream in(*options.cast);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"version\": 2"), std::string::npos);
  EXPECT_NE(line.find("\"width\": 80, \"height\": 25"), std::string::npos);
  const std::regex frame(R"re(^\[(\d+\.\d{3}), "o", "(.*)"\]$)re");
  double last = 0;
  std::string output;
  while (std::getline(in, line)) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, frame)) << line;
    const double time = std::stod(parts[1]);
    EXPECT_GE(time, last);
    last = time;
    output += jsonText(parts[2]);
  }
  const std::vector<std::string> shown = terminalAfter(output);
  std::istringstream screen(readBytes(result.screenFile));
  for (int row = 0; row < 25; ++row) {
    std::getline(screen, line);
    EXPECT_EQ(shown[row], line) << "row " << row + 1;
  }
}

TEST_F(ReplayEndToEnd, TheSessionsFirstScreenIsKeptForTheReplay) {
  // The reset draws nothing: its screen at its end is the one it started from.
  Screen marked;
  marked.cells[24][0] = Cell{'M', 14, 1};
  const fs::path screenFile = scratch.root() / "marked.txt";
  writeScreenFile(screenFile, marked);
  const fs::path reset = scratch.root() / "reset.rec";
  const RunResult run =
      runHeadless("ROLLOVER", game.root(), " Q",
                  {{"SIDELINE_RECORD", reset.string()}, {"SIDELINE_SCREEN", screenFile.string()}});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(readScreenFile(reset.string() + ".screen")->cells[24][0], marked.cells[24][0]);
  const replay::ReplayResult result = replayIn(scratch, reset);
  EXPECT_TRUE(result.exact) << result.report;
}

TEST_F(ReplayEndToEnd, StepPrintsEachStartAndEndAsItGoes) {
  const std::string command = std::string("'") + SIDELINE_BIN_DIR + "/sideline' replay '" +
                              recording.string() + "' --step --into '" +
                              (scratch.root() / "stepped").string() + "' 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, got);
    }
    EXPECT_EQ(::pclose(pipe), 0) << output;
  }
  // Every start and end of the recording, in its order, then the verdict.
  std::string expected;
  const Recording events = readRecording(recording);
  std::string program;
  for (const RecordedEvent& event : events.events) {
    if (event.kind == EventKind::Start) {
      program = event.name;
      expected += "event " + std::to_string(event.line) + ": " + program + " starts\n";
    } else if (event.kind == EventKind::End) {
      expected += "event " + std::to_string(event.line) + ": " + program + " ends, " +
                  (event.end == EndKind::HandOff ? "hand-off to " + event.name : "normal end") +
                  "\n";
    }
  }
  EXPECT_EQ(output.substr(0, expected.size()), expected);
  EXPECT_EQ(output.substr(expected.size()).rfind("replayed exactly", 0), 0u) << output;
}

TEST_F(ReplayEndToEnd, AGameFolderIsUsedAgainOnlyWhenAReplayMadeIt) {
  replay::ReplayOptions options;
  options.game = scratch.root() / "again";
  for (int run = 1; run <= 2; ++run) {
    EXPECT_TRUE(replayIn(scratch, recording, options).exact) << "run " << run;
  }
  options.game = game.root();  // someone's game: its data folder stays as it is
  const std::string score = readBytes(game.data() / "SCORE.DAT");
  EXPECT_THROW(replayIn(scratch, recording, options), Failure);
  EXPECT_EQ(readBytes(game.data() / "SCORE.DAT"), score);
}

TEST(ReplaySeason, AWholeSeasonWithTheDraftTheCampAndTheResetReplaysExactly) {
  if (!programsBuilt()) GTEST_SKIP() << "the programs are not built yet";
  ScratchFolder game;
  makeGame(game, 1);
  // Sixteen weeks and the three playoff weeks (five periods' keys each, so an overtime fits;
  // the office passes over a week's keys once the club is out), the draft, the camp signing
  // no rookie, the reset, the statistics and the quit.
  std::string keys = "M";  // the matches run by themselves
  for (int week = 1; week <= 19; ++week) keys += "PH H H H H H HR";
  keys += "DS" + std::string(12, 'N') + " X Q";
  ScratchFolder scratch;
  const fs::path season = scratch.root() / "season.rec";
  const RunResult run =
      runHeadless("OFFICE", game.root(), keys, {{"SIDELINE_RECORD", season.string()}});
  ASSERT_EQ(run.status, 0) << run.errors;
  const replay::ReplayResult result = replayIn(scratch, season);
  EXPECT_TRUE(result.exact) << result.report;
  EXPECT_NE(readBytes(season).find(" start DRILLS"), std::string::npos);
  EXPECT_NE(readBytes(season).find(" start ROLLOVER"), std::string::npos);
}

TEST_F(ReplayEndToEnd, AnExistingRecordingIsNeverWrittenOver) {
  ScratchFolder other;
  makeGame(other);
  const RunResult run =
      runHeadless("OFFICE", other.root(), "Q", {{"SIDELINE_RECORD", recording.string()}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("already exists"), std::string::npos) << run.errors;
  EXPECT_EQ(readBytes(recording), text);
}

TEST_F(ReplayEndToEnd, ARecordingBeginsOnTheLeagueAsTheProgramFindsIt) {
  // A league in use by another program: the start stops before anything is recorded.
  ScratchFolder busy;
  makeGame(busy);
  const fs::path refused = scratch.root() / "refused.rec";
  const int held = ::open(busy.data().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const RunResult run =
      runHeadless("OFFICE", busy.root(), "Q", {{"SIDELINE_RECORD", refused.string()}});
  ::close(held);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("The league is in use by another program"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_FALSE(fs::exists(refused.string() + ".data"));
  // What a run stopped after its commit point left in the log is applied before the league
  // is copied.
  {
    Files stopped(busy.data());
    stopped.beginRun();
    stopped.openTextFile(1, "OVER.DAT", 'O');
    stopped.writeItems(1, {1});
    stopped.closeFile(1);
    commitThenStop(stopped);
  }
  ::unsetenv(LockVariable);
  ASSERT_TRUE(journalIsHot(busy.data()));
  auto before = folderBytes(busy.data());
  before["OVER.DAT"] = "1\r\n";
  const fs::path taken = scratch.root() / "taken.rec";
  EXPECT_EQ(runHeadless("OFFICE", busy.root(), "Q", {{"SIDELINE_RECORD", taken.string()}}).status,
            0);
  EXPECT_EQ(folderBytes(taken.string() + ".data"), before);
}

TEST_F(ReplayEndToEnd, ADamagedRecordingIsAnErrorWithItsLine) {
  const fs::path damaged =
      edited([](const std::string& t) { return replaceLine(t, 30, "0.01 kex 1"); });
  const CommandResult run =
      runSideline("replay '" + damaged.string() + "' --into damaged-game", scratch.root());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "sideline: Damaged recording, line 30: unknown event kex\n");
}

// Without --into the replay's scratch folder goes at the end, unless --keep keeps it and
// says where it is.
TEST_F(ReplayEndToEnd, TheScratchFolderIsRemovedUnlessKept) {
  const fs::path tmp = scratch.root() / "tmp";
  fs::create_directories(tmp);
  const auto replay = [&](const std::string& options) {
    return runSideline("replay '" + recording.string() + "' " + options, scratch.root());
  };
  // TMPDIR reaches the command through the environment of the test run.
  ::setenv("TMPDIR", tmp.c_str(), 1);
  const CommandResult plain = replay("");
  const CommandResult kept = replay("--keep");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(plain.status, 0) << plain.output;
  EXPECT_EQ(plain.output.rfind("replayed exactly", 0), 0u) << plain.output;
  EXPECT_EQ(plain.output.find("game folder"), std::string::npos) << plain.output;
  ASSERT_EQ(kept.status, 0) << kept.output;
  const std::string said = "game folder: ";
  const std::size_t at = kept.output.find(said);
  ASSERT_NE(at, std::string::npos) << kept.output;
  const fs::path folder =
      kept.output.substr(at + said.size(), kept.output.find('\n', at) - at - said.size());
  EXPECT_TRUE(fs::exists(folder / "screen.txt")) << folder;
  // The kept one is the only folder left.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace sideline::testing
