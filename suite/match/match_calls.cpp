// The manager's calls: before each play of the club's drives the play, before each play of
// the opponents' drives the defence, with the score, the down and the last plays on screen.
// He may leave the calls to the coordinator for one play, the rest of the drive or the rest
// of the period.
#include <string>

#include "common/console/furniture.h"
#include "common/numbers/number_text.h"
#include "suite/match/match.h"
#include "suite/match/play_model.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

// Puts the manager's choices on screen and turns keys into calls. Before a scrimmage play the
// coordinators' calls are worked out first and stand as the answer; a key loop then replaces one
// of them or hands the calling over through the shared caller field. The kick-off and the try have
// loops of the same shape, with the coordinator's choice passed in and returned on Enter. While
// the coordinator has the calls, a short timed pause shows the last plays instead. A loop draws
// before it reads, and draws again after whatever has changed or covered the screen.
constexpr const char* PeriodTitles[] = {" FIRST QUARTER ", " SECOND QUARTER ", " THIRD QUARTER ",
                                        " FOURTH QUARTER ", " OVERTIME "};
// Indexed by down - 1, so a down outside 1 to 4 would read past the table; PeriodTitles needs a
// period of 1 to 5 in the same way.
constexpr const char* DownNames[] = {"1st", "2nd", "3rd", "4th"};

constexpr std::string_view OffenseKeyLine =
    "I O S L A C: plays  P F: kicks on 4th down  Enter X Z: let it run  F1 ?: help";
constexpr std::string_view DefenseKeyLine =
    "1 to 5: the defence  Enter X Z: let the coordinator call  F1 ?: help";

}  // namespace

// Both results are filled before any key is read, so every return leaves a usable pair; a key then
// overwrites the club's half alone, call with the ball and defence without it.
void Match::chooseCalls(const Situation& where, OffenseCall& call, DefenseCall& defence) {
  call = coordinatorOffense(where);
  defence = coordinatorDefense(where);
  // The policy adjusts the club's own call in either case: its offence when it has the ball, its
  // defence when the opponents have it. The other side's call stays as its coordinator made it.
  if (where.side == Side::Club) call = policy.offenceCall(where, call);
  if (where.side == Side::Opponents) defence = policy.defenceCall(defence);
  // Cleared before the early returns, so that a note or a mark from the play before cannot carry
  // over to this one.
  callNote.clear();
  leftToCoordinator = false;
  if (!callingPlays || caller != Caller::Manager) return;
  const bool offense = where.side == Side::Club;
  // The opponents' punts and field goals need no defence.
  if (!offense && (call == OffenseCall::Punt || call == OffenseCall::FieldGoal)) return;
  drawPlayScreen(where);
  for (;;) {
    const std::string key = readKey(console);
    if (isHelpKey(key)) {
      showCallHelp(offense, where.down == 4);
      drawPlayScreen(where);
      continue;
    }
    if (key == "T") {  // a timeout, then the call
      // A timeout does not use up the choice: the loop goes round and a call is still wanted.
      // stepTimeout records that one was taken during this step.
      if (managerTimeout()) {
        stepTimeout = true;
        callNote.clear();
      } else {
        // The count is looked at after the refusal to pick the reason: with none left the first
        // text holds, and with one or more the stopped clock is given as the cause. drawPlayScreen
        // then shows it on row 8.
        callNote =
            ball.timeouts[0] <= 0 ? "No timeout left" : "No timeout: the clock is stopped already";
      }
      drawPlayScreen(where);
      continue;
    }
    if (key == "H" && offense) {
      // A switch and not a call: a second H takes it back, and it stays set for later plays, as
      // nothing here resets it.
      managerHurries = !managerHurries;
      drawPlayScreen(where);
      continue;
    }
    // Kneel and spike are taken on any down, unlike the punt and the field goal below.
    if (offense && (key == "K" || key == "G")) {
      call = key == "K" ? OffenseCall::Kneel : OffenseCall::Spike;
      return;
    }
    if (key == "\r") {  // the coordinator's whole call: its hurry-up and timeouts too
      leftToCoordinator = true;
      return;
    }
    if (key == "X" || key == "Z") {
      // The coordinator's call made at the top is used for this play too. With caller no longer
      // Manager, later calls return before the screen is drawn. leftToCoordinator stays false,
      // since the change of caller carries the choice.
      caller = key == "X" ? Caller::CoordinatorForTheDrive : Caller::CoordinatorForThePeriod;
      return;
    }
    // The search below looks at the first character alone, so an empty or longer key must be
    // dropped here or it could pass for a play.
    if (key.size() != 1) continue;
    const std::string_view keys = offense ? PlayKeys : DefenseCallKeys;
    // The position of the key is cast straight to the call, so the order of the key strings and of
    // the enumerators must agree; moving one without the other changes what a key calls.
    const std::size_t k = keys.find(key[0]);
    if (k != std::string_view::npos) {
      if (offense) {
        call = static_cast<OffenseCall>(k);
      } else {
        defence = static_cast<DefenseCall>(k);
      }
      return;
    }
    // On other downs P and F match nothing and the loop simply waits for the next key, without a
    // redraw.
    if (offense && where.down == 4 && (key == "P" || key == "F")) {
      call = key == "P" ? OffenseCall::Punt : OffenseCall::FieldGoal;
      return;
    }
  }
}

