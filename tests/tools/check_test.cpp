// The checker: a clean league has no findings; each kind of fault planted in a copy is found
// with its file, place and words; every truncation the damage sweep makes is a finding.
#include "tools/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

#include "common/data/match_report.h"
#include "suite/league/player_lines.h"
#include "suite/office/office_backup.h"
#include "tools/run_lock.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;
using tools::Checker;
using tools::Finding;
using tools::Severity;

// Cuts at every comma without regard for quotes, and the quotes stay in the item:
// "\"Ames\",\"QB\",22" gives "\"Ames\"", "\"QB\"" and "22". A planted text item must therefore
// bring its own quotes. An empty line gives no items at all, and a comma at the very end adds no
// empty last item.
std::vector<std::string> itemsOf(const std::string& line) {
  std::vector<std::string> items;
  std::stringstream in(line);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

// Puts back together what itemsOf took apart. The comma depends on whether the line has text yet,
// so an empty item further on keeps its place ({"1", "", "3"} gives "1,,3"), but the first item
// must not be empty or its comma is lost. No line end is added; callers supply CR LF themselves.
std::string joined(const std::vector<std::string>& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : ",") + item;
  return line;
}

// Line `row` of a comma-style text file with item `item` (1-based) replaced.
std::string withItem(const std::string& text, int row, int item, const std::string& value) {
  // The value goes in as it stands, so faults such as "7x" or a stray quote reach the file
  // unchanged. at() throws when the row has too few items, which makes a wrongly aimed case fail
  // instead of planting nothing.
  std::vector<std::string> items = itemsOf(lineOf(text, row));
  items.at(static_cast<std::size_t>(item - 1)) = value;
  return withLine(text, row, joined(items));
}

// Overwrites record r (from 1) of a file of fixed-length records and fills the rest of the record
// with zero bytes. record(t, 4, 3, "120") writes '1', '2', '0' and a zero at bytes 8 to 11. Text
// longer than the record would be cut by the resize, so nothing spills into the next one. The file
// must reach at least to the record's start, or replace throws; an empty text blanks the record.
std::string record(std::string bytes, int length, int r, std::string_view text) {
  std::string padded(text);
  padded.resize(static_cast<std::size_t>(length), '\0');
  bytes.replace(static_cast<std::size_t>((r - 1) * length), padded.size(), padded);
  return bytes;
}

// MATCHST.DAT in a form with a tally: line 1 counts the lines, each the given start and zeros
// to its 61 items. Format 2 has them after the calls, format 3 (as MATCH writes it) before.
std::string scouted(const std::string& text, std::initializer_list<std::string> starts,
                    int format = 2) {
  std::vector<std::string> first = itemsOf(lineOf(text, 1));
  first.at(0) = std::to_string(format);
  first.push_back(std::to_string(starts.size()));
  std::string tally;
  for (const std::string& start : starts) {
    std::vector<std::string> items = itemsOf(start);
    // A start gives the items that matter to the case and zeros fill the rest: "21,4,1" is club 21
    // with two counts and 58 zeros after them.
    items.resize(61, "0");
    tally += joined(items) + "\r\n";
  }
  const std::string bytes = withLine(text, 1, joined(first));
  if (format == 2) return bytes + tally;
  const std::string calls = lineOf(bytes, 5) + "\r\n";
  return bytes.substr(0, bytes.size() - calls.size()) + tally + calls;
}
// PLAYERST.DAT with lines of each kind (key items, then figures, zeros to the 35 figures) and
// line 1's last week and counts set to them.
std::string withPlayerLines(const std::string& text, int lastWeek,
                            std::initializer_list<std::string> seasons,
                            std::initializer_list<std::string> box = {},
                            std::initializer_list<std::string> underWay = {}) {
  std::vector<std::string> first = itemsOf(lineOf(text, 1));
  first.at(2) = std::to_string(lastWeek);
  std::string lines;
  std::size_t counted = 4;
  // The number beside each part is how many key items start its lines: kind, club and identity for
  // a season line; week, home, away, club and identity for a box line; week, club and identity for
  // one under way. Only the first element spells out std::pair, which gives the loop its element
  // type.
  for (const auto& [keys, part] : {std::pair{3, seasons}, {5, box}, {3, underWay}}) {
    first.at(counted++) = std::to_string(part.size());
    for (const std::string& start : part) {
      std::vector<std::string> items = itemsOf(start);
      // Keys and figures together set the length: 3 + 35 = 38 items for a season line, 40 for a
      // box line. In "1,3,46,1" the last 1 is therefore item 4, the games, while in "2,4,9,7,46,1"
      // the games are item 6.
      items.resize(static_cast<std::size_t>(keys + suite::LineItemCount), "0");
      lines += joined(items) + "\r\n";
    }
  }
  return joined(first) + "\r\n" + lines;
}

// Gives "" exactly when there are no findings, so comparing with "" asks for a clean league and
// prints whatever was found when the test fails.
std::string allLines(const std::vector<Finding>& found) {
  std::string lines;
  for (const Finding& finding : found) lines += finding.line + "\n";
  return lines;
}

// The ground the other tests stand on: they plant a fault in this same league and read the
// findings as the fault's own, which holds only while the untouched league has none.
TEST(Checker, ACleanLeagueHasNoFindings) {
  ToolsLeague league;
  EXPECT_EQ(allLines(Checker(league.folder.data()).run()), "");
}

