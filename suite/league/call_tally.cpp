/*
 * Counts opponents' calls in one ScoutedClub per club met, held in a vector in ascending club
 * order. noteCalls keeps that order as it inserts, and tallyFinding reports the first line that
 * breaks it or holds a count out of range. tallyItems and tallyLine turn a line into a flat list
 * of numbers and back, so both must walk the two tables in the same sequence.
 */
#include "suite/league/call_tally.h"

#include <algorithm>

namespace sideline::suite {

int ScoutedClub::plays() const {
  int total = 0;
  for (const auto& row : defenceCalls) {
    for (const int n : row) total += n;
  }
  for (const auto& row : offenceCalls) {
    for (const int n : row) total += n;
  }
  return total;
}

void noteCalls(std::vector<ScoutedClub>& tally, int club, bool clubHasBall, int play, int defence) {
  if (club < 1 || club > TallyClubs || play < 0 || play >= TallyPlays || defence < 0 ||
      defence >= TallyDefences) {
    return;
  }
  // The search needs the vector sorted already; it gives the club's line or the place where a new
  // one keeps the order. An insert can move the lines, so a pointer from scoutedClub must not be
  // kept across this call.
  auto at = std::lower_bound(tally.begin(), tally.end(), club,
                             [](const ScoutedClub& line, int c) { return line.club < c; });
  if (at == tally.end() || at->club != club) {
    ScoutedClub fresh;
    fresh.club = club;
    at = tally.insert(at, fresh);
  }
  // The row is what the manager's club called and the column is the opponent's answer, so the two
  // indexes swap with the ball.
  int& count = clubHasBall ? at->defenceCalls[play][defence] : at->offenceCalls[defence][play];
  count = std::min(count + 1, MostTallied);
}

const ScoutedClub* scoutedClub(const std::vector<ScoutedClub>& tally, int club) {
  for (const ScoutedClub& line : tally) {
    if (line.club == club) return &line;
  }
  return nullptr;
}

ScoutedClub everyClub(const std::vector<ScoutedClub>& tally) {
  ScoutedClub sum;
  for (const ScoutedClub& line : tally) {
    for (int p = 0; p < TallyPlays; ++p) {
      for (int d = 0; d < TallyDefences; ++d) {
        // Twenty full lines add up to 9999 * 20 = 199980 in a cell, so the cap leaves the sums of
        // a valid tally exact.
        sum.defenceCalls[p][d] =
            std::min(sum.defenceCalls[p][d] + line.defenceCalls[p][d], MostTallied * TallyClubs);
        sum.offenceCalls[d][p] =
            std::min(sum.offenceCalls[d][p] + line.offenceCalls[d][p], MostTallied * TallyClubs);
      }
    }
  }
  return sum;
}

std::vector<int> tallyItems(const ScoutedClub& line) {
  std::vector<int> items = {line.club};
  for (const auto& row : line.defenceCalls)
    items.insert(items.end(), std::begin(row), std::end(row));
  for (const auto& row : line.offenceCalls)
    items.insert(items.end(), std::begin(row), std::end(row));
  return items;
}

ScoutedClub tallyLine(const std::vector<int>& items) {
  ScoutedClub line;
  std::size_t k = 0;
  // A short list leaves the remaining counts at 0, and surplus items are ignored.
  auto next = [&] { return k < items.size() ? items[k++] : 0; };
  line.club = next();
  for (auto& row : line.defenceCalls) {
    for (int& n : row) n = next();
  }
  for (auto& row : line.offenceCalls) {
    for (int& n : row) n = next();
  }
  return line;
}

std::string tallyFinding(const std::vector<ScoutedClub>& tally, int firstLine) {
  int before = 0;
  for (std::size_t i = 0; i < tally.size(); ++i) {
    const std::string line = std::to_string(firstLine + static_cast<int>(i));
    const ScoutedClub& s = tally[i];
    if (s.club < 1 || s.club > TallyClubs) {
      return line + ": item 1 (club): " + std::to_string(s.club) + " is outside 1 to " +
             std::to_string(TallyClubs);
    }
    if (s.club <= before) {
      return line + ": item 1 (club): " + std::to_string(s.club) + " comes after club " +
             std::to_string(before) + "; each club once, in order";
    }
    before = s.club;
    const std::vector<int> items = tallyItems(s);
    for (std::size_t k = 1; k < items.size(); ++k) {
      if (items[k] < 0 || items[k] > MostTallied) {
        // Item 0 is the club, so cell = k - 1, and the first 30 cells are defence calls. k = 8
        // gives cell 7: 7 % 5 = 2 and 7 / 5 = 1, "pass_rush_against_outside_run", reported as item
        // 9.
        const int cell = static_cast<int>(k) - 1;
        const int half = TallyPlays * TallyDefences;
        const std::string name =
            cell < half ? std::string(TallyDefenceNames[cell % TallyDefences]) + "_against_" +
                              TallyPlayNames[cell / TallyDefences]
                        : std::string(TallyPlayNames[(cell - half) % TallyPlays]) + "_against_" +
                              TallyDefenceNames[(cell - half) / TallyPlays];
        return line + ": item " + std::to_string(k + 1) + " (" + name +
               "): " + std::to_string(items[k]) + " is outside 0 to " + std::to_string(MostTallied);
      }
    }
  }
  return "";
}

}  // namespace sideline::suite
