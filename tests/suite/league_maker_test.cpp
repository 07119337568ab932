// The new-league generator: every file of the data folder reads back through the data layer,
// the squad fits the line-up and the hub's and the camp's lists, and a seed repeats a league.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "common/data/camp_files.h"
#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/statistics.h"
#include "suite/league/schedule.h"
#include "suite/players/names.h"
#include "suite_fixture.h"

namespace sideline::testing {
namespace {

using suite::LeagueMaker;

// Generates a league in a scratch folder for each fixture test and checks it both as values parsed
// by the loaders and as raw bytes. The maker inside the league folder still holds what it
// generated and serves as the expected side. Record files share file number 1, so each is closed
// before the next is opened on it. The later fixture tests check what the hub, the line-up and the
// schedule need of the data; the last two tests stand apart, comparing seeds and running the built
// program.
const std::vector<std::string> DataFiles = {"NAME.DAT",  "MINI.DAT",  "team.dat",  "MAST.DAT",
                                            "SCORE.DAT", "OVER.DAT",  "S-INT.DAT", "S-RUS.DAT",
                                            "S-REC.DAT", "S-PUN.DAT", "S-KIC.DAT", "S-SAC.DAT",
                                            "QBKP.DAT",  "dur.dat",   "QTRPL.DAT", "rooky.dat"};

class NewLeague : public ::testing::Test {
 protected:
  LeagueFolder league;
  Files& files = league.files;

  // Reads the squad from disk at each call, so the tests judge what was written and not what the
  // maker keeps in memory.
  Squad squad() {
    Squad s;
    loadSquad(files, s);
    return s;
  }
  LineUp lineUp() {
    LineUp l;
    loadLineUp(files, l);
    return l;
  }
};

TEST_F(NewLeague, EveryFileReadsBackThroughTheDataLayer) {
  const ClubNames names = loadClubNames(files);
  EXPECT_EQ(names.clubName, league.maker.clubNames.clubName);
  EXPECT_EQ(names.nameText2, names.nameText3 + " " + names.nameText4);
  const Squad s = squad();
  for (int p = 1; p <= SquadSize; ++p) {
    EXPECT_EQ(s[p].name, league.maker.squad[p].name);
    EXPECT_EQ(s[p].ability, league.maker.squad[p].ability);
  }
  EXPECT_EQ(lineUp()[23], 1);

  TeamStats stats;
  loadTeamStats(files, stats);
  for (int k = 1; k <= TeamStatCount; ++k) EXPECT_EQ(stats[k].seasonClub, 0);

  for (std::string_view kind : LeaderKinds) {
    files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      files.loadRecord(1, p);
      const LeaderRecord r = readLeaderRecord(files, 1);
      // One season item and one match item are sampled from each player's record.
      EXPECT_EQ(r.season.yds + r.match.no, 0) << kind << " " << p;
    }
    files.closeFile(1);
  }
  files.openRecordFile(1, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(1, p);
    EXPECT_EQ(readSackRecord(files, 1).season, 0);
  }
  files.closeFile(1);
  files.openRecordFile(1, PassingFile, PassingRecordLength);
  for (int r = 1; r <= PassingRecordCount; ++r) {
    files.loadRecord(1, r);
    // Both halves lie in one loaded record and the second call goes on where the first stopped, so
    // the season must be read before the match.
    const PassingHalf season = readPassingHalf(files, 1, passingItemCount(r));
    const PassingHalf match = readPassingHalf(files, 1, passingItemCount(r));
    EXPECT_EQ(season[1] + match[1], 0);
  }
  files.closeFile(1);

  MatchReportHeader header;
  ScoringLines lines;
  loadMatchReport(files, header, lines);
  EXPECT_EQ(header.matchStage, 0);  // no match week under way
  files.openRecordFile(1, QuartersPlayedFile, QuartersPlayedRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(1, p);
    EXPECT_EQ(readQuartersPlayed(files, 1), 0);
  }
  files.closeFile(1);

  AllParticulars particulars;
  loadParticulars(files, particulars);
  EXPECT_EQ(particulars[45].college, league.maker.particulars[45].college);
  Rookies rookies;
  // The flag is 0 while no intake is waiting; storing one turns it to 1.
  EXPECT_EQ(loadRookies(files, rookies), 0);