// One fault for the table below. plant receives the whole file and returns the whole file with the
// fault in it, so it can change an item, cut the text or replace it altogether. what serves the
// failure messages alone.
struct Planted {
  std::string what;
  std::string file;
  std::function<std::string(const std::string&)> plant;
  std::string expected;  // the start of a finding, after "<data>/"
  // Stop marks what makes a program of the suite halt when it reads the file; Model marks what is
  // read but lies outside what the programs themselves write.
  Severity severity;
};

// The tally after the calls (as earlier builds wrote it) and before them (as MATCH writes it
// now) are both read whole and as MATCH wrote them.
TEST(Checker, AScoutingTallyInEitherFormIsWhole) {
  for (const int format : {2, 3}) {
    ToolsLeague league;
    const fs::path path = findEntry(league.folder.data(), "MATCHST.DAT");
    // The clubs rise from 3 to 8 because the tally must name a club once and in order; the table
    // below plants the repeated club as a fault.
    writeBytes(path, scouted(readBytes(path), {"3,1,0,2", "8,0,4"}, format));
    EXPECT_EQ(allLines(Checker(league.folder.data()).run()), "") << "format " << format;
  }
}

TEST(Checker, EachPlantedFaultIsFoundWithItsPlaceAndWords) {
  const std::vector<Planted> cases = {
      {"a number that is not one", "MINI.DAT",
       [](const std::string& t) { return withItem(t, 12, 4, "7x"); },
       "MINI.DAT:12: item 4 (ability): \"7x\" is not a number; expected a number (byte ",
       Severity::Model},
      {"an integer beyond 16 bits", "MINI.DAT",
       [](const std::string& t) { return withItem(t, 2, 3, "70000"); },
       "MINI.DAT:2: item 3 (age): \"70000\" is out of range; expected an integer of -32768 to "
       "32767",
       Severity::Stop},
      {"a position code not among the 14", "MINI.DAT",
       [](const std::string& t) { return withItem(t, 7, 2, "\"XY\""); },
       "MINI.DAT:7: item 2 (position): \"XY\" is not a position code", Severity::Model},
      {"a quarterback outside places 3 to 5", "MINI.DAT",
       [](const std::string& t) { return withItem(t, 9, 2, "\"QB\""); },
       "MINI.DAT:9: item 2 (position): \"QB\" at squad place 9; expected quarterbacks at squad "
       "places 3 to 5",
       Severity::Model},
      {"a squad cut short", "MINI.DAT",
       [](const std::string& t) { return t.substr(0, t.find(lineOf(t, 40))); },
       "MINI.DAT:40: item 1 (name): the file ends here; expected 45 rows of six items",
       Severity::Stop},
      {"line ends of LF alone", "team.dat",
       [](const std::string& t) { return withLine(t, 3, "4\n5"); },
       "team.dat:3: the line ends in LF alone; expected CR LF (byte ", Severity::Model},
      {"a line-up slot naming no squad place", "team.dat",
       [](const std::string& t) { return withLine(t, 5, "46"); },
       "team.dat:5: item 1 (slot 5): \"46\" is no squad place; expected 1 to 45 (the hub stops "
       "on it",
       Severity::Stop},
      {"more scoring lines than the hub holds", "dur.dat",
       [](const std::string& t) { return record(t, 64, 1, "2,0,0,0,0,0,0,0,7,3,29\r\n"); },
       "dur.dat:record 1: item 11 (scoringLineCount): \"29\"; expected 0 to 28 (byte 20)",
       Severity::Stop},
      {"periods played above 99", "QTRPL.DAT",
       [](const std::string& t) { return record(t, 4, 3, "120"); },
       "QTRPL.DAT:record 3: item 1 (quartersPlayed): \"120\" runs past the 4 bytes of the record",
       Severity::Model},
      {"a record never written", "S-SAC.DAT",
       [](const std::string& t) { return record(t, 16, 4, ""); },
       "S-SAC.DAT:record 4: the record is empty (zero bytes only); expected 45 records of two "
       "reals",
       Severity::Stop},
      {"a rookie intake cut short", "rooky.dat",
       [](const std::string&) {
         return std::string("1\r\n\"Ames\",\"QB\",\"Ohio\",22,70,6.02\r\n");
       },
       "rooky.dat:3: item 8 (rookie 1 weight): the file ends here; expected the rookies flag",
       Severity::Stop},
      {"a match clock past the period's length", "MATCHST.DAT",
       [](const std::string& t) { return withLine(t, 2, "1,1200,0,0,25,1,10,3,3,1,0,0"); },
       "MATCHST.DAT:2: item 2 (clock_seconds): 1200 is outside 0 to 900", Severity::Stop},
      {"a down past the fourth", "MATCHST.DAT",
       [](const std::string& t) { return withLine(t, 2, "2,600,1,2,40,5,10,3,3,1,0,0"); },
       "MATCHST.DAT:2: item 6 (down): 5 is outside 1 to 4", Severity::Stop},
      {"a match state of another format", "MATCHST.DAT",
       [](const std::string& t) { return withLine(t, 1, "9,0,0,1,0"); },
       "MATCHST.DAT: Bad file format", Severity::Stop},
      {"the calls cut in the middle of a play", "MATCHST.DAT",
       [](const std::string& t) { return withLine(t, 5, "\"S1aI\""); },
       "MATCHST.DAT:5: item 1 (calls): 4 characters, not three a play", Severity::Stop},
      {"a scouted club outside the league", "MATCHST.DAT",
       [](const std::string& t) { return scouted(t, {"21,4,1"}); },
       "MATCHST.DAT:6: item 1 (club): 21 is outside 1 to 20", Severity::Stop},
      {"a scouted club twice", "MATCHST.DAT",
       [](const std::string& t) {
         return scouted(t, {"3,1,1", "3,0,2"});
       },
       "MATCHST.DAT:7: item 1 (club): 3 comes after club 3; each club once, in order",
       Severity::Stop},
      {"a negative count of calls", "MATCHST.DAT",
       [](const std::string& t) { return scouted(t, {"5,2,-1"}); },
       "MATCHST.DAT:6: item 3 (balanced_against_inside_run): -1 is outside 0 to 9999",
       Severity::Stop},
      {"a scouted club outside the league, the tally before the calls", "MATCHST.DAT",
       [](const std::string& t) { return scouted(t, {"21,4,1"}, 3); },
       "MATCHST.DAT:5: item 1 (club): 21 is outside 1 to 20", Severity::Stop},
      {"the calls cut in the middle of a play after two scouting lines", "MATCHST.DAT",
       [](const std::string& t) {
         return scouted(withLine(t, 5, "\"S1aI\""), {"3", "5"}, 3);
       },
       "MATCHST.DAT:7: item 1 (calls): 4 characters, not three a play", Severity::Stop},
      {"a scouting line cut short", "MATCHST.DAT",
       [](const std::string& t) {
         // The 12 bytes are the CR LF and the last five ",0" items. With a new CR LF behind it,
         // the line is properly ended but has 56 of its 61 items, so the count of items is what
         // goes wrong and not the line end.
         const std::string whole = scouted(t, {"5,2,1"});
         return whole.substr(0, whole.size() - 12) + "\r\n";
       },
       "MATCHST.DAT: Input past end of file", Severity::Stop},
      {"a club of the league missing", "LEAGUE.DAT",
       [](const std::string& t) { return withItem(t, 6, 1, "6"); },
       "LEAGUE.DAT:6: item 1 (index): club 5 is missing; expected every club of the league once",
       Severity::Model},
      {"a result of the club that the season book does not have", "LEAGUE.DAT",
       [](const std::string& t) {
         return withItem(withItem(withItem(t, 22, 4, "1"), 22, 5, "21"), 22, 6, "14");
       },
       "LEAGUE.DAT:22: item 4 (played): the club's week 1 reads ", Severity::Model},
      {"points of a match not played", "LEAGUE.DAT",
       [](const std::string& t) { return withItem(t, 30, 5, "7"); },
       "LEAGUE.DAT:30: item 5 (home points): 7; expected 0 for a match not played",
       Severity::Model},
      {"a club count the office stops on", "LEAGUE.DAT",
       [](const std::string& t) { return withItem(t, 1, 2, "19"); },
       "LEAGUE.DAT:1: item 2 (clubs): 19; expected 20", Severity::Stop},
      {"a league cut inside a match", "LEAGUE.DAT",
       [](const std::string& t) { return t.substr(0, t.find(lineOf(t, 100))); },
       "LEAGUE.DAT:100: item 1 (week): Input past end of file", Severity::Stop},
      {"a number the office reads past in LEAGUE.DAT", "LEAGUE.DAT",
       [](const std::string& t) { return withItem(t, 3, 3, "8x"); },
       "LEAGUE.DAT:3: item 3 (strength): \"8x\" is not a number", Severity::Model},
      {"a club that plays twice in a week", "LEAGUE.DAT",
       [](const std::string& t) {
         return withLine(withLine(t, 22, "1,1,2,0,0,0"), 23, "1,1,3,0,0,0");
       },
       "LEAGUE.DAT:23: item 2 (home): club 1 plays twice in week 1; expected one match a week",
       Severity::Model},
      {"a closing quote lost in NAME.DAT", "NAME.DAT",
       [](const std::string&) {
         return std::string("\"HAWKS\"\r\n\"HARTFORD HAWKS\"\r\n\"HARTFORD\r\n\"HAWKS\"\r\n");
       },
       "NAME.DAT:3: item 3 (nameText3): \"HARTFORD\\r\\n\" runs over its line end",
       Severity::Model},
      {"a player's identity twice", "SQUADS.DAT",
       [](const std::string& t) { return withItem(t, 48, 3, itemsOf(lineOf(t, 47)).at(2)); },
       "SQUADS.DAT:48: item 3 (identity): 46 is another player's", Severity::Model},
      {"a squad's places out of order", "SQUADS.DAT",
       [](const std::string& t) { return withItem(t, 50, 2, "7"); },
       "SQUADS.DAT:50: item 2 (place): 7; expected club 2, place 4", Severity::Stop},
      {"a quote inside a player's name", "SQUADS.DAT",
       [](const std::string& t) { return withItem(t, 3, 4, "Ann Lee\""); },
       "SQUADS.DAT:3: item 4 (name): \"Ann Lee\"\" holds a quote; expected none", Severity::Stop},
      {"a position the match does not know", "SQUADS.DAT",
       [](const std::string& t) { return withItem(t, 3, 5, "\"XX\""); },
       "SQUADS.DAT:3: item 5 (position): \"XX\"", Severity::Model},
      {"the squads cut inside a club", "SQUADS.DAT",
       [](const std::string& t) { return t.substr(0, t.find(lineOf(t, 500))); },
       "SQUADS.DAT:500: item 1 (club): Input past end of file", Severity::Stop},
      {"the players' lines cut at a line end before the lines counted", "PLAYERST.DAT",
       [](const std::string& t) {
         const std::string whole = withPlayerLines(t, 0, {"1,3,46,1", "1,3,47,1"});
         return whole.substr(0, whole.find(lineOf(whole, 3)));
       },
       "PLAYERST.DAT:3: item 1 (kind): Input past end of file; expected a season line",
       Severity::Stop},
      {"the players' lines cut inside a box line", "PLAYERST.DAT",
       [](const std::string& t) {
         // Cutting at ",1,3," leaves "2,4,9,4,46": all five keys are there and the first figure,
         // item 6, is where the file ends.
         const std::string whole = withPlayerLines(t, 2, {}, {"2,4,9,4,46,1,3"});
         return whole.substr(0, whole.find(",1,3,"));
       },
       "PLAYERST.DAT:2: item 6 (games): Input past end of file; expected a box line",
       Severity::Stop},
      {"the players' lines of another format", "PLAYERST.DAT",
       [](const std::string& t) { return withItem(t, 1, 1, "2"); },
       "PLAYERST.DAT:1: item 1 (format): 2; expected 1", Severity::Stop},
      {"more players' lines than the close reads", "PLAYERST.DAT",
       [](const std::string& t) { return withItem(t, 1, 6, "20001"); },
       "PLAYERST.DAT:1: item 6 (box lines): 20001; expected 0 to 20000", Severity::Stop},
      {"a player's figure beyond 16 bits", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {"1,3,46,1,0,0,40000"}); },
       "PLAYERST.DAT:2: item 7 (pass_yards): Overflow", Severity::Stop},
      {"an identity no squad holds", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {"1,3,9999,1"}); },
       "PLAYERST.DAT:2: item 3 (identity): 9999 is no player of SQUADS.DAT", Severity::Model},
      {"a season line of no kind", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {"3,3,46,1"}); },
       "PLAYERST.DAT:2: item 1 (kind): 3; expected 1 (the regular season) or 2 (the playoffs)",
       Severity::Model},
      {"a player's line twice", "PLAYERST.DAT",
       [](const std::string& t) {
         // The games differ, 1 and 2, but the key is kind, club and identity, so the lines are
         // still the same player's. The finding stands on the later line and names the earlier
         // one.
         return withPlayerLines(t, 0, {"1,3,46,1", "1,3,46,2"});
       },
       "PLAYERST.DAT:3: item 1 (kind): the key of line 2 again", Severity::Model},
      {"a box line of a club outside its match", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 2, {}, {"2,4,9,7,46,1"}); },
       "PLAYERST.DAT:2: item 4 (club): 7; expected the match's home club 4 or its away club 9",
       Severity::Model},
      {"a line under way past the last week", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {}, {}, {"20,3,46,1"}); },
       "PLAYERST.DAT:2: item 1 (week): 20; expected a week of 1 to 19", Severity::Model},
      {"a team line with a player's figures", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {"1,3,0,1"}); },
       "PLAYERST.DAT:2: item 4 (games): 1 on a team line; expected 0", Severity::Model},
      {"a negative count", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {"1,3,46,1,-2"}); },
       "PLAYERST.DAT:2: item 5 (completions): -2; expected 0 or more", Severity::Model},
      {"a figure that is not an integer", "PLAYERST.DAT",
       [](const std::string& t) { return withPlayerLines(t, 0, {"1,3,46,1.5"}); },
       "PLAYERST.DAT:2: item 4 (games): \"1.5\" is not an integer; expected an integer (the "
       "week's close reads it as 2)",
       Severity::Model},
      {"players' lines out of the order of their keys", "PLAYERST.DAT",
       [](const std::string& t) {
         // Each line is good by itself; club 5 before club 3 is the fault. It belongs to the file
         // as a whole, so the finding has no line number.
         return withPlayerLines(t, 0, {"1,5,46,1", "1,3,47,1"});
       },
       "PLAYERST.DAT: read, but not as the week's close writes it", Severity::Model},
  };
  // Each case gets a league of its own, so no fault is left over to be found in the next one.
  for (const Planted& planted : cases) {
    ToolsLeague league;
    const fs::path path = findEntry(league.folder.data(), planted.file);
    writeBytes(path, planted.plant(readBytes(path)));
    const std::vector<Finding> found = Checker(league.folder.data()).run();
    // The path operator is used just to join the text: the result, words and all, is compared with
    // the findings and never opened as a file.
    const std::string expected = (league.folder.data() / planted.expected).string();
    bool seen = false;
    for (const Finding& finding : found) {
      // rfind with position 0 can match only at the start of the line, so this asks whether the
      // finding begins with the expected text.
      if (finding.line.rfind(expected, 0) == 0) {
        seen = true;
        EXPECT_EQ(finding.severity, planted.severity) << planted.what;
      }
    }
    EXPECT_TRUE(seen) << planted.what << ": expected\n  " << expected << "\nin\n"
                      << allLines(found);
    // Has to stop the test here, as front() on an empty list is undefined.
    ASSERT_FALSE(found.empty());
    // For a planted stop the first finding must be a stop as well. For a milder fault the value is
    // compared with itself and nothing is asked, because something worse may rightly stand ahead
    // of it.
    EXPECT_EQ(found.front().severity,
              planted.severity == Severity::Stop ? Severity::Stop : found.front().severity)
        << planted.what << ": worst first";
  }
}

