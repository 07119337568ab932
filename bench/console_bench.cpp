// The console's costs: a full screen printed through printUsing, a full redraw of the
// terminal backend, and the bytes the backend sends for one changed cell and for a whole
// screen (rendered into a file standing in for the terminal).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/devices/terminal_device.h"

namespace sideline {
namespace {

void printFullScreen(Console& console) {
  console.clearRows(1, 25);
  for (int row = 1; row <= 25; ++row) {
    console.moveTo(row, 1);
    console.printUsing("\\          \\ ####.# % ###  ##.## ",
                       {std::string("PLAYER NAME"), Real(66.666f), row, Real(4.25f)});
    console.printUsing("\\        \\ #####.##",
                       {std::string("FIGURES"), static_cast<Real>(row) * 3.5f});
  }
}

void BM_PrintUsingFullScreen(benchmark::State& state) {
  ScriptedDevice device("");
  Console console(device);
  for (auto _ : state) {
    printFullScreen(console);
    benchmark::DoNotOptimize(console.screen());
  }
}
BENCHMARK(BM_PrintUsingFullScreen);

// An 80 by 25 terminal: curses takes the size from the environment when it is set.
std::FILE* openQuietInput() {
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  return std::fopen("/dev/null", "r");
}

// A terminal backend that writes into a temporary file; bytes() is what it has sent so far.
// Given a file, it writes there too, as the next program of a hand-off does.
class FileTerminal {
 public:
  explicit FileTerminal(std::FILE* shared = nullptr)
      : in_(openQuietInput()),
        out_(shared ? shared : std::tmpfile()),
        owned_(shared == nullptr),
        device_(in_, out_, "xterm-256color", std::nullopt),
        console_(device_) {}
  ~FileTerminal() {
    std::fclose(in_);
    if (owned_) std::fclose(out_);
  }
  long bytes() const {
    std::fflush(out_);
    struct stat status {};
    ::fstat(fileno(out_), &status);
    return static_cast<long>(status.st_size);
  }
  Console& console() { return console_; }
  TerminalDevice& device() { return device_; }

 private:
  std::FILE* in_;
  std::FILE* out_;
  bool owned_;
  TerminalDevice device_;
  Console console_;
};

void BM_TerminalRedraw(benchmark::State& state) {
  FileTerminal terminal;
  printFullScreen(terminal.console());
  terminal.device().refresh();
  for (auto _ : state) terminal.device().redraw();
}
BENCHMARK(BM_TerminalRedraw);

void BM_TerminalBytesOneCell(benchmark::State& state) {
  FileTerminal terminal;
  printFullScreen(terminal.console());
  long sent = 0;
  long changes = 0;
  for (auto _ : state) {
    const long before = terminal.bytes();
    terminal.console().moveTo(12, 40);
    terminal.console().printText(changes % 2 ? "x" : "y");
    terminal.device().refresh();
    sent += terminal.bytes() - before;
    ++changes;
  }
  state.counters["bytes_per_change"] = static_cast<double>(sent) / static_cast<double>(changes);
}
BENCHMARK(BM_TerminalBytesOneCell);

void BM_TerminalBytesFullScreen(benchmark::State& state) {
  FileTerminal terminal;
  long sent = 0;
  long screens = 0;
  for (auto _ : state) {
    const long before = terminal.bytes();
    terminal.console().setColours(screens % 2 ? 2 : 6, 0);
    printFullScreen(terminal.console());
    terminal.device().refresh();
    sent += terminal.bytes() - before;
    ++screens;
  }
  state.counters["bytes_per_screen"] = static_cast<double>(sent) / static_cast<double>(screens);
}
BENCHMARK(BM_TerminalBytesFullScreen);

// A hand-off in the terminal: the next program takes the screen over and changes one cell.
// Counted: what the next program sends from its start to that change on the terminal.
void BM_TerminalBytesHandOff(benchmark::State& state) {
  std::FILE* out = std::tmpfile();
  long sent = 0;
  long handOffs = 0;
  for (auto _ : state) {
    long before = 0;
    {
      FileTerminal previous(out);
      printFullScreen(previous.console());
      previous.console().handOver();
      before = previous.bytes();
      FileTerminal next(out);
      next.console().moveTo(12, 40);
      next.console().printText(handOffs % 2 ? "x" : "y");
      next.device().refresh();
      sent += next.bytes() - before;
    }
    ++handOffs;
  }
  std::fclose(out);
  state.counters["bytes_per_hand_off"] = static_cast<double>(sent) / static_cast<double>(handOffs);
}
BENCHMARK(BM_TerminalBytesHandOff);

}  // namespace
}  // namespace sideline
