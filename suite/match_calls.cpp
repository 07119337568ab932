// The manager's calls: before each play of the club's drives the play, before each play of
// the opponents' drives the defence, with the score, the down and the last plays on screen.
// He may leave the calls to the coordinator for one play, the rest of the drive or the rest
// of the period.
#include <string>

#include "common/furniture.h"
#include "common/number_text.h"
#include "suite/match.h"
#include "suite/suite_screen.h"

namespace sideline::suite {

namespace {

// Asks the manager for his call before a down, over calls the coordinators have already made.
// chooseCalls fills in both coordinators' calls and returns with them unless the manager is
// calling; otherwise it draws the play screen and reads keys until one settles the matter. That
// key replaces one of the two calls, lets both stand, or also sets caller so that later downs go
// by without a question. The drawing methods read the score, the ball and the last play lines and
// change none of them.
constexpr const char* PeriodTitles[] = {" FIRST QUARTER ", " SECOND QUARTER ", " THIRD QUARTER ",
                                        " FOURTH QUARTER ", " OVERTIME "};
constexpr const char* DownNames[] = {"1st", "2nd", "3rd", "4th"};
constexpr char OffenseKeys[] = "IOSLAC";  // the plays, in the order of OffenseCall
constexpr char DefenseKeys[] = "12345";   // the defences, in the order of DefenseCall

// These two lines are typed apart from the key strings and the tests in chooseCalls, so a change
// of key has to be made in each place, the menu and the help included.
constexpr std::string_view OffenseKeyLine =
    "I O S L A C: plays  P F: kicks on 4th down  Enter X Z: let it run  F1 ?: help";
constexpr std::string_view DefenseKeyLine =
    "1 to 5: the defence  Enter X Z: let the coordinator call  F1 ?: help";

}  // namespace

// scrimmage comes here only when the step has no recorded calls; call and defence are both set on
// every return.
void Match::chooseCalls(const Situation& where, OffenseCall& call, DefenseCall& defence) {
  // Both coordinators are asked first, offence before defence, even when the manager will overrule
  // them: their picks use up random draws, and a replay from recorded calls makes the same two
  // picks to keep the later draws in step.
  call = coordinatorOffense(where);
  defence = coordinatorDefense(where);
  if (!callingPlays || caller != Caller::Manager) return;
  const bool offense = where.side == Side::Club;
  // The opponents' punts and field goals need no defence.
  if (!offense && (call == OffenseCall::Punt || call == OffenseCall::FieldGoal)) return;
  drawPlayScreen(where);
  for (;;) {
    const std::string key = readKey(console);
    if (isHelpKey(key)) {
      showCallHelp(offense, where.down == 4);
      // The help has taken the screen, so the play screen is drawn afresh before the next key.
      drawPlayScreen(where);
      continue;
    }
    if (key == "\r") return;  // the coordinator's call stands
    // Both values leave this play to the coordinators. changePossession and kickOff turn
    // CoordinatorForTheDrive back into Manager, but not CoordinatorForThePeriod.
    if (key == "X" || key == "Z") {
      caller = key == "X" ? Caller::CoordinatorForTheDrive : Caller::CoordinatorForThePeriod;
      return;
    }
    // Past this point key[0] exists and is the whole key; an empty or longer key is passed over.
    if (key.size() != 1) continue;
    const std::string_view keys = offense ? OffenseKeys : DefenseKeys;
    // The position in the string is the enum's value: L is at 3, which is LongPass.
    const std::size_t k = keys.find(key[0]);
    if (k != std::string_view::npos) {
      if (offense) {
        call = static_cast<OffenseCall>(k);
      } else {
        defence = static_cast<DefenseCall>(k);
      }
      return;
    }
    // P and F are left out of OffenseKeys so that they count only here; on an earlier down they
    // are ignored and the loop reads on.
    if (offense && where.down == 4 && (key == "P" || key == "F")) {
      call = key == "P" ? OffenseCall::Punt : OffenseCall::FieldGoal;
      return;
    }
  }
}

std::string Match::scoreBanner() const {
  return " " + teamName(Side::Club) + numberText(int{header.clubPoints}) + "     " +
         teamName(Side::Opponents) + numberText(int{header.opponentPoints}) + " ";
}

void Match::drawPlayScreen(const Situation& where) {
  drawSuiteScreen(console, scoreBanner());
  // Periods count from 1, so the fifth title, the overtime's, needs period 5; a higher one would
  // read past the table.
  printTitle(console, 5, PeriodTitles[period - 1]);
  printAt(console, 6, 5,
          periodClockText(ball.clock) + " to play   timeouts: " + teamName(Side::Club) + " " +
              std::to_string(ball.timeouts[0]) + ", " + teamName(Side::Opponents) + " " +
              std::to_string(ball.timeouts[1]),
          Figures);
  // yardLine runs from the offence's own goal, so 70 is shown as the other team's 30.
  const int toGoal = 100 - where.yardLine;
  std::string field;
  if (where.yardLine < 50) {
    field = "on their own " + commaNumber(where.yardLine);
  } else if (where.yardLine == 50) {
    field = "at midfield";
  } else {
    field = "on the " + teamName(where.side == Side::Club ? Side::Opponents : Side::Club) + " " +
            commaNumber(toGoal);
  }
  // With the ball on 94 and 6 to go, toGoal is also 6 and the line reads "goal".
  const std::string distance = where.toGo >= toGoal ? "goal" : commaNumber(where.toGo);
  printAt(console, 7, 5,
          teamName(where.side) + " ball, " + DownNames[where.down - 1] + " and " + distance + " " +
              field,
          Figures);
  printAt(console, 9, 5, "The last plays:");
  // playLines counts from 1 with the newest last, which gets the Figures style. The lines start on
  // row 10, and a tenth would land on the menu at row 19.
  for (int k = 1; k <= playLineCount; ++k) {
    printAt(console, 9 + k, 5, playLines[k], k == playLineCount ? Figures : Text);
  }
  if (where.side == Side::Club) {
    printAt(console, 19, 5, "I  run inside      O  run outside     S  short pass");
    printAt(console, 20, 5, "L  long pass       A  play action     C  screen");
    if (where.down == 4) printAt(console, 21, 5, "P  punt            F  field goal");
  } else {
    printAt(console, 19, 5, "1  run stop        2  balanced        3  pass rush");
    printAt(console, 20, 5, "4  prevent         5  blitz");
  }
  printAt(console, 22, 5,
          "Enter  coordinator's call   X  let the drive run   Z  let the period run");
  printTitle(console, 24, where.side == Side::Club ? " Call the play " : " Call the defence ");
  printKeyLine(console, where.side == Side::Club ? OffenseKeyLine : DefenseKeyLine);
}

// Kicks stay listed on every down, with only their wording changed by fourthDown.
void Match::showCallHelp(bool offense, bool fourthDown) {
  if (offense) {
    showHelpScreen(
        console, " CALLING THE PLAY ",
        {"I      run inside: short, safe gains; strong against the pass rush",
         "O      run outside: more yards or a loss; beats the prevent",
         "S      short pass: sure hands, a few yards",
         "L      long pass: a big gain or nothing; fears the prevent",
         "A      play action: a pass behind a fake run; beats the run stop",
         "C      screen: a pass behind the rush; beats the blitz",
         fourthDown ? "P      punt (fourth down)" : "P      punt (on fourth down only)",
         fourthDown ? "F      field goal (fourth down)" : "F      field goal (on fourth down only)",
         "Enter  the coordinator calls this play",
         "X      the coordinator calls the rest of the drive",
         "Z      the coordinator calls the rest of the period", "F1 ?   this help"});
  } else {
    showHelpScreen(console, " CALLING THE DEFENCE ",
                   {"1      run stop: the box is loaded; play action hurts it",
                    "2      balanced: no strength, no weakness",
                    "3      pass rush: sacks and hurried throws; runs and screens get by",
                    "4      prevent: nothing deep, everything short",
                    "5      blitz: sacks and losses, or a long gain against it",
                    "Enter  the coordinator calls this defence",
                    "X      the coordinator calls the rest of the drive",
                    "Z      the coordinator calls the rest of the period", "F1 ?   this help"});
  }
}

}  // namespace sideline::suite
