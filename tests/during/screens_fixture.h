// The rig of the screen tests: a Hub on an in-memory console with a scratch data folder, a
// device that keeps every screen it was shown, fixture squads and the bytes of the
// statistics files the screens read.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/console/console.h"
#include "common/devices/scripted_device.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "during/hub.h"
#include "support/test_support.h"

namespace sideline::testing {

// A scripted device that records every screen it is shown.
class RecordingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  void present(const Screen& screen) override { shown.push_back(screen); }
  std::vector<Screen> shown;
};

inline std::string rowOf(const Screen& screen, int row) {
  std::string text;
  for (const Cell& cell : screen.cells[static_cast<std::size_t>(row - 1)])
    text += static_cast<char>(cell.character);
  return text;
}

// A record file of `count` records of `length` bytes: each record's text (CR LF added), the
// rest of the record zero bytes; records not given hold `otherwise`.
inline std::string recordFile(int length, int count, const std::map<int, std::string>& records,
                              std::string_view otherwise) {
  std::string bytes;
  for (int r = 1; r <= count; ++r) {
    auto found = records.find(r);
    std::string text = (found == records.end() ? std::string(otherwise) : found->second) + "\r\n";
    text.resize(static_cast<std::size_t>(length), '\0');
    bytes += text;
  }
  return bytes;
}

// A leader file: the match half (No, Yds, LG, TD) of the squad places given, season halves 9s
// so that a reader that kept the wrong half would show them.
inline std::string leaderFile(const std::map<int, std::array<int, 4>>& match) {
  std::map<int, std::string> records;
  for (const auto& [place, m] : match)
    records[place] = "9,99,9,9," + std::to_string(m[0]) + "," + std::to_string(m[1]) + "," +
                     std::to_string(m[2]) + "," + std::to_string(m[3]);
  return recordFile(50, 45, records, "9,99,9,9,0,0,0,0");
}

// S-SAC.DAT: the match sacks of the squad places given, as written texts ("1.5", ".5").
inline std::string sackFile(const std::map<int, std::string>& match) {
  std::map<int, std::string> records;
  for (const auto& [place, s] : match) records[place] = "7," + s;
  return recordFile(16, 45, records, "7,0");
}

struct ScreenRig {
  explicit ScreenRig(std::string keys = "x")
      : device(std::move(keys)), console(device), files(folder.data()), hub(console, files) {
    fillHub(hub);
    console.setColours(2, 0);  // as the main menu leaves them
  }

  // The club, the squad ("Player p", all LB) and the line-up (slot s holds place s).
  static void fillHub(Hub& hub) {
    hub.clubNames = {"Lakeside FC", "LAKESIDE", "Lakeside Lions", "Season"};
    hub.quarterNames = {"FIRST", "SECOND", "THIRD", "FOURTH", "OVERTIME"};
    for (int p = 1; p <= 45; ++p) {
      hub.squad[p] = {"Player " + std::to_string(p), "LB", static_cast<Int>(20 + p % 10), 60, 0, 0};
    }
    for (int s = 1; s <= 28; ++s) hub.lineUp[s] = static_cast<Int>(s);
  }

  // The characters of columns first..first+length-1 of a row.
  std::string text(int row, int first, int length) const {
    return console.rowText(row).substr(static_cast<std::size_t>(first - 1),
                                       static_cast<std::size_t>(length));
  }
  // The colour pair of a cell as "foreground/background".
  std::string colours(int row, int column) const {
    const Cell& c = console.cell(row, column);
    return std::to_string(c.foreground) + "/" + std::to_string(c.background);
  }
  bool blank(int row, int first, int last) const {
    return text(row, first, last - first + 1) == std::string(last - first + 1, ' ');
  }
  // Whether some screen shown during the run held text at row, column.
  bool everShown(int row, int column, std::string_view wanted) const {
    for (const Screen& screen : device.shown)
      if (rowOf(screen, row).substr(static_cast<std::size_t>(column - 1), wanted.size()) == wanted)
        return true;
    return false;
  }

  ScratchFolder folder;
  RecordingDevice device;
  Console console;
  Files files;
  Hub hub;
};

// The frame's sides and top corners: nothing the screen printed ran over them (a line end or
// a tabTo past its column would carry blanks onto the next row's column 2).
inline void expectFrameSides(const ScreenRig& rig) {
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 2, 1)[0]), 218);
  EXPECT_EQ(static_cast<unsigned char>(rig.text(4, 79, 1)[0]), 191);
  for (int row = 5; row <= 23; ++row) {
    EXPECT_EQ(static_cast<unsigned char>(rig.text(row, 2, 1)[0]), 179) << row;
    EXPECT_EQ(static_cast<unsigned char>(rig.text(row, 79, 1)[0]), 179) << row;
    EXPECT_TRUE(rig.blank(row, 1, 1)) << row;
    EXPECT_TRUE(rig.blank(row, 80, 80)) << row;
  }
}

// The frame's bottom edge with the closing prompt over it, as every screen ends.
inline void expectClosingPrompt(const ScreenRig& rig) {
  EXPECT_EQ(rig.text(24, 27, 27), " Press any key to continue ");
  EXPECT_EQ(rig.colours(24, 27), "0/7");
  EXPECT_EQ(static_cast<unsigned char>(rig.text(24, 2, 1)[0]), 192);
  EXPECT_EQ(static_cast<unsigned char>(rig.text(24, 79, 1)[0]), 217);
  EXPECT_TRUE(rig.blank(25, 1, 80));
  EXPECT_EQ(rig.device.keysLeft(), 0u);
  expectFrameSides(rig);
}

}  // namespace sideline::testing
