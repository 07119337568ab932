// The built `during`, headless, through every option of the during-the-match menu on one data
// folder: each screen shows, and no data file changes by a byte.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "during/hub_fixture.h"
#include "support/tmux_session.h"

namespace sideline::hubtest {
namespace {

// A match under way with something on every screen.
League matchUnderWay() {
  League league;
  league.header = "2,0,0,0,0,0,0,0,10,7,3";
  league.scoringLines = {{1, "1 Player 06 12 yard run"},
                         {2, "2 Opponents 30 yard field goal"},
                         {3, "2 Player 09 40 yard pass from Player 03"}};
  // The four figures differ from row to row: the first row holds 1, 2, 0, 0 and the last 18, 19,
  // 51, 34.
  for (int k = 0; k < 18; ++k) {
    league.teamStats[static_cast<std::size_t>(k)] = {k + 1, k + 2, 3 * k, 2 * k};
  }
  // The first four figures are the season half and the last four the match half, so this match has
  // 9 rushes for 61 yards, the longest 22, and one touchdown.
  league.leaders["RUS"] = {{6, "1,2,3,4,9,61,22,1"}};
  league.leaders["REC"] = {{9, "0,0,0,0,4,70,40,1"}};
  league.leaders["INT"] = {{14, "0,0,0,0,1,15,15,0"}};
  league.leaders["PUN"] = {{10, "0,0,0,0,2,18,12,0"}};
  league.leaders["KIC"] = {{11, "0,0,0,0,3,66,30,0"}};
  // The season figure comes first, then the match figure, which may be a fraction written without
  // its leading zero.
  league.sacks = {{15, "2,1.5"}, {16, "0,.5"}};
  league.passing[0] = "5,9,60,1,0,12,20,145,1,2";
  league.passing[3] = "0,0,0,0,0,1,1,1,1,40";
  league.passing[4] = "0,0,0,0,0,0,4,170,52,1,20,0";
  return league;
}

bool shows(const HeadlessRun& run, const std::string& text) {
  // The text may stand on any of the 25 rows but must lie within one; a text broken across two
  // rows is not found.
  for (int r = 1; r <= 25; ++r)
    if (run.row(r).find(text) != std::string::npos) return true;
  return false;
}

TEST(HubScreens, EveryOptionShowsItsScreenAndWritesNothing) {
  ScratchFolder folder;
  matchUnderWay().write(folder);
  const auto before = dataFiles(folder);

  const struct {
    std::string keys;
    std::string shown;
  } options[] = {
      {"a", "T E A M   C H A N G E"},
      {"b", " FIRST QUARTER "},
      {"c", "Match Statistics"},
      {"d", " Lakeside PASSING STATISTICS "},
      {"e", " RECEIVING"},
      {"f", "   SACKS"},
      {"g", " KICK-OFF RETURNS"},
  };
  // Each option gets a run of its own on the same folder, so a failure points to one screen. The
  // keys here are small letters and those of the walk below are capitals, which covers both cases.
  for (const auto& option : options) {
    const HeadlessRun run = runDuring(folder, option.keys);
    EXPECT_EQ(run.result.status, 3) << option.keys;
    ASSERT_TRUE(run.screen.has_value());
    EXPECT_TRUE(shows(run, option.shown)) << option.keys;
  }

  // The whole walk, a line-up change included: every key taken where it belongs brings the
  // run to the last screen's prompt, and one key more back to the menu.
  const HeadlessRun toLast = runDuring(folder, "AWB\rBxCxDxExFxG");
  EXPECT_EQ(toLast.result.status, 3);
  EXPECT_TRUE(shows(toLast, " KICK-OFF RETURNS"));
  const HeadlessRun walk = runDuring(folder, "AWB\rBxCxDxExFxGx");
  EXPECT_EQ(walk.result.status, 3);
  EXPECT_TRUE(shows(walk, "M E N U   O F   O P T I O N S"));
  EXPECT_EQ(folder.ranLog(), "");
  // One comparison at the end covers the single runs and both walks, since they share the folder.
  EXPECT_EQ(dataFiles(folder), before);
}

// `during` in an 80 by 25 tmux window.
std::string hubCommand(const ScratchFolder& folder) {
  // The sleep follows a semicolon, so it runs however the program ends and keeps the window open
  // long enough for its last output to be read. The quotes let the paths contain blanks.
  return "cd '" + folder.root().string() + "' && " + testing::TerminalEnvironment + " '" +
         SIDELINE_BIN_DIR "/during'; sleep 60";
}

// The box glyphs take several bytes each in UTF-8, so the string constructor that repeats a single
// char cannot build these lines.
std::string repeated(const std::string& glyph, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += glyph;
  return text;
}

// The colour sequence must stand directly before the text. A text shown in other colours, or with
// another sequence in between, does not match.
bool containsAfterColours(const std::vector<std::string>& lines, const std::string& colours,
                          const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(colours + text) != std::string::npos) return true;
  return false;
}

TEST(HubScreens, InATerminalEachScreenShowsItsBoxAndColours) {
  if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder folder;
  matchUnderWay().write(folder);
  for (const char* program : {"MATCH", "ROUNDUP", "OFFICE"}) folder.addRecorder(program);
  const auto before = dataFiles(folder);
  testing::TmuxSession session(hubCommand(folder));
  // The menu must be up before the first key is sent, and the loop below waits for it again after
  // each screen, so no key goes out while the previous screen is still showing.
  ASSERT_TRUE(session.waitForText("M E N U   O F   O P T I O N S"));

  const std::string blackOnGrey = "\x1b[30m\x1b[47m";
  const struct {
    const char* key;
    std::string shown;  // a text of the screen, in its colours
    std::string colours;
    const char* leave;
  } screens[] = {
      {"A", std::string(11, ' ') + "OFFENSE", blackOnGrey, "Enter"},
      {"B", " FIRST QUARTER ", blackOnGrey, "x"},
      {"C", "TOTAL NET YARDS", "\x1b[33m", "x"},
      {"D", " Lakeside PASSING STATISTICS ", blackOnGrey, "x"},
      {"E", " RUSHING", blackOnGrey, "x"},
      {"F", "   SACKS", blackOnGrey, "x"},
      {"G", " KICK-OFF RETURNS", blackOnGrey, "x"},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.key);
    session.send(screen.key);
    ASSERT_TRUE(session.waitForText(screen.shown));
    const std::vector<std::string> plain = session.rows();
    // Index 3 is screen row 4. The four bytes compared are one blank and a three-byte corner
    // glyph, which puts the corner in column 2. Byte offsets no longer equal columns after such a
    // glyph, so the right-hand corners are searched for instead.
    EXPECT_EQ(plain[3].substr(0, 4), " \u250C");
    EXPECT_NE(plain[3].find("\u2510"), std::string::npos);
    EXPECT_EQ(plain[12].substr(0, 4), " \u2502");
    EXPECT_EQ(plain[23].substr(0, 4), " \u2514");
    EXPECT_NE(plain[23].find("\u2518"), std::string::npos);
    const std::vector<std::string> coloured = session.rows(true);
    EXPECT_TRUE(containsAfterColours(coloured, screen.colours, screen.shown));
    // The team change screen is left with Enter rather than any key, so the closing prompt is not
    // expected on it.
    if (std::string(screen.key) != "A") {
      // The corner is in column 2, 24 dashes fill columns 3 to 26, the 27 characters of the prompt
      // reach column 53, and 25 dashes lead to the corner in column 79.
      EXPECT_EQ(plain[23], " \u2514" + repeated("\u2500", 24) + " Press any key to continue " +
                               repeated("\u2500", 25) + "\u2518");
      EXPECT_TRUE(containsAfterColours(coloured, blackOnGrey, " Press any key to continue "));
    }
    session.send(screen.leave);
    ASSERT_TRUE(session.waitForText("M E N U   O F   O P T I O N S"));
  }
  EXPECT_EQ(dataFiles(folder), before);
}

}  // namespace
}  // namespace sideline::hubtest
