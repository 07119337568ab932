// The intake writer: twelve rookies for the coming season, written to rooky.dat with the flag
// 1 before them. Their positions are ones the squad has (at most two rookies a position, so a
// position's review list stays on the camp's panel), their ages 21 to 23, their abilities on
// the squad's own scale and their sizes those of their positions.
#pragma once

#include "common/data/camp_files.h"
#include "common/data/squad.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline::suite {

inline constexpr int YoungestRookie = 21;
inline constexpr int OldestRookie = 23;

// Draws the intake for the squad.
void draftIntake(Random& random, const Squad& squad, Rookies& rookies);
// Writes the intake in the form the camp reads: the flag 1, then one line per rookie.
void storeIntake(Files& files, const Rookies& rookies);

}  // namespace sideline::suite
