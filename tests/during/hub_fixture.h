// The rig of the hub's own tests: a small league written byte by byte into a scratch data
// folder (every file the hub reads or writes), a Hub on an in-memory console over that folder,
// and a headless run of the built `during` with recorder programs for its hand-offs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/console/console.h"
#include "common/console/screen_file.h"
#include "common/devices/scripted_device.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "during/hub.h"
#include "support/test_support.h"

namespace sideline::hubtest {

using sideline::testing::RunResult;
using sideline::testing::ScratchFolder;

// A clock of the day whose seed is the same for every reading in its first 1/16 second, so a
// run that reads the clock a few hundredths later still draws the same numbers.
inline constexpr double PinnedClock = 65536.0;

// The random sequence the hub draws from once its doctor's report has seeded it.
inline Random seededAt(double clock) {
  Random random;
  random.seedFromClock(static_cast<Real>(clock));
  return random;
}

inline int roll(Random& random, double x) {
  return static_cast<int>(randomRoll(random, static_cast<Real>(x)));
}

// text followed by `fill` bytes up to length.
inline std::string padded(std::string text, int length, char fill = '\0') {
  text.resize(static_cast<std::size_t>(length), fill);
  return text;
}

struct PlayerRow {
  std::string name;
  std::string position;
  int age = 21;
  int ability = 21;
  int mvpPoints = 0;
  int injuryWeeks = 0;

  // The MINI.DAT line, comma style.
  std::string line() const {
    return "\"" + name + "\",\"" + position + "\"," + std::to_string(age) + "," +
           std::to_string(ability) + "," + std::to_string(mvpPoints) + "," +
           std::to_string(injuryWeeks) + "\r\n";
  }
};

// Every data file of one match week. Defaults: a match week under way, before kick-off, a
// squad of 21-year-olds of ability 21 (never injured after a match that is not lost, base
// vote score exactly 1), a line-up of places 3 to 26 with four returners who also play.
struct League {
  std::string seasonRecord = "1,3,0,0,7,1";
  std::string flagBRecord = "0";
  char seasonFill = 'x';  // what the season control records hold after their line
  std::array<std::string, 4> names{"Lakeside", "LAKESIDE FC", "Lakeside Lions", "Season 3"};
  std::string header = "-99,0,0,0,0,0,0,0,0,0,0";
  std::map<int, std::string> scoringLines;  // record 2 onwards: line 1, 2, ...
  std::array<std::array<int, 4>, 18> teamStats{};
  std::array<int, 28> lineUp{};
  std::array<PlayerRow, 45> squad{};
  std::array<std::string, 45> quarters{};  // the four bytes of each QTRPL.DAT record
  std::map<std::string, std::map<int, std::string>> leaders;  // kind -> place -> record text
  std::map<int, std::string> sacks;                           // place -> record text
  std::array<std::string, 5> passing{};                       // QBKP.DAT record texts

  League() {
    static constexpr std::string_view positions[] = {"WR", "CB", "S", "RB", "LB", "DE", "TE", "NT"};
    for (int p = 1; p <= 45; ++p) {
      PlayerRow& row = player(p);
      row.name = "Player " + std::string(p < 10 ? "0" : "") + std::to_string(p);
      row.position = std::string(positions[p % 8]);
    }
    for (int p = 3; p <= 5; ++p) player(p).position = "QB";
    player(25).position = "K";
    player(26).position = "P";
    for (int s = 1; s <= 24; ++s) lineUp[static_cast<std::size_t>(s - 1)] = s + 2;
    for (int s = 25; s <= 28; ++s) lineUp[static_cast<std::size_t>(s - 1)] = s - 15;  // 10..13
    for (int k = 0; k < 18; ++k) teamStats[static_cast<std::size_t>(k)] = {k + 1, k + 2, 0, 0};
    for (auto& q : quarters) q = padded("0\r\n", 4);
    for (auto& p : passing) p = "0,0,0,0,0,0,0,0,0,0,0,0";
  }

  PlayerRow& player(int place) { return squad[static_cast<std::size_t>(place - 1)]; }
  const PlayerRow& player(int place) const { return squad[static_cast<std::size_t>(place - 1)]; }
  int& slot(int s) { return lineUp[static_cast<std::size_t>(s - 1)]; }
  std::string& quartersOf(int place) { return quarters[static_cast<std::size_t>(place - 1)]; }

  // Every place of the line-up took part: count periods per slot it fills.
  void everySlotPlayed(int periods) {
    for (auto& q : quarters) q = padded("0\r\n", 4);
    std::map<int, int> played;
    for (int place : lineUp) played[place] += periods;
    for (const auto& [place, n] : played) quartersOf(place) = padded(std::to_string(n) + "\r\n", 4);
  }

