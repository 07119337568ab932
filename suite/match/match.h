// MATCH, the stand-in match program: each run plays the period the hub has started, play by
// play against the clock, the manager calling the club's plays and defences (or the
// coordinator, as the office's match setting says), the line-up's players against the week's
// opponent. The match's state between plays and periods is its own file
// (suite/match/match_state.h), committed after every play; at the period's end it leaves in the
// data files what the hub shows and closes: dur.dat (points, scoring lines, matchOver after the
// fourth period or after an overtime that a tie brings), the match fields of OVER.DAT and the match
// halves of the leader files, S-SAC.DAT and QBKP.DAT, each added into its season half too.
// reportItem3 of dur.dat holds the last period played, so a period is never played twice.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/console.h"
#include "common/data/match_report.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "suite/league/season_book.h"
#include "suite/match/call_reading.h"
#include "suite/match/match_state.h"

namespace sideline::suite {

inline constexpr int RegularPeriods = 4;
inline constexpr int OvertimePeriod = 5;
inline constexpr int MostLinesPerPeriod = 6;  // the scoring lines the hub takes a period
inline constexpr int MostLinesInOvertime = 1;
inline constexpr int DefaultStrength = 75;  // an opponent the book does not know

// What one period adds, by squad place for the players and by side for the teams.
struct PeriodFigures {
  Table<LeaderHalf, SquadSize> rushing;
  Table<LeaderHalf, SquadSize> receiving;
  Table<LeaderHalf, SquadSize> interceptions;
  Table<LeaderHalf, SquadSize> puntReturns;
  Table<LeaderHalf, SquadSize> kickReturns;
  Table<Real, SquadSize> sacks;
  Table<Int, SquadSize> fumbleTouchdowns;  // fumbles returned all the way
  PassingHalf passer;  // completions, attempts, yards, touchdowns, interceptions
  PassingHalf kicker;  // extra points made, tried, field goals made, tried, longest
  PassingHalf punter;  // punts, yards, longest, touchbacks, return yards given up, blocked
  TeamStats team;      // matchClub and matchOpponents hold the period's additions
};

// The team statistics as the match counts them (OVER.DAT statistic numbers); 13 and 17,
// which the hub carries without showing, count field goals made and punts.
enum Stat {
  RushingYards = 1,
  PassingYards = 2,
  Rushes = 3,
  PassesTried = 4,
  PassesCompleted = 5,
  TimesSacked = 6,
  TimesIntercepted = 7,
  ThirdDownsMade = 8,
  FourthDownsMade = 9,
  Touchdowns = 10,
  RushingTouchdowns = 11,
  PassingTouchdowns = 12,
  FieldGoalsMade = 13,
  ThirdDownsTried = 14,
  FourthDownsTried = 15,
  SackYards = 16,
  Punts = 17,
  Fumbles = 18
};

// The plays the offence may call (the last two on fourth down only) and the defences.
enum class OffenseCall {
  InsideRun,
  OutsideRun,
  ShortPass,
  LongPass,
  PlayAction,
  ScreenPass,
  Punt,
  FieldGoal,
  Kneel,  // the clock keys: a kneel-down runs it, a spike stops it, each a down
  Spike
};
enum class DefenseCall { RunStop, Balanced, PassRush, Prevent, Blitz };
inline constexpr int PlayCallCount = 6;  // the calls of a down that is not a kick
inline constexpr int DefenseCallCount = 5;
// The keys of the calls, in the order above: the manager's (the first six plays, the
// defences), the period's record of them and matchbalance's rules.
inline constexpr std::string_view OffenseCallKeys = "IOSLACPFKG";
inline constexpr std::string_view PlayKeys = OffenseCallKeys.substr(0, PlayCallCount);
inline constexpr std::string_view DefenseCallKeys = "12345";
// The scouting tally counts the calls by these orders.
static_assert(TallyPlays == PlayCallCount && TallyDefences == DefenseCallCount);

// Where the ball stands before a play: the side that has it, its yard line (0 its own goal,
// 100 the goal it attacks), the down and the yards to go.
struct Situation {
  Side side = Side::Club;
  int yardLine = 25;
  int down = 1;
  int toGo = 10;
};

// What one play did: the yards the ball went (a loss is negative), whether the other side
// has the ball now, whether it was a pass, and the squad place credited with the gain.
struct PlayOutcome {
  int gain = 0;
  bool turnover = false;
  bool passing = false;
  int scorer = 0;
  bool incomplete = false;
  bool outOfBounds = false;
  bool returnTouchdown = false;  // the turnover was returned all the way
  int returner = 0;              // the club's player who returned it (squad place)
};

// Who calls the club's plays: the manager, or the coordinator for the rest of the drive or
// the rest of the period.
enum class Caller { Manager, CoordinatorForTheDrive, CoordinatorForThePeriod };

inline constexpr int PlayLinesShown = 8;

// A fixed policy for the club's calls from scrimmage (matchbalance), in place of its
// coordinator's. offence: calls taken in turn across the whole match ("SC": short pass, screen,
// short pass, ...); byDown: the calls of first, second and third down; defence: defences taken
// in turn the same way ("35"). Keys as the manager types them (I O S L A C, 1 to 5); "" leaves
// it to the coordinator. The kneel-downs, the kicks on fourth down, and with byDown every
// fourth-down call, stay the coordinator's.
struct ClubPolicy {
  std::string offence;
  std::string byDown;
  std::string defence;
  std::size_t offenceTurn = 0;  // the calls taken so far
  std::size_t defenceTurn = 0;
  // The policy's call, or the coordinator's where it has none.
  OffenseCall offenceCall(const Situation& where, OffenseCall coordinators);
  DefenseCall defenceCall(DefenseCall coordinators);
};

class Match;

// The roles a play draws a player for from a line-up, by the weights of their positions.
enum class Role { Rusher, Receiver, DeepReceiver, ScreenReceiver, Sacker, Cover, Tackler };
int rolePlace(const Squad& squad, const LineUp& lineUp, Random& random, Role role);
// The receiver a pass looks for: the long ball deep, the screen to a back.
Role passTargetRole(OffenseCall call);

// What a measuring tool sees of the plays (matchbalance); the programs have none.
class PlayWatcher {
 public:
  virtual ~PlayWatcher() = default;
  // A down from scrimmage of the offence side (not a kick, a kneel or a spike).
  virtual void down(Side offence, const PlayOutcome& outcome) = 0;
  virtual void fieldGoal(Side kicking, int distance, bool good) = 0;
  // The end of one of the other clubs' matches (playLeagueMatch), the home club as Side::Club.
  virtual void matchOver(const Match& /*match*/) {}
};

// The week's opponent: the book's week, or an opponent of the book's strength figure past
// the regular season (the league's knockout weeks name theirs elsewhere).
WeekRecord opponentOfWeek(const SeasonBook& book, int week);

// A match of two clubs of the league, neither the manager's, played whole in memory by the
// model (league_match.cpp): the home club in the club's place with its squad and line-up
// (squads; without them, players every one of its strength), the away club of its strength,
// both sides called by their coordinators in their clubs' styles, the home side's edge, the
// draws from the league's seed; a knockout week's match plays on to a winner. The points go
// into m. watcher (matchbalance; none in the programs) sees the plays and the match's end.
// box (with squads): both sides' players' lines.
void playLeagueMatch(const League& league, const LeagueSquads* squads, LeagueMatch& m,
                     PlayWatcher* watcher = nullptr, MatchBox* box = nullptr);

class Match {
 public:
  Match(Console& screen, Files& dataFiles) : console(screen), files(dataFiles) {}

