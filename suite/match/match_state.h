// The state of the match between its plays, kept by MATCH in data/MATCHST.DAT (a file of the
// stand-ins; the programs of the system never read it): the league's match seed, the period
// under way or next to play and the ball at its start (possession, spot, down and distance,
// clock, timeouts, who receives the second half's kick-off, overtime possessions), the match's
// figures the hub has no place for, and the calls of the period so far, so that a period
// stopped in the middle is played again to the same play with the same draws and goes on.
// With them, the season's tally of the opponents' calls against the club's
// (suite/league/call_tally.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/files.h"
#include "suite/league/call_tally.h"

namespace sideline::suite {

inline constexpr std::string_view MatchStateFile = "MATCHST.DAT";
inline constexpr int MatchStateVersion = 1;  // the form without a tally
// With a tally, line 1 counts its lines. They come before the calls, which end the file: the
// calls grow by a play each step, and placed last, a play changes only its few bytes of the
// file, not the tally's 1.8 KB behind them.
inline constexpr int ScoutedStateVersion = 3;
inline constexpr int CallsBeforeTallyVersion = 2;  // the older form, read still: calls at line 5
// With the coordinators' reading of the match's earlier periods: a line of it before the calls.
inline constexpr int ReadStateVersion = 4;
// A down as the coordinators read it: the offence's side and the kind of down ('a' to 'f':
// the club's short yardage, ordinary, long yardage, then the opponents'), the down (1 to 4),
// the offence's call (I O S L A C) and the defence's (1 to 5).
inline constexpr int ReadCharacters = 4;
inline constexpr int MostReadText = 1600;  // 400 downs; the oldest go first, long faded
inline constexpr int PeriodSeconds = 900;
inline constexpr int OvertimeSeconds = 600;
inline constexpr int TimeoutsPerHalf = 3;
inline constexpr int TimeoutsInOvertime = 2;
inline constexpr int CallCharacters = 3;   // a play's calls: offence, defence, the clock's
inline constexpr char TryRecord = 'T';     // a two-point try's calls: T, the play, the defence
inline constexpr int MostCallsText = 600;  // no period comes near it

enum class Side { Club, Opponents };
inline int sideIndex(Side side) {
  return side == Side::Club ? 0 : 1;
}
inline Side other(Side side) {
  return side == Side::Club ? Side::Opponents : Side::Club;
}

// What the next play is: a kick-off (after a score, to start a half), the free kick after a
// safety, or a down from scrimmage.
enum class NextPlay { KickOff = 0, FreeKick = 1, Scrimmage = 2 };

// A side's figures of the match that no file of the hub holds.
struct OwnFigures {
  int penalties = 0;
  int penaltyYards = 0;
  int possessionSeconds = 0;
  int twoPointTries = 0;
  int twoPointMade = 0;
  int safeties = 0;  // scored by this side
  int returnTouchdowns = 0;
  bool operator==(const OwnFigures&) const = default;
};
inline constexpr int OwnFigureCount = 7;

struct MatchState {
  std::uint32_t seed = 0;  // 30 bits, drawn when the league is made
  int season = 0;
  int week = 0;
  int period = 0;  // the period this state opens (0: no match begun)
  int clock = PeriodSeconds;
  Side side = Side::Club;  // has the ball, or receives the kick
  NextPlay next = NextPlay::KickOff;
  int yardLine = 25;  // of the side with the ball: 0 its own goal, 100 the other
  int down = 1;
  int toGo = 10;
  int timeouts[2] = {TimeoutsPerHalf, TimeoutsPerHalf};
  Side secondHalfReceiver = Side::Opponents;
  int overtimePossessions[2] = {0, 0};
  OwnFigures own[2];
  std::string calls;  // the calls of the period so far, CallCharacters a play
  // The match's downs from scrimmage before this period, ReadCharacters each: what the
  // coordinators have read of both sides, read again at the period's start.
  std::string read;
  // The season's opponents' calls up to this state's period (not the one under way).
  std::vector<ScoutedClub> scouted;
  bool operator==(const MatchState&) const = default;
};

// A new match's state: the seed kept, the opening kick-off to receiver.
MatchState newMatchState(std::uint32_t seed, int season, int week, Side receiver);

// Reads MATCHST.DAT (file 1); false when the folder has none. format, when given, is set to the
// file's format (1 to 4).
bool loadMatchState(Files& files, MatchState& state, int* format = nullptr);
void storeMatchState(Files& files, const MatchState& state);
// The bytes storeMatchState writes.
std::string matchStateText(const MatchState& state);
// The same with the tally's lines formed before (tallyText(state.scouted)): a match writes
// its state after every play, and the tally changes only between periods.
void storeMatchState(Files& files, const MatchState& state, std::string_view tallyLines);
// tallyForm: the form a tally is written in, ScoutedStateVersion or, for the checker's reading
// of an older file, CallsBeforeTallyVersion; a state without a tally is format 1 either way.
std::string matchStateText(const MatchState& state, std::string_view tallyLines,
                           int tallyForm = ScoutedStateVersion);
std::string tallyText(const std::vector<ScoutedClub>& scouted);

// The file's first finding about a value outside the data model, or "" when it holds none:
// "2: item 2 (clock_seconds): 1200 is outside 0 to 900" (the line first). format is the file's,
// for the lines of the calls and the tally.
std::string matchStateFinding(const MatchState& state, int format = ScoutedStateVersion);

// What is wrong with a read line ("" when nothing): its length, or its first character that
// is not a down's.
std::string readFinding(std::string_view read);

// The names of the items line by line, as the checker and the export give them.
inline constexpr const char* StateFieldNames[] = {"period",
                                                  "clock_seconds",
                                                  "possession",
                                                  "next_play",
                                                  "ball_spot_yards",
                                                  "down",
                                                  "to_go_yards",
                                                  "club_timeouts",
                                                  "opponents_timeouts",
                                                  "second_half_receiver",
                                                  "club_overtime_possessions",
                                                  "opponents_overtime_possessions"};
inline constexpr const char* OwnFigureNames[] = {
    "penalties",      "penalty_yards", "possession_seconds", "two_point_tries",
    "two_point_made", "safeties",      "return_touchdowns"};

}  // namespace sideline::suite
