// The checker's part for the league file (data/LEAGUE.DAT): its items read as OFFICE reads
// them, every club of the list once, every week's matches complete, the results adding up
// with the season book and the playoffs following the table.
#include <algorithm>
#include <set>
#include <string>
#include <type_traits>

#include "common/data/squad.h"
#include "common/numbers/failure.h"
#include "suite/league/league.h"
#include "suite/league/season_book.h"
#include "tools/check.h"

namespace sideline::tools {

namespace {

// Reads the league file item by item into a League, then tests the figures against each other and
// against the club names and the season book. The reading stops at the first item that cannot be
// read or count that cannot be used, and the model checks run only after a complete reading. File
// 1 is given up in between, because the later checks load other files through the same Files.
// Clubs and matches are counted from 1, and the line a finding names is worked out from that
// count, not looked up in the file.
constexpr int File = 1;
constexpr int ClubLine = 2;  // club c stands on line c + 1
constexpr int FirstMatchLine = ClubLine + suite::LeagueSize;
constexpr int MostPoints = 999;

// The three lists are indexed from 0 while findings number items from 1, hence the "- 1" wherever
// a name is picked. Their order must stay that of the items in a line.
const char* const HeaderFields[] = {"season", "clubs", "club", "seed", "goal", "matches"};
const char* const ClubFields[] = {"index", "nickname", "strength", "offence", "defence"};
const char* const MatchFields[] = {"week", "home", "away", "played", "home points", "away points"};

// Holds a reference to the Checker and the state of one reading, so it must not outlive the
// Checker; checkLeague uses it as a temporary.
class LeagueCheck {
 public:
  explicit LeagueCheck(Checker& checker)
      : checker_(checker), shown_(displayName(checker.folder, suite::LeagueFile)) {}

  void run() {
    // Something in its place that is no file (a folder): OFFICE cannot make it again there.
    if (!checker_.openOwnTextFile(suite::LeagueFile, "the league's file (OFFICE stops on it)",
                                  "the league (OFFICE makes it again from the season book at "
                                  "its start)")) {
      return;
    }
    const bool read = readAll();
    // Done before the result is looked at, so the file is given up after a failed reading as well.
    checker_.files.abandonAllFiles();  // read only
    if (read) checkModel();
  }

 private:
  // Reads the next item into target and reports on it. False means a Stop finding was added and
  // the reading must end; a number with stray characters adds only a Model finding and still
  // returns true, with the value readItem gave.
  template <class T>
  bool item(int line, int number, std::string_view field, T& target) {
    const std::string_view bytes = checker_.files.readerBytes(File);
    // The start of the item has to be noted before readItem moves the reading place on. The length
    // 2 is needed because the NUL would otherwise end the literal. For " 8x,3" the item starts at
    // the "8", and the text cut out below is "8x".
    std::size_t start =
        bytes.find_first_not_of(std::string_view(" \0", 2), checker_.files.readPlace(File));
    // With nothing but blanks left, npos would make substr throw; the size gives an empty text
    // instead.
    if (start == std::string_view::npos) start = bytes.size();
    try {
      checker_.files.readItem(File, target);
      // A number as the office reads it ("8x" as 8): a misread the finding names.
      if constexpr (std::is_same_v<T, Int>) {
        const std::size_t end = bytes.find_first_of(",\r\n", start);
        const std::string text(
            bytes.substr(start, end == std::string_view::npos ? end : end - start));
        if (!wellFormedNumber(text)) {
          model(line, number, field, "\"" + text + "\" is not a number; expected a number");
        }
      }
      return true;
    } catch (const Failure& failure) {
      checker_.add(Severity::Stop,
                   at(line, number, field) + failure.what() + "; expected " + expectation(line));
      return false;
    }
  }

  std::string at(int line, int number, std::string_view field) const {
    return shown_ + ":" + std::to_string(line) + ": item " + std::to_string(number) + " (" +
           std::string(field) + "): ";
  }
  std::string atLine(int line) const { return shown_ + ":" + std::to_string(line) + ": "; }

  static std::string expectation(int line) {
    if (line == 1) return "six integers: season, clubs, club, seed, goal, matches";
    if (line < FirstMatchLine) return "a club: index, nickname, strength, offence, defence";
    return "a match: week, home, away, played, home points, away points";
  }

  void model(int line, int number, std::string_view field, const std::string& what) {
    checker_.add(Severity::Model, at(line, number, field) + what);
  }