  // The program (match.cpp): plays the period the hub started (if it is one still to play),
  // shows it and hands off to the hub.
  [[noreturn]] void run();
  void loadMatch();
  bool periodToPlay() const;
  // The league's match state, or a new match's when it holds another (or none).
  void loadState();
  void storeMatch();
  void storePeriodLines();
  void showPeriod();
  void drawPeriod();
  std::string teamName(Side side) const;
  std::string scoreText() const;

  // The period (period.cpp). beginPeriod takes the state's ball for the period (a state of
  // another match or period begins it afresh); playPeriod plays every step to the period's end
  // (calls already in the state replayed), afterStep called after each step but the last.
  void beginPeriod();
  void playPeriod();
  void playStep();
  // Every period from the first to the match's end, in memory (matchbalance, the other clubs'
  // matches); periodDone, when given, after each with the period's figures in place.
  void playWhole(const std::function<void()>& periodDone);
  bool periodEnded() const { return ended; }
  bool matchDecided() const { return decided; }
  int pointsOf(Side side) const;

  // The players in a play (players_in_play.cpp).
  void measureStrengths();
  void notePlayLine(const std::string& line);

  // A down from scrimmage (plays.cpp): one play of the offence's call against the defence's,
  // with its line of play-by-play.
  PlayOutcome playDown(const Situation& where, OffenseCall call, DefenseCall defence);

