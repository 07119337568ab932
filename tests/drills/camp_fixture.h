// Fixture files of the training camp (NAME.DAT, MINI.DAT, MAST.DAT, rooky.dat) built from
// plain rows, and a camp on the in-memory console over a scratch data folder.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/files/files.h"
#include "drills/camp.h"
#include "support/test_support.h"

namespace sideline::testing {

struct SquadRow {
  std::string name;
  std::string position;
  int age = 0;
  int ability = 0;
  int mvpPoints = 0;
  int injuryWeeks = 0;
  int shirtNumber = 0;
  std::string college;
  std::string height;  // as the file holds it, e.g. "1.85"
  int weight = 0;
};

struct RookieRow {
  std::string name;
  std::string position;
  std::string college;
  int age = 0;
  int ability = 0;
  std::string height;
  int weight = 0;
};

// 45 players: QB at places 3 to 5, five WR, six LB, one K and one P among them.
std::vector<SquadRow> defaultSquad();
// 12 rookies, each of a different position.
std::vector<RookieRow> defaultRookies();

std::string nameDat(const std::string& club, const std::string& text3, const std::string& text4);
std::string miniDat(const std::vector<SquadRow>& squad);
std::string mastDat(const std::vector<SquadRow>& squad);
std::string rookyDat(int flag, const std::vector<RookieRow>& rookies);

// Writes the four camp files; an empty rookie list writes the exhausted form " 0 ".
void writeCampFiles(const ScratchFolder& folder, const std::vector<SquadRow>& squad,
                    const std::vector<RookieRow>& rookies, const std::string& text3 = "BAY",
                    const std::string& text4 = "HARBOUR");

// The places (1-based) of the squad players of a position, in place order.
std::vector<int> placesOf(const std::vector<SquadRow>& squad, const std::string& position);

// A scripted device that also notes where the cursor stood after every screen change, so a
// test can see the line ends that leave no mark on the cells, and when a text first stood in
// a row, so a test can see the pauses between the pieces of a screen.
class TracingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  double clockSeconds() override {
    lastReading_ = ScriptedDevice::clockSeconds();
    return lastReading_;
  }
  void present(const Screen& screen) override {
    cursorTrace.emplace_back(screen.cursorRow, screen.cursorColumn);
    if (!recordRows) return;
    for (std::size_t row = 0; row < ScreenRows; ++row) {
      std::string text(ScreenColumns, ' ');
      for (std::size_t column = 0; column < ScreenColumns; ++column) {
        text[column] = static_cast<char>(screen.cells[row][column].character);
      }
      auto& history = rowHistory_[row];
      if (history.empty() || history.back().first != text) {
        history.emplace_back(std::move(text), lastReading_);
      }
    }
  }
  // How often the cursor stood at (row, column) since the trace was last cleared.
  int timesAt(int row, int column) const {
    int times = 0;
    for (const auto& at : cursorTrace) times += at == std::pair{row, column} ? 1 : 0;
    return times;
  }
  // The last clock reading the program had made when text first stood at (row, column);
  // -1 when it never did, or when recordRows was off.
  double firstShown(int row, int column, const std::string& text) const {
    for (const auto& [shown, clock] : rowHistory_[static_cast<std::size_t>(row - 1)]) {
      if (shown.compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0) return clock;
    }
    return -1;
  }
  std::vector<std::pair<int, int>> cursorTrace;
  bool recordRows = false;  // the row texts are noted only when a test asks

 private:
  double lastReading_ = 0;
  std::array<std::vector<std::pair<std::string, double>>, ScreenRows> rowHistory_;
};

// A camp on a scripted console; the console starts as a program's does.
struct CampRun {
  CampRun(const ScratchFolder& folder, std::string keys, double startClock = 36000.0)
      : device(std::move(keys), startClock),
        console(device),
        files(folder.data()),
        camp(console, files) {}
  TracingDevice device;
  Console console;
  Files files;
  Camp camp;

  // Start-up and the camp screen, as the program begins.
  void begin() {
    camp.startUp();
    camp.drawCampScreen();
  }
  std::string text(int row, int column, int length) const {
    return console.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                       static_cast<std::size_t>(length));
  }
  std::string row(int r) const { return console.rowText(r); }
};

// Text trimmed of blanks at its end.
std::string trimmed(std::string text);

}  // namespace sideline::testing
