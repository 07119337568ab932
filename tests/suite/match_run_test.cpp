// MATCH as the hub starts it: what a period leaves in every file (match and season halves
// alike), periods adding up, the end of the match, and records that stay within their lengths.
#include <gtest/gtest.h>

#include "common/data/match_report.h"
#include "common/data/season_control.h"
#include "common/data/statistics.h"
#include "suite/match/match.h"
#include "suite_fixture.h"
#include "tests/during/burst_device.h"

namespace sideline::testing {
namespace {

using suite::Match;

// Drives MATCH the way the hub does. A test writes the report header into dur.dat, runs a Match on
// the league's files and then reads the files back to compare them with the figures the Match
// object still holds. The file helpers open their file as number 1 and close it again, so a test
// must not call them while it has file 1 open itself.
class MatchRun : public ::testing::Test {
 protected:
  LeagueFolder league;
  // Bound to the folder's files, so it has to be declared after league: members are initialised in
  // the order they are declared.
  Files& files = league.files;

  // Both changes are made to the book in memory and reach MATCH only through the store at the end.
  // Match week 1 is the week that the tests' own match states are made for.
  void SetUp() override {
    suite::SeasonBook book = suite::loadSeasonBook(files);
    book.control.matchWeek = 1;
    suite::setFlag(book, suite::LetMatchesRun, true);  // one key after each period
    suite::storeSeasonControl(files, book.control);
  }

  // dur.dat record 1 as the hub leaves it when it starts or continues a period.
  void setReport(MatchReportHeader header) {
    files.openRecordFile(1, MatchReportFile, MatchReportRecordLength);
    // The record is loaded before the header is written over it, so that storing it does not put
    // back a buffer left from elsewhere.
    files.loadRecord(1, 1);
    writeMatchReportHeader(files, 1, header);
    files.storeRecord(1, 1);
    files.closeFile(1);
  }
  MatchReportHeader report() {
    MatchReportHeader header;
    ScoringLines lines;
    loadMatchReport(files, header, lines);
    return header;
  }
  // Changes the stage alone. The points, the scoring line count and the last period played stay as
  // the previous run left them, which is what lets periods follow one another.
  void startPeriod(int stage) {
    MatchReportHeader header = report();
    header.matchStage = static_cast<Int>(stage);
    setReport(header);
  }

  // Runs MATCH once; it must hand off to the hub.
  void play(Match& match) {
    EXPECT_EQ(handOffOf([&] { match.run(); }), "during");
  }

