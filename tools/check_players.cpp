// The checker's part for the players' lines (data/PLAYERST.DAT): its items read as the week's
// close reads them, every line's key within the league and its squads, each line once, the
// figures within the model, and the bytes as they are written.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/numbers/failure.h"
#include "suite/league/league.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "tools/check.h"

namespace sideline::tools {

namespace {

constexpr int File = 1;
// The week's close stops on a count of lines beyond it.
constexpr int MostLines = 20000;

// Indexed by item number less one; the last three stand in the order of Part, as counts_ does.
const char* const HeaderFields[] = {"format",       "season",    "last week",      "first rookie",
                                    "season lines", "box lines", "under-way lines"};

// The values index Layouts and counts_, and their order is the order of the kinds in the file, so
// all three must change together.
enum class Part { Season, Box, UnderWay };

struct PartLayout {
  // The identity must stay last: checkModel and checkFigures take it with key.back(). The number
  // of keys also places the figures, so with three keys the first figure is item 4.
  std::vector<const char*> keys;  // the items before the figures
  const char* what;
  const char* one;  // a line of the kind, and lines of it
  const char* many;
};

const PartLayout Layouts[] = {
    {{"kind", "club", "identity"},
     "a season line: kind, club, identity",
     "season line",
     "season lines"},
    {{"week", "home", "away", "club", "identity"},
     "a box line: week, home, away, club, identity",
     "box line",
     "box lines"},
    {{"week", "club", "identity"},
     "a line under way: week, club, identity",
     "line under way",
     "lines under way"},
};

const PartLayout& layout(Part part) {
  return Layouts[static_cast<int>(part)];
}

// Yards can be lost, and a longest play can be one of lost yards: these alone may be negative.
constexpr suite::LineItem MayBeNegative[] = {
    suite::LineItem::PassYards,        suite::LineItem::RushYards,
    suite::LineItem::LongestRush,      suite::LineItem::CatchYards,
    suite::LineItem::LongestCatch,     suite::LineItem::InterceptionYards,
    suite::LineItem::LongestFieldGoal, suite::LineItem::PuntYards,
    suite::LineItem::LongestPunt,      suite::LineItem::KickReturnYards,
    suite::LineItem::PuntReturnYards,
};

bool mayBeNegative(int item) {
  return std::any_of(std::begin(MayBeNegative), std::end(MayBeNegative),
                     [item](suite::LineItem i) { return static_cast<int>(i) == item; });
}

// These two figures belong to the club's team line, the others to the players' lines; checkFigures
// holds both sides to it.
bool teamItem(int item) {
  return item == static_cast<int>(suite::LineItem::TwoPointsMade) ||
         item == static_cast<int>(suite::LineItem::Safeties);
}

// An integer as playerLinesText writes one: a minus at most, then digits.
bool integerText(std::string_view text) {
  // Only one minus is dropped, so "-12" passes, while "-", "--5", "+5" and an empty item do not.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct ReadLine {
  Part part = Part::Season;
  int line = 0;
  std::vector<Int> key;
  suite::PlayerLine figures;
};

class PlayersCheck {
 public:
  explicit PlayersCheck(Checker& checker)
      : checker_(checker), shown_(displayName(checker.folder, suite::PlayerLinesFile)) {}

  void run() {
    // This must come before the players' file is opened, as it ends by abandoning all files.
    readReferences();
    if (!checker_.openOwnTextFile(suite::PlayerLinesFile,
                                  "the players' lines (the week's close stops on it)",
                                  "the players' lines (the next week's close makes them afresh, "
                                  "none yet for the season)")) {
      return;
    }
    // The result is kept so that the files are let go whether or not the reading succeeded.
    const bool read = readAll();
    checker_.files.abandonAllFiles();  // read only
    if (!read) return;
    if (checkModel()) checkBytes();
  }

