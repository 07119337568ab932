// The training camp: one Camp object holds the whole state of a run (the 57 camp player
// slots, the list order, the trial and review tables) and its operations, one source file per
// option. The Console and the Files are passed in, so every screen runs on any console.
#pragma once

#include <string>
#include <string_view>

#include "common/console/console.h"
#include "common/data/squad.h"
#include "common/data/table.h"
#include "common/files/files.h"
#include "common/numbers/numbers.h"

namespace sideline {

inline constexpr int CampSlots = 57;  // squad places 1..45, rookies 46..57
inline constexpr int FirstRookieSlot = 46;
inline constexpr int PositionCount = 14;  // position indexes 1..14
inline constexpr int TrialFlags = 15;     // 1..14 the positions, 15 set only by "all"
inline constexpr int SortStackPlaces = 10;
inline constexpr int ShownTrialTimes = 15;

// One camp player: the squad fields (age, ability and injury as reals) and the particulars.
struct CampPlayer {
  std::string name;
  std::string position;
  Real age = 0;
  Real ability = 0;
  Real injuryWeeks = 0;
  Real shirtNumber = 0;
  std::string college;
  Real height = 0;
  Real weight = 0;
};

class Camp {
 public:
  Camp(Console& console, Files& files);

  // The whole program: start-up, the camp screen, then the SELECT menu until a hand-off.
  [[noreturn]] void run();

  // Start-up.
  void startUp();
  void loadRookies();
  void loadSquadAndParticulars();
  static void applyNewSeason(CampPlayer& player);

  // The camp screen and the routines every option uses.
  void drawCampScreen();
  void drawBox(int row, int col, int height, int width);
  void clearBlock(int row, int col, int rows, int width);
  void pauseOrKey(Real seconds);
  void returnToSelect();

  // The SELECT menu: a loop that every option returns to; ends only by a hand-off.
  [[noreturn]] void selectMenu();
  // Carries out one SELECT key value (character code - 64); true when an option ran.
  bool dispatch(int value);

  // Speed trials.
  void speedTrials();
  int timeSelectedPlayers();  // fills trialTimes and trialPlayers, returns the count
  Real trialTime(const CampPlayer& player);
  void sortTimes(int low, int high);

  // Position review of index 1..14.
  void positionReview(int k);
  // One to five stars for a review score.
  static int starCount(Real score);

  // Rookie signing and roster replacement.
  void signRookies();
  void replacePlayer(int listPosition, int slot);
  void removeFromList(int p);

  // Camp data reset: rooky.dat, MAST.DAT and MINI.DAT.
  void campDataReset();

  // State, for the options' tests.
  CampPlayer& player(int slot) { return campPlayers_[slot]; }
  const CampPlayer& player(int slot) const { return campPlayers_[slot]; }
  int slotAt(int listPosition) const { return slotOrder_[listPosition]; }
  int activeCount() const { return activeCount_; }
  bool rookiesAvailable() const { return rookiesAvailable_ != 0; }
  Real injurySum() const { return injurySum_; }
  const ClubNames& clubNames() const { return names_; }
  Random& random() { return random_; }
  Real& trialSelected(int k) { return trialSelected_[k]; }
  Real& trialTimeAt(int u) { return trialTimes_[u]; }
  int& trialPlayerAt(int u) { return trialPlayers_[u]; }
  // The most pairs the sort's stack held during the last sortTimes.
  int sortStackPeak() const { return sortStackPeak_; }
  // Sets up the list as start-up does, for tests that fill the slots themselves.
  void setActiveCount(int count, bool rookies);

 private:
  struct Range {
    int low = 0;
    int high = 0;
  };

  // Screen pieces.
  void drawTitle();
  void showFitness();
  void showInjuredList();
  void showSelectList();
  void showRookiePanel();
  void showExitLine();
  void blankPromptLine();
  void showPrompt(int column, std::string_view text);
  void drawPanelTopEdge();
  int readKeyCode();  // the character code of the next waitKey, upper-cased
  int readSelectValue();

  // Speed-trial pieces.
  void selectTrialPositions();
  void drawTrialMarks();
  void testSelectedPlayers();
  void showTrialResults(int count);
  Real selectedSum();

  // Review pieces.
  int scoreReviewedPlayers(int k);
  void showReviewRow(int a, int row);
  void waitForNextReviewPage();

  // Signing and replacement pieces.
  void showRookie(int slot);
  int readRookieAnswer();  // Y, N, D or RETURN
  int collectCandidates(const std::string& position);
  void showCandidatePage(int page, int pages, int count);
  void replaceWith(int slot, int place, int listPosition);

  Console& console_;
  Files& files_;
  Random random_;
  ClubNames names_;
  Table<CampPlayer, CampSlots> campPlayers_;
  Table<int, CampSlots> slotOrder_;
  int activeCount_ = SquadSize;
  int rookiesAvailable_ = 0;  // -1 yes, 0 no
  Real injurySum_ = 0;

  Table<Real, TrialFlags> trialSelected_;
  Table<Real, CampSlots> trialTimes_;
  Table<int, CampSlots> trialPlayers_;
  Table<Range, SortStackPlaces> sortStack_;
  int sortStackPeak_ = 0;

  Table<Real, CampSlots> reviewScore_;
  Table<int, CampSlots> reviewSlots_;

  Table<int, SquadSize> candidates_;
};

}  // namespace sideline