// The fault lies in two files taken together: the same SCORE.DAT that passes on its own becomes a
// finding once the match report in dur.dat carries scores that have to be written into it.
TEST(Checker, ASeasonControlLineTheHubCannotRewriteIsAFinding) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  // This line takes 25 bytes with its CR LF, well inside the 32 of the record, so the first check
  // must stay silent. It makes sure that the later finding comes from the line to be written and
  // not from this one.
  writeBytes(data / "SCORE.DAT",
             record(readBytes(data / "SCORE.DAT"), 32, 1, "-9999,-9999,0,0,-9999,1\r\n"));
  EXPECT_EQ(allLines(Checker(data).run()), "") << "the line fits as it stands";
  writeBytes(data / "dur.dat",
             record(readBytes(data / "dur.dat"), 64, 1, "4,0,4,0,0,0,0,1,-9999,-9999,0\r\n"));
  const std::string found = allLines(Checker(data).run());
  EXPECT_EQ(found.rfind((data / "SCORE.DAT").string() +
                            ":record 1: the line written after the match or at the new season "
                            "takes 33 bytes; expected at most 32",
                        0),
            0u)
      << found;
}

// QTRPL.DAT is read only while a match is under way (the kick-off clears it first): what
// stops the hub then is a finding of the model between matches.
TEST(Checker, PeriodsPlayedStopOnlyWhileAMatchIsUnderWay) {
  // The stage is item 1 of the first record of dur.dat: 0 and -99 stand for no match under way, 2
  // and 5 for one that is. The damage to QTRPL.DAT is the same in all four cases, so the stage
  // alone decides the severity.
  const struct {
    std::string stage;
    Severity severity;
  } cases[] = {{"0", Severity::Model},
               {"-99", Severity::Model},
               {"2", Severity::Stop},
               {"5", Severity::Stop}};
  for (const auto& c : cases) {
    ToolsLeague league;
    const fs::path data = league.folder.data();
    writeBytes(data / "dur.dat",
               record(readBytes(data / "dur.dat"), 64, 1, c.stage + ",0,0,0,0,0,0,0,0,0,0\r\n"));
    // 60 bytes are 15 whole records of 4, which makes record 16 the first one not there, without a
    // torn record before it.
    writeBytes(data / "QTRPL.DAT", readBytes(data / "QTRPL.DAT").substr(0, 60));
    const std::vector<Finding> found = Checker(data).run();
    const std::string expected =
        (data / "QTRPL.DAT").string() + ":record 16: the file ends before this record";
    // Searched for by its text and not taken from the front, since the planted stage may bring
    // findings of its own.
    const auto quarters = std::find_if(found.begin(), found.end(), [&](const Finding& f) {
      return f.line.rfind(expected, 0) == 0;
    });
    ASSERT_NE(quarters, found.end()) << "stage " << c.stage << ":\n" << allLines(found);
    EXPECT_EQ(quarters->severity, c.severity) << "stage " << c.stage << ": " << quarters->line;
  }
}