  std::string miniText() const {
    std::string text;
    for (const PlayerRow& row : squad) text += row.line();
    return text;
  }
  std::string teamText() const {
    std::string text;
    for (int place : lineUp) text += std::to_string(place) + "\r\n";
    return text;
  }
  std::string seasonText() const {
    std::string bytes;
    for (int r = 1; r <= 18; ++r) {
      std::string line = r == 1 ? seasonRecord + "\r\n" : r == 18 ? flagBRecord + "\r\n" : "";
      bytes += padded(line, 32, seasonFill);
    }
    return bytes;
  }
  std::string durText() const {
    std::string bytes = padded(header + "\r\n", 64);
    for (const auto& [line, text] : scoringLines) {
      while (static_cast<int>(bytes.size()) < line * 64) bytes += std::string(64, '\0');
      bytes += padded(text + "\r\n", 64);
    }
    return bytes;
  }
  std::string overText() const {
    std::string text;
    for (const auto& s : teamStats) {
      text += std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]) + "," +
              std::to_string(s[3]) + "\r\n";
    }
    return text;
  }
  std::string quartersText() const {
    std::string bytes;
    for (const auto& q : quarters) bytes += q;
    return bytes;
  }
  std::string leaderText(const std::string& kind) const {
    std::string bytes;
    const auto found = leaders.find(kind);
    for (int p = 1; p <= 45; ++p) {
      std::string text = "0,0,0,0,0,0,0,0";
      if (found != leaders.end() && found->second.count(p)) text = found->second.at(p);
      bytes += padded(text + "\r\n", 50);
    }
    return bytes;
  }
  std::string sackText() const {
    std::string bytes;
    for (int p = 1; p <= 45; ++p) {
      bytes += padded((sacks.count(p) ? sacks.at(p) : std::string("0,0")) + "\r\n", 16);
    }
    return bytes;
  }
  std::string passingText() const {
    std::string bytes;
    for (const auto& text : passing) bytes += padded(text + "\r\n", 64);
    return bytes;
  }

  void write(const ScratchFolder& folder) const {
    folder.writeData("SCORE.DAT", seasonText());
    std::string names_;
    for (const auto& n : names) names_ += "\"" + n + "\"\r\n";
    folder.writeData("NAME.DAT", names_);
    folder.writeData("dur.dat", durText());
    folder.writeData("OVER.DAT", overText());
    folder.writeData("team.dat", teamText());
    folder.writeData("MINI.DAT", miniText());
    folder.writeData("QTRPL.DAT", quartersText());
    for (const char* kind : {"INT", "RUS", "REC", "PUN", "KIC"}) {
      folder.writeData(std::string("S-") + kind + ".DAT", leaderText(kind));
    }
    folder.writeData("S-SAC.DAT", sackText());
    folder.writeData("QBKP.DAT", passingText());
  }
};

// Every data file's bytes, by name.
inline std::map<std::string, std::string> dataFiles(const ScratchFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.data())) {
    files[entry.path().filename().string()] = sideline::testing::readBytes(entry.path());
  }
  return files;
}

// A record after new text was written over its start: the old bytes after the new text stay.
inline std::string overwritten(const std::string& old, const std::string& text) {
  return text.size() >= old.size() ? text : text + old.substr(text.size());
}

// The record r of a record file's bytes.
inline std::string recordOf(const std::string& bytes, int length, int r) {
  return bytes.substr(static_cast<std::size_t>((r - 1) * length), static_cast<std::size_t>(length));
}

// The match halves one match leaves, with the vote score each earns on top of a base of 1:
// rusher 10 (211), sacker 12 (126), interceptor 14 (71), receiver 11 (51), punt returner 15
// (15), kick-off returner 16 (17), punter 26 (about 9.33), kicker 25 (1), the quarterback at
// 3 (-141.4). Season halves are non-zero so that a writer that dropped them shows.
inline void addMatchFigures(League& league) {
  league.passing = {"10,20,150,1,0,12,20,200,2,1", "3,4,30,0,1,0,0,0,0,0", "0,0,0,0,0,3,0,10,0,0",
                    "5,6,2,3,45,2,3,1,1,40", "4,160,48,1,20,0,3,120,45,1,10,0"};
  league.sacks = {{12, "1.5,2.5"}, {13, "3,0"}};
  league.leaders["RUS"] = {{10, "5,40,12,1,10,150,30,2"}, {17, "1,1,1,1,0,9,9,9"}};
  league.leaders["REC"] = {{11, "1,2,3,4,5,80,30,1"}};
  league.leaders["INT"] = {{14, "0,0,0,0,1,20,20,0"}};
  league.leaders["PUN"] = {{15, "0,0,0,0,2,30,20,0"}};
  league.leaders["KIC"] = {{16, "0,0,0,0,1,40,40,0"}};
  league.teamStats[5] = {7, 8, 2, 1};  // the opponents sacked once: no line bonus
}