  // Fills league_ and indices_ in the order of the file. False leaves them partly filled, which is
  // why run skips the model checks then.
  bool readAll() {
    Int clubs = 0;
    Int count = 0;
    // In the order of HeaderFields. clubs and count go to locals first, since they are held
    // against their limits before anything relies on them.
    Int* targets[] = {&league_.season, &clubs, &league_.club, &league_.seed, &league_.goal, &count};
    for (int i = 1; i <= 6; ++i) {
      if (!item(1, i, HeaderFields[i - 1], *targets[i - 1])) return false;
    }
    // The club loop below reads exactly LeagueSize lines, so with another count club items would
    // be taken for matches or the reverse.
    if (clubs != suite::LeagueSize) {
      checker_.add(Severity::Stop, at(1, 2, "clubs") + std::to_string(clubs) + "; expected " +
                                       std::to_string(suite::LeagueSize) +
                                       " (OFFICE stops on any other count)");
      return false;
    }
    // count bounds the index into league_.matches, so it has to be tested before the match loop.
    if (count < 0 || count > suite::MostLeagueMatches) {
      checker_.add(Severity::Stop, at(1, 6, "matches") + std::to_string(count) +
                                       "; expected 0 to " +
                                       std::to_string(suite::MostLeagueMatches));
      return false;
    }
    // Ends the reading because checkAgainstBook later looks up this club's matches by the index.
    if (league_.club < 1 || league_.club > suite::LeagueSize) {
      checker_.add(Severity::Stop, at(1, 3, "club") + std::to_string(league_.club) +
                                       "; expected a club index of 1 to 20");
      return false;
    }
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      suite::LeagueClubRow& row = league_.clubs[c];
      const int line = ClubLine + c - 1;
      // The || chain keeps the items in file order and stops at the first that fails, so no later
      // item is read after a Stop.
      if (!item(line, 1, ClubFields[0], indices_[c]) || !item(line, 2, ClubFields[1], row.name) ||
          !item(line, 3, ClubFields[2], row.strength) ||
          !item(line, 4, ClubFields[3], row.offence) || !item(line, 5, ClubFields[4], row.defence))
        return false;
    }
    league_.matchCount = count;
    for (int i = 1; i <= count; ++i) {
      suite::LeagueMatch& m = league_.matches[i];
      const int line = FirstMatchLine + i - 1;
      Int* fields[] = {&m.week, &m.home, &m.away, &m.played, &m.homePoints, &m.awayPoints};
      for (int k = 1; k <= 6; ++k) {
        if (!item(line, k, MatchFields[k - 1], *fields[k - 1])) return false;
      }
    }
    const std::string_view bytes = checker_.files.readerBytes(File);
    const std::size_t rest = bytes.find_first_not_of(" \r\n", checker_.files.readPlace(File));
    if (rest != std::string_view::npos) {
      checker_.add(Severity::Surplus, atLine(FirstMatchLine + count) +
                                          "items after the last match; expected " +
                                          std::to_string(count) + " matches, as line 1 says");
    }
    if (!bytes.empty() && bytes.back() != '\n') {
      checker_.add(Severity::Surplus,
                   atLine(static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r')) + 1) +
                       "the last line has no line end; expected CR LF");
    }
    return true;
  }

  // No check here ends the others: each adds its findings and the next one runs on the same
  // league_.
  void checkModel() {
    checkHeader();
    checkClubs();
    checkMatches();
    checkAgainstBook();
    checkPlayoffs();
  }

  void checkHeader() {
    try {
      const ClubNames names = loadClubNames(checker_.files);
      // The club's index is derived from its name in NAME.DAT, so a league file made for another
      // club shows up here. If the names cannot be loaded, only this comparison is dropped and the
      // goal is still tested.
      const int own = suite::leagueIndexOf(names.clubName);
      if (league_.club != own) {
        model(1, 3, "club",
              std::to_string(league_.club) + "; expected " + std::to_string(own) + ", the " +
                  names.clubName + " of NAME.DAT");
      }
    } catch (const Failure&) {
      checker_.files.abandonAllFiles();  // NAME.DAT has its own findings
    }
    if (league_.goal < 1 || league_.goal > 4) {
      model(1, 5, "goal", std::to_string(league_.goal) + "; expected 1 to 4");
    }
  }

  void checkClubs() {
    std::set<int> seen;
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      const int line = ClubLine + c - 1;
      const suite::LeagueClubRow& row = league_.clubs[c];
      if (indices_[c] != c) {
        model(line, 1, "index",
              std::to_string(indices_[c]) + "; expected " + std::to_string(c) +
                  ", the clubs in the list's order");
      }
      seen.insert(indices_[c]);
      if (row.name.empty()) model(line, 2, "nickname", "empty; expected the club's nickname");
      if (row.strength < 1 || row.strength > 99)
        model(line, 3, "strength", std::to_string(row.strength) + "; expected 1 to 99");
      if (row.offence < 1 || row.offence > 3)
        model(line, 4, "offence", std::to_string(row.offence) + "; expected 1 to 3");
      if (row.defence < 1 || row.defence > 2)
        model(line, 5, "defence", std::to_string(row.defence) + "; expected 1 or 2");
    }
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      if (seen.count(c) == 0) {
        model(ClubLine + c - 1, 1, "index",
              "club " + std::to_string(c) + " is missing; expected every club of the league once");
      }
    }
  }

