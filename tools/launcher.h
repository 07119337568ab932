// The launcher of sideline play: the suite runs as its child (the programs still exec one
// another), and the launcher, which outlives the chain, gives the terminal back however the
// chain ends and says so when the end was not a normal one.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace sideline::tools {

// How the chain ended: the last program's name (as the system knew it) and its status or
// signal.
struct ChainEnd {
  std::string program;
  int status = 0;  // the exit status, when not signalled
  int signal = 0;  // the signal that ended it, or 0
  int taken = 0;   // the last signal the launcher took and passed on (a Ctrl-C), or 0
};

// Ended by a Ctrl-C: the program's own stop after the launcher passed the SIGINT on, or the
// signal itself.
bool interrupted(const ChainEnd& end);

// Whether the end was one of the suite's own: 0 normal, 1 a failure stop (its message already
// stands), 3 a headless script out of keys.
bool normalEnd(const ChainEnd& end);

// The one line said after an end that was not a normal one.
std::string endLine(const ChainEnd& end);

// Starts game/progs/first in the game folder as a child with default signal dispositions and
// the hand-off signals blocked (the program unblocks them once its handlers stand), waits for
// the chain to end, and puts the terminal back in the modes it found, leaving the alternate
// screen when the chain left the modes changed. A Ctrl-C, a closed terminal or a SIGTERM of
// the launcher ends a program that does not end by itself within a moment.
ChainEnd runChain(const std::filesystem::path& game, std::string_view first);

}  // namespace sideline::tools
