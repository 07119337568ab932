// The scouting of the opponents' calls: for each club the club has met this season, how its
// defence answered each of the club's plays from scrimmage and what its offence ran against
// each of the club's defences. MATCH adds a period's plays at the period's end, in the same
// transaction as the hub's files (it keeps the tally in MATCHST.DAT, suite/match/match_state.h), so
// a period played again from its start after a stop counts its plays once.
#pragma once

#include <string>
#include <vector>

namespace sideline::suite {

inline constexpr int TallyPlays = 6;     // inside run, outside run, short, long, action, screen
inline constexpr int TallyDefences = 5;  // run stop, balanced, pass rush, prevent, blitz
inline constexpr int TallyClubs = 20;    // the league's clubs, by their index
inline constexpr int MostTallied = 9999;
inline constexpr int TallyItems = 1 + 2 * TallyPlays * TallyDefences;

struct ScoutedClub {
  int club = 0;                                      // the opponent's index in the league
  int defenceCalls[TallyPlays][TallyDefences] = {};  // against each of the club's plays
  int offenceCalls[TallyDefences][TallyPlays] = {};  // against each of the club's defences
  int plays() const;                                 // the plays counted, both ways
  bool operator==(const ScoutedClub&) const = default;
};

// One play from scrimmage against opponent club: the offence's and the defence's call, by
// their order above; clubHasBall says which side called which. An index outside the league
// or a call past the tallied ones counts nothing; a count stops at MostTallied.
void noteCalls(std::vector<ScoutedClub>& tally, int club, bool clubHasBall, int play, int defence);
// The club's line, or null when the tally has none.
const ScoutedClub* scoutedClub(const std::vector<ScoutedClub>& tally, int club);
// Every club's line added together (club 0).
ScoutedClub everyClub(const std::vector<ScoutedClub>& tally);

// The items of a line as MATCHST.DAT holds them: the club, then the defence calls against
// each play in turn, then the offence calls against each defence in turn.
std::vector<int> tallyItems(const ScoutedClub& line);
ScoutedClub tallyLine(const std::vector<int>& items);

// The first finding about a tally (clubs in ascending order, each once, within the league,
// counts 0 to MostTallied), "" when it holds none: "6: item 3 (...): ..."; firstLine is the
// file's line of the first club.
std::string tallyFinding(const std::vector<ScoutedClub>& tally, int firstLine);

// "inside_run", "run_stop": the calls as the export names them.
inline constexpr const char* TallyPlayNames[] = {"inside_run", "outside_run", "short_pass",
                                                 "long_pass",  "play_action", "screen_pass"};
inline constexpr const char* TallyDefenceNames[] = {"run_stop", "balanced", "pass_rush", "prevent",
                                                    "blitz"};

}  // namespace sideline::suite
