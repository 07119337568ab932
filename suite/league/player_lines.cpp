// The players' lines of the league: a match's, the week's box score, the seasons'.
#include "suite/league/player_lines.h"

#include <algorithm>

#include "common/numbers/failure.h"

namespace sideline::suite {

namespace {

// The number that opening, reading, writing and closing the file all have to agree on.
constexpr int File = 1;
// A figure stops there: the file's integers are 16-bit.
constexpr int MostFigure = 30000;
// Holds for each of the three counts in the header on its own, not for their sum.
constexpr int MostLines = 20000;

// The longest items and the counts of the plays they are the longest of.
using enum LineItem;
// PlayerLine::add asks the count whether a longest figure means anything yet, since zero stands
// both for "no such play" and for a play of no yards. A new longest item needs its pair here, or
// add will sum it like a plain figure.
constexpr std::pair<LineItem, LineItem> Longest[] = {{LongestRush, Rushes},
                                                     {LongestCatch, Catches},
                                                     {LongestFieldGoal, FieldGoals},
                                                     {LongestPunt, Punts}};

// Looks at the first of each pair alone, so the counts, such as Rushes, are not longest items and
// are summed.
bool isLongest(int item) {
  return std::any_of(std::begin(Longest), std::end(Longest),
                     [item](const auto& l) { return static_cast<int>(l.first) == item; });
}

// Reads on from where the key's readItems stopped, one item at a time in the order of LineItem.
// Each item of the line is overwritten, so nothing of an earlier content stays.
void readLine(Files& files, PlayerLine& line) {
  for (int& item : line.items) {
    Int value = 0;
    files.readItems(File, value);
    item = value;
  }
}

// The counterpart of readLine: the order of LineItem is the order in the file, so moving or
// inserting an item changes the format.
void appendItems(std::vector<Item>& items, const PlayerLine& line) {
  for (const int value : line.items) items.emplace_back(value);
}

// Zero is a good count: the loop for that kind of line then reads nothing.
void checkCount(Int count) {
  if (count < 0 || count > MostLines) throw Failure("Bad player lines file");
}

}  // namespace

// to_array: a name missing or one too many does not compile.
const std::array<std::string_view, LineItemCount> LineItemNames =
    std::to_array<std::string_view>({"games",
                                     "completions",
                                     "pass_attempts",
                                     "pass_yards",
                                     "pass_touchdowns",
                                     "interceptions_thrown",
                                     "rushes",
                                     "rush_yards",
                                     "rush_touchdowns",
                                     "longest_rush",
                                     "catches",
                                     "catch_yards",
                                     "catch_touchdowns",
                                     "longest_catch",
                                     "half_sacks",
                                     "interceptions",
                                     "interception_yards",
                                     "interception_touchdowns",
                                     "fumble_touchdowns",
                                     "extra_points",
                                     "extra_points_tried",
                                     "field_goals",
                                     "field_goals_tried",
                                     "longest_field_goal",
                                     "punts",
                                     "punt_yards",
                                     "longest_punt",
                                     "kick_returns",
                                     "kick_return_yards",
                                     "kick_return_touchdowns",
                                     "punt_returns",
                                     "punt_return_yards",
                                     "punt_return_touchdowns",
                                     "two_points_made",
                                     "safeties"});

// The longest items must come first, because they ask whether this line had such plays before the
// others are counted in. With the counts summed first, a line's first rush would look like a later
// one.
void PlayerLine::add(const PlayerLine& more) {
  for (const auto& [longest, plays] : Longest) {
    // Without such a play the other line's longest is just the default zero, and it would beat a
    // real longest of -3.
    if (more[plays] == 0) continue;
    int& at = (*this)[longest];
    // The first plays of a kind bring their longest as it is, even below zero: no rushes here and
    // one of -3 there give -3, where the larger of 0 and -3 would give 0. With rushes on both
    // sides, 4 and 9 give 9.
    at = (*this)[plays] == 0 ? more[longest] : std::max(at, more[longest]);
  }
  for (int i = 0; i < LineItemCount; ++i) {
    if (isLongest(i)) continue;
    // The limit is applied at each addition: 29990 and 25 make 30000, not 30015. Yards can be
    // negative, hence the lower bound.
    items[i] = std::clamp(items[i] + more.items[i], -MostFigure, MostFigure);
  }
}

// A player who was in the line-up and did nothing else still has Games set, so his line is not
// empty.
bool PlayerLine::empty() const {
  return std::all_of(items.begin(), items.end(), [](int v) { return v == 0; });
}

// PassTouchdowns stays out: the catcher's line has the same touchdown, and MatchBox::playerPoints
// would count it twice.
int PlayerLine::touchdowns() const {
  const PlayerLine& l = *this;
  return l[RushTouchdowns] + l[CatchTouchdowns] + l[InterceptionTouchdowns] + l[FumbleTouchdowns] +
         l[KickReturnTouchdowns] + l[PuntReturnTouchdowns];
}

// Two touchdowns, an extra point and a field goal make 12 + 1 + 3 = 16.
int PlayerLine::points() const {
  const PlayerLine& l = *this;
  return 6 * touchdowns() + l[ExtraPoints] + 3 * l[FieldGoals] + 2 * l[TwoPointsMade] +
         2 * l[Safeties];
}

// Searches with find, as indexing the map would add an empty line to the book, which would then be
// stored.
PlayerLine PlayerBook::seasonLine(int kind, int club, int id) const {
  const auto at = seasons.find(SeasonLineKey{kind, club, id});
  return at != seasons.end() ? at->second : PlayerLine{};
}

void PlayerBook::addWeek(int week, bool playoffs, const std::map<BoxLineKey, PlayerLine>& lines) {
  // Weeks have to come in rising order: with lastWeek at 5, week 5 again and a late week 3 are
  // both dropped. This keeps a repeated close from counting a week twice.
  if (week <= lastWeek) return;
  box = lines;
  for (const auto& [key, line] : lines) {
    // A player's first line of the season starts from zero here. The club is part of the key, so a
    // player with lines for two clubs has two season lines.
    seasons[SeasonLineKey{playoffs ? PlayoffLines : RegularLines, key.club, key.id}].add(line);
  }
  lastWeek = week;
}

// The lines under way know neither home nor away, so the caller supplies them for the box keys.
// Lines of other weeks stay in the book.
std::map<BoxLineKey, PlayerLine> PlayerBook::takeUnderWay(int week, int home, int away) {
  std::map<BoxLineKey, PlayerLine> lines;
  for (auto at = underWay.begin(); at != underWay.end();) {
    if (at->first.week == week) {
      lines[BoxLineKey{week, home, away, at->first.club, at->first.id}] = at->second;
      // erase returns the next entry; the erased iterator must not be advanced.
      at = underWay.erase(at);
    } else {
      ++at;
    }
  }
  return lines;
}

// A club without lines has 0 points.
int MatchBox::playerPoints(int club) const {
  int points = 0;
  for (const auto& [key, line] : lines) {
    if (key.first == club) points += line.points();
  }
  return points;
}

// Adds to lines already there, so the same match put in twice counts double. Other matches of the
// week are kept apart by home and away in the key.
void addMatchBox(std::map<BoxLineKey, PlayerLine>& lines, int week, const MatchBox& box) {
  for (const auto& [key, line] : box.lines) {
    lines[BoxLineKey{week, box.home, box.away, key.first, key.second}].add(line);
  }
}

bool playerLinesFileExists(Files& files) {
  return files.kindOf(PlayerLinesFile) == Journal::Kind::Regular;
}

// Reads in the order playerLinesText writes: the header, then the season, box and under way lines,
// each group as long as its count says.
PlayerBook loadPlayerLines(Files& files) {
  PlayerBook book;
  files.openTextFile(File, PlayerLinesFile, 'I');
  Int format = 0;
  Int season = 0;
  Int lastWeek = 0;
  Int firstRookie = 0;
  Int seasonCount = 0;
  Int boxCount = 0;
  Int underWayCount = 0;
  files.readItems(File, format, season, lastWeek, firstRookie, seasonCount, boxCount,
                  underWayCount);
  // Week 0 is allowed, for a book with no week added in; seasons and identities of rookies start
  // at 1.
  if (format != PlayerLinesFormat || season < 1 || lastWeek < 0 || firstRookie < 1) {
    throw Failure("Bad player lines file");
  }
  checkCount(seasonCount);
  checkCount(boxCount);
  checkCount(underWayCount);
  book.season = season;
  book.lastWeek = lastWeek;
  book.firstRookie = firstRookie;
  for (int i = 0; i < seasonCount; ++i) {
    Int kind = 0;
    Int club = 0;
    Int id = 0;
    files.readItems(File, kind, club, id);
    // A key that comes twice in the file gives one line, with the later figures.
    readLine(files, book.seasons[SeasonLineKey{kind, club, id}]);
  }
  for (int i = 0; i < boxCount; ++i) {
    Int week = 0;
    Int home = 0;
    Int away = 0;
    Int club = 0;
    Int id = 0;
    files.readItems(File, week, home, away, club, id);
    readLine(files, book.box[BoxLineKey{week, home, away, club, id}]);
  }
  for (int i = 0; i < underWayCount; ++i) {
    Int week = 0;
    Int club = 0;
    Int id = 0;
    files.readItems(File, week, club, id);
    readLine(files, book.underWay[UnderWayKey{week, club, id}]);
  }
  files.closeFile(File);
  return book;
}

PlayerBook loadOrNewPlayerLines(Files& files, int season, int firstRookie) {
  if (playerLinesFileExists(files)) return loadPlayerLines(files);
  PlayerBook book;
  book.season = season;
  // Raised to at least 1, because loadPlayerLines refuses a lower value once the book is stored.
  book.firstRookie = std::max(1, firstRookie);
  return book;
}

// The counts go first, since the lines carry no mark of their kind and the loader tells the groups
// apart by number alone. The maps are sorted, so equal books give equal texts.
std::string playerLinesText(const PlayerBook& book) {
  std::string text = commaLine(
      std::vector<Item>{PlayerLinesFormat, book.season, book.lastWeek, book.firstRookie,
                        static_cast<int>(book.seasons.size()), static_cast<int>(book.box.size()),
                        static_cast<int>(book.underWay.size())});
  for (const auto& [key, line] : book.seasons) {
    std::vector<Item> items{key.kind, key.club, key.id};
    appendItems(items, line);
    text += commaLine(items);
  }
  for (const auto& [key, line] : book.box) {
    std::vector<Item> items{key.week, key.home, key.away, key.club, key.id};
    appendItems(items, line);
    text += commaLine(items);
  }
  for (const auto& [key, line] : book.underWay) {
    std::vector<Item> items{key.week, key.club, key.id};
    appendItems(items, line);
    text += commaLine(items);
  }
  return text;
}

// Writes the whole book each time; no single line is changed in place.
void storePlayerLines(Files& files, const PlayerBook& book) {
  files.openTextFile(File, PlayerLinesFile, 'O');
  files.writeText(File, playerLinesText(book));
  files.closeFile(File);
}

}  // namespace sideline::suite