  files.openRecordFile(1, SeasonControlFile, SeasonControlRecordLength);
  files.loadRecord(1, FlagBRecord);
  EXPECT_EQ(readFlagB(files, 1), 0);
  files.closeFile(1);
}

TEST_F(NewLeague, FilesHaveTheirRecordCountsAndFirstBytes) {
  // Each size is record count times record length, such as 18 * 32 = 576 bytes, so a missing
  // record or a last record without its padding fails here.
  const std::map<std::string, std::size_t> sizes = {{"SCORE.DAT", 18 * 32}, {"S-INT.DAT", 45 * 50},
                                                    {"S-SAC.DAT", 45 * 16}, {"QBKP.DAT", 5 * 64},
                                                    {"dur.dat", 64},        {"QTRPL.DAT", 45 * 4}};
  for (const auto& [name, size] : sizes)
    EXPECT_EQ(league.folder.readData(name).size(), size) << name;
  // Eleven characters and the line end make 13 bytes; what follows them in the 32-byte record is
  // not compared.
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 1).substr(0, 13), "1,0,0,0,0,1\r\n");
  EXPECT_EQ(recordBytes(league.folder, "SCORE.DAT", 32, 18).substr(0, 3), "0\r\n");
  EXPECT_EQ(recordBytes(league.folder, "dur.dat", 64, 1).substr(0, 23),
            "0,0,0,0,0,0,0,0,0,0,0\r\n");
  // The length is given because a string built from the bare literal would end at the zero byte
  // that pads this 4-byte record.
  EXPECT_EQ(recordBytes(league.folder, "QTRPL.DAT", 4, 45), std::string("0\r\n\0", 4));
  EXPECT_EQ(league.folder.readData("rooky.dat"), " 0 \r\n");
  std::string teamStats;
  for (int k = 0; k < 18; ++k) teamStats += "0,0,0,0\r\n";
  EXPECT_EQ(league.folder.readData("OVER.DAT"), teamStats);
  for (const std::string& name : DataFiles) {
    const std::string bytes = league.folder.readData(name);
    // An empty file has to end the test here, since size() - 2 below would wrap around for it.
    ASSERT_FALSE(bytes.empty()) << name;
    if (name == "NAME.DAT" || name == "MINI.DAT" || name == "team.dat" || name == "MAST.DAT") {
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
      EXPECT_EQ(bytes.find("\n\n"), std::string::npos) << name;
    }
  }
}

TEST_F(NewLeague, TheSquadFitsTheLineUpAndTheHubsLists) {
  const Squad s = squad();
  const LineUp l = lineUp();
  EXPECT_EQ(s[1].position, "K");
  EXPECT_EQ(s[2].position, "P");
  std::map<std::string, int> counts;
  int returners = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    // Comparing the two truth values checks both directions: places 3 to 5 are quarterbacks, and
    // no other place is.
    EXPECT_EQ(s[p].position == "QB", p >= 3 && p <= 5) << p;
    EXPECT_TRUE(suite::knownPosition(s[p].position)) << p;
    ++counts[s[p].position];
    const std::string& code = s[p].position;
    if (code == "RB" || code == "WR" || code == "CB" || code == "S") ++returners;
  }
  EXPECT_EQ(counts.size(), 14u);
  for (const auto& [code, count] : counts) EXPECT_LE(count, 6) << code;
  EXPECT_LE(returners, 17);  // a returner list shows all but the holder, 16 rows at most

  std::set<int> starters;
  for (int slot = 1; slot <= 22; ++slot) {
    // A failed insert means one player fills two of the slots 1 to 22. The position table counts
    // from 0, hence slot - 1.
    EXPECT_TRUE(starters.insert(l[slot]).second) << "slot " << slot;
    EXPECT_EQ(s[l[slot]].position, suite::SlotPositions[slot - 1]) << "slot " << slot;
  }
  // Places 1 and 2 were checked above to be the kicker and the punter, so slots 23 and 24 go to
  // them.
  EXPECT_EQ(l[23], 1);
  EXPECT_EQ(l[24], 2);
  // These slots need a returner's position only; their players may also be among the starters.
  for (int slot = 25; slot <= 28; ++slot) {
    const std::string& code = s[l[slot]].position;
    EXPECT_TRUE(code == "RB" || code == "WR" || code == "CB" || code == "S") << slot;
  }
  // The team change's replacement list: same position, in none of slots 1 to 22.
  for (int slot = 1; slot <= 22; ++slot) {
    int candidates = 0;
    for (int p = 1; p <= SquadSize; ++p) {
      // Leaving out all starters also leaves out the slot's present holder, who shares the
      // position.
      if (s[p].position == s[l[slot]].position && starters.count(p) == 0) ++candidates;
    }
    EXPECT_LE(candidates, 6) << "slot " << slot;
  }
  // A squad place fills at most five slots, so QTRPL.DAT stays below 99 in five periods.
  std::map<int, int> slotsOf;
  for (int slot = 1; slot <= LineUpSize; ++slot) ++slotsOf[l[slot]];
  // A record of QTRPL.DAT has 4 bytes and the line end takes two, which leaves two digits and so
  // 99 as the largest count.
  for (const auto& [place, n] : slotsOf) EXPECT_LE(n * 5, 99) << place;
}

