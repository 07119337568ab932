// Damaged data files never crash a program: for every file that the hub or the camp reads, the
// file cut short at several points or with bytes overwritten by junk leaves the program either
// running to its hand-off or out of keys, or stopping cleanly with its message (status 1);
// a run that does not reach its hand-off leaves the data folder exactly as it found it.
// Sanitizer reports end the run with a status of their own, so a crash cannot pass as a stop.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "suite/players/intake.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

constexpr int SanitizerStatus = 86;

const std::map<std::string, std::string> SanitizersReport = {
    {"ASAN_OPTIONS", "exitcode=86:detect_leaks=0"},
    {"UBSAN_OPTIONS", "exitcode=86:halt_on_error=1"},
};

// Cut to nothing, to one byte, to a third, to two thirds, and one byte short.
std::vector<std::size_t> cutPoints(std::size_t size) {
  return {0, 1, size / 3, 2 * size / 3, size > 0 ? size - 1 : 0};
}

// Every 17th byte replaced by one of the bytes that steer the item reader.
std::string junked(std::string bytes) {
  const std::string steering =
      "-.,\"\r\n \x1a"
      "9E";
  for (std::size_t i = 5, k = 0; i < bytes.size(); i += 17, ++k) {
    bytes[i] = steering[k % steering.size()];
  }
  return bytes;
}

// A league in a scratch folder with every program but the one under test as a recorder.
struct DamageRig {
  explicit DamageRig(const std::string& program) {
    for (const std::string& other : SuitePrograms)
      if (other != program) league.folder.addRecorder(other);
    fs::create_symlink(fs::path(SIDELINE_BIN_DIR) / program, league.folder.progs() / program);
  }
  void setSeasonControl(Int matchWeek) {
    Files& files = league.files;
    files.openRecordFile(1, "SCORE.DAT", SeasonControlRecordLength);
    files.loadRecord(1, 1);
    SeasonControl control = readSeasonControl(files, 1);
    control.matchWeek = matchWeek;
    files.loadRecord(1, 1);
    writeSeasonControl(files, 1, control);
    files.storeRecord(1, 1);
    files.closeAllFiles();
  }
  void setMatchReport(const MatchReportHeader& header) {
    Files& files = league.files;
    files.openRecordFile(1, "dur.dat", MatchReportRecordLength);
    files.loadRecord(1, 1);
    writeMatchReportHeader(files, 1, header);
    files.storeRecord(1, 1);
    for (int line = 1; line <= header.scoringLineCount; ++line) {
      files.writeItems(1, {std::string(line == 1 ? "1 TD run 7-0" : "2 FG 30 yd 7-3")});
      files.storeRecord(1, line + 1);
    }
    files.closeAllFiles();
  }
  void writeIntake() {
    Random random;
    Rookies rookies;
    suite::draftIntake(random, league.maker.squad, rookies);
    suite::storeIntake(league.files, rookies);
  }
  LeagueFolder league;
};

struct Damage {
  std::string file;
  std::string bytes;
  std::string how;
};

std::vector<Damage> damagesOf(const ScratchFolder& folder, const std::vector<std::string>& files) {
  std::vector<Damage> damages;
  for (const std::string& name : files) {
    const std::string whole = readBytes(findEntry(folder.data(), name));
    for (std::size_t cut : cutPoints(whole.size()))
      damages.push_back({name, whole.substr(0, cut), "cut to " + std::to_string(cut)});
    damages.push_back({name, junked(whole), "junked"});
  }
  return damages;
}

