// The checker's part for the league's squads (data/SQUADS.DAT): its items read as the week's
// close reads them, each club's 45 places in order, every identity once and below the next
// one, every player's figures within the squad's model, and the bytes as they are written.
#include <set>
#include <string>

#include "common/numbers/failure.h"
#include "suite/league/league_squads.h"
#include "suite/players/player_maker.h"
#include "tools/check.h"

namespace sideline::tools {

namespace {

constexpr int File = 1;

// Looked up by item number less one in at(), so the order here must stay the order in which
// readAll reads the first line.
const char* const HeaderFields[] = {"format", "clubs", "club", "next identity"};
const char* const PlayerFields[] = {"club",     "place",   "identity", "name",
                                    "position", "age",     "ability",  "injury weeks",
                                    "shirt",    "college", "height",   "weight"};

// Works in stages, each resting on the one before: readAll fills squads_ and gives up at the first
// item it cannot use, checkModel goes through all the players and gathers its findings, and
// checkBytes compares the file with squads_ written out again.
class SquadsCheck {
 public:
  explicit SquadsCheck(Checker& checker)
      : checker_(checker), shown_(displayName(checker.folder, suite::SquadsFile)) {}

  void run() {
    if (!checker_.openOwnTextFile(suite::SquadsFile,
                                  "the league's squads (the week's close stops on it)",
                                  "the league's squads (the next week's close makes them from "
                                  "its seed)")) {
      return;
    }
    const bool read = readAll();
    checker_.files.abandonAllFiles();  // read only
    if (!read) return;
    // A value outside the model already has its finding, so the comparison of bytes waits until
    // there is none.
    if (checkModel()) checkBytes();
  }

 private:
  template <class T>
  bool item(int line, int number, T& target) {
    // A Failure from reading becomes a Stop finding naming line and item; the false lets callers
    // chain items with || and read nothing after the bad one.
    try {
      checker_.files.readItem(File, target);
      return true;
    } catch (const Failure& failure) {
      checker_.add(Severity::Stop, at(line, number) + failure.what() + "; expected " +
                                       (line == 1 ? "four integers: format, clubs, club, next "
                                                    "identity"
                                                  : "a player: club, place, identity, name, and "
                                                    "for the other clubs position, age, ability, "
                                                    "injury weeks, shirt, college, height, "
                                                    "weight"));
      return false;
    }
  }

  std::string at(int line, int number) const {
    const char* field = line == 1 ? HeaderFields[number - 1] : PlayerFields[number - 1];
    return shown_ + ":" + std::to_string(line) + ": item " + std::to_string(number) + " (" + field +
           "): ";
  }

  void stop(int line, int number, const std::string& what) {
    checker_.add(Severity::Stop, at(line, number) + what);
  }
  void model(int line, int number, const std::string& what) {
    checker_.add(Severity::Model, at(line, number) + what);
  }

  // The header's figures are tested before the players are read, because the club index decides
  // which 45 lines hold four items instead of twelve.
  bool readAll() {
    Int format = 0;
    Int clubs = 0;
    if (!item(1, 1, format) || !item(1, 2, clubs) || !item(1, 3, squads_.club) ||
        !item(1, 4, squads_.nextId)) {
      return false;
    }
    if (format != suite::SquadsFormat) {
      stop(1, 1, std::to_string(format) + "; expected 1 (the week's close stops on another)");
      return false;
    }
    if (clubs != suite::LeagueSize) {
      stop(1, 2, std::to_string(clubs) + "; expected 20");
      return false;
    }
    if (!suite::isLeagueClub(squads_.club)) {
      stop(1, 3, std::to_string(squads_.club) + "; expected a club index of 1 to 20");
      return false;
    }
    if (squads_.nextId < 1 || squads_.nextId > suite::MostPlayerId) {
      stop(1, 4,
           std::to_string(squads_.nextId) + "; expected 1 to " +
               std::to_string(suite::MostPlayerId));
      return false;
    }
    int line = 1;
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      for (int p = 1; p <= SquadSize; ++p) {
        ++line;
        suite::LeaguePlayer& player = squads_.clubs[c][p];
        Int club = 0;
        Int place = 0;
        if (!item(line, 1, club) || !item(line, 2, place)) return false;
        // The finding points at the club when that differs and at the place otherwise; with club
        // 2, place 1 due, a line of club 3, place 1 is reported at item 1.
        if (club != c || place != p) {
          stop(line, club != c ? 1 : 2,
               std::to_string(club != c ? club : place) + "; expected club " + std::to_string(c) +
                   ", place " + std::to_string(p) + " (each club's 45 places in order)");
          return false;
        }
        if (!item(line, 3, player.id) || !item(line, 4, player.name)) return false;
        // This club's lines end after the name, so reading on would take the next player's items
        // as his position and age.
        if (c == squads_.club) continue;
        Particulars& q = player.particulars;
        if (!item(line, 5, player.position) || !item(line, 6, player.age) ||
            !item(line, 7, player.ability) || !item(line, 8, player.injuryWeeks) ||
            !item(line, 9, q.shirtNumber) || !item(line, 10, q.college) ||
            !item(line, 11, q.height) || !item(line, 12, q.weight)) {
          return false;
        }
      }
    }
    return true;
  }