std::string Match::scoreBanner() const {
  // No blank is put between a name and its points, so any gap there comes from numberText.
  return " " + teamName(Side::Club) + numberText(int{header.clubPoints}) + "     " +
         teamName(Side::Opponents) + numberText(int{header.opponentPoints}) + " ";
}

// With watching set, the same score, situation and last plays are shown, but the menu and the note
// give way to the coordinator's text.
void Match::drawPlayScreen(const Situation& where, bool watching) {
  drawSuiteScreen(console, scoreBanner());
  printTitle(console, 5, PeriodTitles[period - 1]);
  printAt(console, 6, 5,
          periodClockText(ball.clock) + " to play   timeouts: " + teamName(Side::Club) + " " +
              std::to_string(ball.timeouts[0]) + ", " + teamName(Side::Opponents) + " " +
              std::to_string(ball.timeouts[1]) +
              (managerHurries && where.side == Side::Club ? "   NO HUDDLE" : ""),
          Figures);
  // yardLine counts from the goal line of the side with the ball. At 35 the text is "on their own
  // 35"; at 70 there are 30 to go, and it names the other team and 30.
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
  const std::string distance = where.toGo >= toGoal ? "goal" : commaNumber(where.toGo);
  printAt(console, 7, 5,
          teamName(where.side) + " ball, " + DownNames[where.down - 1] + " and " + distance + " " +
              field,
          Figures);
  if (!callNote.empty() && !watching) printAt(console, 8, 5, callNote, Figures);
  printAt(console, 9, 5, "The last plays:");
  // playLines is counted from 1 and the newest line, the last, is picked out in the other colour.
  // The lines start on row 10 and the menu on row 19, so more than nine would run into it.
  for (int k = 1; k <= playLineCount; ++k) {
    printAt(console, 9 + k, 5, playLines[k], k == playLineCount ? Figures : Text);
  }
  if (watching) {
    printAt(console, 22, 5, "The coordinator calls the plays: any key runs to the end");
    printTitle(console, 24, " The coordinator's call ");
    printKeyLine(console, "Any key: to the end of the period");
    return;
  }
  if (where.side == Side::Club) {
    printAt(console, 19, 5, "I  run inside      O  run outside     S  short pass");
    printAt(console, 20, 5, "L  long pass       A  play action     C  screen");
    // The same test as in chooseCalls, so that the menu offers the kicks just when their keys
    // work.
    if (where.down == 4) printAt(console, 21, 5, "P  punt            F  field goal");
    printAt(console, 19, 58, "K  kneel");
    printAt(console, 20, 58, "G  spike");
    printAt(console, 21, 42, "T  timeout       H  hurry-up");
  } else {
    printAt(console, 19, 5, "1  run stop        2  balanced        3  pass rush");
    printAt(console, 20, 5, "4  prevent         5  blitz");
    printAt(console, 21, 42, "T  timeout");
  }
  printAt(console, 22, 5,
          "Enter  coordinator's call   X  let the drive run   Z  let the period run");
  printTitle(console, 24, where.side == Side::Club ? " Call the play " : " Call the defence ");
  printKeyLine(console, where.side == Side::Club ? OffenseKeyLine : DefenseKeyLine);
}

// Returns true for the onside kick. It does not look at callingPlays or caller, so it waits for a
// key whenever it is called.
bool Match::chooseOnside(bool coordinators) {
  // Kept as a lambda because the help screen covers this one and it has to be drawn again
  // afterwards.
  auto draw = [this, coordinators] {
    drawSuiteScreen(console, scoreBanner());
    printTitle(console, 5, PeriodTitles[period - 1]);
    printAt(console, 7, 5, periodClockText(ball.clock) + " to play", Figures);
    printAt(console, 9, 5, "Your kick-off:");
    printAt(console, 11, 5, "D      kick deep");
    printAt(console, 12, 5, "N      onside kick");
    printAt(console, 13, 5,
            std::string("Enter  the coordinator's choice: ") +
                (coordinators ? "the onside kick" : "the deep kick"));
    printTitle(console, 24, " The kick-off ");
    printKeyLine(console, "D: kick deep  N: onside kick  Enter: the coordinator's  F1 ?: help");
  };
  draw();
  for (;;) {
    const std::string key = readKey(console);
    if (key == "\r") return coordinators;
    if (key == "D") return false;
    if (key == "N") return true;
    if (isHelpKey(key)) {
      showHelpScreen(
          console, " THE KICK-OFF ",
          {"D      a deep kick: a touchback or a return",
           "N      an onside kick: your ball about one time in eight, else",
           "       theirs near midfield",
           "Enter  the coordinator's choice (onside when behind late)", "F1 ?   this help"});
      draw();
    }
  }
}