TEST_F(NewLeague, PlayersAreDistinctAndSizedForTheirPositions) {
  const Squad s = squad();
  AllParticulars particulars;
  loadParticulars(files, particulars);
  std::set<std::string> names;
  std::set<int> shirts;
  for (int p = 1; p <= SquadSize; ++p) {
    EXPECT_TRUE(names.insert(s[p].name).second) << s[p].name;
    EXPECT_LE(s[p].name.size(), 18u);
    EXPECT_GE(s[p].age, suite::YoungestPlayer);
    EXPECT_LE(s[p].age, suite::OldestPlayer);
    EXPECT_GE(s[p].ability, suite::WeakestPlayer);
    EXPECT_LE(s[p].ability, suite::StrongestPlayer);
    EXPECT_EQ(s[p].mvpPoints, 0);
    EXPECT_EQ(s[p].injuryWeeks, 0);
    const Particulars& m = particulars[p];
    const int shirt = static_cast<int>(m.shirtNumber);
    EXPECT_TRUE(shirts.insert(shirt).second) << shirt;
    EXPECT_GE(shirt, 1);
    EXPECT_LE(shirt, 99);
    const suite::PositionProfile& profile = suite::profileOf(s[p].position);
    EXPECT_GE(m.weight, static_cast<Real>(profile.lightest));
    EXPECT_LE(m.weight, static_cast<Real>(profile.heaviest));
    // Turns the feet.inches form back into inches: 6.03 gives 6 * 12 + 3 = 75. The fraction is
    // rounded because a float may hold slightly less than .03, and cutting it off would lose an
    // inch.
    const int inches = static_cast<int>(m.height) * 12 +
                       static_cast<int>(std::lround((m.height - std::floor(m.height)) * 100));
    EXPECT_GE(inches, profile.shortestInches) << m.height;
    EXPECT_LE(inches, profile.tallestInches) << m.height;
    // The range check above cannot see a wrong carry: 5.12 would also count as 72 inches. The
    // inches part must therefore stay below 12.
    EXPECT_LT(std::lround((m.height - std::floor(m.height)) * 100), 12);
  }
}

TEST_F(NewLeague, TheFirstSeasonIsScheduledAndNothingPlayed) {
  const suite::SeasonBook book = suite::loadSeasonBook(files);
  EXPECT_EQ(book.season(), 1);
  EXPECT_EQ(book.control.matchWeek, 0);
  EXPECT_EQ(book.control.flagA, 1);
  EXPECT_EQ(book.weeksPlayed(), 0);
  std::set<int> opponents;
  for (int w = 1; w <= suite::SeasonWeeks; ++w) {
    const suite::WeekRecord& week = book.weeks[w];
    // A failed insert means the same opponent was booked for two weeks.
    EXPECT_TRUE(opponents.insert(week.opponent).second) << w;
    EXPECT_NE(suite::opponentName(week.opponent), league.maker.clubNames.clubName);
    EXPECT_NE(suite::opponentName(week.opponent), "VISITORS");
    EXPECT_GE(week.strength, suite::WeakestOpponent);
    EXPECT_LE(week.strength, suite::StrongestOpponent);
  }
}

TEST(NewLeagueSeed, TheSameSeedMakesTheSameLeagueAndAnotherSeedAnother) {
  // Two separate folders with equal seeds show that a league depends on its seed and not on which
  // was made first.
  LeagueFolder first(11);
  LeagueFolder again(11);
  LeagueFolder other(12);
  for (const std::string& name : DataFiles) {
    EXPECT_EQ(first.folder.readData(name), again.folder.readData(name)) << name;
  }
  // Only files with drawn content can tell seeds apart; OVER.DAT, for one, holds the same zeros in
  // every new league.
  EXPECT_NE(first.folder.readData("MINI.DAT"), other.folder.readData("MINI.DAT"));
  EXPECT_NE(first.folder.readData("SCORE.DAT"), other.folder.readData("SCORE.DAT"));
}

TEST(NewLeagueTool, WritesALeagueIntoDataAndRefusesToWriteOverOne) {
  if (!missingProgram({"newleague"}).empty()) GTEST_SKIP() << "newleague not built";
  ScratchFolder folder;
  EXPECT_EQ(runHeadless("newleague", folder.root(), "").status, 0);
  const std::string squad = folder.readData("MINI.DAT");
  // One line for each squad player.
  EXPECT_EQ(std::count(squad.begin(), squad.end(), '\n'), 45);
  const RunResult again = runHeadless("newleague", folder.root(), "");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.errors.find("already holds a league"), std::string::npos);
  // The refused run must leave the first squad byte for byte; the status and the message alone
  // would not show that.
  EXPECT_EQ(folder.readData("MINI.DAT"), squad);
}

}  // namespace
}  // namespace sideline::testing