TEST(Checker, TheByteOffsetIsWhereTheItemStandsInTheFile) {
  ToolsLeague league;
  const fs::path path = findEntry(league.folder.data(), "MINI.DAT");
  const std::string planted = withItem(readBytes(path), 12, 4, "7x");
  writeBytes(path, planted);
  const std::string found = allLines(Checker(league.folder.data()).run());
  // Offsets count from 0. find gives the place of the comma before the item, and one more is the 7
  // itself. The closing bracket is part of the text looked for, so offset 12 could not pass for
  // 123.
  EXPECT_NE(found.find("(byte " + std::to_string(planted.find(",7x,") + 1) + ")"),
            std::string::npos)
      << found;
}

// MINI.DAT is damaged first and also comes first by name, so neither the order of the damage nor
// the alphabet could put S-SAC.DAT at the front; severity has to.
TEST(Checker, FindingsComeWorstFirst) {
  ToolsLeague league;
  const fs::path squad = findEntry(league.folder.data(), "MINI.DAT");
  writeBytes(squad, withItem(readBytes(squad), 12, 4, "7x"));  // outside the model
  writeBytes(league.folder.data() / "S-SAC.DAT", "");          // a stop
  const std::vector<Finding> found = Checker(league.folder.data()).run();
  ASSERT_GE(found.size(), 2u);
  EXPECT_NE(found.front().line.find("S-SAC.DAT"), std::string::npos) << allLines(found);
  EXPECT_NE(found.back().line.find("MINI.DAT"), std::string::npos) << allLines(found);
}

