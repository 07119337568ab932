// The cost of the file layer: reading a whole 45-row MINI.DAT, a record's load-write-store
// round trip, and reading every file a club's program start reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/files/files.h"

namespace {

namespace fs = std::filesystem;
using namespace sideline;

// A data folder of its own under the temporary folder, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::random_device device;
    path_ = fs::temp_directory_path() / ("sideline-bench-" + std::to_string(device()));
    fs::create_directories(path_);
    std::string squad;
    for (int place = 1; place <= SquadSize; ++place) {
      squad += "\"Player Number " + std::to_string(place) + "\",\"WR\",24,70,3,0\r\n";
    }
    write("MINI.DAT", squad);
    std::string lineUp, stats;
    for (int slot = 1; slot <= LineUpSize; ++slot) lineUp += std::to_string(slot) + "\r\n";
    for (int k = 1; k <= TeamStatCount; ++k) stats += "120,98,14,21\r\n";
    write("team.dat", lineUp);
    write("OVER.DAT", stats);
    write("NAME.DAT", "\"Harbour City Gulls\",\"Gulls\",\"Harbour\",\"City\"\r\n");
    std::string report = "3,1,0,0,0,0,0,0,14,7,2\r\n";
    report.resize(64, '\0');
    std::string line = "\"1 TD Brown 12 yd run\"\r\n";
    line.resize(64, '\0');
    write("dur.dat", report + line + line);
    std::string control = "7,3,21,14,3,1\r\n";
    control.resize(32, '\0');
    write("SCORE.DAT", control);
  }
  ~BenchFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  fs::path path_;
};

void readSquadFile(benchmark::State& state) {
  BenchFolder folder;
  Files files(folder.path());
  Squad squad;
  for (auto _ : state) {
    loadSquad(files, squad);
    benchmark::DoNotOptimize(squad[45].ability);
  }
}
BENCHMARK(readSquadFile);

void recordRoundTrip(benchmark::State& state) {
  BenchFolder folder;
  Files files(folder.path());
  files.openRecordFile(1, QuartersPlayedFile, QuartersPlayedRecordLength);
  files.writeItems(1, {0});
  files.storeRecord(1, 1);
  for (auto _ : state) {
    files.loadRecord(1, 1);
    const Int v = readQuartersPlayed(files, 1);
    files.loadRecord(1, 1);
    writeQuartersPlayed(files, 1, static_cast<Int>((v + 1) % 100));
    files.storeRecord(1, 1);
  }
  files.closeFile(1);
}
BENCHMARK(recordRoundTrip);

// What the hub reads at its start: season control, names, match report, statistics,
// line-up and squad.
void readClubFiles(benchmark::State& state) {
  BenchFolder folder;
  Files files(folder.path());
  Squad squad;
  LineUp lineUp;
  TeamStats stats;
  MatchReportHeader header;
  ScoringLines lines;
  for (auto _ : state) {
    files.openRecordFile(1, "SCORE.DAT", SeasonControlRecordLength);
    files.loadRecord(1, 1);
    benchmark::DoNotOptimize(readSeasonControl(files, 1).matchWeek);
    files.closeFile(1);
    benchmark::DoNotOptimize(loadClubNames(files).clubName);
    loadMatchReport(files, header, lines);
    loadTeamStats(files, stats);
    loadLineUp(files, lineUp);
    loadSquad(files, squad);
    benchmark::DoNotOptimize(squad[1].age);
  }
}
BENCHMARK(readClubFiles);

// A match's step: a 2 KB state file of numbers written anew, one play's worth of it changed,
// and kept in the run's log (one write, no flush).
void keptStep(benchmark::State& state) {
  BenchFolder folder;
  Files files(folder.path());
  files.beginRun();
  int play = 0;
  for (auto _ : state) {
    files.openTextFile(1, "MATCHST.DAT", 'O');
    files.writeItems(1, {1, 29866, 29524, 1, 0});
    files.writeItems(1, {1, 900 - play % 900, 0, 0, 25, 1, 10, 3, 3, 1, 0, 0});
    for (int line = 0; line < 45; ++line) {
      files.writeItems(1, {line, 3, 1, 4, 1, 5, 9, 2, 6, line == 20 ? play % 1000 : 0});
    }
    files.closeFile(1);
    files.keepStep();
    ++play;
  }
  files.rollBackRun();
}
BENCHMARK(keptStep);

}  // namespace
