// The match under way. dur.dat: record file of 64 bytes; record 1 the eleven integers of
// MatchReportHeader in comma style, records 2 to scoringLineCount + 1 one scoring line each
// (characters 1-2 the quarter, then the description). QTRPL.DAT: record file of 4 bytes,
// record p the quartersPlayed of squad place p (0 to 99).
#pragma once

#include <string>
#include <string_view>

#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

inline constexpr int MatchReportRecordLength = 64;
inline constexpr int QuartersPlayedRecordLength = 4;
inline constexpr int MaxScoringLines = 28;
inline constexpr Int BeforeKickOff = -99;
inline constexpr int QuartersPlayedCount = 45;
inline constexpr std::string_view MatchReportFile = "dur.dat";
inline constexpr std::string_view QuartersPlayedFile = "QTRPL.DAT";

struct MatchReportHeader {
  Int matchStage = 0;
  Int matchFlag = 0;
  Int reportItem3 = 0;
  Int reportItem4 = 0;
  Int reportItem5 = 0;
  Int reportItem6 = 0;
  Int reportItem7 = 0;
  Int matchOver = 0;
  Int clubPoints = 0;
  Int opponentPoints = 0;
  Int scoringLineCount = 0;
};

using ScoringLines = Table<std::string, MaxScoringLines>;

// Reads / writes the eleven integers of the record in the buffer of an open dur.dat.
MatchReportHeader readMatchReportHeader(Files& files, int number);
void writeMatchReportHeader(Files& files, int number, const MatchReportHeader& header);

// Opens dur.dat as file 1, reads record 1 and the scoringLineCount scoring lines of records
// 2 on, and closes it. A count above the table stops with "Subscript out of range".
void loadMatchReport(Files& files, MatchReportHeader& header, ScoringLines& lines);

// The one integer of a QTRPL.DAT record in the buffer: read, or written in comma style.
Int readQuartersPlayed(Files& files, int number);
void writeQuartersPlayed(Files& files, int number, Int value);

}  // namespace sideline