  // One pass tests each match by itself and fills inWeek, the matches of each club in each week,
  // and pairs, the clubs that have met. The loop at the end then finds the clubs left without a
  // match.
  void checkMatches() {
    std::set<std::pair<int, int>> pairs;
    Table<Table<int, suite::LeagueSize>, suite::FinalWeek> inWeek{};
    for (int i = 1; i <= league_.matchCount; ++i) {
      const suite::LeagueMatch& m = league_.matches[i];
      const int line = FirstMatchLine + i - 1;
      // The week indexes inWeek below, so a match with a week out of range is left out of the
      // remaining tests.
      if (m.week < 1 || m.week > suite::FinalWeek) {
        model(line, 1, "week", std::to_string(m.week) + "; expected 1 to 19");
        continue;
      }
      bool clubs = true;
      for (const auto& [k, v] : {std::pair{2, int{m.home}}, {3, int{m.away}}}) {
        if (v < 1 || v > suite::LeagueSize) {
          model(line, k, MatchFields[k - 1], std::to_string(v) + "; expected a club, 1 to 20");
          clubs = false;
        }
      }
      // Compared only when both are real clubs, so a bad index is not reported a second time.
      if (clubs && m.home == m.away) {
        model(line, 3, "away", std::to_string(m.away) + " plays itself; expected another club");
      }
      if (m.played != 0 && m.played != 1) {
        model(line, 4, "played", std::to_string(m.played) + "; expected 0 or 1");
      }
      for (const auto& [k, v] : {std::pair{5, int{m.homePoints}}, {6, int{m.awayPoints}}}) {
        // A match not played must stand at 0-0: 14 points with played 0 is a finding, though 14 is
        // within the range.
        if (v < 0 || v > MostPoints || (m.played == 0 && v != 0)) {
          model(line, k, MatchFields[k - 1],
                std::to_string(v) + (m.played == 0 ? "; expected 0 for a match not played"
                                                   : "; expected 0 to 999"));
        }
      }
      // Both clubs index inWeek, so one out of range must not get further.
      if (!clubs) continue;
      for (const int side : {int{m.home}, int{m.away}}) {
        // Testing for exactly 2 reports a club once a week, even if it has a third match there. A
        // club set against itself also reaches 2.
        if (++inWeek[m.week][side] == 2) {
          const int item = side == m.home ? 2 : 3;
          model(line, item, MatchFields[item - 1],
                "club " + std::to_string(side) + " plays twice in week " + std::to_string(m.week) +
                    "; expected one match a week");
        }
      }
      // The smaller index goes first, so 3 v 12 and 12 v 3 are the same pair. Playoff weeks are
      // left out, as clubs may meet again there.
      if (m.week <= suite::SeasonWeeks &&
          !pairs.insert({std::min(m.home, m.away), std::max(m.home, m.away)}).second) {
        checker_.add(Severity::Model, atLine(line) + "clubs " + std::to_string(m.home) + " and " +
                                          std::to_string(m.away) +
                                          " meet a second time; expected each pair once a season");
      }
    }
    // Covers the regular weeks only, because not every club plays in the playoffs.
    for (int w = 1; w <= suite::SeasonWeeks; ++w) {
      for (int c = 1; c <= suite::LeagueSize; ++c) {
        if (inWeek[w][c] == 0) {
          checker_.add(Severity::Model, atLine(1) + "club " + std::to_string(c) +
                                            " has no match in week " + std::to_string(w) +
                                            "; expected ten matches a week, every club in one");
        }
      }
    }
  }