 private:
  // The league's season and the squads' identities, where those files read; their own checks
  // name what is wrong with them.
  void readReferences() {
    try {
      if (suite::leagueFileExists(checker_.files))
        leagueSeason_ = suite::loadLeague(checker_.files).season;
    } catch (const Failure&) {
      // A season of 0 means unknown, and checkModel then leaves out the comparison with the
      // league.
      leagueSeason_ = 0;
    }
    checker_.files.abandonAllFiles();
    try {
      if (suite::squadsFileExists(checker_.files)) {
        const suite::LeagueSquads squads = suite::loadSquads(checker_.files);
        for (int c = 1; c <= suite::LeagueSize; ++c) {
          for (int p = 1; p <= SquadSize; ++p) ids_.insert(squads.clubs[c][p].id);
        }
        nextId_ = squads.nextId;
        // Set only after every identity is in. Without it an empty ids_ would make each player's
        // line a finding, so the identity and first rookie checks both wait on it.
        squadsRead_ = true;
      }
    } catch (const Failure&) {
      ids_.clear();
      squadsRead_ = false;
    }
    checker_.files.abandonAllFiles();
  }

  // Reads one item into target and checks its spelling. False means the reader failed and a Stop
  // finding was added; a misspelt number is only a Model finding, and the reading goes on with the
  // value the reader made of it.
  bool item(int line, int number, Int& target) {
    // The item's start must be found before readItem, which moves the reading place on. The length
    // 2 is given because the literal would otherwise end at its zero byte.
    const std::string_view bytes = checker_.files.readerBytes(File);
    std::size_t start =
        bytes.find_first_not_of(std::string_view(" \0", 2), checker_.files.readPlace(File));
    // With nothing left the start is the end of the bytes, which substr accepts, giving an empty
    // text; it would throw on npos.
    if (start == std::string_view::npos) start = bytes.size();
    try {
      checker_.files.readItem(File, target);
    } catch (const Failure& failure) {
      stop(line, number, std::string(failure.what()) + "; expected " + expectation(line));
      return false;
    }
    // "7x" or "1.5" the close reads on as 7 or 2: a misread, no stop.
    const std::size_t end = bytes.find_first_of(std::string_view(",\r\n", 3), start);
    std::string text(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    // Zero bytes go before the blanks are trimmed, since a zero byte after a blank would otherwise
    // shield that blank.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!integerText(text)) {
      model(line, number,
            "\"" + text.substr(0, 40) +
                "\" is not an integer; expected an integer (the week's "
                "close reads it as " +
                std::to_string(target) + ")");
    }
    return true;
  }

  std::string expectation(int line) const {
    if (line == 1) {
      return "seven integers: format, season, last week, first rookie, and the counts of "
             "season, box and under-way lines";
    }
    const Part part = partOf(line);
    const int counted = counts_[static_cast<int>(part)];
    return std::string(layout(part).what) + ", then " + std::to_string(suite::LineItemCount) +
           " figures (line 1 counts " + std::to_string(counted) + " " +
           (counted == 1 ? layout(part).one : layout(part).many) + ")";
  }

  Part partOf(int line) const {
    if (line - 1 <= counts_[0]) return Part::Season;
    if (line - 1 <= counts_[0] + counts_[1]) return Part::Box;
    return Part::UnderWay;
  }

  std::string at(int line, int number) const {
    std::string field;
    if (line == 1) {
      field = HeaderFields[number - 1];
    } else {
      const auto& keys = layout(partOf(line)).keys;
      // Items past the keys are figures: on a box line, with five keys, item 6 gives k = 5 and so
      // the first of LineItemNames.
      const auto k = static_cast<std::size_t>(number - 1);
      field = k < keys.size() ? std::string(keys[k])
                              : std::string(suite::LineItemNames[k - keys.size()]);
    }
    return shown_ + ":" + std::to_string(line) + ": item " + std::to_string(number) + " (" + field +
           "): ";
  }

  void stop(int line, int number, const std::string& what) {
    checker_.add(Severity::Stop, at(line, number) + what);
  }
  void model(int line, int number, const std::string& what) {
    checker_.add(Severity::Model, at(line, number) + what);
  }