// The statistics files as the post-match processing leaves the figures of addMatchFigures:
// match halves zero, season halves kept, in print style where the records were rewritten.
inline std::map<std::string, std::string> clearedMatchFigures(const League& league) {
  std::map<std::string, std::string> files;
  auto rewrite = [](const std::string& file, int length, int r, const std::string& text) {
    return file.substr(0, static_cast<std::size_t>((r - 1) * length)) +
           overwritten(recordOf(file, length, r), text) +
           file.substr(static_cast<std::size_t>(r * length));
  };
  std::string passing = league.passingText();
  passing = rewrite(passing, 64, 1, " 10 , 20 , 150 , 1 , 0 , 0 , 0 , 0 , 0 , 0 ,");
  passing = rewrite(passing, 64, 2, " 3 , 4 , 30 , 0 , 1 , 0 , 0 , 0 , 0 , 0 ,");
  passing = rewrite(passing, 64, 3, " 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ,");
  passing = rewrite(passing, 64, 4, " 5 , 6 , 2 , 3 , 45 , 0 , 0 , 0 , 0 , 0 ,");
  passing = rewrite(passing, 64, 5, " 4 , 160 , 48 , 1 , 20 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ,");
  files["QBKP.DAT"] = passing;
  files["S-SAC.DAT"] = rewrite(league.sackText(), 16, 12, "1.5,0\r\n");
  files["S-RUS.DAT"] =
      rewrite(league.leaderText("RUS"), 50, 10, " 5 , 40 , 12 , 1 , 0 , 0 , 0 , 0 ,");
  files["S-REC.DAT"] =
      rewrite(league.leaderText("REC"), 50, 11, " 1 , 2 , 3 , 4 , 0 , 0 , 0 , 0 ,");
  for (const char* kind : {"INT", "PUN", "KIC"}) {
    const int place = std::string(kind) == "INT" ? 14 : std::string(kind) == "PUN" ? 15 : 16;
    files[std::string("S-") + kind + ".DAT"] =
        rewrite(league.leaderText(kind), 50, place, " 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ,");
  }
  std::string over;
  for (const auto& stat : league.teamStats)
    over += std::to_string(stat[0]) + "," + std::to_string(stat[1]) + ",0,0\r\n";
  files["OVER.DAT"] = over;
  return files;
}

// A headless run of the built `during` in the scratch folder, with the recorders in progs/,
// the clock pinned and the screen carried in screen.txt.
struct HeadlessRun {
  RunResult result;
  std::optional<Screen> screen;

  std::string row(int r) const {
    std::string text;
    for (const Cell& cell : screen->cells[static_cast<std::size_t>(r - 1)])
      text += static_cast<char>(cell.character);
    return text;
  }
  std::string text(int r, int column, int length) const {
    return row(r).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
  }
  std::string colours(int r, int column) const {
    const Cell& c =
        screen->cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(column - 1)];
    return std::to_string(c.foreground) + "/" + std::to_string(c.background);
  }
};

inline HeadlessRun runDuring(const ScratchFolder& folder, std::string_view keys,
                             double clock = PinnedClock) {
  for (const char* program : {"MATCH", "ROUNDUP", "OFFICE"}) folder.addRecorder(program);
  const auto screenFile = folder.root() / "screen.txt";
  HeadlessRun run;
  run.result = sideline::testing::runHeadless(
      "during", folder.root(), keys,
      {{"SIDELINE_CLOCK", std::to_string(clock)}, {"SIDELINE_SCREEN", screenFile.string()}});
  run.screen = readScreenFile(screenFile);
  return run;
}

// A scripted device that counts how often the screen changed.
class CountingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  void present(const Screen&) override { ++presents; }
  int presents = 0;
};

// A Hub on an in-memory console over a scratch data folder.
struct HubRig {
  explicit HubRig(std::string keys = "", double clock = PinnedClock)
      : device(std::move(keys), clock),
        console(device),
        files(folder.data()),
        hub(console, files) {}

  std::string text(int row, int column, int length) const {
    return console.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                       static_cast<std::size_t>(length));
  }
  std::string colours(int row, int column) const {
    const Cell& c = console.cell(row, column);
    return std::to_string(c.foreground) + "/" + std::to_string(c.background);
  }
  bool blankRow(int row) const { return console.rowText(row) == std::string(80, ' '); }

  // The League's tables straight into the hub, as the table loading would leave them.
  void load(const League& league) {
    league.write(folder);
    hub.loadHubTables();
  }

  ScratchFolder folder;
  CountingDevice device;
  Console console;
  Files files;
  Hub hub;
};

}  // namespace sideline::hubtest