TEST(Checker, NamesDifferingOnlyByCaseAndJournalsAreFindings) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  // The copy has the same bytes as OVER.DAT, which leaves the name as its one fault. This needs a
  // file system that tells upper from lower case; elsewhere the write would land in OVER.DAT
  // itself.
  writeBytes(data / "over.dat", readBytes(data / "OVER.DAT"));
  std::string found = allLines(Checker(data).run());
  EXPECT_NE(found.find(": OVER.DAT, over.dat differ only by letter case"), std::string::npos)
      << found;
  fs::remove(data / "over.dat");

  // A file under the log's name that is no log of ours: damaged, which no start applies, and
  // the finding says the way out rather than that the next start applies it.
  writeBytes(data / "SIDELINE.JNL", "journal");
  found = allLines(Checker(data).run());
  EXPECT_EQ(found.rfind((data / "SIDELINE.JNL").string() + ": the log is damaged", 0), 0u) << found;
  EXPECT_NE(found.find("sideline recover --set-aside"), std::string::npos) << found;
  EXPECT_EQ(found.find("the next start of a program applies them"), std::string::npos) << found;
  {
    // The log planted above is still in the folder while the lock is held, so the finding about
    // the run is looked for anywhere in the list and not at its start.
    const tools::FolderLock run(data);
    ASSERT_TRUE(run.held());
    found = allLines(Checker(data).run());
    EXPECT_NE(found.find(": a run is under way"), std::string::npos) << found;
  }
}

