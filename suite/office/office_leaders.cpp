// The leaders of the league and the season's awards.
#include "suite/office/office_leaders.h"

#include "common/numbers/number_text.h"
#include "suite/players/player_maker.h"
#include "suite/screen/suite_screen.h"

namespace sideline::suite {

namespace {

// Fifteen rows from row 7 end at row 21, clear of the title on row 24.
constexpr std::size_t LeadersShown = 15;
constexpr int FirstRow = 7;
constexpr std::string_view LeadersKeys =
    "N B: the next category and back  R: regular season or playoffs  Q: back";

std::string playerText(const PlayerDirectory& players, int club, int id, std::size_t width) {
  // A player may have figures in the book and no card in the directory. The substitute text is
  // padded to the same width, so the columns after it stay in line.
  const PlayerCard* card = players.find(club, id);
  if (card == nullptr) return leftAligned("(left the league)", width);
  return leftAligned(card->position + " " + card->name, width);
}

}  // namespace

void LeadersScreen::run() {
  draw();
  for (;;) {
    const std::string key = readKey(console);
    if (isHelpKey(key)) {
      // The help is drawn over the leaders, so the screen is drawn again before the next key is
      // read.
      showHelpScreen(console, " THE LEADERS ",
                     {"The leading players of the twenty clubs in each category, yours",
                      "in brown.", "N, PgDn    the next category", "B, PgUp    the one before",
                      "R          the regular season or the playoffs", "Q, Esc     back",
                      "F1, ?      this help", "",
                      "Ties go to the player with fewer games. Sacks shared by two",
                      "players count a half each."});
      draw();
      continue;
    }
    if (!press(key)) return;
    draw();
  }
}

// False only for the keys that leave. A key with no meaning here returns true and merely causes a
// redraw.
bool LeadersScreen::press(const std::string& key) {
  constexpr std::size_t count = std::size(LeaderCategories);
  // An extended key arrives as two characters, a zero and then its scan code as a letter. The
  // braces are needed: built from a plain literal, the string would end at the zero.
  const std::string pageDown{'\0', 'Q'};
  const std::string pageUp{'\0', 'I'};
  if (key == "Q" || key == "\x1b") return false;
  if (key == "N" || key == pageDown || key == " ") category = (category + 1) % count;
  // The category is unsigned, so count is added before 1 is taken away: from category 0 this gives
  // count - 1, the last one, instead of wrapping to a huge number.
  if (key == "B" || key == pageUp) category = (category + count - 1) % count;
  if (key == "R") kind = kind == RegularLines ? PlayoffLines : RegularLines;
  return true;
}

void LeadersScreen::draw() {
  const LeaderCategory& shown = LeaderCategories[category];
  drawSuiteScreen(console,
                  " T H E   L E A D E R S   SEASON" + numberText(int{league.season}) +
                      (kind == RegularLines ? ":  THE REGULAR SEASON " : ":  THE PLAYOFFS "));
  printTitle(console, 5, " " + std::string(shown.title) + " ");
  printBar(console, FirstRow - 1, 8,
           "  # PLAYER                    CLUB          GAMES  " +
               rightAligned(std::string(shown.unit), 8) + " ");
  // Asked for again at each draw, since a key may have changed the category or the kind of lines.
  const std::vector<LeaderRow> rows = leadersOf(book, kind, shown.item, LeadersShown);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const LeaderRow& row = rows[k];
    const int colour = row.club == league.club ? Figures : Text;
    const int line = FirstRow + static_cast<int>(k);
    // The widths 3, 26, 13, 6 and 8, with their gaps, follow the headings of the bar above, so a
    // change to one needs the other.
    printAt(console, line, 8,
            rightAligned(commaNumber(static_cast<int>(k) + 1), 3) + " " +
                playerText(players, row.club, row.id, 26) + leftAligned(league.name(row.club), 13) +
                rightAligned(commaNumber(row.games), 6) + "  " +
                rightAligned(leaderFigureText(shown.item, row.figure), 8),
            colour);
  }
  if (rows.empty()) printAt(console, FirstRow, 12, "No figures yet.");
  printTitle(console, 24, " N B R Q, or F1 for help ");
  printKeyLine(console, LeadersKeys);
}

void showAwards(Console& console, const League& league, const PlayerBook& book,
                const PlayerDirectory& players) {
  // Worked out once, before any drawing; the callback below only lays them out from this list.
  const std::vector<Award> awards = seasonAwards(book, league, players);
  showUntilAnyKey(
      console, "Any key: back  F1 ?: help", " THE AWARDS ",
      {"The awards of the regular season, given when its last week is played:",
       "the most valuable player (his worth weighted by his club's wins),",
       "the best offensive and defensive players and rookie, each with the",
       "figures that earned them, and the all-league team: one player a",
       "slot of the line-up, the kicker and the punter (the linemen by their",
       "ability among those who played half the season).", "", "Any key  back",
       "F1 ?     this help"},
      [&] {
        drawSuiteScreen(console,
                        " T H E   A W A R D S   SEASON" + numberText(int{league.season}) + " ");
        if (awards.empty()) {
          printAt(console, 8, 6, "The awards are given when the regular season is over.");
          return;
        }
        int row = 5;
        int team = 0;
        for (const Award& award : awards) {
          const int colour = award.club == league.club ? Figures : Text;
          // rfind from position 0 can match only at the start, so this is a prefix test. Titles
          // without the prefix take a row each from row 5; the others go to the two-column team
          // below.
          if (award.title.rfind("ALL-LEAGUE ", 0) != 0) {
            printAt(console, row, 3, award.title);
            // The text is cut to 55 characters so that it ends at column 78, the last one inside
            // the frame.
            printAt(console, row, 24,
                    cut(playerText(players, award.club, award.id, 21) +
                            leftAligned(league.name(award.club), 11) + award.figures,
                        55),
                    colour);
            ++row;
            continue;
          }
          // Printed once, with the first player of the team. It stands on row 10, which leaves
          // rows 5 to 9 for the single awards.
          if (team == 0) printTitle(console, 10, " THE ALL-LEAGUE TEAM ");
          // Twelve players fill a column on rows 11 to 22. The player with team 14 goes to column
          // 42, row 13. The cut at 37 ends the left column at 39, before the right one starts.
          const int column = team < 12 ? 3 : 42;
          printAt(console, 11 + team % 12, column,
                  cut(playerText(players, award.club, award.id, 22) +
                          std::string(league.name(award.club)),
                      37),
                  colour);
          ++team;
        }
      });
}

std::string clubLeaderText(const PlayerBook& book, const PlayerDirectory& players, int club,
                           const LeaderCategory& category) {
  const LeaderRow* best = nullptr;
  // The limit is set far above the length of the leaders' screen because a club's best player may
  // stand well down the league's list. The rows come with the leader first, so the club's first
  // row is its best.
  const std::vector<LeaderRow> rows = leadersOf(book, RegularLines, category.item, 10000);
  for (const LeaderRow& row : rows) {
    if (row.club == club) {
      best = &row;
      break;
    }
  }
  if (best == nullptr) return "";
  const PlayerCard* card = players.find(club, best->id);
  // A leader without a card gives "" as well, like a club without figures; the next player is not
  // tried.
  if (card == nullptr) return "";
  return card->position + " " + std::string(surnameOf(card->name)) + " " +
         leaderFigureText(category.item, best->figure);
}

}  // namespace sideline::suite
