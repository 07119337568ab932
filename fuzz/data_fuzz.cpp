// libFuzzer target of the item reader, the data layer and the journal's rollback. The first
// byte chooses the reader, the rest is the file it reads in a scratch data folder. Every read
// must end with an item or one of the layer's failures, inside its bytes (the sanitizers
// watch), and a journal of any bytes is either rolled back or refused, never applied half.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/files/files.h"
#include "common/files/journal.h"
#include "common/numbers/failure.h"

namespace {

namespace fs = std::filesystem;
using namespace sideline;

// The lambda runs on the first call and its result stays in the static, so every input of one
// process works in the same folder.
const fs::path& folder() {
  static const fs::path made = [] {
    std::string name = (fs::temp_directory_path() / "sideline-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and name is the real path only after the call. Without a folder no input can be
    // tried, hence the abort.
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return fs::path(name);
  }();
  return made;
}

// Binary mode keeps the input's bytes as they are, and the stream closes on return, so the file is
// complete before a reader opens it. A size of 0 leaves an empty file.
void put(std::string_view name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(folder() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Takes the three kinds of item in turn, 22 integers, 21 reals and 21 strings. A Failure from a
// read leaves the loop at once and is caught in LLVMFuzzerTestOneInput.
void readAny(Files& files, int number) {
  for (int i = 0; i < 64; ++i) {
    if (i % 3 == 0) {
      Int value = 0;
      files.readItems(number, value);
    } else if (i % 3 == 1) {
      Real value = 0;
      files.readItems(number, value);
    } else {
      std::string value;
      files.readItems(number, value);
    }
  }
}

// The file must already be in the folder. Records count from 1, and each is loaded before read
// takes its items.
void readRecords(Files& files, std::string_view name, int length, int records,
                 void (*read)(Files&)) {
  files.openRecordFile(1, name, length);
  for (int r = 1; r <= records; ++r) {
    files.loadRecord(1, r);
    read(files);
  }
  files.closeAllFiles();
}

}  // namespace

// An empty input has no byte to choose with. The first byte modulo 14 gives 0 to 13: 0 to 12 have
// their own case and 13 takes the default, so a first byte of 27 tests the journal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int choice = data[0] % 14;
  ++data;
  --size;
  // Emptying the folder first makes a run depend on its own input and not on files an earlier run
  // left, so a finding can be repeated from the input alone.
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  Files files(folder());
  try {
    switch (choice) {
      case 0:
        put("F.DAT", data, size);
        files.openTextFile(1, "F.DAT", 'I');
        readAny(files, 1);
        break;
      case 1:
        put("F.DAT", data, size);
        readRecords(files, "F.DAT", 16, 4, [](Files& f) { readAny(f, 1); });
        break;
      case 2: {
        put("NAME.DAT", data, size);
        (void)loadClubNames(files);
        break;
      }
      case 3: {
        put("MINI.DAT", data, size);
        Squad squad;
        loadSquad(files, squad);
        break;
      }
      case 4: {
        put("team.dat", data, size);
        LineUp lineUp;
        loadLineUp(files, lineUp);
        break;
      }
      case 5: {
        put("OVER.DAT", data, size);
        TeamStats stats;
        loadTeamStats(files, stats);
        break;
      }
      case 6: {
        put("dur.dat", data, size);
        MatchReportHeader header;
        ScoringLines lines;
        loadMatchReport(files, header, lines);
        break;
      }
      case 7: {
        put("rooky.dat", data, size);
        Rookies rookies;
        (void)loadRookies(files, rookies);
        break;
      }
      case 8: {
        put("MAST.DAT", data, size);
        AllParticulars all;
        loadParticulars(files, all);
        break;
      }
      case 9:
        put("S-RUS.DAT", data, size);
        readRecords(files, "S-RUS.DAT", LeaderRecordLength, 45,
                    [](Files& f) { (void)readLeaderRecord(f, 1); });
        break;
      case 10:
        put("S-SAC.DAT", data, size);
        readRecords(files, "S-SAC.DAT", SackRecordLength, 45,
                    [](Files& f) { (void)readSackRecord(f, 1); });
        break;
      case 11:
        put("QBKP.DAT", data, size);
        readRecords(files, "QBKP.DAT", PassingRecordLength, 5,
                    [](Files& f) { (void)readPassingHalf(f, 1, 5); });
        break;
      case 12:
        put("SCORE.DAT", data, size);
        files.openRecordFile(1, "SCORE.DAT", SeasonControlRecordLength);
        files.loadRecord(1, 1);
        (void)readSeasonControl(files, 1);
        files.loadRecord(1, 18);
        (void)readFlagB(files, 1);
        files.closeAllFiles();
        break;
      default:
        put(JournalName, data, size);
        recoverJournal(folder());
        break;
    }
  } catch (const Failure&) {
  }
  // A Failure counts as a proper end. Any other exception leaves the function, and libFuzzer
  // reports it as a crash.
  return 0;
}