  // The coordinators (coordinators.cpp).
  OffenseCall coordinatorOffense(const Situation& where);
  DefenseCall coordinatorDefense(const Situation& where);

  // The kicks (kicks.cpp) and the scores (scores.cpp).
  void kickOff(bool freeKick);
  void punt(Side side, int yardLine);
  void fieldGoal(Side side, int yardLine);
  void touchdown(Side side, const std::string& how);
  void safety(Side scoring);
  void addScore(Side side, int points, const std::string& what);
  // The two-point try: one play from the 2, the manager's play where he chose one; whether it
  // was good. Its chance by the call against the defence, the players and the home ground.
  bool twoPointTry(Side side, std::optional<OffenseCall> managers);
  Real twoPointChance(Side side, OffenseCall call, DefenseCall defence) const;
  void composeScoringLines();

  // The clock (clock.cpp). The play took actionSeconds; unless clockStops (or a timeout, or
  // the two-minute warning stops it) the clock runs on through the huddle, shorter in a hurry.
  void useTime(int actionSeconds, bool clockStops, bool hurry);
  // After each step: at 0:00 the period ends (the step's points in); a knockout week's level
  // overtime plays on.
  void endOfClock();

  // The manager's calls (match_calls.cpp).
  void chooseCalls(const Situation& where, OffenseCall& call, DefenseCall& defence);
  // The club's kick-off late in the match: deep (false) or onside (true); coordinators, the
  // coordinator's choice, which Enter takes.
  bool chooseOnside(bool coordinators);
  // The club's try after a touchdown: a kick (false) or two points (true); Enter takes the
  // coordinator's choice. play: the manager's play for the two points, none on Enter.
  bool chooseTwoPoints(bool coordinators, std::optional<OffenseCall>& play);
  // The coordinator's plays at a pace the manager can follow; a key runs to the end.
  void watchPlay();
  // watching: the coordinator's play shown as it happens, no call asked.
  void drawPlayScreen(const Situation& where, bool watching = false);
  std::string scoreBanner() const;  // " PIONEERS 14     RAIDERS 7 "
  void showCallHelp(bool offense, bool fourthDown);
  Console& console;
  Files& files;
  Random random;
  std::function<void()> afterStep;  // MATCH commits the play there

  ClubNames clubNames;
  Squad squad;
  LineUp lineUp;
  SeasonBook book;
  WeekRecord week;
  MatchReportHeader header;
  ScoringLines scoringLines;
  TeamStats teamStats;
  PeriodFigures figures;

  int period = 0;
  int firstNewLine = 1;  // the first scoring line of this period
  MatchState state;      // at the period's start (its calls grow as it is played)
  MatchState ball;       // the ball, the clock and the figures now
  int step = 0;          // the plays of the period so far
  bool ended = false;    // the period is over
  bool decided = false;  // the match is over (the overtime's rule, or the fourth period)
  std::vector<std::string> periodScores;  // every score of the period, with the score after it
  Real offenseAverage = 75;               // abilities of offence slots 1-11 and defence slots 12-22
  Real defenseAverage = 75;