// Every 17th byte replaced by one of the bytes that steer the item reader, as the damage
// sweep does.
std::string junked(std::string bytes) {
  // Written as two literals because a hex escape takes in all the hex digits that follow: joined
  // up, \x1a would swallow the 9 and the E. Together they make ten bytes.
  const std::string steering =
      "-.,\"\r\n \x1a"
      "9E";
  // The steering bytes are used in turn: '-' at byte 5, '.' at 22, ',' at 39, and '-' again at 175
  // after all ten. A text of five bytes or fewer comes back unchanged, which the sweep below tests
  // for.
  for (std::size_t i = 5, k = 0; i < bytes.size(); i += 17, ++k)
    bytes[i] = steering[k % steering.size()];
  return bytes;
}

// The cuts of the damage sweep: nothing, one byte, a third, two thirds, one byte short; and
// the junked file.
TEST(Checker, EveryTruncationOfEveryFileIsAFinding) {
  // One league serves the whole sweep, with the good bytes of its files held in memory. Each
  // damaged version is written from those bytes and not from the file, so one cut never builds on
  // another.
  ToolsLeague league;
  const fs::path data = league.folder.data();
  const std::map<std::string, std::string> pristine = folderBytes(data);
  // The sixteen files of the hub's formats, MATCHST.DAT, LEAGUE.DAT, SQUADS.DAT, PLAYERST.DAT.
  ASSERT_EQ(pristine.size(), 20u);
  for (const auto& [name, bytes] : pristine) {
    const std::size_t size = bytes.size();
    // For a file of 2250 bytes the cuts are 0, 1, 750, 1500 and 2249. The last relies on the file
    // not being empty, as size - 1 would wrap round for a size of 0.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, size / 3, 2 * size / 3, size - 1}) {
      writeBytes(data / name, bytes.substr(0, cut));
      const std::string found = allLines(Checker(data).run());
      // Asks only that some finding names this file; which words it uses depends on where the cut
      // happens to fall.
      EXPECT_NE(found.find((data / name).string() + ":"), std::string::npos)
          << name << " cut to " << cut << " bytes:\n"
          << found;
    }
    if (junked(bytes) == bytes) continue;  // too short to junk
    writeBytes(data / name, junked(bytes));
    const std::string found = allLines(Checker(data).run());
    EXPECT_NE(found.find((data / name).string() + ":"), std::string::npos) << name << " junked:\n"
                                                                           << found;
    writeBytes(data / name, bytes);
  }
}

// The players' lines of a played week, as the close writes them: two players' season lines
// (a playoff line among them), a team line, the week's box score of one match and the next
// week's match under way; lost yards and a longest loss are within the model.
suite::PlayerBook playedLines(const ToolsLeague& league) {
  using suite::LineItem;
  // The identities come from the league's own squads, because an identity that SQUADS.DAT does not
  // hold would be a finding in itself.
  const auto& squads = league.maker.squads;
  const int passer = squads.clubs[4][3].id;
  const int returner = squads.clubs[9][20].id;
  suite::PlayerLine pass;
  pass[LineItem::Games] = 1;
  pass[LineItem::Completions] = 14;
  pass[LineItem::PassAttempts] = 25;
  pass[LineItem::PassYards] = 181;
  pass[LineItem::Rushes] = 2;
  // Yards may be negative where counts such as completions may not. Two rushes for -6 with a
  // longest of -1 fit together, for instance as -1 and -5.
  pass[LineItem::RushYards] = -6;
  pass[LineItem::LongestRush] = -1;
  suite::PlayerLine back;
  back[LineItem::Games] = 1;
  back[LineItem::KickReturns] = 3;
  back[LineItem::KickReturnYards] = 71;
  back[LineItem::KickReturnTouchdowns] = 1;
  // A team line records no games: a figure there would be a finding, so only the safety is set.
  suite::PlayerLine team;
  team[LineItem::Safeties] = 1;
  suite::PlayerBook book;
  book.season = league.maker.book.season();
  book.firstRookie = squads.nextId;
  // The keys are week, home, away, club and identity, and the club has to be one of the two that
  // played: here the passer is of home club 4 and the returner of away club 9.
  book.addWeek(1, false, {{{1, 4, 9, 4, passer}, pass}, {{1, 4, 9, 9, returner}, back}});
  // The playoff week has the clubs the other way round. The season lines come to four, two regular
  // and two of the playoffs, while the box lines kept are the two of this latest week alone; the
  // count of line ends in the next test rests on that.
  book.addWeek(17, true, {{{17, 9, 4, 4, passer}, pass}, {{17, 9, 4, 9, suite::TeamLineId}, team}});
  // Week 18 is the one after the last week added, as a line under way may not lie further ahead.
  book.underWay[{18, 4, passer}] = pass;
  return book;
}

