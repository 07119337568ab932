// The kicks: the kick-off (an onside kick when behind late) and the free kick after a
// safety, the punt and the field goal, with their returns.
#include <algorithm>
#include <string>

#include "suite/match/match.h"
#include "suite/match/play_model.h"
#include "suite/players/player_maker.h"

namespace sideline::suite {

// Settles deep or onside first, then draws the result: an onside recovery, a touchback, a return
// or a return touchdown. Without a record or a manager's choice, the onside kick comes from the
// fourth period on, 1 to 16 points behind with 180 seconds or less left.
void Match::kickOff(bool freeKick) {
  // A drive handed to the coordinator ends with the kick, so this comes before managerCalls() is
  // asked below; a hand-over for the whole period stays.
  if (caller == Caller::CoordinatorForTheDrive) caller = Caller::Manager;
  // On entry ball.side is the side about to receive, as fieldGoal leaves it, not the side that
  // kicks.
  const Side receiving = ball.side;
  const Side kicking = other(receiving);
  // The side behind late tries an onside kick.
  bool onside = !freeKick && period >= RegularPeriods && margin(kicking) < 0 &&
                margin(kicking) >= -16 && ball.clock <= 180;
  // In a replayed period the record decides the kick, so the manager is not asked again.
  const std::string recorded = recordedCalls();
  if (!recorded.empty()) {
    onside = recorded[0] == 'N';
  } else if (!freeKick && kicking == Side::Club && managerCalls() && period >= RegularPeriods) {
    onside = chooseOnside(onside);
  }
  // Written for replayed kicks too: afterStep stores ball.calls as the period's record, and its
  // first letter is the one tested above.
  ball.calls += onside ? "NK" : "KK";
  ball.calls += clockKey(managerCalls(), false, false);
  if (onside) {
    const bool recovered = chance() < 0.12f;
    notePlayLine(
        "Onside kick by the " + teamName(kicking) + ": " +
        (recovered ? "RECOVERED by the " + teamName(kicking) : teamName(receiving) + " ball"));
    ball.side = receiving;
    useTime(3, true, false);
    // Both numbers are the same spot, each counted from the own goal of the side that gets the
    // ball: the kickers' 46 is the receivers' 54.
    changePossession(recovered ? kicking : receiving, recovered ? 46 : 54);
    return;
  }
  // A free kick skips this draw, and a touchback leaves before useTime, so it takes nothing off
  // the clock.
  if (!freeKick && chance() < 0.6f) {
    notePlayLine("Kick-off by the " + teamName(kicking) + ": a touchback, " + teamName(receiving) +
                 " ball on their 25");
    changePossession(receiving, 25);
    return;
  }
  const bool allTheWay = chance() < 0.005f;
  int yards = freeKick ? whole(25, 40) : whole(18, 38) + (chance() < 0.05f ? whole(10, 35) : 0);
  if (allTheWay) yards = Field;
  ball.side = receiving;
  useTime(6, true, false);
  std::string who = teamName(receiving);
  if (receiving == Side::Club) {
    const int returner = place(whole(27, 28));
    // notePlay limits the count and the yards but not the longest gain, so a return over the whole
    // field goes in as 99.
    notePlay(figures.kickReturns[returner], std::min(yards, 99), allTheWay);
    who = playerName(returner);
  } else if (opponentsCredited) {
    // The returner is drawn from credit, not from the match's own draws, so crediting the
    // opponents does not change how the match plays.
    notePlay(opponentFigures.kickReturns[opponentLineUp[randomWhole(credit, 27, 28)]],
             std::min(yards, 99), allTheWay);
  }
  const std::string kick = freeKick ? "Free kick: " : "Kick-off: ";
  if (allTheWay) {
    notePlayLine(kick + who + " returns it all the way, TOUCHDOWN");
    ++ball.own[sideIndex(receiving)].returnTouchdowns;
    count(receiving, Touchdowns);
    touchdown(receiving, "kick-off return");
    return;
  }
  notePlayLine(kick + who + " returns it to the " + commaNumber(yards));
  // The return counts from the goal line, so its length is also the new yard line: 27 yards means
  // the receivers' own 27.
  changePossession(receiving, yards);
}

void Match::punt(Side side, int yardLine) {
  count(side, Punts);
  const bool club = side == Side::Club;
  const Real ability = club ? effectiveAbility(24) : static_cast<Real>(week.strength);
  const std::string punter = club ? playerName(place(24)) : teamName(side);
  // Adds to a running total of whichever side punts, the opponents' only when they are credited.
  // The longest punt is a maximum, not a sum, so it is kept apart below.
  auto note = [&](int item, int amount) {
    if (club) figures.punter[item] = checkedInt(long{figures.punter[item]} + amount);
    if (!club && opponentsCredited) {
      opponentFigures.punter[item] = checkedInt(long{opponentFigures.punter[item]} + amount);
    }
  };
  note(1, 1);
  useTime(8, true, false);
  if (chance() < 0.01f) {
    note(6, 1);
    notePlayLine("Punt: " + punter + "'s punt is BLOCKED");
    // The other side takes over where the ball was snapped, seen from its own goal: a punt blocked
    // at the 30 gives it the ball on its 70.
    changePossession(other(side), Field - yardLine);
    return;
  }
  const int distance = std::max(25, whole(36, 50) + scaled(ability - 75, 0.2f));
  note(2, distance);
  if (club) figures.punter[3] = static_cast<Int>(std::max(int{figures.punter[3]}, distance));
  if (!club && opponentsCredited) {
    opponentFigures.punter[3] =
        static_cast<Int>(std::max(int{opponentFigures.punter[3]}, distance));
  }
  const int landing = yardLine + distance;
  // landing counts from the punter's own goal: from the 60, a 45-yard punt comes to 105 and is a
  // touchback.
  if (landing >= Field) {
    note(4, 1);
    notePlayLine("Punt: " + punter + " " + commaNumber(distance) + " yds, a touchback");
    changePossession(other(side), 20);
    return;
  }
  const bool allTheWay = chance() < 0.008f;
  int returned = chance() < 0.3f ? 0 : whole(0, 15);
  returned = std::min(returned, landing - 1);
  if (allTheWay) returned = landing;  // from his own Field - landing to the goal
  std::string line = "Punt: " + punter + " " + commaNumber(distance) + " yds, ";
  note(5, returned);
  if (club) {
    line += returned > 0 ? "returned " + yardsText(returned) : "fair catch";
    if (returned > 0 && opponentsCredited) {
      notePlay(opponentFigures.puntReturns[opponentLineUp[randomWhole(credit, 25, 26)]],
               std::min(returned, 99), allTheWay);
    }
  } else if (returned > 0) {
    const int returner = place(whole(25, 26));
    notePlay(figures.puntReturns[returner], std::min(returned, 99), allTheWay);
    line += playerName(returner) + " returns it " + yardsText(returned);
  } else {
    line += "fair catch";
  }
  if (allTheWay) {
    notePlayLine(line + ", TOUCHDOWN");
    ball.side = other(side);
    ++ball.own[sideIndex(other(side))].returnTouchdowns;
    count(other(side), Touchdowns);
    touchdown(other(side), "punt return");
    return;
  }
  notePlayLine(line);
  // Turns the landing spot round to the receivers' view: from the 30, a 45-yard punt lands at 75,
  // and a 10-yard return puts them on their 35.
  changePossession(other(side), Field - landing + returned);
}

void Match::fieldGoal(Side side, int yardLine) {
  const int distance = Field - yardLine + 17;
  const Real ability = side == Side::Club ? effectiveAbility(23) : static_cast<Real>(week.strength);
  // Close in nearly sure, then falling faster with every yard, as the sport kicks them.
  const Real past = static_cast<Real>(distance - 18);
  // The floor of 0.2 holds only within the kicker's range; beyond it the odds are 0. From the 70
  // the kick is 47 yards, past is 29, and an ability of 75 gives about 0.81.
  const Real odds =
      distance > longestFieldGoal(ability)
          ? 0.0f
          : clampReal(0.995f - past * past * 0.000224f + (ability - 75) * 0.005f, 0.2f, 0.99f);
  const bool good = chance() < odds;
  if (watcher != nullptr) watcher->fieldGoal(side, distance, good);
  if (side == Side::Club) {
    figures.kicker[4] = checkedInt(long{figures.kicker[4]} + 1);
    if (good) {
      figures.kicker[3] = checkedInt(long{figures.kicker[3]} + 1);
      figures.kicker[5] = static_cast<Int>(std::max(int{figures.kicker[5]}, distance));
    }
  } else if (opponentsCredited) {
    PassingHalf& kicker = opponentFigures.kicker;
    kicker[4] = checkedInt(long{kicker[4]} + 1);
    if (good) {
      kicker[3] = checkedInt(long{kicker[3]} + 1);
      kicker[5] = static_cast<Int>(std::max(int{kicker[5]}, distance));
    }
  }
  const std::string kicker =
      side == Side::Club ? playerName(place(23)) + "'s " : teamName(side) + " ";
  useTime(5, true, false);
  if (!good) {
    notePlayLine("Field goal: " + kicker + commaNumber(distance) + " yd kick is no good");
    // From the 70 the other side starts on its 37; after a miss from the 95 the sum is 12, raised
    // to 20.
    changePossession(other(side), std::clamp(Field - yardLine + 7, 20, 80));
    return;
  }
  count(side, FieldGoalsMade);
  Int& points = side == Side::Club ? header.clubPoints : header.opponentPoints;
  // The points go in before scoreText() is called, so both lines below show the new score.
  points = checkedInt(long{points} + 3);
  notePlayLine("Field goal: " + kicker + commaNumber(distance) +
               " yd kick is good: " + scoreText());
  std::string what = "FG ";
  if (side == Side::Club) what += playerName(place(23)) + " ";
  // drawPeriod splits the entry at the bar into the score's text and the standing after it.
  periodScores.push_back(teamName(side) + " " + what + commaNumber(distance) + " yd|" +
                         scoreText());
  ball.side = other(side);
  ball.next = NextPlay::KickOff;
  checkOvertime(false, false);
}

}  // namespace sideline::suite