  bool callingPlays = false;  // the manager calls the club's plays (else the coordinator does)
  Caller caller = Caller::Manager;
  bool managerHurries = false;   // the manager's no-huddle offence
  bool stepTimeout = false;      // the manager stopped the clock before this play
  int lastHuddle = 0;            // the seconds the clock ran after the last play
  bool watchedToTheEnd = false;  // a key while the coordinator's plays are watched
  bool managerCalls() const { return callingPlays && caller == Caller::Manager; }
  bool stepByManager = false;      // this play's calls were the manager's
  bool leftToCoordinator = false;  // Enter: this play is the coordinator's, clock and all
  std::string callNote;            // why a key did nothing, on the play screen
  // What each side's offence and defence have called this match, as the other side's
  // coordinator reads it (suite/match/call_reading.h). Read again at each period's start
  // from the state's read line, so that a replayed period reads what the first run read.
  CallReading<PlayCallCount> offenceRead[2];
  CallReading<DefenseCallCount> defenceRead[2];
  // The kind of down: short yardage, ordinary, long yardage.
  static int situationClass(const Situation& where);
  // A down from scrimmage read by both coordinators and kept in the ball's read line.
  void observe(const Situation& where, OffenseCall call, DefenseCall defence);
  void readDown(Side offence, int kind, int down, int call, int defence);
  // The readings afresh, then every down of read (a state's read line) read again.
  void readAgain(std::string_view read);
  // Where the match is played and how the opponents play, as the league has it.
  bool clubAtHome = true;
  Int opponentOffence = static_cast<Int>(Offence::Balanced);
  Int opponentDefence = static_cast<Int>(Defence::Cautious);
  // The club's own styles: none (0) for the manager's club, the home club's in playLeagueMatch.
  Int clubOffence = 0;
  Int clubDefence = 0;
  ClubPolicy policy;               // none in the programs
  PlayWatcher* watcher = nullptr;  // none in the programs
  // The opponents' players, where the match has their squad (the other clubs' matches, MATCH
  // with the league's squads): each of the opponents' plays is credited to one of them by
  // draws of their own, seeded each step, so the match plays the same with them or without.
  bool opponentsCredited = false;
  // The opponents' players from the league's squads (club index), credited from now on.
  void creditOpponents(const LeagueSquads& squads, int opponents);
  // In MATCH: the club's index and the opponents' in the league, their places' identities
  // and the league's next identity (the season's first rookie's for new lines).
  std::pair<int, int> boxClubs;
  Table<Int, SquadSize> clubIds;
  Table<Int, SquadSize> opponentIds;
  Int leagueNextId = 1;
  Squad opponentSquad;
  LineUp opponentLineUp;
  PeriodFigures opponentFigures;
  Random credit;
  OwnFigures ownAtPeriodStart[2];  // the sides' own figures as the period began
  // The squad place of the club's passer (the first quarterback of the line-up; 0: none).
  int passer() const;
  int opponentPasser() const;  // the same of the opponents' line-up
  int hurryYards = 0;          // taken off an ordinary gain in the no-huddle offence
  // The manager's timeout before the snap: the clock back to where the last play ended.
  bool managerTimeout();
  Table<std::string, PlayLinesShown> playLines;  // the last plays, the newest last
  int playLineCount = 0;

 private:
  // The players in a play and the draws (players_in_play.cpp).
  Real chance() { return random.randomUnit(); }
  int whole(int low, int high);
  int weightedPick(const int* weights, int count);
  int rolePlayer(Role role);      // the club's, by the match's draws
  int creditOpponent(Role role);  // the opponents', by the credit's draws
  // An item of the opponents' passing figures (1 completions ... 5 interceptions), when credited.
  void creditOpponentPass(int item, int amount);
  // A fumble returned all the way by side: the club's returner, or one of the opponents'.
  void creditFumbleReturn(Side side, int clubReturner);
  int place(int slot) const { return lineUp[slot]; }
  Real effectiveAbility(int slot) const;
  Real placeAbility(int squadPlace) const;
  void count(Side side, Stat stat, int amount = 1);
  Real playEdge(Side side, Real player) const;
  std::string playerName(int place) const;