// Every cut at a line end (and to nothing) before the lines the counts promise stops the
// close: "Input past end of file"; every other cut of the sweep and the junked file are
// findings too.
TEST(Checker, EveryCutOfThePlayersLinesIsAFinding) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  const fs::path path = findEntry(data, suite::PlayerLinesFile);
  const std::string whole = suite::playerLinesText(playedLines(league));
  writeBytes(path, whole);
  // The uncut text must pass first. Otherwise the findings below could come from the lines
  // themselves and would prove nothing about the cuts.
  ASSERT_EQ(allLines(Checker(data).run()), "") << whole;
  // Collects the offsets at which a line starts, 0 among them. The end of the last line is left
  // out, since cutting there would leave the file whole. The text must end in CR LF for the loop
  // to stop properly: a search that found nothing would give npos, and npos + 2 wraps round to 1.
  std::vector<std::size_t> lineEnds = {0};
  for (std::size_t end = whole.find("\r\n"); end + 2 < whole.size();
       end = whole.find("\r\n", end + 2))
    lineEnds.push_back(end + 2);
  // Nothing, then line 1, four season lines, two box lines: all but the line under way.
  ASSERT_EQ(lineEnds.size(), 8u);
  for (const std::size_t cut : lineEnds) {
    writeBytes(path, whole.substr(0, cut));
    const std::vector<Finding> found = Checker(data).run();
    // One and the same finding has to be a stop, name this file and carry the words; three
    // findings with one property each would not do.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const Finding& f) {
                              return f.severity == Severity::Stop &&
                                     f.line.rfind(path.string() + ":", 0) == 0 &&
                                     f.line.find(": Input past end of file; expected ") !=
                                         std::string::npos;
                            }))
        << "cut to " << cut << " bytes:\n"
        << allLines(found);
  }
  const std::size_t size = whole.size();
  // These cuts may fall in the middle of a number, where the shortened line can still be read, so
  // any finding for the file is enough here.
  for (const std::size_t cut : {std::size_t{1}, size / 3, 2 * size / 3, size - 1}) {
    writeBytes(path, whole.substr(0, cut));
    const std::string found = allLines(Checker(data).run());
    EXPECT_NE(found.find(path.string() + ":"), std::string::npos) << "cut to " << cut << ":\n"
                                                                  << found;
  }
  writeBytes(path, junked(whole));
  const std::string found = allLines(Checker(data).run());
  EXPECT_NE(found.find(path.string() + ":"), std::string::npos) << "junked:\n" << found;
}

// Without the file the close makes it afresh: a finding of the model, saying so, and no other.
TEST(Checker, PlayersLinesMissingAreAGentleFinding) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  fs::remove(findEntry(data, suite::PlayerLinesFile));
  const std::vector<Finding> found = Checker(data).run();
  ASSERT_EQ(found.size(), 1u) << allLines(found);
  EXPECT_EQ(found[0].severity, Severity::Model);
  // Compared as a whole line, not by its start, so a change of wording in the checker shows up
  // here. No line or item is named, there being no text to point into.
  EXPECT_EQ(found[0].line, (data / "PLAYERST.DAT").string() +
                               ": the file is missing; expected the players' lines (the next "
                               "week's close makes them afresh, none yet for the season)");
}

// A link in the data folder is a stop (the programs never follow one), and a backup leaves it
// out rather than copying what it names; a folder where LEAGUE.DAT should be is a stop too.
TEST(Checker, ALinkInTheDataFolderIsAStopAndNoBackupCopiesThroughIt) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  const fs::path outside = league.folder.root() / "elsewhere.dat";
  // The good file is moved outside the data folder and linked back, so reading through the link
  // would find nothing wrong. The finding can only be about the link itself.
  fs::rename(data / "QTRPL.DAT", outside);
  fs::create_symlink(outside, data / "QTRPL.DAT");
  const std::string found = allLines(Checker(data).run());
  EXPECT_NE(found.find((data / "QTRPL.DAT").string() + ": a link; expected a file"),
            std::string::npos)
      << found;
  // A folder in the league's place is no missing file the office makes again: it stops there.
  fs::create_directory(data / "LEAGUE.DAT.tmp");
  // LEAGUE.DAT has to leave first, because a folder cannot be renamed onto a file that exists.
  fs::rename(data / "LEAGUE.DAT", league.folder.root() / "league.kept");
  fs::rename(data / "LEAGUE.DAT.tmp", data / "LEAGUE.DAT");
  const std::vector<Finding> withFolder = Checker(data).run();
  EXPECT_TRUE(std::any_of(withFolder.begin(), withFolder.end(), [&](const Finding& f) {
    return f.severity == Severity::Stop &&
           f.line.find("LEAGUE.DAT: Path/File access error (not a file)") != std::string::npos;
  })) << allLines(withFolder);
  // remove takes away the folder, which is empty, and the real file returns to its place, so the
  // snapshot below is taken with the link as the one thing out of order.
  fs::remove(data / "LEAGUE.DAT");
  fs::rename(league.folder.root() / "league.kept", data / "LEAGUE.DAT");
  const std::string taken = suite::takeSnapshot(data, "links");
  EXPECT_FALSE(fs::exists(suite::snapshotsOf(data) / taken / "QTRPL.DAT"));
  // Shows that the copying went on past the link; without this check a snapshot with nothing in it
  // would pass too.
  EXPECT_TRUE(fs::exists(suite::snapshotsOf(data) / taken / "MINI.DAT"));
}

