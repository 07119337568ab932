// The period's steps: a kick-off or a down from scrimmage each, seeded by the match, the
// period and the step, so that a period played again after a stop makes the same draws; the
// calls of every step kept in the state, and those an earlier run recorded replayed; the ball
// carried across the period's end within a half, and the state the next period opens with.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/numbers/number_text.h"
#include "suite/match/match.h"
#include "suite/match/play_model.h"
#include "suite/players/player_maker.h"

namespace sideline::suite {

namespace {

std::uint32_t mixed(std::uint32_t seed, int season, int week, int period, int step) {
  std::uint32_t h = seed ^ 0x9E3779B9u;
  for (const int v : {season, week, period, step}) {
    h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h *= 2654435761u;
  }
  return h ^ (h >> 15);
}

char offenseKey(OffenseCall call) {
  return OffenseCallKeys[static_cast<std::size_t>(call)];
}

char defenseKey(DefenseCall call) {
  return DefenseCallKeys[static_cast<std::size_t>(call)];
}

}  // namespace

WeekRecord opponentOfWeek(const SeasonBook& book, int week) {
  const WeekRecord* record = book.week(week);
  return record != nullptr ? *record : WeekRecord{0, DefaultStrength, 0, 0, 0};
}

int Match::pointsOf(Side side) const {
  return side == Side::Club ? header.clubPoints : header.opponentPoints;
}

Situation Match::situation() const {
  return Situation{ball.side, ball.yardLine, ball.down, ball.toGo};
}

void Match::seedStep() {
  const std::uint32_t seed = mixed(state.seed, state.season, state.week, period, step);
  random.setState(stateOfSeed(seed));
  credit.setState(stateOfSeed(seed ^ 0x2F6B1Du));
}

// The next record of an earlier run of the period, or "" past them; a try's record only where
// tries is true (records of older runs have none).
std::string Match::nextRecord(bool tries) {
  if (recordAt + CallCharacters > state.calls.size()) return "";
  const std::string record = state.calls.substr(recordAt, CallCharacters);
  if ((record[0] == TryRecord) != tries) return "";
  recordAt += CallCharacters;
  return record;
}

std::string Match::recordedCalls() {
  return stepRecord;
}

void Match::beginPeriod() {
  const bool overtime = period == OvertimePeriod;
  if (state.period != period) {
    // A state of another period (a league from before the state file, say): the period
    // begins afresh, a half with its kick-off, the others from the club's 25.
    MatchState fresh = state;
    fresh.period = period;
    fresh.calls.clear();
    fresh.clock = overtime ? OvertimeSeconds : PeriodSeconds;
    fresh.yardLine = 25;
    fresh.down = 1;
    fresh.toGo = 10;
    if (period % 2 == 1) {
      fresh.next = NextPlay::KickOff;
      fresh.side = period == 3 ? state.secondHalfReceiver
                               : ((mixed(state.seed, state.season, state.week, period, 0) & 1) != 0
                                      ? Side::Club
                                      : Side::Opponents);
      const int timeouts = overtime ? TimeoutsInOvertime : TimeoutsPerHalf;
      fresh.timeouts[0] = fresh.timeouts[1] = timeouts;
      if (period == 1) fresh.secondHalfReceiver = other(fresh.side);
    } else {
      fresh.next = NextPlay::Scrimmage;
      fresh.side = Side::Club;
    }
    state = fresh;
  }
  ball = state;
  ball.calls.clear();
  ownAtPeriodStart[0] = ball.own[0];
  ownAtPeriodStart[1] = ball.own[1];
  step = 0;
  recordAt = 0;
  stepRecord.clear();
  ended = false;
  decided = false;
  periodScores.clear();
  possessor = other(ball.side);
  lastHuddle = 0;
  managerHurries = false;
  readAgain(state.read);  // what the coordinators read in the match's earlier periods
  // The period opens with how the last one ended.
  if (period > 1) {
    static constexpr const char* Ended[] = {"first quarter", "second quarter", "third quarter",
                                            "fourth quarter"};
    notePlayLine("End of the " + std::string(Ended[std::min(period, OvertimePeriod) - 2]) + ": " +
                 teamName(Side::Club) + " " + commaNumber(int{header.clubPoints}) + ", " +
                 teamName(Side::Opponents) + " " + commaNumber(int{header.opponentPoints}));
  }
  watchedToTheEnd = false;
  if (!overtime) ball.overtimePossessions[0] = ball.overtimePossessions[1] = 0;
}

void Match::playPeriod() {
  beginPeriod();
  measureStrengths();
  while (!ended) {
    playStep();
    if (!ended && afterStep) afterStep();
    if (!ended) watchPlay();
  }
  composeScoringLines();
  // The state the next period opens with.
  MatchState next = ball;
  next.calls.clear();
  next.period = period + 1;
  next.clock = PeriodSeconds;
  const bool tied = header.clubPoints == header.opponentPoints;
  if (decided || period == OvertimePeriod || (period == RegularPeriods && !tied)) {
    decided = true;
    next.period = 0;  // no period to come
    next.clock = 0;
  } else if (period == 2 || period == RegularPeriods) {
    next.next = NextPlay::KickOff;
    next.yardLine = 25;
    next.down = 1;
    next.toGo = 10;
    if (period == 2) {
      next.side = state.secondHalfReceiver;
      next.timeouts[0] = next.timeouts[1] = TimeoutsPerHalf;
    } else {
      next.clock = OvertimeSeconds;
      next.side = (mixed(state.seed, state.season, state.week, OvertimePeriod, 0) & 1) != 0
                      ? Side::Club
                      : Side::Opponents;
      next.timeouts[0] = next.timeouts[1] = TimeoutsInOvertime;
    }
  }
  state = next;
}

void Match::playStep() {
  ++step;
  seedStep();
  stepRecord = nextRecord(false);
  if (ball.next == NextPlay::Scrimmage) {
    scrimmage();
  } else {
    kickOff(ball.next == NextPlay::FreeKick);
  }
  // Only now: the points of a play that ran out the clock count for how the period ends.
  endOfClock();
}

void Match::scrimmage() {
  const Situation where = situation();
  const Side side = where.side;
  // The overtime's possessions, the first of each side counted even when it began with the
  // onside kick it recovered.
  if (period == OvertimePeriod &&
      (side != possessor || ball.overtimePossessions[sideIndex(side)] == 0)) {
    possessor = side;
    int& held = ball.overtimePossessions[sideIndex(side)];
    held = std::min(999, held + 1);
  }
  OffenseCall call = OffenseCall::ShortPass;
  DefenseCall defence = DefenseCall::Balanced;
  const std::string recorded = recordedCalls();
  bool manager = managerCalls();
  bool hurry = hurries(side);
  if (recorded.empty()) {
    stepTimeout = false;
    chooseCalls(where, call, defence);
    // X or Z hands this play to the coordinator, Enter this play alone.
    manager = manager && managerCalls() && !leftToCoordinator;
    if (manager && side == Side::Club) hurry = managerHurries;
  } else {
    call = coordinatorOffense(where);  // the same draws as the run that made the calls
    defence = coordinatorDefense(where);
    const std::size_t o = OffenseCallKeys.find(recorded[0]);
    const std::size_t d = DefenseCallKeys.find(recorded[1]);
    if (o != std::string_view::npos) call = static_cast<OffenseCall>(o);
    if (d != std::string_view::npos) defence = static_cast<DefenseCall>(d);
    const int flags = recorded[2] - 'a';
    manager = (flags & 1) != 0;
    stepTimeout = (flags & 2) != 0;
    if (stepTimeout) managerTimeout();
    if (manager && side == Side::Club) hurry = (flags & 4) != 0;
  }
  ball.calls += offenseKey(call);
  ball.calls += defenseKey(defence);
  ball.calls += clockKey(manager, stepTimeout, manager && side == Side::Club && hurry);
  // The coordinator's timeouts read the manager's part as it stood for this play.
  stepByManager = manager;
  playCalls(where, call, defence, hurry);
  stepByManager = false;
}

void Match::changePossession(Side to, int yardLine) {
  if (caller == Caller::CoordinatorForTheDrive) caller = Caller::Manager;
  ball.side = to;
  ball.next = NextPlay::Scrimmage;
  ball.yardLine = std::clamp(yardLine, 1, Field - 1);
  ball.down = 1;
  ball.toGo = std::min(10, Field - ball.yardLine);
  checkOvertime(false, false);
}

}  // namespace sideline::suite