  // Each value outside the model a finding; true when there is none.
  bool checkModel() {
    // Findings of earlier checks may already be in the list, so the verdict rests on whether the
    // count grew here.
    const std::size_t before = checker_.findings.size();
    std::set<int> ids;
    int line = 1;
    for (int c = 1; c <= suite::LeagueSize; ++c) {
      for (int p = 1; p <= SquadSize; ++p) {
        ++line;
        const suite::LeaguePlayer& player = squads_.clubs[c][p];
        // An identity out of range is reported once and kept out of ids. With a next identity of
        // 901, 900 is the highest that passes.
        if (player.id < 1 || player.id >= squads_.nextId) {
          model(line, 3,
                std::to_string(player.id) + "; expected 1 to " +
                    std::to_string(squads_.nextId - 1) + " (below the next identity)");
        } else if (!ids.insert(player.id).second) {
          model(line, 3, std::to_string(player.id) + " is another player's; expected each once");
        }
        // Written back in quotes as it stands, a quote inside ends the text early and the
        // items after it shift: the next reading stops.
        const std::pair<int, const std::string*> texts[] = {
            {4, &player.name}, {5, &player.position}, {10, &player.particulars.college}};
        for (const auto& [number, text] : texts) {
          // Position and college were not read for this club, so only the name is looked at.
          if (number > 4 && c == squads_.club) continue;
          if (text->find('"') == std::string::npos) continue;
          // A Stop among the model's findings, since a quote breaks the reading of a later file;
          // it also raises the count, so checkBytes is skipped.
          stop(line, number,
               "\"" + *text +
                   "\" holds a quote; expected none (the next week's close or the new season "
                   "writes it back so that it no longer reads: MATCH then stops with \"Bad "
                   "squads file\")");
        }
        if (c == squads_.club) continue;
        if (!suite::knownPosition(player.position)) {
          model(line, 5, "\"" + player.position + "\"; expected a position code (QB, RB, ...)");
        }
        if (player.age < 16 || player.age > 50) {
          model(line, 6, std::to_string(player.age) + "; expected 16 to 50");
        }
        // Negating the whole range also catches a floating value that is not a number, which fails
        // both comparisons.
        if (!(player.ability >= 0 && player.ability <= 120)) {
          model(line, 7, std::to_string(player.ability) + "; expected 0 to 120");
        }
        if (player.injuryWeeks < 0 || player.injuryWeeks > 99) {
          model(line, 8, std::to_string(player.injuryWeeks) + "; expected 0 to 99");
        }
      }
    }
    return checker_.findings.size() == before;
  }

  void checkBytes() {
    std::string bytes;
    // The file is read again as raw bytes, because reading by items can hide spacing, line ends
    // and anything after the last item.
    readWholeFile(findEntry(checker_.folder, suite::SquadsFile), bytes);
    if (bytes != suite::squadsText(squads_)) {
      checker_.add(Severity::Model,
                   shown_ +
                       ": read, but not as the week's close writes it; expected comma-style "
                       "lines, each ending in CR LF, nothing after the last club's");
    }
  }

  Checker& checker_;
  std::string shown_;
  // Clubs and places are indexed from 1; only a true result from readAll means every place is
  // filled.
  suite::LeagueSquads squads_;
};

}  // namespace

void Checker::checkSquads() {
  SquadsCheck(*this).run();
}

}  // namespace sideline::tools