TEST(Checker, TheCheckerChangesNoByteAndMakesNoFile) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  // Taken away before the bytes are noted down, so a checker that made the file again would show
  // as an extra name in the comparison at the end.
  fs::remove(data / "QBKP.DAT");
  const auto before = folderBytes(data);
  const std::string found = allLines(Checker(data).run());
  EXPECT_NE(found.find("QBKP.DAT: the file is missing"), std::string::npos) << found;
  EXPECT_EQ(folderBytes(data), before);
}

// A record file longer than its fixed number of records: one finding, the first record past
// the last and its byte; a file of exactly its records has none.
TEST(Checker, RecordsPastAFilesFixedCountAreAFinding) {
  // Length and count multiply to the size of a full file: QBKP.DAT has 5 records of 64 bytes, so a
  // sixth starts at byte 320 and the finding reads "record 6" and "byte 320".
  const struct {
    std::string file;
    int length;
    int records;
  } cases[] = {
      {"S-RUS.DAT", 50, 45}, {"S-KIC.DAT", 50, 45}, {"S-SAC.DAT", 16, 45}, {"QBKP.DAT", 64, 5},
      {"QTRPL.DAT", 4, 45},  {"dur.dat", 64, 29},   {"SCORE.DAT", 32, 18},
  };
  for (const auto& c : cases) {
    ToolsLeague league;
    const fs::path data = league.folder.data();
    std::string bytes = readBytes(data / c.file);
    // Brings the file to exactly its full size, filling up with zero bytes where it was shorter,
    // so the record added next is the first one past the end.
    bytes.resize(static_cast<std::size_t>(c.length * c.records), '\0');
    writeBytes(data / c.file, bytes);
    EXPECT_EQ(allLines(Checker(data).run()), "") << c.file << " of exactly its records";
    // One more record, a copy of the first.
    writeBytes(data / c.file, bytes + bytes.substr(0, static_cast<std::size_t>(c.length)));
    const std::vector<Finding> found = Checker(data).run();
    ASSERT_EQ(found.size(), 1u) << c.file << ":\n" << allLines(found);
    // A severity of its own, neither Stop nor Model, for bytes behind a file that is otherwise
    // complete.
    EXPECT_EQ(found[0].severity, Severity::Surplus);
    EXPECT_EQ(found[0].line, (data / c.file).string() + ":record " + std::to_string(c.records + 1) +
                                 ": 1 record past the last (byte " +
                                 std::to_string(c.length * c.records) + "); expected " +
                                 std::to_string(c.records) + " records of " +
                                 std::to_string(c.length) + " bytes");
  }
}

// The edges: a file cut exactly at the end of a record, the overtime period's scoring lines,
// and a misplaced row found once, not once for every row after it.
TEST(Checker, TheBoundariesOfTheFormats) {
  ToolsLeague league;
  const fs::path data = league.folder.data();
  const std::string rushing = readBytes(data / "S-RUS.DAT");
  // 44 records of 50 bytes leave 2200, a clean edge: record 45 is absent altogether and not torn,
  // and the wording has to say so.
  writeBytes(data / "S-RUS.DAT", rushing.substr(0, 44 * 50));
  std::vector<Finding> found = Checker(data).run();
  ASSERT_EQ(found.size(), 1u) << allLines(found);
  EXPECT_EQ(found[0].line,
            (data / "S-RUS.DAT").string() +
                ":record 45: the file ends before this record; expected 45 records of eight "
                "integers");
  EXPECT_EQ(found[0].severity, Severity::Stop);
  writeBytes(data / "S-RUS.DAT", rushing);

  const std::string report = readBytes(data / "dur.dat");
  // The last item announces two scoring lines, which go into records 2 and 3. Their first
  // character is the period: 5, the overtime, is accepted and 6 is not, and the single finding
  // shows that record 2 passed.
  std::string lines = record(report, 64, 1, "2,0,0,0,0,0,0,0,7,3,2\r\n");
  lines = record(lines, 64, 2, "\"5 CLUB FIELD GOAL 24\"\r\n");
  writeBytes(data / "dur.dat", record(lines, 64, 3, "\"6 CLUB FIELD GOAL 30\"\r\n"));
  found = Checker(data).run();
  ASSERT_EQ(found.size(), 1u) << allLines(found);
  EXPECT_EQ(found[0].line.rfind((data / "dur.dat").string() +
                                    ":record 3: item 1 (scoring line): \"6 CLUB FIELD GOAL "
                                    "30\" names no period; expected 1 to 5",
                                0),
            0u)
      << found[0].line;
  writeBytes(data / "dur.dat", report);

  // Row 3 joined to row 2: every row after it stands a line early, one finding says so.
  const std::string squad = readBytes(data / "MINI.DAT");
  const std::size_t end = squad.find("\r\n", squad.find("\r\n") + 2);
  writeBytes(data / "MINI.DAT", squad.substr(0, end) + "," + squad.substr(end + 2) + "\r\n");
  found = Checker(data).run();
  ASSERT_EQ(found.size(), 1u) << allLines(found);
  EXPECT_NE(found[0].line.find("row 3 starts on line 2; expected one row a line"),
            std::string::npos)
      << found[0].line;
}

}  // namespace
}  // namespace sideline::testing
