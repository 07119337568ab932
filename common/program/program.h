// How a program of the suite runs and ends: runProgram sets up the console and the data
// folder, runs the program's body and carries out its end. A hand-off is thrown as HandOff so
// that the stack unwinds and a test can catch it; runProgram then closes every file, hands the
// screen over and replaces the process with the next program (exec, never through a shell).
#pragma once

#include <signal.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/console/console.h"
#include "common/files/files.h"

namespace sideline {

// The device the environment asks for: the real terminal when standard input is one, else
// the headless mode (keys from standard input, virtual clock, SIDELINE_SCREEN).
std::unique_ptr<Device> openDevice();

// The programs of the suite, by the names a game's program folder holds them under.
inline constexpr std::array<std::string_view, 7> SuitePrograms = {
    "during", "DRILLS", "ROLLOVER", "OFFICE", "MATCH", "ROUNDUP", "STATS"};

// The signals a program of the suite handles (the terminal's restore, the run's rollback).
// They stay blocked across the exec of a hand-off, the mask passing through it, until the
// next program's handlers stand: no signal falls into the moment between.
sigset_t handOffSignals();
// Unblocks them: once the handlers stand (runProgram does it after the run has begun).
void acceptHandOffSignals();

struct HandOff {
  std::string program;  // a program name of the program folder, e.g. "MATCH"
  bool joined = false;  // the run stands only with the next program's (Files::pendRun)
};

// Closes every file and ends the program by starting ProgramFolder + program. joined: the
// run's changes stand only together with the next program's first commit, so a stop between
// the two leaves the league as before this run, whichever program starts next.
[[noreturn]] void handOff(Files& files, std::string_view program, bool joined = false);

// The program file of name in the program folder (matched without regard to letter case);
// Failure "File not found" when there is none.
std::filesystem::path findProgram(const std::filesystem::path& programFolder,
                                  std::string_view name);

// Runs body with the console of the environment and the data folder below the working
// folder. Returns the exit status for main: 0 at a normal end, the failure's status (1, or 3
// out of keys) after a failure stop; a hand-off does not return.
int runProgram(const std::function<void(Console&, Files&)>& body);

}  // namespace sideline
