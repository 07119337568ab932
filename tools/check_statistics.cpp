// The checker's reading of the season statistics: OVER.DAT, the leader files, S-SAC.DAT and
// QBKP.DAT.
#include <algorithm>

#include "common/data/statistics.h"
#include "common/numbers/number_text.h"
#include "suite/league/league.h"
#include "suite/league/season_book.h"
#include "tools/check_scan.h"

namespace sideline::tools {

namespace {

const char* const TeamStatFields[] = {"seasonClub", "seasonOpponents", "matchClub",
                                      "matchOpponents"};
// The match's four come after the season's four; the test i > 4 in checkLeaderFiles rests on that
// order.
const char* const LeaderFields[] = {"season No", "season Yds", "season LG", "season TD",
                                    "match No",  "match Yds",  "match LG",  "match TD"};

// The season played to its champion: the draft's history reads the leaders' season figures,
// and the reset writes every record afresh before anything reads the match's.
bool seasonOver(Files& files) {
  bool over = false;
  try {
    const suite::SeasonBook book = suite::loadSeasonBook(files);
    // The order matters: the league is loaded only when its file exists, so a missing one gives
    // false without a Failure.
    over = book.seasonOver() && suite::leagueFileExists(files) &&
           suite::loadLeague(files).champion() != 0;
  } catch (const Failure&) {
    over = false;  // those files have findings of their own
  }
  // Runs after a Failure too, so no file stays open for the checks that follow.
  files.abandonAllFiles();
  return over;
}

}  // namespace

void Checker::checkTeamStats() {
  Scan scan(*this, TeamStatsReadName, "72 integers, 18 statistics of four");
  for (int item = 1; item <= TeamStatCount * 4; ++item) {
    Int value = 0;
    // Four items make a statistic: item 7 gives k = 10 / 4 = 2 and field 6 % 4 = 2, the matchClub
    // of statistic 2.
    const int k = (item + 3) / 4;
    const std::string field =
        "statistic " + std::to_string(k) + " " + TeamStatFields[(item - 1) % 4];
    if (!scan.integer(item, field, value)) break;
  }
  scan.finishText();
}

void Checker::checkLeaderFiles() {
  // Asked once before the scans, because it ends by abandoning all files.
  const bool over = seasonOver(files);
  for (std::string_view kind : LeaderKinds) {
    Scan scan(*this, leaderFileName(kind), "45 records of eight integers", LeaderRecordLength,
              LeaderRecordCount);
    if (!scan.open()) continue;
    for (int place = 1; place <= LeaderRecordCount; ++place) {
      scan.load(place);
      for (int i = 1; i <= 8; ++i) {
        Int value = 0;
        // Compared after the read so that back() is changed only when this item added a finding;
        // an older one keeps its severity.
        const std::size_t before = findings.size();
        if (scan.integer(i, LeaderFields[i - 1], value)) continue;
        if (over && i > 4 && findings.size() > before &&
            findings.back().severity == Severity::Stop) {
          findings.back().severity = Severity::Model;
          findings.back().line +=
              " (the season is over: the reset writes the match's figures afresh before any "
              "program reads them)";
        }
        // The rest of this record is left, but the next place is still read.
        break;
      }
    }
    scan.finishRecords(LeaderRecordCount);
  }
}

void Checker::checkSacks() {
  Scan scan(*this, SackFile, "45 records of two reals", SackRecordLength, SackRecordCount);
  if (!scan.open()) return;
  for (int place = 1; place <= SackRecordCount; ++place) {
    scan.load(place);
    Real season = 0, match = 0;
    if (!scan.real(1, "season sacks", season)) continue;
    if (!scan.real(2, "match sacks", match)) continue;
    // The hub rewrites a record with match sacks as the season's in comma style, then 0.
    const std::size_t rewritten = commaForm(season).size() + 4;
    // Only a record with match sacks is rewritten. With 16 bytes a record, a season figure of 12
    // characters just fits (12 + 4) and one of 13 does not.
    if (match > 0 && rewritten > SackRecordLength) {
      scan.model(1, "season sacks",
                 "takes " + std::to_string(rewritten) +
                     " bytes when the hub rewrites the record; expected at "
                     "most 16");
    }
  }
  scan.finishRecords(SackRecordCount);
}

void Checker::checkPassing() {
  Scan scan(*this, PassingFile, "five records: ten integers in records 1 to 4, twelve in 5",
            PassingRecordLength, PassingRecordCount);
  if (!scan.open()) return;
  for (int record = 1; record <= PassingRecordCount; ++record) {
    scan.load(record);
    // Items in each half: 5 for records 1 to 4, 6 for record 5.
    const int half = passingItemCount(record);
    std::size_t seasonText = 0;
    // Turns false at the first bad item, which ends the loop and also skips the length test, as
    // the sum would be incomplete.
    bool whole = true;
    for (int i = 1; i <= 2 * half && whole; ++i) {
      Int value = 0;
      const std::string field = std::string(i <= half ? "season " : "match ") + "item " +
                                std::to_string(i <= half ? i : i - half);
      whole = scan.integer(i, field, value);
      if (whole && i <= half) seasonText += printForm(static_cast<int>(value)).size() + 1;
    }
    // Rewritten after every match in print style: the season half, then the zeros.
    const std::size_t rewritten = seasonText + static_cast<std::size_t>(half) * 4;
    if (whole && rewritten > PassingRecordLength) {
      scan.model(1, "season item 1",
                 "the season half takes " + std::to_string(seasonText) +
                     " bytes in print style; expected at most " +
                     std::to_string(PassingRecordLength - half * 4) + " so the record fits");
    }
  }
  scan.finishRecords(PassingRecordCount);
}

}  // namespace sideline::tools
