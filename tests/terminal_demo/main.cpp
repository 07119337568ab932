// A small program of the library for the terminal tests. It draws the frame and a few texts,
// then shows the codes of every key it takes on row 10. Keys: q ends, n hands off to itself,
// f stops on a failure, p pauses two seconds, c shows the colours (row 12: foregrounds 0 to
// 31 on 0; row 13: every foreground 0 to 7 on every background, background by background). Row 3
// counts the runs, carried by the screen.
#include <unistd.h>

#include <string>

#include "common/console/furniture.h"
#include "common/numbers/failure.h"
#include "common/program/program.h"

namespace {

using sideline::Console;

int runsSoFar(const Console& console) {
  const unsigned char mark = console.cell(3, 7).character;
  return mark >= '1' && mark <= '8' ? mark - '0' : 0;
}

void showKey(Console& console, const std::string& key) {
  std::string codes = "KEY";
  for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
  console.moveTo(10, 5);
  console.printText(codes + std::string(20 - codes.size(), ' '));
}

void showColours(Console& console) {
  console.moveTo(12, 5);
  for (int foreground = 0; foreground < 32; ++foreground) {
    console.setColours(foreground, 0);
    console.printText("#");
  }
  console.moveTo(13, 5);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 8; ++foreground) {
      console.setColours(foreground, background);
      console.printText("#");
    }
  }
  console.setColours(2, 0);
}

}  // namespace

int main() {
  return sideline::runProgram([](Console& console, sideline::Files& files) {
    const int run = runsSoFar(console) + 1;
    console.moveTo(3, 1);
    console.printText("START " + std::to_string(run));
    drawFrame(console);
    console.moveTo(5, 10);
    console.printText("SIDELINE TERMINAL DEMO");
    console.setColours(0, 7);
    console.moveTo(6, 10);
    console.printText(" BAR ");
    console.setColours(2, 0);
    console.moveTo(25, 1);
    console.printText("PID " + std::to_string(::getpid()));
    for (;;) {
      std::string key = console.waitKey();
      if (key == "q") return;
      if (key == "n") {
        console.moveTo(2, 1);
        console.printText("HANDED OVER");
        sideline::handOff(files, "terminal_demo");
      }
      if (key == "c") {
        showColours(console);
        continue;
      }
      if (key == "f") throw sideline::Failure("Demo failure");
      if (key == "p") {
        sideline::pauseTwoSeconds(console);
        console.moveTo(10, 5);
        console.printText("PAUSED" + std::string(14, ' '));
        continue;
      }
      if (key == std::string(1, '\0')) key += console.waitKey();
      showKey(console, key);
    }
  });
}
