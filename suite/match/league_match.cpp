// The other clubs' matches: the whole match of two clubs of the league played in memory by the
// same model as MATCH, the home club in the club's place with its squad, both sides called by
// their coordinators in their clubs' styles.
#include <filesystem>

#include "common/devices/scripted_device.h"
#include "suite/match/box_score.h"
#include "suite/match/match.h"
#include "suite/players/squad_layout.h"

namespace sideline::suite {

namespace {

// The draws of a match: the league's seed, the season, the week and the two clubs, never the
// clock, so that a run again plays it the same.
std::uint32_t leagueMatchSeed(const League& league, const LeagueMatch& m) {
  const std::uint32_t mix =
      static_cast<std::uint32_t>(league.seed) * 40503u +
      static_cast<std::uint32_t>(league.season) * 1009u + static_cast<std::uint32_t>(m.week) * 37u +
      static_cast<std::uint32_t>(m.home) * 101u + static_cast<std::uint32_t>(m.away) * 7u;
  return (mix * 2654435761u) >> 2;
}

// Players of the layout's positions, every one of the club's strength.
Squad squadOfStrength(int strength) {
  Squad squad;
  int place = 0;
  for (const PositionCount& group : SquadLayout) {
    for (int k = 0; k < group.count; ++k) {
      SquadPlayer& player = squad[++place];
      player.position = std::string(group.code);
      player.ability = static_cast<Int>(strength);
    }
  }
  return squad;
}

}  // namespace

void Match::playWhole(const std::function<void()>& periodDone) {
  state.period = 0;  // the first period tosses the coin
  for (int p = 1; p <= OvertimePeriod; ++p) {
    if (p == OvertimePeriod && header.clubPoints != header.opponentPoints) break;
    figures = PeriodFigures{};
    opponentFigures = PeriodFigures{};
    period = p;
    header.matchStage = static_cast<Int>(p);
    firstNewLine = header.scoringLineCount + 1;
    playPeriod();
    if (periodDone) periodDone();
  }
}

void playLeagueMatch(const League& league, const LeagueSquads* squads, LeagueMatch& m,
                     PlayWatcher* watcher, MatchBox* box) {
  if (!isLeagueClub(m.home) || !isLeagueClub(m.away)) return;
  // Nothing is shown, asked, read or written; one of each a thread (matchbalance plays on many).
  thread_local ScriptedDevice noKeys("");
  thread_local Console noScreen(noKeys);
  thread_local Files noFiles(std::filesystem::temp_directory_path());
  const LeagueClubRow& home = league.clubs[m.home];
  const LeagueClubRow& away = league.clubs[m.away];
  Match match(noScreen, noFiles);
  match.squad = squads != nullptr ? squads->squad(m.home) : squadOfStrength(home.strength);
  match.lineUp = LeagueSquads::lineUpOf(match.squad);
  match.week = WeekRecord{m.away, away.strength, 0, 0, 0};
  match.clubAtHome = true;
  match.clubOffence = home.offence;
  match.clubDefence = home.defence;
  match.opponentOffence = away.offence;
  match.opponentDefence = away.defence;
  match.state = newMatchState(leagueMatchSeed(league, m), league.season, m.week, Side::Club);
  match.watcher = watcher;
  std::function<void()> periodDone;
  if (squads != nullptr && box != nullptr) {
    box->home = m.home;
    box->away = m.away;
    match.creditOpponents(*squads, m.away);
    const PlaceIds homeIds = placeIds(*squads, m.home);
    const PlaceIds awayIds = placeIds(*squads, m.away);
    addGames(match.lineUp, m.home, homeIds, *box);
    addGames(match.opponentLineUp, m.away, awayIds, *box);
    periodDone = [&, homeIds, awayIds] {
      addPeriodToBox(match, m.home, homeIds, m.away, awayIds, *box);
    };
  }
  match.playWhole(periodDone);
  if (watcher != nullptr) watcher->matchOver(match);
  m.homePoints = match.header.clubPoints;
  m.awayPoints = match.header.opponentPoints;
  m.played = 1;
}

}  // namespace sideline::suite
