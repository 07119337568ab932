// MATCHST.DAT: five comma-style lines. 1: the format (1), the seed as two 15-bit halves, the
// season and the week of the match; 2: the period and the ball at its start; 3 and 4: the
// club's and the opponents' own figures; 5: the calls of the period so far, in quotes. A state
// with a tally is format 3: line 1 ends in the count of tally lines, which come after line 4,
// and the calls end the file (a state without one keeps the first form, byte for byte).
// Format 2, read still, has the tally's lines after the calls. Format 4 is format 3 with the
// coordinators' reading of the earlier periods, in quotes, before the calls.
#include "suite/match/match_state.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "common/numbers/failure.h"

namespace sideline::suite {

namespace {

// Turns the state of a match into the text of its file and back, and checks a loaded state for
// values out of range. Loading reads the items one after another in file order, and the format
// number from the first decides which parts are there and where the calls stand. Writing picks the
// format from what the state holds, so the reader, the writer and the line numbers in the findings
// must change together. Loading itself refuses just an unknown format or a bad tally count; the
// ranges are left to matchStateFinding.
constexpr int File = 1;

// Loading takes 0 for the club and any other number for the opponents, so sideIndex has to give
// the club 0 for a state to come back the same.
int sideNumber(Side side) {
  return sideIndex(side);
}

// The order is the file's order: the pointer list in loadMatchState and OwnFigureNames must follow
// it, or figures would be swapped or misnamed.
std::vector<Item> ownItems(const OwnFigures& f) {
  return {f.penalties,    f.penaltyYards, f.possessionSeconds, f.twoPointTries,
          f.twoPointMade, f.safeties,     f.returnTouchdowns};
}

int readInt(Files& files) {
  Int value = 0;
  files.readItems(File, value);
  return value;
}

}  // namespace

// Returns an empty string when the text is good, which includes an empty text, and otherwise
// describes the first fault.
std::string readFinding(std::string_view read) {
  // Testing the length first means that every piece cut below is whole, so its four characters can
  // be indexed.
  if (read.size() > static_cast<std::size_t>(MostReadText) || read.size() % ReadCharacters != 0) {
    return std::to_string(read.size()) + " characters, not four a down up to " +
           std::to_string(MostReadText);
  }
  for (std::size_t at = 0; at < read.size(); at += ReadCharacters) {
    const std::string_view down = read.substr(at, ReadCharacters);
    // In "a1I1a5S2" the second piece fails, as 5 is above 4 for the down, and is reported as
    // "a5S2" at character 5, counted from 1.
    if (down[0] < 'a' || down[0] > 'f' || down[1] < '1' || down[1] > '4' ||
        std::string_view("IOSLAC").find(down[2]) == std::string_view::npos || down[3] < '1' ||
        down[3] > '5') {
      return "\"" + std::string(down) + "\" at character " + std::to_string(at + 1) +
             " is not a down (a-f, 1-4, I O S L A C, 1-5)";
    }
  }
  return "";
}

MatchState newMatchState(std::uint32_t seed, int season, int week, Side receiver) {
  MatchState state;
  // The file holds the seed as two 15-bit halves, so it is cut to 30 bits at the start; a larger
  // one would come back from the file changed.
  state.seed = seed & 0x3FFFFFFFu;
  state.season = season;
  state.week = week;
  state.period = 1;
  state.side = receiver;
  state.secondHalfReceiver = other(receiver);
  return state;
}

// Returns false when there is no file and throws Failure on a bad one. Everything is read into a
// local state and copied at the end, so a failure leaves the caller's state as it was. format may
// be null.
bool loadMatchState(Files& files, MatchState& state, int* format) {
  if (files.kindOf(MatchStateFile) == Journal::Kind::Missing) return false;
  files.openTextFile(File, MatchStateFile, 'I');
  MatchState s;
  const int version = readInt(files);
  if (version != MatchStateVersion && version != CallsBeforeTallyVersion &&
      version != ScoutedStateVersion && version != ReadStateVersion) {
    throw Failure("Bad file format");
  }
  const int high = readInt(files);
  const int low = readInt(files);
  // The masks keep 15 bits of each half, whatever the sign. Halves of 2 and 5 give 2 * 32768 + 5 =
  // 65541.
  s.seed =
      (static_cast<std::uint32_t>(high & 0x7FFF) << 15) | static_cast<std::uint32_t>(low & 0x7FFF);
  s.season = readInt(files);
  s.week = readInt(files);
  const int scoutedLines = version == MatchStateVersion ? 0 : readInt(files);
  // Checked before it is used as a loop count, so a damaged file cannot ask for more tally lines
  // than there are clubs.
  if (scoutedLines < 0 || scoutedLines > TallyClubs) throw Failure("Bad file format");
  s.period = readInt(files);
  s.clock = readInt(files);
  s.side = readInt(files) == 0 ? Side::Club : Side::Opponents;
  const int next = readInt(files);
  // The writer stores the enumerator's own number, so KickOff must stay 0 and FreeKick 1; any
  // other number is read as Scrimmage.
  s.next = next == 0 ? NextPlay::KickOff : next == 1 ? NextPlay::FreeKick : NextPlay::Scrimmage;
  s.yardLine = readInt(files);
  s.down = readInt(files);
  s.toGo = readInt(files);
  s.timeouts[0] = readInt(files);
  s.timeouts[1] = readInt(files);
  s.secondHalfReceiver = readInt(files) == 0 ? Side::Club : Side::Opponents;
  s.overtimePossessions[0] = readInt(files);
  s.overtimePossessions[1] = readInt(files);
  for (OwnFigures& f : s.own) {
    for (int* item : {&f.penalties, &f.penaltyYards, &f.possessionSeconds, &f.twoPointTries,
                      &f.twoPointMade, &f.safeties, &f.returnTouchdowns}) {
      *item = readInt(files);
    }
  }
  // The calls are read once, here or after the tally, depending on the format. Taking them at the
  // wrong place would put the items after them out of step.
  if (version < ScoutedStateVersion) files.readItems(File, s.calls);
  for (int k = 0; k < scoutedLines; ++k) {
    std::vector<int> items;
    for (int i = 0; i < TallyItems; ++i) items.push_back(readInt(files));
    s.scouted.push_back(tallyLine(items));
  }
  if (version == ReadStateVersion) files.readItems(File, s.read);
  if (version >= ScoutedStateVersion) files.readItems(File, s.calls);
  files.closeFile(File);
  state = s;
  if (format) *format = version;
  return true;
}

std::string tallyText(const std::vector<ScoutedClub>& scouted) {
  std::string text;
  for (const ScoutedClub& club : scouted) {
    const std::vector<int> numbers = tallyItems(club);
    text += commaLine(std::vector<Item>(numbers.begin(), numbers.end()));
  }
  return text;
}

std::string matchStateText(const MatchState& s, std::string_view tallyLines, int tallyForm) {
  std::string text;
  const bool reading = !s.read.empty();
  const bool scouting = !s.scouted.empty() || reading;
  const bool callsLast = reading || (scouting && tallyForm == ScoutedStateVersion);
  // tallyForm matters just when there is a tally and no reading: a reading forces its own format,
  // and a state with neither takes the first.
  const int format = reading ? ReadStateVersion : scouting ? tallyForm : MatchStateVersion;
  // The reverse of the joining in loadMatchState: 65541 is written as 2 and 5. Bits above the
  // thirtieth are lost.
  std::vector<Item> first = {format, static_cast<int>(s.seed >> 15 & 0x7FFF),
                             static_cast<int>(s.seed & 0x7FFF), s.season, s.week};
  if (scouting) first.emplace_back(static_cast<int>(s.scouted.size()));
  text += commaLine(first);
  text += commaLine(std::vector<Item>{
      s.period, s.clock, sideNumber(s.side), static_cast<int>(s.next), s.yardLine, s.down, s.toGo,
      s.timeouts[0], s.timeouts[1], sideNumber(s.secondHalfReceiver), s.overtimePossessions[0],
      s.overtimePossessions[1]});
  for (const OwnFigures& f : s.own) text += commaLine(ownItems(f));
  if (callsLast) text += tallyLines;
  if (reading) text += commaLine(std::vector<Item>{s.read});
  text += commaLine(std::vector<Item>{s.calls});
  if (!callsLast) text += tallyLines;
  return text;
}

std::string matchStateText(const MatchState& s) {
  return matchStateText(s, tallyText(s.scouted));
}

void storeMatchState(Files& files, const MatchState& s, std::string_view tallyLines) {
  files.openTextFile(File, MatchStateFile, 'O');
  files.writeText(File, matchStateText(s, tallyLines));
  files.closeFile(File);
}

void storeMatchState(Files& files, const MatchState& s) {
  storeMatchState(files, s, tallyText(s.scouted));
}

// Returns the first finding as line, item, name and value, or an empty string. format must be the
// one the file was loaded with, since the line numbers depend on it.
std::string matchStateFinding(const MatchState& s, int format) {
  struct Bound {
    int line;
    int item;
    const char* name;
    int value;
    int low;
    int high;
  };
  const int clockHigh = s.period == 5 ? OvertimeSeconds : PeriodSeconds;
  // Items 3, 4 and 10 are not listed: loading has already turned any number there into a valid
  // side or kind of play.
  std::vector<Bound> bounds = {
      {2, 1, "period", s.period, 0, 5},
      {2, 2, "clock_seconds", s.clock, 0, clockHigh},
      {2, 5, "ball_spot_yards", s.yardLine, 1, 99},
      {2, 6, "down", s.down, 1, 4},
      {2, 7, "to_go_yards", s.toGo, 1, 99},
      {2, 8, "club_timeouts", s.timeouts[0], 0, TimeoutsPerHalf},
      {2, 9, "opponents_timeouts", s.timeouts[1], 0, TimeoutsPerHalf},
      {2, 11, "club_overtime_possessions", s.overtimePossessions[0], 0, 999},
      {2, 12, "opponents_overtime_possessions", s.overtimePossessions[1], 0, 999},
  };
  for (int side = 0; side < 2; ++side) {
    // std::get throws if an item is not an int, so ownItems must go on holding plain ints.
    const std::vector<Item> items = ownItems(s.own[side]);
    for (int k = 0; k < OwnFigureCount; ++k) {
      bounds.push_back({3 + side, k + 1, OwnFigureNames[k], std::get<int>(items[k]), 0, 9999});
    }
  }
  for (const Bound& b : bounds) {
    if (b.value < b.low || b.value > b.high) {
      return std::to_string(b.line) + ": item " + std::to_string(b.item) + " (" + b.name +
             "): " + std::to_string(b.value) + " is outside " + std::to_string(b.low) + " to " +
             std::to_string(b.high);
    }
  }
  const bool callsLast = format == ScoutedStateVersion || format == ReadStateVersion;
  const int firstTallyLine = callsLast ? 5 : 6;
  const int readLine = 5 + static_cast<int>(s.scouted.size());
  const int callsLine = callsLast ? readLine + (format == ReadStateVersion ? 1 : 0) : 5;
  // The tally is checked here or at the very end, so that the finding reported is the one that
  // comes first in the file.
  if (callsLast) {
    const std::string tally = tallyFinding(s.scouted, firstTallyLine);
    if (!tally.empty()) return tally;
  }
  const std::string read = readFinding(s.read);
  if (!read.empty()) return std::to_string(readLine) + ": item 1 (read): " + read;
  // Just the length of the calls is tested, not their characters.
  if (s.calls.size() > static_cast<std::size_t>(MostCallsText) ||
      s.calls.size() % CallCharacters != 0) {
    return std::to_string(callsLine) + ": item 1 (calls): " + std::to_string(s.calls.size()) +
           " characters, not three a play up to " + std::to_string(MostCallsText);
  }
  return callsLast ? "" : tallyFinding(s.scouted, firstTallyLine);
}

}  // namespace sideline::suite
