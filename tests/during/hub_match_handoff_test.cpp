// Key H while the match is not over: SCORE.DAT read afresh for the match flag, dur.dat record
// 1 advanced, QTRPL.DAT cleared (at kick-off) and counted per line-up slot, team.dat written,
// then the hand-off to MATCH; and the stops that leave every file as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/program/program.h"
#include "hub_fixture.h"

namespace sideline::hubtest {
namespace {

std::string startOrContinue(Hub& hub) {
  try {
    hub.startOrContinueMatch();
  } catch (const HandOff& next) {
    return next.program;
  }
  return "";
}

// How many line-up slots each squad place fills.
std::map<int, int> slotsPerPlace(const League& league) {
  std::map<int, int> slots;
  for (int place : league.lineUp) ++slots[place];
  return slots;
}

TEST(HubMatchStart, WritesTheFirstPeriodAndHandsOffToMatch) {
  struct Flags {
    const char* season;
    const char* flagB;
    int matchFlag;
  };
  for (const Flags f :
       {Flags{"1,3,0,0,7,1", "0", 1}, Flags{"1,3,0,0,7,0", "3", 1}, Flags{"1,3,0,0,7,0", "0", 0},
        Flags{"1,3,0,0,7,-1", "0", 0}, Flags{"1,3,0,0,7,0", "-2", 0}}) {
    HubRig rig;
    League league;
    league.header = "-99,5,6,7,8,9,10,1,3,4,2";
    league.scoringLines = {{1, "\"1 old line\""}, {2, "\"2 old line\""}};
    league.seasonRecord = f.season;
    league.flagBRecord = f.flagB;
    for (auto& q : league.quarters) q = "7\r\nZ";  // a new match starts from nothing
    rig.load(league);
    // The team change's line-up is what reaches team.dat and the count.
    rig.hub.lineUp[1] = 40;
    league.slot(1) = 40;
    const auto before = dataFiles(rig.folder);

    EXPECT_EQ(startOrContinue(rig.hub), "MATCH");

    auto after = dataFiles(rig.folder);
    const std::string record1 = "1," + std::to_string(f.matchFlag) + ",0,0,0,0,0,0,0,0,0\r\n";
    EXPECT_EQ(after["dur.dat"], overwritten(recordOf(before.at("dur.dat"), 64, 1), record1) +
                                    before.at("dur.dat").substr(64))
        << f.season << " / " << f.flagB;
    std::string quarters;
    const auto slots = slotsPerPlace(league);
    for (int p = 1; p <= 45; ++p) {
      const int n = slots.count(p) ? slots.at(p) : 0;
      quarters += padded(std::to_string(n) + "\r\n", 4);
    }
    EXPECT_EQ(after["QTRPL.DAT"], quarters);
    EXPECT_EQ(after["team.dat"], league.teamText());
    EXPECT_EQ(rig.hub.header.matchFlag, f.matchFlag);
    // SCORE.DAT is only read; nothing else is touched.
    for (const char* same : {"SCORE.DAT", "MINI.DAT", "OVER.DAT", "NAME.DAT", "QBKP.DAT"})
      EXPECT_EQ(after[same], before.at(same)) << same;
    EXPECT_EQ(after.size(), before.size());
  }
}

TEST(HubMatchContinue, RaisesTheStageKeepsTheRestAndAddsThePeriod) {
  HubRig rig;
  League league;
  league.header = "2,0,3,4,5,6,7,0,14,7,2";
  league.scoringLines = {{1, "\"1 a\""}, {2, "\"2 b\""}};
  league.everySlotPlayed(2);
  league.quartersOf(3) = padded("9\r\n", 4);  // one slot: 9 becomes 10, the whole record
  league.quartersOf(40) = "5\r\nQ";           // not in the line-up: left as it is
  rig.load(league);
  const auto before = dataFiles(rig.folder);

  EXPECT_EQ(startOrContinue(rig.hub), "MATCH");

  auto after = dataFiles(rig.folder);
  EXPECT_EQ(after["dur.dat"], overwritten(before.at("dur.dat"), "3,1,3,4,5,6,7,0,14,7,2\r\n"));
  const auto slots = slotsPerPlace(league);
  for (int p = 1; p <= 45; ++p) {
    const std::string old = recordOf(before.at("QTRPL.DAT"), 4, p);
    std::string expected = old;
    if (slots.count(p)) {
      const int played = std::stoi(old);
      expected = overwritten(old, std::to_string(played + slots.at(p)) + "\r\n");
    }
    EXPECT_EQ(recordOf(after["QTRPL.DAT"], 4, p), expected) << "place " << p;
  }
  EXPECT_EQ(recordOf(after["QTRPL.DAT"], 4, 3), "10\r\n");
  EXPECT_EQ(recordOf(after["QTRPL.DAT"], 4, 10), padded("6\r\n", 4));  // two slots
  EXPECT_EQ(after["team.dat"], league.teamText());
}

TEST(HubMatchContinue, ACountThatWouldNotFitItsRecordStopsBeforeAnyWrite) {
  struct Case {
    std::string record;  // QTRPL.DAT record of place 10, which fills slots 8 and 25
    bool fits;
  };
  for (const Case& c : {Case{"97\r\n", true}, Case{"98\r\n", false}, Case{"99\r\n", false},
                        Case{std::string("100\r"), false}, Case{std::string("-5\r\n"), true},
                        Case{std::string("-11\r"), false}}) {
    HubRig rig;
    League league;
    league.header = "3,0,0,0,0,0,0,0,0,0,0";
    league.everySlotPlayed(3);
    league.quartersOf(10) = c.record;
    rig.load(league);
    const auto before = dataFiles(rig.folder);
    if (c.fits) {
      EXPECT_EQ(startOrContinue(rig.hub), "MATCH") << c.record;
      continue;
    }
    try {
      startOrContinue(rig.hub);
      ADD_FAILURE() << "should stop: " << c.record;
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "FIELD overflow");
    }
    EXPECT_EQ(dataFiles(rig.folder), before) << c.record;
  }
}

TEST(HubMatchStart, ALineUpPlaceOutsideTheSquadStopsBeforeAnyWrite) {
  for (int place : {0, 46, -3}) {
    HubRig rig;
    League league;
    rig.load(league);
    rig.hub.lineUp[27] = static_cast<Int>(place);
    const auto before = dataFiles(rig.folder);
    EXPECT_THROW(startOrContinue(rig.hub), Failure) << place;
    EXPECT_EQ(dataFiles(rig.folder), before) << place;
  }
}

TEST(HubMatchContinue, AStageAtTheIntegerLimitStopsBeforeAnyWrite) {
  HubRig rig;
  League league;
  league.header = "32767,0,0,0,0,0,0,0,0,0,0";
  rig.load(league);
  const auto before = dataFiles(rig.folder);
  try {
    startOrContinue(rig.hub);
    ADD_FAILURE() << "should stop";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Overflow");
  }
  EXPECT_EQ(dataFiles(rig.folder), before);
}

}  // namespace
}  // namespace sideline::hubtest