// Runs the program on each damaged copy of the rig's data folder in turn.
void expectCleanStops(DamageRig& rig, const std::string& program, const std::string& keys,
                      const std::vector<std::string>& files) {
  const ScratchFolder& folder = rig.league.folder;
  const std::map<std::string, std::string> pristine = folderBytes(folder.data());
  // The script reaches the hand-off on the undamaged league, so every step runs on the damage.
  const RunResult whole = runHeadless(program, folder.root(), keys, SanitizersReport);
  ASSERT_EQ(whole.status, 0) << whole.errors;
  ASSERT_NE(folder.ranLog(), "");
  for (const Damage& damage : damagesOf(folder, files)) {
    for (const auto& [name, bytes] : pristine) folder.writeData(name, bytes);
    writeBytes(findEntry(folder.data(), damage.file), damage.bytes);
    const std::map<std::string, std::string> damaged = folderBytes(folder.data());
    const RunResult result = runHeadless(program, folder.root(), keys, SanitizersReport);
    const std::string what = program + " with " + damage.file + " " + damage.how;
    EXPECT_NE(result.status, SanitizerStatus) << what << ":\n" << result.errors;
    EXPECT_TRUE(result.status == 0 || result.status == 1 || result.status == 3)
        << what << ": status " << result.status << "\n"
        << result.errors;
    if (damage.bytes.empty() && result.status == 1) {
      EXPECT_FALSE(result.errors.empty()) << what << " stopped without its message";
    }
    if (result.status == 1 || result.status == 3) {
      // The match's own state keeps the plays committed before the stop; nothing else moves.
      std::map<std::string, std::string> after = folderBytes(folder.data());
      std::map<std::string, std::string> before = damaged;
      after.erase("MATCHST.DAT");
      before.erase("MATCHST.DAT");
      EXPECT_TRUE(after == before) << what << ": the stop left files changed";
    }
  }
}

class DamagedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!missingProgram({"during", "DRILLS"}).empty()) GTEST_SKIP() << "programs not built";
  }
};

const std::vector<std::string> HubFiles = {
    "SCORE.DAT", "NAME.DAT",  "dur.dat",   "OVER.DAT",  "team.dat",  "MINI.DAT",  "QTRPL.DAT",
    "QBKP.DAT",  "S-INT.DAT", "S-RUS.DAT", "S-REC.DAT", "S-PUN.DAT", "S-KIC.DAT", "S-SAC.DAT"};

TEST_F(DamagedFiles, TheHubDuringTheMatchStopsCleanly) {
  DamageRig rig("during");
  rig.setSeasonControl(3);
  MatchReportHeader header;
  header.matchStage = 2;
  header.clubPoints = 7;
  header.opponentPoints = 3;
  header.scoringLineCount = 2;
  rig.setMatchReport(header);
  // Every screen of the menu, a team change, then a continue.
  expectCleanStops(rig, "during", "BxCxDxExFxGxAWB\rH", HubFiles);
}

TEST_F(DamagedFiles, TheHubAfterTheMatchStopsCleanly) {
  DamageRig rig("during");
  rig.setSeasonControl(3);
  MatchReportHeader header;
  header.matchStage = 4;
  header.matchOver = 1;
  header.clubPoints = 21;
  header.opponentPoints = 24;
  rig.setMatchReport(header);
  expectCleanStops(rig, "during", "H", HubFiles);
}

TEST_F(DamagedFiles, TheCampWithAnIntakeStopsCleanly) {
  DamageRig rig("DRILLS");
  rig.writeIntake();
  // A speed trial of the wide receivers, a review of the cornerbacks, every rookie sent away,
  // and the exit.
  std::string keys = "AB \rC\rS";
  keys += std::string(12, 'N');
  keys += " X";
  expectCleanStops(rig, "DRILLS", keys, {"NAME.DAT", "rooky.dat", "MAST.DAT", "MINI.DAT"});
}

// Our MATCH with the manager's calls and the office's roster read the same files.
TEST_F(DamagedFiles, TheManagersMatchAndTheRosterStopCleanly) {
  if (!missingProgram({"MATCH", "OFFICE"}).empty()) GTEST_SKIP() << "programs not built";
  {
    DamageRig rig("MATCH");
    rig.setSeasonControl(1);
    MatchReportHeader header;
    header.matchStage = 1;
    rig.setMatchReport(header);
    expectCleanStops(rig, "MATCH", "S2I1L3A4C5Z ", HubFiles);
  }
  DamageRig rig("OFFICE");
  expectCleanStops(
      rig, "OFFICE", "LAN?xPNBQS",
      {"SCORE.DAT", "NAME.DAT", "dur.dat", "rooky.dat", "MINI.DAT", "team.dat", "MAST.DAT"});
}

}  // namespace
}  // namespace sideline::testing
