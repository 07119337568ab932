// The league's leaders and awards from the players' season lines.
#include "suite/league/league_leaders.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/numbers/number_text.h"
#include "suite/league/schedule.h"
#include "suite/players/squad_layout.h"

namespace sideline::suite {

namespace {

using enum LineItem;

// Whole-number division, so an odd number of weeks rounds down. It is the fewest games a lineman
// needs for the all-league pool.
constexpr int HalfSeason = SeasonWeeks / 2;

std::string withUnit(int value, std::string_view unit) {
  return commaNumber(value) + " " + std::string(unit);
}

// A week without a single match counts as unfinished, whatever weekComplete says of it, so a
// league with no schedule yet gives no awards.
bool regularSeasonOver(const League& league) {
  for (int w = 1; w <= SeasonWeeks; ++w) {
    if (league.matchesOf(w) == 0 || !league.weekComplete(w)) return false;
  }
  return true;
}

// A tie counts as half a win: 10 won and 1 tied of 16 played give 10.5 / 16, about 0.656. A club
// that has not played gets 0 instead of a division by zero.
double winShare(const Standing& s) {
  return s.played() == 0 ? 0.0 : (s.won + 0.5 * s.tied) / s.played();
}

bool isLineman(std::string_view position) {
  return position == "C" || position == "G" || position == "T";
}

bool isOffence(std::string_view position) {
  return position == "QB" || position == "RB" || position == "WR" || position == "TE";
}

// A player's worth at his position for the all-league team.
int slotValue(const PlayerLine& line, const PlayerCard& card) {
  if (card.position == "K") return 3 * line[FieldGoals] + line[ExtraPoints];
  if (card.position == "P") return line[PuntYards];
  // The linemen are ranked by ability, the other positions by their season's line. The scales need
  // not agree, because a slot value is only compared within one position.
  if (isLineman(card.position)) return card.ability;
  if (isOffence(card.position)) return offenceValue(line);
  return defenceValue(line);
}

// The card points into the PlayerDirectory, which must outlive the candidate. The line is a copy.
struct Candidate {
  const PlayerCard* card;
  PlayerLine line;
};

}  // namespace

// The cards are copies taken now, so a later change to either squad needs a new directory. For the
// manager's club the identity at a place in squads is joined to the player at the same place of
// clubSquad, so the two must be in step first (syncClubIds).
PlayerDirectory::PlayerDirectory(const LeagueSquads& squads, const Squad& clubSquad) {
  for (int c = 1; c <= LeagueSize; ++c) {
    for (int p = 1; p <= SquadSize; ++p) {
      const LeaguePlayer& player = squads.clubs[c][p];
      PlayerCard card{c,           player.id,
                      player.name, player.position,
                      player.age,  static_cast<int>(std::lround(player.ability))};
      if (c == squads.club) {
        const SquadPlayer& own = clubSquad[p];
        card.name = own.name;
        card.position = own.position;
        card.age = own.age;
        card.ability = own.ability;
      }
      cards_.push_back(card);
    }
  }
}

// Both club and identity must match. The pointer leads into cards_ and lasts only as long as the
// directory does.
const PlayerCard* PlayerDirectory::find(int club, int id) const {
  for (const PlayerCard& card : cards_) {
    if (card.club == club && card.id == id) return &card;
  }
  return nullptr;
}

std::vector<LeaderRow> leadersOf(const PlayerBook& book, int kind, LineItem item,
                                 std::size_t count) {
  std::vector<LeaderRow> rows;
  for (const auto& [key, line] : book.seasons) {
    // Besides the other kinds and the team's own lines, this drops figures of zero and below, such
    // as a runner's negative yards.
    if (key.kind != kind || key.id == TeamLineId || line[item] <= 0) continue;
    rows.push_back(LeaderRow{key.club, key.id, line[item], line[Games]});
  }
  // std::sort does not keep equal rows in their order, so the identity settles what figure and
  // games leave level. Of two players with 900 yards, the one with 14 games stands before the one
  // with 16.
  std::sort(rows.begin(), rows.end(), [](const LeaderRow& a, const LeaderRow& b) {
    if (a.figure != b.figure) return a.figure > b.figure;
    if (a.games != b.games) return a.games < b.games;
    return a.id < b.id;
  });
  // The cut must follow the sort. Without the test, resize would pad a short list with blank rows.
  if (rows.size() > count) rows.resize(count);
  return rows;
}

std::string leaderFigureText(LineItem item, int figure) {
  // Sacks are counted in halves to stay whole numbers: 15 becomes "7.5" and 14 becomes "7".
  if (item == HalfSacks) {
    return commaNumber(figure / 2) + (figure % 2 != 0 ? ".5" : "");
  }
  return commaNumber(figure);
}

// Each division drops its remainder, and yards are summed before they are divided: 95 rushing and
// 95 receiving yards give 190 / 10 = 19, not 9 + 9. A passer with 4,000 yards, 30 touchdowns and
// 10 interceptions gets 160 + 120 - 20 = 260.
int offenceValue(const PlayerLine& l) {
  return l[PassYards] / 25 + 4 * l[PassTouchdowns] - 2 * l[PassInterceptions] +
         (l[RushYards] + l[CatchYards]) / 10 + 6 * (l[RushTouchdowns] + l[CatchTouchdowns]) +
         (l[KickReturnYards] + l[PuntReturnYards]) / 25 +
         6 * (l[KickReturnTouchdowns] + l[PuntReturnTouchdowns]);
}

// The item holds half sacks, so a full sack is worth 4. Ten sacks, 3 interceptions, 45 yards on
// them and one touchdown give 40 + 15 + 2 + 6 = 63.
int defenceValue(const PlayerLine& l) {
  return 2 * l[HalfSacks] + 5 * l[Interceptions] + l[InterceptionYards] / 20 +
         6 * (l[InterceptionTouchdowns] + l[FumbleTouchdowns]);
}

std::string awardFigures(const PlayerLine& l, std::string_view position) {
  std::vector<std::string> parts;
  auto add = [&](bool when, const std::string& text) {
    if (when) parts.push_back(text);
  };
  if (position == "K") {
    add(true, commaNumber(l[FieldGoals]) + " of " + commaNumber(l[FieldGoalsTried]) + " FG");
    add(l[ExtraPointsTried] > 0, commaNumber(l[ExtraPoints]) + " XP");
  } else if (position == "P") {
    add(true, withUnit(l[Punts], "punts"));
    // The text is built before add looks at its condition, so the division runs even for a punter
    // without punts; max keeps the divisor from being zero.
    add(l[Punts] > 0, commaNumber(l[PuntYards] / std::max(1, l[Punts])) + " yds a punt");
  } else if (isLineman(position)) {
    add(true, withUnit(l[Games], "games"));
  } else {
    add(l[PassAttempts] > 0, withUnit(l[PassYards], "passing yds") + ", " +
                                 withUnit(l[PassTouchdowns], "TD") + ", " +
                                 withUnit(l[PassInterceptions], "int"));
    // A running back's rushing shows from his first carry, another player's only from 100 yards: a
    // quarterback's 60 yards are left out.
    add(l[Rushes] > 0 && (l[RushYards] >= 100 || position == "RB"),
        withUnit(l[RushYards], "rushing yds"));
    add(l[Catches] > 0, withUnit(l[Catches], "catches") + ", " + withUnit(l[CatchYards], "yds"));
    const int touchdowns = l[RushTouchdowns] + l[CatchTouchdowns];
    // Only for players without a pass attempt, since a passer's text already has a TD figure for
    // his passes.
    add(l[PassAttempts] == 0 && touchdowns > 0, withUnit(touchdowns, "TD"));
    add(l[HalfSacks] > 0, leaderFigureText(HalfSacks, l[HalfSacks]) + " sacks");
    add(l[Interceptions] > 0, withUnit(l[Interceptions], "int"));
    const int returned = l[InterceptionTouchdowns] + l[FumbleTouchdowns] + l[KickReturnTouchdowns] +
                         l[PuntReturnTouchdowns];
    add(returned > 0, withUnit(returned, "return TD"));
    if (parts.empty()) parts.push_back(withUnit(l[Games], "games"));
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::vector<Award> seasonAwards(const PlayerBook& book, const League& league,
                                const PlayerDirectory& players) {
  std::vector<Award> awards;
  if (!regularSeasonOver(league)) return awards;
  // The table is indexed by place in the standings, so the shares are stored again by club for the
  // lookup in the value function below.
  std::map<int, double> shares;
  const Table<Standing, LeagueSize> table = league.table();
  for (int r = 1; r <= LeagueSize; ++r) shares[table[r].club] = winShare(table[r]);

  std::vector<Candidate> candidates;
  for (const auto& [key, line] : book.seasons) {
    // Only regular season lines count. A player whom the directory no longer holds has no card and
    // so drops out of all the awards.
    if (key.kind != RegularLines || key.id == TeamLineId) continue;
    if (const PlayerCard* card = players.find(key.club, key.id)) {
      candidates.push_back(Candidate{card, line});
    }
  }
  // The best by value (positive only); ties to the lower identity.
  auto best = [&](std::string title, auto value, auto eligible) {
    const Candidate* chosen = nullptr;
    // Starting from 0 keeps out values of zero and below. If no eligible player has more, no award
    // with this title is added, so callers cannot rely on a fixed number of awards.
    int most = 0;
    for (const Candidate& c : candidates) {
      if (!eligible(c)) continue;
      const int v = value(c);
      if (v > most || (v == most && chosen != nullptr && v > 0 && c.card->id < chosen->card->id)) {
        most = v;
        chosen = &c;
      }
    }
    if (chosen != nullptr) {
      awards.push_back(Award{std::move(title), chosen->card->club, chosen->card->id,
                             awardFigures(chosen->line, chosen->card->position), most});
    }
  };
  auto always = [](const Candidate&) { return true; };
  auto fieldPlayer = [](const Candidate& c) {
    return c.card->position != "K" && c.card->position != "P";
  };
  best(
      "MOST VALUABLE PLAYER",
      [&](const Candidate& c) {
        // The weight runs from 0.75 for a club without a win to 1.25 for one that won every match.
        // A worth of 200 at a club with a share of 0.75 becomes 200 * 1.125 = 225.
        const double worth = offenceValue(c.line) + defenceValue(c.line);
        return static_cast<int>(std::lround(worth * (0.75 + 0.5 * shares[c.card->club])));
      },
      fieldPlayer);
  best(
      "OFFENSIVE PLAYER", [](const Candidate& c) { return offenceValue(c.line); }, fieldPlayer);
  best(
      "DEFENSIVE PLAYER", [](const Candidate& c) { return defenceValue(c.line); }, always);
  const bool firstSeason = book.firstRookie <= 1 || league.season <= 1;
  best(
      "ROOKIE OF THE YEAR",
      [](const Candidate& c) { return offenceValue(c.line) + defenceValue(c.line); },
      [&](const Candidate& c) {
        const bool rookie =
            c.card->id >= book.firstRookie || (firstSeason && c.card->age <= YoungestPlayer);
        return rookie && fieldPlayer(c);
      });

  // The all-league team: the line-up's slots, the kicker and the punter.
  std::map<std::string, int> slots;
  // A code is counted once for each slot it fills, so a position with two slots gets two
  // all-league places.
  for (std::string_view code : SlotPositions) ++slots[std::string(code)];
  ++slots["K"];
  ++slots["P"];
  for (const PositionCount& group : SquadLayout) {
    const std::string code(group.code);
    std::vector<const Candidate*> pool;
    for (const Candidate& c : candidates) {
      if (c.card->position != code || c.line[Games] == 0) continue;
      // Ability says nothing of playing time, so without this a strong lineman who hardly played
      // could be chosen.
      if (isLineman(code) && c.line[Games] < HalfSeason) continue;
      pool.push_back(&c);
    }
    std::sort(pool.begin(), pool.end(), [](const Candidate* a, const Candidate* b) {
      const int va = slotValue(a->line, *a->card);
      const int vb = slotValue(b->line, *b->card);
      if (va != vb) return va > vb;
      return a->card->id < b->card->id;
    });
    const std::size_t wanted = static_cast<std::size_t>(slots[code]);
    // A short pool simply fills fewer places. Unlike the single awards, a value of zero or less
    // can still be chosen here.
    for (std::size_t k = 0; k < pool.size() && k < wanted; ++k) {
      const Candidate& c = *pool[k];
      awards.push_back(Award{"ALL-LEAGUE " + code, c.card->club, c.card->id,
                             awardFigures(c.line, code), slotValue(c.line, *c.card)});
    }
  }
  return awards;
}

}  // namespace sideline::suite