  // The down (plays.cpp): the kicks and the clock's plays apart, a flag before the snap, the
  // play, then what it did to the ball.
  void playCalls(const Situation& where, OffenseCall call, DefenseCall defence, bool hurry);
  bool penaltyBeforeSnap(const Situation& where, OffenseCall call, DefenseCall defence);
  void resolveDown(const Situation& where, const PlayOutcome& outcome, bool hurry);
  PlayOutcome runPlay(const Situation& where, OffenseCall call, DefenseCall defence,
                      std::string& line);
  PlayOutcome passPlay(const Situation& where, OffenseCall call, DefenseCall defence,
                       std::string& line);
  // The players of a pass: the club's passer (0: none) and target, or the defender covering;
  // thrown, the club's passer as the play-by-play names him.
  struct PassPlayers {
    int thrower = 0;
    int target = 0;
    int defender = 0;
    std::string thrown;
  };
  PlayOutcome sacked(Side side, const PassPlayers& who, Real howFar, std::string& line);
  PlayOutcome intercepted(Side side, int toGoal, const PassPlayers& who, Real howFar,
                          std::string& line);

  // The coordinators' draw and the opponents' styles (coordinators.cpp).
  int pickFrom(const double* weights, int count);
  double offenceStyle(Side side, int call) const;
  double defenceStyle(Side side, int defence) const;

  // The files the period leaves (match.cpp).
  void storeTeamStats();
  void storeLeaderFile(std::string_view kind, const Table<LeaderHalf, SquadSize>& adds);
  void storeSacks();
  void storePassingRecord(int record, const PassingHalf& adds);
  void storeMatchReport();

  // The period's steps (period.cpp).
  Situation situation() const;
  void scrimmage();
  void seedStep();
  // This step's record of an earlier run of the period ("" past them), read at its start.
  std::string recordedCalls();
  std::string nextRecord(bool tries);
  std::size_t recordAt = 0;  // the next record of the state's calls
  std::string stepRecord;
  void changePossession(Side to, int yardLine);

  // The clock and the overtime (clock.cpp).
  bool twoMinutePeriod() const;  // a period that ends a half (or the overtime)
  void checkOvertime(bool touchdownScored, bool safetyScored);
  bool coordinatorTimeout(Side side);
  bool hurries(Side side) const;
  bool lastSnap(Side offence) const;
  bool kneels(const Situation& where) const;
  void clockPlay(const Situation& where, OffenseCall call);
  int margin(Side side) const { return pointsOf(side) - pointsOf(other(side)); }
  Side possessor = Side::Club;  // the side of the possession under way in the overtime
};

// "Short pass", "blitz": the calls as the play-by-play names them.
std::string_view offenseCallName(OffenseCall call);
std::string_view defenseCallName(DefenseCall call);

// Adds a period's leader figures into a half; the longest gain is the greater one, taken as
// it stands when the half had no play yet. Figures stop at limits that keep every record
// within its length.
void addLeaderFigures(LeaderHalf& half, const LeaderHalf& add);
// The same for a passing-file half of itemCount items whose longestItem (0: none) is a
// longest distance and whose yardsItem (0: none) a yardage; the others are counts.
void addPassingFigures(PassingHalf& half, const PassingHalf& add, int itemCount, int longestItem,
                       int yardsItem);
// "12:05": seconds left in a period as the screens show them.
std::string periodClockText(int seconds);

// One play of gain for a player's leader figures.
void notePlay(LeaderHalf& half, int gain, bool touchdown);

}  // namespace sideline::suite
