// SCORE.DAT, the season control file: a record file of 32-byte records. Record 1 holds the six
// integers of SeasonControl in comma style, record 18 the one integer flagB. Records 2 to 17
// belong to the programs outside the system. Every writer loads a record before writing it,
// so the bytes after the new line end keep what the record held.
#pragma once

#include <string_view>

#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

inline constexpr int SeasonControlRecordLength = 32;
inline constexpr int SeasonControlRecord = 1;
inline constexpr int FlagBRecord = 18;
inline constexpr std::string_view SeasonControlFile = "SCORE.DAT";

struct SeasonControl {
  Int carriedA = 0;
  Int matchWeek = 0;
  Int lastPointsFor = 0;
  Int lastPointsAgainst = 0;
  Int carriedB = 0;
  Int flagA = 0;
};

// Reads the six integers of the record in the buffer of an open SCORE.DAT.
SeasonControl readSeasonControl(Files& files, int number);
// Writes the six integers in comma style into the buffer of an open SCORE.DAT.
void writeSeasonControl(Files& files, int number, const SeasonControl& control);

// Reads / writes flagB, the one integer of record 18.
Int readFlagB(Files& files, int number);
void writeFlagB(Files& files, int number, Int flagB);

// 1 when flagA > 0 or flagB > 0, else 0.
Int matchFlagOf(const SeasonControl& control, Int flagB);

}  // namespace sideline