  // Each false return has already added its Stop finding, so run can leave without another.
  bool readAll() {
    Int format = 0;
    if (!item(1, 1, format)) return false;
    if (format != suite::PlayerLinesFormat) {
      stop(1, 1, std::to_string(format) + "; expected 1 (the week's close stops on another)");
      return false;
    }
    if (!item(1, 2, season_) || !item(1, 3, lastWeek_) || !item(1, 4, firstRookie_)) {
      return false;
    }
    if (season_ < 1 || lastWeek_ < 0 || firstRookie_ < 1) {
      // Only the first value out of bounds is named, in file order: a season of 0 with a last week
      // of -1 reports item 2.
      const int number = season_ < 1 ? 2 : lastWeek_ < 0 ? 3 : 4;
      const Int value = number == 2 ? season_ : number == 3 ? lastWeek_ : firstRookie_;
      stop(1, number,
           std::to_string(value) + "; expected " + (number == 3 ? "0" : "1") +
               " or more (the week's close stops on it)");
      return false;
    }
    for (int k = 0; k < 3; ++k) {
      if (!item(1, 5 + k, counts_[k])) return false;
      // Checked before the counts serve as loop bounds below; the limit holds for each kind by
      // itself, not for their sum.
      if (counts_[k] < 0 || counts_[k] > MostLines) {
        stop(1, 5 + k,
             std::to_string(counts_[k]) + "; expected 0 to " + std::to_string(MostLines) +
                 " (the week's close stops on another)");
        return false;
      }
    }
    // The book takes the header here and the lines only in checkBytes, once their keys are known
    // to be distinct.
    book_.season = season_;
    book_.lastWeek = lastWeek_;
    book_.firstRookie = firstRookie_;
    int line = 1;
    for (const Part part : {Part::Season, Part::Box, Part::UnderWay}) {
      for (int i = 0; i < counts_[static_cast<int>(part)]; ++i) {
        // The line number is counted, not looked up in the bytes; the increment comes first, so
        // the first line after the header is 2.
        ReadLine read{part, ++line, {}, {}};
        const int keys = static_cast<int>(layout(part).keys.size());
        read.key.resize(static_cast<std::size_t>(keys));
        for (int k = 0; k < keys; ++k) {
          if (!item(line, k + 1, read.key[static_cast<std::size_t>(k)])) return false;
        }
        for (int f = 0; f < suite::LineItemCount; ++f) {
          Int value = 0;
          if (!item(line, keys + f + 1, value)) return false;
          read.figures.items[static_cast<std::size_t>(f)] = value;
        }
        // A line is kept only once all its items were read, so the checks never meet one half
        // filled.
        lines_.push_back(std::move(read));
      }
    }
    return true;
  }

  void checkClub(int line, int number, Int club) {
    if (!suite::isLeagueClub(club)) {
      model(line, number, std::to_string(club) + "; expected a club index of 1 to 20");
    }
  }
  void checkWeek(int line, int number, Int week) {
    if (week < 1 || week > suite::FinalWeek) {
      model(line, number, std::to_string(week) + "; expected a week of 1 to 19");
    }
  }

  // Judges the key by its kind, except the identity, which checkModel checks alike for all kinds.
  void checkKey(const ReadLine& read) {
    const std::vector<Int>& key = read.key;
    switch (read.part) {
      case Part::Season:
        if (key[0] != suite::RegularLines && key[0] != suite::PlayoffLines) {
          model(read.line, 1,
                std::to_string(key[0]) + "; expected 1 (the regular season) or 2 (the playoffs)");
        }
        checkClub(read.line, 2, key[1]);
        break;
      case Part::Box:
        checkWeek(read.line, 1, key[0]);
        // With a last week of 0 no box line can pass: week 0 fails checkWeek, and any other week
        // fails here.
        if (key[0] != lastWeek_) {
          model(read.line, 1,
                std::to_string(key[0]) + "; expected " + std::to_string(lastWeek_) +
                    ", the last week added in (line 1): the box score is that week's");
        }
        checkClub(read.line, 2, key[1]);
        checkClub(read.line, 3, key[2]);
        if (key[1] == key[2]) {
          model(read.line, 3, std::to_string(key[2]) + " is the home club too; expected another");
        }
        if (key[3] != key[1] && key[3] != key[2]) {
          model(read.line, 4,
                std::to_string(key[3]) + "; expected the match's home club " +
                    std::to_string(key[1]) + " or its away club " + std::to_string(key[2]));
        }
        break;
      case Part::UnderWay:
        checkWeek(read.line, 1, key[0]);
        checkClub(read.line, 2, key[1]);
        break;
    }
  }