  // Record p belongs to the squad's player p, from 1 to SquadSize. One record holds both his
  // season half and his match half.
  LeaderRecord leader(std::string_view kind, int p) {
    files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
    files.loadRecord(1, p);
    const LeaderRecord r = readLeaderRecord(files, 1);
    files.closeFile(1);
    return r;
  }
  // Needs no load first, since r brings both halves and so replaces the whole record.
  void setLeader(std::string_view kind, int p, const LeaderRecord& r) {
    files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
    writeLeaderRecord(files, 1, r);
    files.storeRecord(1, p);
    files.closeFile(1);
  }
  // The two reads follow each other through the record, the season half first, so their order must
  // stay. The item count depends on the record: the punter's has 12 items, 6 to a half, the others
  // 10, 5 to a half.
  std::pair<PassingHalf, PassingHalf> passing(int record) {
    files.openRecordFile(1, PassingFile, PassingRecordLength);
    files.loadRecord(1, record);
    const PassingHalf season = readPassingHalf(files, 1, passingItemCount(record));
    const PassingHalf match = readPassingHalf(files, 1, passingItemCount(record));
    files.closeFile(1);
    return {season, match};
  }
  SackRecord sack(int p) {
    files.openRecordFile(1, SackFile, SackRecordLength);
    files.loadRecord(1, p);
    const SackRecord r = readSackRecord(files, 1);
    files.closeFile(1);
    return r;
  }
  // The files' whole contents joined into one string, so that a single comparison shows whether a
  // run changed anything. dur.dat and SCORE.DAT are among them, so the report counts as well as
  // the statistics.
  std::string statisticsFiles() const {
    std::string all;
    for (const char* name : {"OVER.DAT", "S-INT.DAT", "S-RUS.DAT", "S-REC.DAT", "S-PUN.DAT",
                             "S-KIC.DAT", "S-SAC.DAT", "QBKP.DAT", "dur.dat", "SCORE.DAT"}) {
      all += league.folder.readData(name);
    }
    return all;
  }
};

// Compares field by field, so that a failure names the figure that differs; what tells the kind
// and the player.
void expectHalf(const LeaderHalf& half, const LeaderHalf& want, const std::string& what) {
  EXPECT_EQ(half.no, want.no) << what;
  EXPECT_EQ(half.yds, want.yds) << what;
  EXPECT_EQ(half.lg, want.lg) << what;
  EXPECT_EQ(half.td, want.td) << what;
}

// One period from an untouched season, so the season half must equal the match half and both must
// equal the period's figures. A period added twice, or to one half only, shows here.
TEST_F(MatchRun, TheFirstPeriodGoesIntoTheMatchAndTheSeasonHalvesOfEveryFile) {
  startPeriod(1);
  // A single key, for the screen with the period's score. The last check of the test is that it
  // was used.
  ScriptedConsole screen(" ");
  Match match(screen.console, files);
  play(match);
  const suite::PeriodFigures& f = match.figures;

  const MatchReportHeader header = report();
  EXPECT_EQ(header.matchStage, 1);
  EXPECT_EQ(header.reportItem3, 1);  // the period played
  EXPECT_EQ(header.matchOver, 0);
  EXPECT_EQ(header.clubPoints, match.header.clubPoints);
  EXPECT_EQ(header.scoringLineCount, match.header.scoringLineCount);
  MatchReportHeader again;
  ScoringLines lines;
  loadMatchReport(files, again, lines);
  // Scoring lines are counted from 1, so the last one is at scoringLineCount itself.
  for (int e = 1; e <= header.scoringLineCount; ++e) EXPECT_EQ(lines[e], match.scoringLines[e]);

  TeamStats stats;
  loadTeamStats(files, stats);
  for (int k = 1; k <= TeamStatCount; ++k) {
    EXPECT_EQ(stats[k].matchClub, f.team[k].matchClub) << k;
    EXPECT_EQ(stats[k].seasonClub, f.team[k].matchClub) << k;
    EXPECT_EQ(stats[k].matchOpponents, f.team[k].matchOpponents) << k;
    EXPECT_EQ(stats[k].seasonOpponents, f.team[k].matchOpponents) << k;
  }
  // Pairs each leader file with the table of figures that feeds it. The pointers lead into
  // match.figures, so match has to outlive them.
  const std::pair<std::string_view, const Table<LeaderHalf, SquadSize>*> kinds[] = {
      {"RUS", &f.rushing},
      {"REC", &f.receiving},
      {"INT", &f.interceptions},
      {"PUN", &f.puntReturns},
      {"KIC", &f.kickReturns}};
  for (const auto& [kind, table] : kinds) {
    for (int p = 1; p <= SquadSize; ++p) {
      const LeaderRecord r = leader(kind, p);
      const std::string what = std::string(kind) + " " + std::to_string(p);
      expectHalf(r.match, (*table)[p], what);
      expectHalf(r.season, (*table)[p], what);
    }
  }
  for (int p = 1; p <= SquadSize; ++p) {
    EXPECT_EQ(sack(p).match, f.sacks[p]) << p;
    EXPECT_EQ(sack(p).season, f.sacks[p]) << p;
  }
  // The passing file keeps a record for each of the squad's players 3 to 5, at his number less 2:
  // quarterback 4 has record 2. The two asserts come first because another number would lead to a
  // wrong record.
  const int quarterback = match.lineUp[1];
  ASSERT_GE(quarterback, 3);
  ASSERT_LE(quarterback, 5);
  const std::pair<int, const PassingHalf*> records[] = {
      {quarterback - 2, &f.passer}, {KickerRecord, &f.kicker}, {PunterRecord, &f.punter}};
  for (const auto& [record, adds] : records) {
    const auto [season, matchHalf] = passing(record);
    for (int i = 1; i <= passingItemCount(record); ++i) {
      EXPECT_EQ(matchHalf[i], (*adds)[i]) << record << " " << i;
      EXPECT_EQ(season[i], (*adds)[i]) << record << " " << i;
    }
  }
  EXPECT_TRUE(screen.shows("END OF THE FIRST QUARTER"));
  EXPECT_TRUE(screen.shows("Press any key to continue"));
  EXPECT_EQ(screen.device.keysLeft(), 0u);
}

// A key typed ahead (during the hub's pauses, say) does not close the period's score unseen.
TEST_F(MatchRun, ThePeriodScoreWaitsForAFreshKey) {
  startPeriod(1);
  BurstDevice keyboard({"kx", "z"});
  Console console(keyboard);
  console.waitKey();  // "x" waits in the queue
  Match match(console, files);
  play(match);
  // Had the waiting "x" closed the score, the burst "z" would still be left. No burst and no key
  // left means that "x" was dropped and "z" was the answer.
  EXPECT_EQ(keyboard.burstsLeft(), 0u);
  EXPECT_EQ(keyboard.keysWaiting(), 0u);
}

// The two runs use separate Match objects, so the second can know of the first only through the
// files.
TEST_F(MatchRun, LaterPeriodsAddToTheFiguresTheEarlierOnesLeft) {
  suite::PeriodFigures first;
  suite::PeriodFigures second;
  const suite::SeasonBook book = suite::loadSeasonBook(files);
  // A match (its seed) in which some back runs in both periods.
  suite::MatchState fresh =
      suite::newMatchState(2, book.season(), book.control.matchWeek, suite::Side::Club);
  fresh.period = 0;
  // Stored once, before the loop: the second period must go on from the state the first one left,
  // not from a new match.
  suite::storeMatchState(files, fresh);
  for (int period : {1, 2}) {
    startPeriod(period);
    ScriptedConsole screen(" ", 36000.0 + period);
    Match match(screen.console, files);
    play(match);
    (period == 1 ? first : second) = match.figures;
  }
  TeamStats stats;
  loadTeamStats(files, stats);
  for (int k = 1; k <= TeamStatCount; ++k) {
    EXPECT_EQ(stats[k].matchClub, first.team[k].matchClub + second.team[k].matchClub) << k;
    EXPECT_EQ(stats[k].seasonOpponents,
              first.team[k].matchOpponents + second.team[k].matchOpponents);
  }
  // Counts the backs for whom the longest run was really tested, so that the test cannot pass
  // without one.
  int checked = 0;
  for (int p = 1; p <= SquadSize; ++p) {
    const LeaderHalf& a = first.rushing[p];
    const LeaderHalf& b = second.rushing[p];
    const LeaderRecord r = leader("RUS", p);
    EXPECT_EQ(r.match.no, a.no + b.no) << p;
    EXPECT_EQ(r.match.yds, a.yds + b.yds) << p;
    if (a.no > 0 && b.no > 0) {
      // The longest run is the greater of the two, not their sum: 12 and 20 yards give 20, while
      // the carries and yards above add up.
      EXPECT_EQ(r.match.lg, std::max(a.lg, b.lg)) << p;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);  // some back ran in both periods
  const MatchReportHeader header = report();
  EXPECT_EQ(header.reportItem3, 2);
  EXPECT_EQ(header.matchStage, 2);
}

TEST_F(MatchRun, TheFourthPeriodEndsTheMatchUnlessTiedAndOvertimeEndsItAnyway) {
  int ties = 0;
  int decided = 0;
  // Tries up to 60 seeds but stops once it has seen a tie and three decided matches, since both
  // endings must be met for the test to mean anything.
  for (int n = 0; n < 60 && (ties == 0 || decided < 3); ++n) {
    // A new header each time, so that the last match's score is gone and the fourth period alone
    // settles this one. With 3 as the last period played, stage 4 is due.
    MatchReportHeader header;
    header.matchStage = 4;
    header.reportItem3 = 3;
    setReport(header);
    // Each match its own draws: the league's seed, not the clock, gives them.
    const suite::SeasonBook book = suite::loadSeasonBook(files);
    suite::MatchState fresh = suite::newMatchState(static_cast<std::uint32_t>(n) + 1, book.season(),
                                                   book.control.matchWeek, suite::Side::Club);
    fresh.period = 0;
    suite::storeMatchState(files, fresh);
    ScriptedConsole screen(" ", 40000.0 + n * 7.31);
    Match match(screen.console, files);
    play(match);
    const MatchReportHeader after = report();
    const bool tied = after.clubPoints == after.opponentPoints;
    EXPECT_EQ(after.matchOver, tied ? 0 : 1) << n;
    if (!tied) {
      ++decided;
      EXPECT_TRUE(screen.shows(" FINAL "));
      continue;
    }
    ++ties;
    EXPECT_TRUE(screen.shows("OVERTIME FOLLOWS"));
    // The header keeps the level score of the fourth period, so the overtime starts from it.
    startPeriod(5);
    ScriptedConsole overtime(" ", 50000.0 + n);
    Match extra(overtime.console, files);
    play(extra);
    const MatchReportHeader final = report();
    EXPECT_EQ(final.matchOver, 1);
    EXPECT_EQ(final.reportItem3, 5);
    // Sudden death: at most one score in the overtime.
    EXPECT_LE(final.scoringLineCount - after.scoringLineCount, 1);
    // Looks only at the lines added since the fourth period; a line begins with its period's
    // number.
    for (int e = after.scoringLineCount + 1; e <= final.scoringLineCount; ++e) {
      EXPECT_EQ(extra.scoringLines[e].substr(0, 2), "5 ");
    }
  }
  EXPECT_GT(ties, 0);
  EXPECT_GE(decided, 3);
}

TEST_F(MatchRun, APeriodThatIsNotDueIsNotPlayed) {
  struct Case {
    const char* what;
    int stage;
    int played;
    int over;
  };
  // A stage is due when it lies beyond the last period played. Stage 2 with 2 played is not, and
  // stage 3 with 2 played would be, were the match not marked over.
  const Case cases[] = {{"before kick-off", BeforeKickOff, 0, 0},
                        {"after the match", 0, 0, 0},
                        {"played already", 2, 2, 0},
                        {"match over", 3, 2, 1},
                        {"past the overtime", 6, 5, 0}};
  for (const Case& c : cases) {
    MatchReportHeader header;
    header.matchStage = static_cast<Int>(c.stage);
    header.reportItem3 = static_cast<Int>(c.played);
    header.matchOver = static_cast<Int>(c.over);
    setReport(header);
    // Taken after setReport, because dur.dat is one of the files compared.
    const std::string before = statisticsFiles();
    // No keys at all: a run that stopped to wait for one would fail instead of handing off to the
    // hub.
    ScriptedConsole screen("");
    Match match(screen.console, files);
    play(match);
    EXPECT_EQ(statisticsFiles(), before) << c.what;
    EXPECT_FALSE(screen.shows("Press any key")) << c.what;
  }
}

TEST_F(MatchRun, FiguresStopAtLimitsThatKeepTheHubsRewriteWithinTheRecord) {
  // The season half stands at its limits and the match half at zero, so whatever the four periods
  // add would carry the season past them.
  const LeaderRecord full{{999, 9999, 99, 99}, {0, 0, 0, 0}};
  for (int p = 1; p <= SquadSize; ++p) {
    for (std::string_view kind : LeaderKinds) setLeader(kind, p, full);
  }
  files.openRecordFile(1, PassingFile, PassingRecordLength);
  // Records are filled with the season half first: 6 items and 6 zeros for the punter, 5 and 5 for
  // the others.
  for (int r = 1; r <= PassingRecordCount; ++r) {
    files.loadRecord(1, r);
    if (r == PunterRecord) {
      files.writeItems(1, {999, 9999, 99, 999, 999, 99, 0, 0, 0, 0, 0, 0});
    } else {
      files.writeItems(1, {999, 999, 9999, 99, 99, 0, 0, 0, 0, 0});
    }
    files.storeRecord(1, r);
  }
  files.closeFile(1);
  for (int period = 1; period <= 4; ++period) {
    startPeriod(period);
    ScriptedConsole screen(" ", 36000.0 + period);
    Match match(screen.console, files);
    play(match);
  }
  // The hub's rewrite after the match: the season half in print style and zeros; a record
  // too long for its length would stop with "FIELD overflow".
  for (std::string_view kind : LeaderKinds) {
    files.openRecordFile(1, leaderFileName(kind), LeaderRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      files.loadRecord(1, p);
      const LeaderRecord r = readLeaderRecord(files, 1);
      EXPECT_LE(r.season.no, 999);
      EXPECT_LE(r.season.yds, 9999);
      EXPECT_LE(r.season.lg, 99);
      // Loaded again because the read has moved through the record; the print has to start from
      // its beginning.
      files.loadRecord(1, p);
      EXPECT_NO_THROW(printLeaderRecord(files, 1, LeaderRecord{r.season, {}})) << kind << p;
      files.storeRecord(1, p);
    }
    files.closeFile(1);
  }
  files.openRecordFile(1, PassingFile, PassingRecordLength);
  for (int r = 1; r <= PassingRecordCount; ++r) {
    const int items = passingItemCount(r);
    files.loadRecord(1, r);
    const PassingHalf season = readPassingHalf(files, 1, items);
    files.loadRecord(1, r);
    EXPECT_NO_THROW(printPassingRecord(files, 1, items, season, PassingHalf{})) << r;
  }
  files.closeFile(1);
}

}  // namespace
}  // namespace sideline::testing

namespace sideline::testing {
namespace {

// With the manager calling the plays the period is played through his keys; the files hold
// what the plays did, the period's screen shows the last play and its help on F1 or ?.
TEST_F(MatchRun, APeriodOfTheManagersCallsLeavesItsFiguresAndItsScreenHasHelp) {
  // Turns off the flag that SetUp set, so that the manager is asked for his calls.
  suite::SeasonBook book = suite::loadSeasonBook(files);
  suite::setFlag(book, suite::LetMatchesRun, false);
  suite::storeSeasonControl(files, book.control);
  startPeriod(1);
  // Short passes and balanced defences called (a key the screen does not take is passed
  // over), then the coordinator for the rest.
  ScriptedConsole screen("S2S2S2S2Z?");
  Match match(screen.console, files);
  // The run ends in a Failure, so play, which expects the hand-off, cannot be used. The checks
  // below still find the period in the files, which shows that they are written before the screen
  // waits for a key.
  EXPECT_THROW(match.run(), Failure);  // out of keys on the help of the period's screen
  EXPECT_TRUE(match.callingPlays);
  EXPECT_TRUE(screen.shows(" THE END OF A PERIOD "));
  EXPECT_EQ(report().reportItem3, 1);
  TeamStats stats;
  loadTeamStats(files, stats);
  EXPECT_GE(stats[4].matchClub + stats[6].matchClub, 1);  // passes tried or sacked
  for (int k = 1; k <= TeamStatCount; ++k) {
    EXPECT_EQ(stats[k].matchClub, match.figures.team[k].matchClub) << k;
    EXPECT_EQ(stats[k].matchOpponents, match.figures.team[k].matchOpponents) << k;
  }

  startPeriod(2);
  // Z gives the plays to the coordinator, ? opens the help on the period's screen, x closes it and
  // the space leaves for the hub.
  ScriptedConsole next("Z" + std::string("?") + "x" + " ");
  Match second(next.console, files);
  play(second);
  EXPECT_TRUE(next.shows("The last play:"));
  EXPECT_NE(next.row(25).find("F1 ?: help"), std::string::npos);
  EXPECT_EQ(report().reportItem3, 2);
}

}  // namespace
}  // namespace sideline::testing