// Returns true for two points. play is set when the manager names a play; on Enter it is left as
// it came, even if the answer is true, so the caller must allow for two points without a play.
bool Match::chooseTwoPoints(bool coordinators, std::optional<OffenseCall>& play) {
  auto draw = [this, coordinators] {
    drawSuiteScreen(console, scoreBanner());
    printTitle(console, 5, PeriodTitles[period - 1]);
    printAt(console, 7, 5, periodClockText(ball.clock) + " to play", Figures);
    printAt(console, 9, 5, "TOUCHDOWN, " + teamName(Side::Club) + ": the try");
    printAt(console, 11, 5, "K            kick the extra point");
    printAt(console, 12, 5, "I O S L A C  a play from the 2 for two points");
    printAt(console, 13, 5,
            std::string("Enter        the coordinator's choice: ") +
                (coordinators ? "two points" : "the kick"));
    printTitle(console, 24, " The try ");
    printKeyLine(console,
                 "K: the kick  I O S L A C: two points  Enter: the coordinator's  F1 ?: help");
  };
  draw();
  for (;;) {
    const std::string key = readKey(console);
    if (key == "\r") return coordinators;
    if (key == "K") return false;
    // The length is tested first, since a longer key would otherwise be judged by its first
    // character.
    if (key.size() == 1 && PlayKeys.find(key[0]) != std::string_view::npos) {
      play = static_cast<OffenseCall>(PlayKeys.find(key[0]));
      return true;
    }
    if (isHelpKey(key)) {
      showHelpScreen(console, " THE TRY ",
                     {"K            the kick: one point, good about 94 times in a hundred",
                      "I O S L A C  that play from the 2 for two points, good about one time in",
                      "             two: the runs and the short passes best, the long one worst",
                      "Enter        the coordinator's choice (two points where the score asks",
                      "             for them late)", "F1 ?         this help"});
      draw();
    }
  }
}

// Holds the screen for about half a second while the coordinator calls, and does nothing when the
// manager calls or has asked to run on.
void Match::watchPlay() {
  if (!callingPlays || caller == Caller::Manager || watchedToTheEnd) return;
  if (!stepRecord.empty()) return;  // replayed
  drawPlayScreen(situation(), true);
  const Real start = console.clockSeconds();
  for (;;) {
    // The key is taken off and its value does not matter; the flag makes later calls return at
    // once.
    if (!console.pollKey().empty()) {
      watchedToTheEnd = true;
      return;
    }
    Real passed = console.clockSeconds() - start;
    // The clock starts again from 0 at midnight. A start at 86399.8 and a reading of 0.1 give
    // -86399.7, which becomes 0.3, and the wait goes on; without this it would last nearly a day.
    if (passed < 0) passed += 86400.0f;  // midnight
    if (passed >= 0.5f) return;
    // A few naps between readings: each reading is a line of a recorded session.
    for (int nap = 0; nap < 5; ++nap) console.idle();
  }
}

// fourthDown alters the wording of the P and F lines and has no effect on the defence's page. The
// caller draws the play screen again afterwards.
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
         "K G    kneel (runs the clock), spike (stops it): each a down",
         "T H    a timeout; the no-huddle offence on or off",
         "Enter  the coordinator calls this play",
         "X      the coordinator calls the rest of the drive",
         "Z      the coordinator calls the rest of the period", "F1 ?   this help"});
  } else {
    showHelpScreen(console, " CALLING THE DEFENCE ",
                   {"1      run stop: the box is loaded; play action hurts it",
                    "2      balanced: no strength, no weakness",
                    "3      pass rush: sacks and hurried throws; runs and screens get by",
                    "4      prevent: nothing deep, everything short",
                    "5      blitz: sacks and losses, or a long gain against it", "T      a timeout",
                    "Enter  the coordinator calls this defence",
                    "X      the coordinator calls the rest of the drive",
                    "Z      the coordinator calls the rest of the period", "F1 ?   this help"});
  }
}

}  // namespace sideline::suite