  // The club's matches say what the season book says: its opponent and its result.
  void checkAgainstBook() {
    suite::SeasonBook book;
    try {
      book = suite::loadSeasonBook(checker_.files);
    } catch (const Failure&) {
      checker_.files.abandonAllFiles();  // SCORE.DAT has its own findings
      return;
    }
    for (int w = 1; w <= suite::SeasonWeeks; ++w) {
      const suite::WeekRecord& week = book.weeks[w];
      const suite::LeagueMatch* m = league_.clubMatch(w, league_.club);
      if (m == nullptr) continue;  // reported with the week's matches
      const int line = FirstMatchLine + static_cast<int>(m - &league_.matches[1]);
      const bool home = m->home == league_.club;
      const int other = home ? m->away : m->home;
      const int own = home ? m->homePoints : m->awayPoints;
      const int theirs = home ? m->awayPoints : m->homePoints;
      // The item to blame is the side the club is not on: item 3 when it plays at home, else item
      // 2. The results are compared only when the opponents agree, since otherwise they belong to
      // different matches.
      if (other != week.opponent) {
        model(line, home ? 3 : 2, home ? "away" : "home",
              std::to_string(other) + "; expected " + std::to_string(week.opponent) +
                  ", the club's opponent of week " + std::to_string(w) + " in SCORE.DAT");
      } else if (m->played != week.played ||
                 (week.played != 0 && (own != week.pointsFor || theirs != week.pointsAgainst))) {
        const bool points = m->played == week.played;  // else the played item is wrong
        // Picks the first item that differs: played, then the club's own points, then the
        // opponent's. For a home club with 21-10 here and 21-14 in the book, its own points agree,
        // so item 6, the away points, is named.
        const int item = !points ? 4 : own != week.pointsFor ? (home ? 5 : 6) : (home ? 6 : 5);
        model(line, item, MatchFields[item - 1],
              "the club's week " + std::to_string(w) + " reads " + std::to_string(own) + "-" +
                  std::to_string(theirs) + (m->played != 0 ? " played" : " not played") +
                  "; expected the result of SCORE.DAT record " + std::to_string(w + 1) + ": " +
                  std::to_string(week.pointsFor) + "-" + std::to_string(week.pointsAgainst) +
                  (week.played != 0 ? " played" : " not played"));
      }
    }
  }

  // Each round after the one before, complete: the quarter-finals by the table (1 v 8, 4 v 5,
  // 2 v 7, 3 v 6), then the winners of each pair of matches.
  void checkPlayoffs() {
    bool regularDone = true;
    // One incomplete week makes this false for good, and the first playoff round then counts as
    // drawn too early.
    for (int w = 1; w <= suite::SeasonWeeks; ++w)
      regularDone = regularDone && league_.weekComplete(w);
    for (int week = suite::SeasonWeeks + 1; week <= suite::FinalWeek; ++week) {
      std::vector<int> lines;
      for (int i = 1; i <= league_.matchCount; ++i) {
        if (league_.matches[i].week == week) lines.push_back(i);
      }
      // A round not drawn yet is no finding.
      if (lines.empty()) continue;
      const int line = FirstMatchLine + lines.front() - 1;
      const bool before =
          week == suite::SeasonWeeks + 1 ? regularDone : league_.weekComplete(week - 1);
      if (!before) {
        checker_.add(Severity::Model, atLine(line) + "week " + std::to_string(week) +
                                          " is drawn before the week before it is complete");
        // The pairings are not compared, as the results they would follow from are not all in.
        continue;
      }
      std::vector<int> expected;
      if (week == suite::SeasonWeeks + 1) {
        const auto t = league_.table();
        // A flat list in which each two neighbours form a match: places 1 and 8 of the table, then
        // 4 and 5, and so on.
        for (const int seed : {1, 8, 4, 5, 2, 7, 3, 6}) expected.push_back(t[seed].club);
      } else {
        for (int i = 1; i <= league_.matchCount; ++i) {
          // The winners come in file order, so the first two matches of the round before feed the
          // first match of this one: the winner of 1 v 8 meets the winner of 4 v 5.
          if (league_.matches[i].week == week - 1) expected.push_back(league_.matches[i].winner());
        }
      }
      // Each match needs two clubs, so eight expected clubs mean four matches. The test also keeps
      // the indices 2 * k and 2 * k + 1 below inside expected.
      if (expected.size() != 2 * lines.size()) {
        checker_.add(Severity::Model, atLine(line) + std::to_string(lines.size()) +
                                          " matches in week " + std::to_string(week) +
                                          "; expected " + std::to_string(expected.size() / 2));
        continue;
      }
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const suite::LeagueMatch& m = league_.matches[lines[k]];
        // Which club is at home does not matter, but the place in the round does: the right pairs
        // in another order are reported.
        const std::pair<int, int> want{std::min(expected[2 * k], expected[2 * k + 1]),
                                       std::max(expected[2 * k], expected[2 * k + 1])};
        const std::pair<int, int> got{std::min(m.home, m.away), std::max(m.home, m.away)};
        if (want != got) {
          model(FirstMatchLine + lines[k] - 1, 3, "away",
                "the playoff match of clubs " + std::to_string(got.first) + " and " +
                    std::to_string(got.second) + "; expected clubs " + std::to_string(want.first) +
                    " and " + std::to_string(want.second) +
                    (week == suite::SeasonWeeks + 1 ? ", by the table"
                                                    : ", the winners of the round before"));
        }
      }
    }
  }

  Checker& checker_;
  std::string shown_;
  suite::League league_;
  // The index items as read. league_.clubs is filled by position, so a wrong index would otherwise
  // leave no trace for checkClubs.
  Table<Int, suite::LeagueSize> indices_{};
};

}  // namespace

void Checker::checkLeague() {
  LeagueCheck(*this).run();
}

}  // namespace sideline::tools