  // The cases exclude each other, so a figure gives one finding at most. A negative count of
  // safeties on a team line passes the first two cases and is caught by the third.
  void checkFigures(const ReadLine& read) {
    const int keys = static_cast<int>(read.key.size());
    const Int id = read.key.back();
    for (int f = 0; f < suite::LineItemCount; ++f) {
      const int value = read.figures.items[static_cast<std::size_t>(f)];
      if (id == suite::TeamLineId && !teamItem(f) && value != 0) {
        model(read.line, keys + f + 1,
              std::to_string(value) +
                  " on a team line; expected 0 (identity 0 holds only the club's "
                  "two_points_made and safeties)");
      } else if (id != suite::TeamLineId && teamItem(f) && value != 0) {
        model(read.line, keys + f + 1,
              std::to_string(value) +
                  " on a player's line; expected 0 (the club's team line, identity 0, holds it)");
      } else if (value < 0 && !mayBeNegative(f)) {
        model(read.line, keys + f + 1, std::to_string(value) + "; expected 0 or more (a count)");
      }
    }
  }

  // Each value outside the model a finding; true when there is none.
  bool checkModel() {
    // The findings are shared with the checker's other checks, so growth since this point is
    // tested, not emptiness.
    const std::size_t before = checker_.findings.size();
    if (leagueSeason_ > 0 && season_ != leagueSeason_) {
      model(1, 2,
            std::to_string(season_) + "; expected " + std::to_string(leagueSeason_) +
                ", the league's season (LEAGUE.DAT)");
    }
    if (lastWeek_ > suite::FinalWeek) {
      model(1, 3, std::to_string(lastWeek_) + "; expected 0 (none) to 19");
    }
    // A first rookie equal to the next identity is allowed.
    if (squadsRead_ && firstRookie_ > nextId_) {
      model(1, 4,
            std::to_string(firstRookie_) + "; expected at most " + std::to_string(nextId_) +
                ", the next identity of SQUADS.DAT");
    }
    // The part belongs in the key because season lines and lines under way both have three
    // numbers: 1, 5, 120 can rightly stand once in each.
    std::map<std::pair<Part, std::vector<Int>>, int> seen;  // the line of each key
    for (const ReadLine& read : lines_) {
      checkKey(read);
      const int idItem = static_cast<int>(read.key.size());
      const Int id = read.key.back();
      if (id != suite::TeamLineId && squadsRead_ && ids_.count(id) == 0) {
        model(read.line, idItem,
              std::to_string(id) +
                  " is no player of SQUADS.DAT; expected a player's identity, or 0 for the "
                  "club's team line");
      }
      checkFigures(read);
      const auto [first, isNew] = seen.emplace(std::pair{read.part, read.key}, read.line);
      if (!isNew) {
        model(read.line, 1,
              "the key of line " + std::to_string(first->second) +
                  " again (the week's close keeps only this line's figures); expected each "
                  "line once");
      }
    }
    return checker_.findings.size() == before;
  }

  // Fills the book by key and has playerLinesText write it out, so lines standing in another order
  // than the writer's show as a difference. Distinct keys are a precondition, as a repeated one
  // would overwrite the earlier figures.
  void checkBytes() {
    for (const ReadLine& read : lines_) {
      const std::vector<Int>& k = read.key;
      switch (read.part) {
        case Part::Season:
          book_.seasons[{k[0], k[1], k[2]}] = read.figures;
          break;
        case Part::Box:
          book_.box[{k[0], k[1], k[2], k[3], k[4]}] = read.figures;
          break;
        case Part::UnderWay:
          book_.underWay[{k[0], k[1], k[2]}] = read.figures;
          break;
      }
    }
    std::string bytes;
    // The file is read afresh as raw bytes because the values no longer show how they were spelt:
    // "07" passes integerText and reads as 7, and only this comparison can tell it from "7".
    readWholeFile(findEntry(checker_.folder, suite::PlayerLinesFile), bytes);
    if (bytes != suite::playerLinesText(book_)) {
      checker_.add(Severity::Model,
                   shown_ +
                       ": read, but not as the week's close writes it; expected comma-style "
                       "lines, each ending in CR LF, the lines of each kind in the order of "
                       "their keys, nothing after the last");
    }
  }

  Checker& checker_;
  std::string shown_;
  Int leagueSeason_ = 0;
  Int season_ = 0;
  std::set<Int> ids_;
  // Means something only while squadsRead_ is true.
  Int nextId_ = 0;
  bool squadsRead_ = false;
  suite::PlayerBook book_;
  Int lastWeek_ = 0;
  Int firstRookie_ = 0;
  std::array<Int, 3> counts_{};
  std::vector<ReadLine> lines_;
};

}  // namespace

void Checker::checkPlayers() {
  PlayersCheck(*this).run();
}

}  // namespace sideline::tools
