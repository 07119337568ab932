// A game folder for the replay tests: a league from a fixed seed, progs/ linked to the built
// programs, and the replay run against those programs.
#pragma once

#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "tools/replay/replay.h"

namespace sideline::testing {

inline constexpr const char* ReplayPrograms[] = {"during", "DRILLS",  "ROLLOVER", "OFFICE",
                                                 "MATCH",  "ROUNDUP", "STATS"};

// True when every program of the suite and newleague are built.
bool programsBuilt();
// A new league of the seed in folder/data and links to the programs in folder/progs.
void makeGame(const ScratchFolder& folder, int seed = 13);
// Replays the recording in a fresh folder below scratch, against the built programs.
replay::ReplayResult replayIn(const ScratchFolder& scratch, const std::filesystem::path& recording,
                              replay::ReplayOptions options = {});

}  // namespace sideline::testing
