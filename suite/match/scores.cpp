// The scores: a touchdown and its try (the kick, or two points), a safety, and the period's
// scores on the hub's scoring lines.
#include <algorithm>
#include <string>

#include "common/data/match_report.h"
#include "suite/match/match.h"
#include "suite/match/play_model.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

constexpr int ExtraPointPercent = 94;

// A try from the 2 by the call against a balanced defence: the runs and the short passes
// best, the long pass worst; about half go in as the coordinators call them.
constexpr Real TryOdds[PlayCallCount] = {0.58f, 0.5f, 0.58f, 0.38f, 0.55f, 0.5f};

}  // namespace

void Match::addScore(Side side, int points, const std::string& what) {
  Int& total = side == Side::Club ? header.clubPoints : header.opponentPoints;
  total = checkedInt(long{total} + points);
  periodScores.push_back(teamName(side) + " " + what);
}

Real Match::twoPointChance(Side side, OffenseCall call, DefenseCall defence) const {
  const int c = callIndex(call);
  const Counter& counter = Counters[callIndex(defence)][c];
  // What the defence does to the call: a run's yards, a pass's completions.
  const Real shift = Shapes[c].pass ? counter.complete : static_cast<Real>(counter.yards) * 0.04f;
  const Real unit = side == Side::Club ? offenseAverage : defenseAverage;
  return clampReal(TryOdds[c] + shift + playEdge(side, unit), 0.15f, 0.8f);
}

// The try's calls: the coordinators' as a down from the 2 (a play, never a kick or the clock's),
// the manager's play where he chose one, or the calls an earlier run of the period kept.
bool Match::twoPointTry(Side side, std::optional<OffenseCall> managers) {
  const Situation two{side, Field - 2, 1, 2};
  OffenseCall call = coordinatorOffense(two);
  if (callIndex(call) >= PlayCallCount) call = OffenseCall::InsideRun;
  DefenseCall defence = coordinatorDefense(two);
  if (managers) call = *managers;
  const std::string recorded = nextRecord(true);
  if (!recorded.empty()) {
    const std::size_t o = PlayKeys.find(recorded[1]);
    const std::size_t d = DefenseCallKeys.find(recorded[2]);
    if (o != std::string_view::npos) call = static_cast<OffenseCall>(o);
    if (d != std::string_view::npos) defence = static_cast<DefenseCall>(d);
  }
  ball.calls += TryRecord;
  ball.calls += PlayKeys[static_cast<std::size_t>(callIndex(call))];
  ball.calls += DefenseCallKeys[static_cast<std::size_t>(callIndex(defence))];
  const bool good = chance() < twoPointChance(side, call, defence);
  notePlayLine("Two-point try: " + std::string(offenseCallName(call)) + " against the " +
               std::string(defenseCallName(defence)));
  return good;
}

void Match::safety(Side scoring) {
  ++ball.own[sideIndex(scoring)].safeties;
  notePlayLine("SAFETY: two points to the " + teamName(scoring));
  addScore(scoring, 2, "safety");
  periodScores.back() += "|" + scoreText();
  // The side scored on kicks off from its 20.
  ball.side = scoring;
  ball.next = NextPlay::FreeKick;
  checkOvertime(false, true);
}

void Match::touchdown(Side side, const std::string& how) {
  std::string what = "TD " + how;
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  points = checkedInt(long{points} + 6);
  if (period == OvertimePeriod) {  // the overtime ends at once: no try
    notePlayLine("TOUCHDOWN, " + teamName(side) + ": " + scoreText() + ", the match is over");
    periodScores.push_back(teamName(side) + " " + what + "|" + scoreText());
    checkOvertime(true, false);
    return;
  }
  const int m = margin(side);
  const bool late = period == RegularPeriods || (period == 3 && ball.clock <= 300);
  bool forTwo = late && (m == -2 || m == -5 || m == -10 || m == -13 || m == 1 || m == 5 || m == 12);
  // The try is the manager's when he calls the plays; a period played again takes it as it
  // was chosen, kept in the clock's character of the play's calls (flag 8).
  const std::string recorded = recordedCalls();
  std::optional<OffenseCall> managers;
  if (!recorded.empty()) {
    forTwo = ((recorded[2] - 'a') & 8) != 0;
  } else if (side == Side::Club && managerCalls() && period >= RegularPeriods) {
    forTwo = chooseTwoPoints(forTwo, managers);
  }
  if (forTwo && !ball.calls.empty()) ball.calls.back() = static_cast<char>(ball.calls.back() + 8);
  OwnFigures& own = ball.own[sideIndex(side)];
  if (forTwo) {
    own.twoPointTries = std::min(9999, own.twoPointTries + 1);
    const bool good = twoPointTry(side, managers);
    if (good) {
      own.twoPointMade = std::min(9999, own.twoPointMade + 1);
      points = checkedInt(long{points} + 2);
    }
    what += good ? ", two-point try good" : ", two-point try failed";
    notePlayLine("The two-point try is " + std::string(good ? "good" : "no good") + ": " +
                 scoreText());
  } else {
    const bool kickGood = whole(1, 100) <= ExtraPointPercent;
    if (side == Side::Club) {
      figures.kicker[2] = checkedInt(long{figures.kicker[2]} + 1);
      if (kickGood) figures.kicker[1] = checkedInt(long{figures.kicker[1]} + 1);
    } else if (opponentsCredited) {
      PassingHalf& kicker = opponentFigures.kicker;
      kicker[2] = checkedInt(long{kicker[2]} + 1);
      if (kickGood) kicker[1] = checkedInt(long{kicker[1]} + 1);
    }
    if (kickGood) points = checkedInt(long{points} + 1);
    what += kickGood ? ", kick good" : ", kick failed";
    notePlayLine("The extra point is " + std::string(kickGood ? "good" : "no good") + ": " +
                 scoreText());
  }
  periodScores.push_back(teamName(side) + " " + what + "|" + scoreText());
  ball.side = other(side);
  ball.next = NextPlay::KickOff;
}

// Every score of the period on the hub's lines: at most six a period and one in overtime
// (and never past the report's last line); when a period scores more, its last line tells
// the scores it holds and the last of them, with the score after it.
void Match::composeScoringLines() {
  const int limit = period == OvertimePeriod ? MostLinesInOvertime : MostLinesPerPeriod;
  const int room = MaxScoringLines - (firstNewLine - 1);
  const int scores = static_cast<int>(periodScores.size());
  const int lines = std::min({scores, limit, room});
  header.scoringLineCount = static_cast<Int>(firstNewLine - 1);
  for (int k = 0; k < lines; ++k) {
    const bool last = k == lines - 1;
    const std::string& entry = periodScores[static_cast<std::size_t>(last ? scores - 1 : k)];
    const std::size_t bar = entry.find('|');
    std::string description = entry.substr(0, bar);
    const std::string score = bar == std::string::npos ? scoreText() : entry.substr(bar + 1);
    if (last && scores > lines) {
      description = std::to_string(scores - lines + 1) + " scores, last " + description;
    }
    description = cut(description, 49 - score.size()) + " " + score;
    header.scoringLineCount = static_cast<Int>(header.scoringLineCount + 1);
    scoringLines[header.scoringLineCount] = commaNumber(period) + " " + description;
  }
}

}  // namespace sideline::suite
