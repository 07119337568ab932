/*
 * Keeps past seasons in an SQLite database beside the data folder: recordSeasonHistory writes the
 * current season, readSeasonHistory brings one back. Recording first gathers the data files into
 * one SeasonFiles, then creates or extends the tables, checks whether the season is known and
 * inserts its rows, all in one transaction. Reading opens the database read-only and fills the
 * caller's HistorySeason from the players, the team statistics and the outcome. Database and
 * Statement own the SQLite handles and turn the failures they check for into Failure, so a
 * Statement must be gone before its Database.
 */
#include "suite/season/season_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/data/camp_files.h"
#include "common/data/squad.h"
#include "common/data/statistics.h"
#include "common/numbers/failure.h"
#include "suite/league/league.h"
#include "suite/league/league_leaders.h"
#include "suite/league/league_squads.h"
#include "suite/league/player_lines.h"
#include "suite/league/season_book.h"
#include "suite/players/names.h"

namespace sideline::suite {

namespace fs = std::filesystem;

namespace {

// One file number serves for all the record files, because each is closed before the next is
// opened.
constexpr int File = 1;
// place and season, twelve of the squad, 20 leader figures, sacks, 5 + 5 + 6 of QBKP.DAT.
constexpr int PlayerColumns = 50;

// The inserts name no columns, so the order here must match the order of the binds. A new column
// belongs at the end, where ALTER TABLE puts it in an older history; player_id stands last for
// that reason. IF NOT EXISTS leaves existing tables as they are, so a change here does not reach
// them by itself.
const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS seasons (
  season INTEGER PRIMARY KEY, club TEXT NOT NULL, won INTEGER NOT NULL, lost INTEGER NOT NULL,
  tied INTEGER NOT NULL, points_for INTEGER NOT NULL, points_against INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS weeks (
  season INTEGER NOT NULL, week INTEGER NOT NULL, opponent TEXT NOT NULL,
  strength INTEGER NOT NULL, points_for INTEGER NOT NULL, points_against INTEGER NOT NULL,
  PRIMARY KEY (season, week));
CREATE TABLE IF NOT EXISTS team_stats (
  season INTEGER NOT NULL, statistic INTEGER NOT NULL, club INTEGER NOT NULL,
  opponents INTEGER NOT NULL, PRIMARY KEY (season, statistic));
CREATE TABLE IF NOT EXISTS players (
  season INTEGER NOT NULL, place INTEGER NOT NULL, name TEXT NOT NULL, position TEXT NOT NULL,
  age INTEGER, ability INTEGER, mvp_points INTEGER, injury_weeks INTEGER,
  shirt_number REAL, college TEXT, height REAL, weight REAL,
  int_no INTEGER, int_yds INTEGER, int_lg INTEGER, int_td INTEGER,
  rus_no INTEGER, rus_yds INTEGER, rus_lg INTEGER, rus_td INTEGER,
  rec_no INTEGER, rec_yds INTEGER, rec_lg INTEGER, rec_td INTEGER,
  pun_no INTEGER, pun_yds INTEGER, pun_lg INTEGER, pun_td INTEGER,
  kic_no INTEGER, kic_yds INTEGER, kic_lg INTEGER, kic_td INTEGER,
  sacks REAL,
  passing_1 INTEGER, passing_2 INTEGER, passing_3 INTEGER, passing_4 INTEGER, passing_5 INTEGER,
  kicking_1 INTEGER, kicking_2 INTEGER, kicking_3 INTEGER, kicking_4 INTEGER, kicking_5 INTEGER,
  punting_1 INTEGER, punting_2 INTEGER, punting_3 INTEGER, punting_4 INTEGER, punting_5 INTEGER,
  punting_6 INTEGER, player_id INTEGER,
  PRIMARY KEY (season, place));
CREATE TABLE IF NOT EXISTS league_table (
  season INTEGER NOT NULL, rank INTEGER NOT NULL, club TEXT NOT NULL, won INTEGER NOT NULL,
  lost INTEGER NOT NULL, tied INTEGER NOT NULL, points_for INTEGER NOT NULL,
  points_against INTEGER NOT NULL, streak TEXT NOT NULL, PRIMARY KEY (season, rank));
CREATE TABLE IF NOT EXISTS playoffs (
  season INTEGER NOT NULL, week INTEGER NOT NULL, round TEXT NOT NULL, home TEXT NOT NULL,
  away TEXT NOT NULL, home_points INTEGER NOT NULL, away_points INTEGER NOT NULL,
  winner TEXT NOT NULL, PRIMARY KEY (season, week, home));
CREATE TABLE IF NOT EXISTS outcomes (
  season INTEGER PRIMARY KEY, champion TEXT, club_rank INTEGER NOT NULL,
  club_finish TEXT NOT NULL, goal TEXT NOT NULL, goal_met INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS awards (
  season INTEGER NOT NULL, ordinal INTEGER NOT NULL, award TEXT NOT NULL, club TEXT NOT NULL,
  player_id INTEGER NOT NULL, name TEXT NOT NULL, position TEXT NOT NULL,
  figures TEXT NOT NULL, PRIMARY KEY (season, ordinal));
)sql";

// Owns one connection. It cannot be copied, since two owners would close the same handle twice.
class Database {
 public:
  explicit Database(const fs::path& path, bool readOnly = false) {
    // A read-only open does not create a missing database.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // The message is copied before the close, because its text belongs to the handle.
      const std::string message = sqlite3_errmsg(db_);
      sqlite3_close(db_);  // a handle is made even when the open fails
      throw Failure("History: " + message + " (open)");
    }
    // Waits up to 5000 milliseconds for another program's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
  }
  // Closing rolls back a transaction that is still open, which covers exceptions other than
  // Failure.
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // For SQL without values to bind or rows to fetch. One call may hold several statements, as
  // Schema does.
  void run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
  }
  // Takes SQLite's message for the latest error on this connection, so it must be called before
  // anything else is run on it. The SQL is cut to 40 characters to keep the message short.
  [[noreturn]] void fail(const std::string& what) {
    throw Failure("History: " + std::string(sqlite3_errmsg(db_)) + " (" + what.substr(0, 40) + ")");
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// One prepared statement, its values bound from 1 in order.
class Statement {
 public:
  // When preparing fails, SQLite leaves the pointer null, so the throw leaks nothing although the
  // destructor will not run.
  Statement(Database& db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
      db.fail(sql);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds to the next parameter and returns the statement, so the calls chain in column order.
  // Callers cast to long long because a plain int fits this overload and the double one equally
  // well and would not compile.
  Statement& bind(long long value) {
    sqlite3_bind_int64(statement_, ++bound_, value);
    return *this;
  }
  Statement& bind(double value) {
    sqlite3_bind_double(statement_, ++bound_, value);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the text at once; many callers pass a temporary string that
  // is gone before step runs.
  Statement& bind(const std::string& text) {
    sqlite3_bind_text(statement_, ++bound_, text.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
  }
  // NULL says that a value does not exist, as opposed to a real 0; readSeasonHistory depends on
  // the difference.
  Statement& bindNull() {
    sqlite3_bind_null(statement_, ++bound_);
    return *this;
  }
  // Result columns count from 0, while bound values count from 1. A NULL reads as 0 here.
  long long integer(int column) { return sqlite3_column_int64(statement_, column); }
  double real(int column) { return sqlite3_column_double(statement_, column); }
  // To be asked before the column's value is read, since a conversion by SQLite can leave the type
  // undefined.
  bool null(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  // Copies the text, because SQLite's pointer holds only until the next step; a NULL becomes an
  // empty string.
  std::string text(int column) {
    const unsigned char* t = sqlite3_column_text(statement_, column);
    return t == nullptr ? std::string() : reinterpret_cast<const char*>(t);
  }
  // Runs it; true when it gave a row.
  bool step() {
    // Whatever is neither a row nor the normal end throws. A second row with the same primary key
    // therefore stops the whole recording.
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) db_.fail("step");
    return false;
  }
  // A reset alone keeps the old values, so they are cleared too. The counter must return to 0, or
  // the next row's first value would go to a parameter past the last one.
  void again() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    bound_ = 0;
  }

 private:
  // A reference, so the Database must outlive the statement.
  Database& db_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
};

// The reals as the files write them, so 6.03 stays 6.03.
double asStored(Real value) {
  // The way through text drops the rounding digits that a direct widening to double would bring
  // into the database.
  return std::stod(commaForm(value));
}

// The league's players' season lines: one row a player and kind (1 the regular season, 2 the
// playoffs), the items of PLAYERST.DAT's lines as their columns.
std::string leaguePlayersSchema() {
  std::string sql =
      "CREATE TABLE IF NOT EXISTS league_players (season INTEGER NOT NULL, kind INTEGER NOT "
      "NULL, club TEXT NOT NULL, player_id INTEGER NOT NULL, name TEXT NOT NULL, position TEXT "
      "NOT NULL, age INTEGER NOT NULL";
  // The columns follow LineItemNames, and insertLeaguePlayers counts its parameters from the same
  // list. A name added there does not reach a table that already exists, whose inserts would then
  // fail until the column is added to it.
  for (std::string_view item : LineItemNames) sql += ", " + std::string(item) + " INTEGER NOT NULL";
  return sql + ", PRIMARY KEY (season, kind, club, player_id))";
}

// One season as the data files hold it, read completely before the database is opened.
struct SeasonFiles {
  ClubNames club;
  // When false, league keeps its default state and the league's tables get no rows for the season.
  bool hasLeague = false;
  League league;
  SeasonBook book;
  Squad squad;
  AllParticulars particulars;
  LineUp lineUp;
  TeamStats teamStats;
  // The outer index runs from 1 to 5, the inner one over the squad places. The kinds must keep the
  // order of the column groups int, rus, rec, pun and kic.
  Table<Table<LeaderHalf, SquadSize>, 5> leaders;  // season halves, by LeaderKinds order
  Table<Real, SquadSize> sacks;
  // Records 1 to 3 belong to the quarterbacks at places 3 to 5; KickerRecord and PunterRecord hold
  // the other two.
  Table<PassingHalf, PassingRecordCount> passing;  // season halves
  Table<Int, SquadSize> ids;  // the players' identities of SQUADS.DAT, 0 where unknown
  bool hasLines = false;      // the league's players' lines of this season
  // Filled when the lines file exists, even with another season's lines; hasLines decides whether
  // they count.
  PlayerBook lines;
  LeagueSquads squads;
};

// The book must be loaded before the player lines, whose season is compared with it. The league
// comes before the squads, which are read just when there is a league.
void loadSeasonFiles(Files& files, SeasonFiles& season) {
  season.club = loadClubNames(files);
  season.book = loadSeasonBook(files);
  season.hasLeague = leagueFileExists(files);
  if (season.hasLeague) season.league = loadLeague(files);
  loadSquad(files, season.squad);
  loadParticulars(files, season.particulars);
  loadLineUp(files, season.lineUp);
  loadTeamStats(files, season.teamStats);
  for (int k = 1; k <= 5; ++k) {
    // LeaderKinds counts from 0 and the table from 1, hence k - 1.
    files.openRecordFile(File, leaderFileName(LeaderKinds[k - 1]), LeaderRecordLength);
    for (int p = 1; p <= SquadSize; ++p) {
      // loadRecord brings in place p's record, which the read after it then takes apart.
      files.loadRecord(File, p);
      season.leaders[k][p] = readLeaderHalf(files, File);
    }
    files.closeFile(File);
  }
  files.openRecordFile(File, SackFile, SackRecordLength);
  for (int p = 1; p <= SquadSize; ++p) {
    files.loadRecord(File, p);
    season.sacks[p] = readSackRecord(files, File).season;
  }
  files.closeFile(File);
  files.openRecordFile(File, PassingFile, PassingRecordLength);
  for (int r = 1; r <= PassingRecordCount; ++r) {
    files.loadRecord(File, r);
    // The number of items depends on the record, so it is asked for each one.
    season.passing[r] = readPassingHalf(files, File, passingItemCount(r));
  }
  files.closeFile(File);
  // The identities stand beside the places under the names they were given to.
  if (season.hasLeague && squadsFileExists(files)) {
    season.squads = loadSquads(files);
    const LeagueSquads& squads = season.squads;
    // The club number is checked before it serves as an index into the squads.
    if (isLeagueClub(squads.club)) {
      for (int p = 1; p <= SquadSize; ++p) {
        const LeaguePlayer& kept = squads.clubs[squads.club][p];
        // A place gets the identity only if both files name the same player there. Otherwise the
        // id stays 0, which insertPlayers stores as NULL, rather than tying the figures to someone
        // else.
        if (kept.name == season.squad[p].name) season.ids[p] = kept.id;
      }
    }
    if (playerLinesFileExists(files)) {
      season.lines = loadPlayerLines(files);
      // Lines left from another season must not be recorded under this one.
      season.hasLines = season.lines.season == season.book.season();
    }
  }
}

// The column name is bound, but the table name is pasted into the SQL between quotes, so it must
// be a fixed name from the code.
bool hasColumn(Database& db, const std::string& table, const std::string& column) {
  Statement info(db, "SELECT 1 FROM pragma_table_info('" + table + "') WHERE name = ?");
  info.bind(column);
  return info.step();
}

std::string playerInsert() {
  std::string sql = "INSERT INTO players VALUES (?";
  // The first parameter is already in the text, so the loop adds the other 49.
  for (int column = 2; column <= PlayerColumns; ++column) sql += ",?";
  return sql + ")";
}

// Writes one row a squad place. The binds follow the columns of players exactly: 12 for the player
// himself, 20 leader figures, the sacks, 5 + 5 + 6 passing, kicking and punting items and the
// identity, 50 in all.
void insertPlayers(Database& db, const SeasonFiles& s) {
  Statement insert(db, playerInsert());
  for (int p = 1; p <= SquadSize; ++p) {
    const SquadPlayer& player = s.squad[p];
    const Particulars& more = s.particulars[p];
    insert.bind(static_cast<long long>(s.book.season()))
        .bind(static_cast<long long>(p))
        .bind(player.name)
        .bind(player.position)
        .bind(static_cast<long long>(player.age))
        .bind(static_cast<long long>(player.ability))
        .bind(static_cast<long long>(player.mvpPoints))
        .bind(static_cast<long long>(player.injuryWeeks))
        .bind(asStored(more.shirtNumber))
        .bind(more.college)
        .bind(asStored(more.height))
        .bind(asStored(more.weight));
    for (int k = 1; k <= 5; ++k) {
      // Four figures a kind, in the order no, yds, lg and td of the columns.
      const LeaderHalf& h = s.leaders[k][p];
      for (Int v : {h.no, h.yds, h.lg, h.td}) insert.bind(static_cast<long long>(v));
    }
    insert.bind(asStored(s.sacks[p]));
    // The passing records belong to places 3 to 5, the kicking and punting records to the
    // players of slots 23 and 24.
    auto half = [&](bool whose, int record, int items) {
      // Both branches bind the same number of values. Skipping them for a player without the
      // record would shift the later values into the wrong columns.
      for (int i = 1; i <= items; ++i) {
        if (whose)
          insert.bind(static_cast<long long>(s.passing[record][i]));
        else
          insert.bindNull();
      }
    };
    // Place 4 takes record 2. For the other places the index 1 is a mere filler, as the table is
    // not read for them.
    half(p >= 3 && p <= 5, p >= 3 && p <= 5 ? p - 2 : 1, PasserItemCount);
    // The slots hold squad places, so the comparison finds the kicker wherever he stands; a player
    // in both slots gets both groups.
    half(s.lineUp[23] == p, KickerRecord, PasserItemCount);
    half(s.lineUp[24] == p, PunterRecord, PunterItemCount);
    // An unknown identity becomes NULL, the same as in seasons recorded before the column existed.
    if (s.ids[p] > 0) {
      insert.bind(static_cast<long long>(s.ids[p]));
    } else {
      insert.bindNull();
    }
    insert.step();
    insert.again();
  }
}

// The table, the bracket and the outcome of the season, from the league file.
void insertLeague(Database& db, const SeasonFiles& s) {
  const League& league = s.league;
  const long long season = s.book.season();
  const Table<Standing, LeagueSize> table = league.table();
  Statement row(db, "INSERT INTO league_table VALUES (?,?,?,?,?,?,?,?,?)");
  // Stays 0 if the club is not found in the table.
  int clubRank = 0;
  // The rank is the row's position in the table the league returns, from 1 at the top.
  for (int r = 1; r <= LeagueSize; ++r) {
    const Standing& st = table[r];
    if (st.club == league.club) clubRank = r;
    row.bind(season)
        .bind(static_cast<long long>(r))
        .bind(std::string(league.name(st.club)))
        .bind(static_cast<long long>(st.won))
        .bind(static_cast<long long>(st.lost))
        .bind(static_cast<long long>(st.tied))
        .bind(static_cast<long long>(st.pointsFor))
        .bind(static_cast<long long>(st.pointsAgainst))
        .bind(st.streak);
    row.step();
    row.again();
  }
  Statement match(db, "INSERT INTO playoffs VALUES (?,?,?,?,?,?,?,?)");
  for (int i = 1; i <= league.matchCount; ++i) {
    const LeagueMatch& m = league.matches[i];
    // Regular matches are left out, and so are knockout matches not yet played, which have no
    // points or winner to store.
    if (!isKnockoutWeek(m.week) || m.played == 0) continue;
    match.bind(season)
        .bind(static_cast<long long>(m.week))
        .bind(std::string(roundName(m.week)))
        .bind(std::string(league.name(m.home)))
        .bind(std::string(league.name(m.away)))
        .bind(static_cast<long long>(m.homePoints))
        .bind(static_cast<long long>(m.awayPoints))
        .bind(std::string(league.name(m.winner())));
    match.step();
    match.again();
  }
  Statement outcome(db, "INSERT INTO outcomes VALUES (?,?,?,?,?,?)");
  outcome.bind(season);
  // Number 0 means that no champion is known. The column allows NULL for this case, unlike the
  // others of outcomes.
  if (league.champion() != 0) {
    outcome.bind(std::string(league.name(league.champion())));
  } else {
    outcome.bindNull();
  }
  // These must follow the order club_rank, club_finish, goal and goal_met; the last is stored as 1
  // or 0.
  outcome.bind(static_cast<long long>(clubRank))
      .bind(clubFinish(league))
      .bind(std::string(goalText(static_cast<SeasonGoal>(league.goal))))
      .bind(static_cast<long long>(goalMet(league) ? 1 : 0));
  outcome.step();
}

// Every player's season lines and the season's awards, from PLAYERST.DAT.
void insertLeaguePlayers(Database& db, const SeasonFiles& s) {
  const League& league = s.league;
  const long long season = s.book.season();
  // Finds a player's name, position and age by club and id; the season lines themselves carry just
  // the key and the figures.
  const PlayerDirectory players(s.squads, s.squad);
  std::string sql = "INSERT INTO league_players VALUES (?,?,?,?,?,?,?";
  // Seven fixed columns, then one parameter for each line item.
  for (std::size_t k = 0; k < LineItemNames.size(); ++k) sql += ",?";
  Statement row(db, sql + ")");
  for (const auto& [key, line] : s.lines.seasons) {
    const PlayerCard* card = players.find(key.club, key.id);
    // Leaves out the lines kept for a whole team, players the directory cannot find and numbers
    // that are no league club. The null test also guards the reads of card below.
    if (key.id == TeamLineId || card == nullptr || !isLeagueClub(key.club)) continue;
    row.bind(season)
        .bind(static_cast<long long>(key.kind))
        .bind(std::string(league.name(key.club)))
        .bind(static_cast<long long>(key.id))
        .bind(card->name)
        .bind(card->position)
        .bind(static_cast<long long>(card->age));
    // The items must stand in the order of LineItemNames, which gave the columns their order.
    for (const int value : line.items) row.bind(static_cast<long long>(value));
    row.step();
    row.again();
  }
  Statement award(db, "INSERT INTO awards VALUES (?,?,?,?,?,?,?,?)");
  // Numbers the awards from 1 in the order they are returned; with the season it forms the primary
  // key.
  long long ordinal = 0;
  for (const Award& a : seasonAwards(s.lines, league, players)) {
    // Unlike a season line, an award whose player is not found is still written, with an empty
    // name and position, because those columns refuse NULL.
    const PlayerCard* card = players.find(a.club, a.id);
    award.bind(season)
        .bind(++ordinal)
        .bind(a.title)
        .bind(std::string(league.name(a.club)))
        .bind(static_cast<long long>(a.id))
        .bind(card != nullptr ? card->name : std::string())
        .bind(card != nullptr ? card->position : std::string())
        .bind(a.figures);
    award.step();
    award.again();
  }
}

}  // namespace

// The path is made absolute first, because a bare relative folder name has an empty parent. For
// /games/camp/data the history lies in /games/camp.
fs::path historyOf(const fs::path& data) {
  return fs::absolute(data).parent_path() / HistoryFile;
}

// Returns true when the season was written and false when it was already there. An SQL failure
// rolls the transaction back and is passed on, so a season is never left half recorded.
bool recordSeasonHistory(Files& files) {
  SeasonFiles season;
  // Loading comes before the database is opened, so the write lock is not held while the data
  // files are read.
  loadSeasonFiles(files, season);
  Database db(historyOf(files.folder()));
  // The commit is the journal's unlink; without a flush of the folder after it, a power cut
  // can bring the journal back and roll a recorded season off once the league has moved on.
  db.run("PRAGMA synchronous = EXTRA");
  // IMMEDIATE: the check and the writing are one step, even with two writers. The tables of a
  // new history are made in the same transaction: one commit, not one a table.
  db.run("BEGIN IMMEDIATE");
  // BEGIN stands before the try, as a transaction that never started needs no rollback.
  try {
    // The tables must exist before the version row and the column check that follow.
    db.run(Schema);
    db.run(leaguePlayersSchema().c_str());
    // Writes the version just when the table is empty, so it keeps a single row.
    db.run(("INSERT INTO schema_version SELECT " + std::to_string(HistorySchemaVersion) +
            " WHERE NOT EXISTS (SELECT 1 FROM schema_version)")
               .c_str());
    // A history of the first version gains the league's tables, empty for its old seasons; one
    // of the first two the players' identities, empty for its old seasons.
    if (!hasColumn(db, "players", "player_id")) {
      db.run("ALTER TABLE players ADD COLUMN player_id INTEGER");
    }
    // Raises the version but never lowers it: a history with a higher number keeps it.
    db.run(("UPDATE schema_version SET version = " + std::to_string(HistorySchemaVersion) +
            " WHERE version < " + std::to_string(HistorySchemaVersion))
               .c_str());
    bool written;
    {
      // The block ends this statement, and the read it holds open, before the transaction is
      // closed.
      Statement known(db, "SELECT 1 FROM seasons WHERE season = ?");
      known.bind(static_cast<long long>(season.book.season()));
      written = known.step();
    }
    if (written) {
      // Also undoes the new tables, the added column and the version change made above, so a
      // repeated call leaves the history as it was.
      db.run("ROLLBACK");
      return false;
    }
    const SeasonResults results = season.book.results();
    // Summed from the same weeks that get a row below, so the season's totals agree with them;
    // playoff points are not included.
    int pointsFor = 0;
    int pointsAgainst = 0;
    Statement week(db, "INSERT INTO weeks VALUES (?,?,?,?,?,?)");
    for (int w = 1; w <= SeasonWeeks; ++w) {
      const WeekRecord& r = season.book.weeks[w];
      // A week not played gets no row, which keeps it apart from a match that ended 0 to 0.
      if (r.played != 1) continue;
      pointsFor += r.pointsFor;
      pointsAgainst += r.pointsAgainst;
      week.bind(static_cast<long long>(season.book.season()))
          .bind(static_cast<long long>(w))
          .bind(std::string(opponentName(r.opponent)))
          .bind(static_cast<long long>(r.strength))
          .bind(static_cast<long long>(r.pointsFor))
          .bind(static_cast<long long>(r.pointsAgainst));
      week.step();
      week.again();
    }
    Statement seasonRow(db, "INSERT INTO seasons VALUES (?,?,?,?,?,?,?)");
    // The primary key on season backs up the check above: a second row for it would fail and roll
    // everything back.
    seasonRow.bind(static_cast<long long>(season.book.season()))
        .bind(season.club.nameText2)
        .bind(static_cast<long long>(results.won))
        .bind(static_cast<long long>(results.lost))
        .bind(static_cast<long long>(results.tied))
        .bind(static_cast<long long>(pointsFor))
        .bind(static_cast<long long>(pointsAgainst));
    seasonRow.step();
    Statement stat(db, "INSERT INTO team_stats VALUES (?,?,?,?)");
    for (int k = 1; k <= TeamStatCount; ++k) {
      stat.bind(static_cast<long long>(season.book.season()))
          .bind(static_cast<long long>(k))
          .bind(static_cast<long long>(season.teamStats[k].seasonClub))
          .bind(static_cast<long long>(season.teamStats[k].seasonOpponents));
      stat.step();
      stat.again();
    }
    insertPlayers(db, season);
    if (season.hasLeague) insertLeague(db, season);
    if (season.hasLeague && season.hasLines) insertLeaguePlayers(db, season);
    // Inside the try, so a commit that fails is rolled back as well.
    db.run("COMMIT");
  } catch (const Failure&) {
    // Calls SQLite directly instead of run: SQLite may already have rolled back by itself, and a
    // second Failure from here would hide the first one.
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return true;
}

namespace {

// Holds a stored 64-bit number to the range of Int instead of letting it wrap: 40000 becomes
// 32767.
Int whole(long long value) {
  return static_cast<Int>(std::clamp(value, -32768LL, 32767LL));
}

}  // namespace

// Returns false when there is no history, no players table or no row for the season. It does not
// clear out first, so the caller should hand in a fresh one; an SQL failure throws.
bool readSeasonHistory(const fs::path& data, int season, HistorySeason& out) {
  const fs::path path = historyOf(data);
  std::error_code error;
  // With the error code, a path that cannot be examined counts as no history instead of throwing.
  if (!fs::is_regular_file(path, error)) return false;
  Database db(path, true);
  {
    // Nothing is created in read-only mode, and preparing a query on a missing table would throw,
    // so the table is looked for first.
    Statement known(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'players'");
    if (!known.step()) return false;
  }
  // Columns are named here, so their order in the table does not matter, but the order in this
  // list does. Counted from 0, the leader figures are 3 to 22, sacks 23, passing 24 to 28, kicking
  // 29 to 33 and punting 34 to 39.
  Statement players(db,
                    "SELECT place, name, position, int_no, int_yds, int_lg, int_td, rus_no, "
                    "rus_yds, rus_lg, rus_td, rec_no, rec_yds, rec_lg, rec_td, pun_no, pun_yds, "
                    "pun_lg, pun_td, kic_no, kic_yds, kic_lg, kic_td, sacks, passing_1, "
                    "passing_2, passing_3, passing_4, passing_5, kicking_1, kicking_2, "
                    "kicking_3, kicking_4, kicking_5, punting_1, punting_2, punting_3, "
                    "punting_4, punting_5, punting_6 FROM players WHERE season = ?");
  players.bind(static_cast<long long>(season));
  int found = 0;
  while (players.step()) {
    const long long place = players.integer(0);
    // A place outside the squad would index past the tables, so its row is skipped and not
    // counted.
    if (place < 1 || place > SquadSize) continue;
    const int p = static_cast<int>(place);
    ++found;
    out.squad[p].name = players.text(1);
    out.squad[p].position = players.text(2);
    int column = 3;
    for (int k = 0; k < 5; ++k) {
      // The kinds count from 0 here, while the places still count from 1.
      LeaderHalf& h = out.leaders[static_cast<std::size_t>(k)][p];
      for (Int* v : {&h.no, &h.yds, &h.lg, &h.td}) *v = whole(players.integer(column++));
    }
    out.sacks[p] = static_cast<Real>(players.real(column++));
    auto half = [&](PassingHalf& into, int items) {
      for (int i = 1; i <= items; ++i) into[i] = whole(players.integer(column++));
    };
    // The first item speaks for the group, since insertPlayers writes a group either whole or as
    // NULLs. Without the skip in the other branch, the kicking items would be read from the
    // passing columns.
    if (!players.null(column) && p >= 3 && p <= 5) {
      half(out.passing[p - 2], PasserItemCount);
    } else {
      column += PasserItemCount;
    }
    if (!players.null(column)) {
      // The line-up is not stored, so the row with kicking figures is what tells who the kicker
      // was; the punter is found the same way.
      out.kicker = p;
      half(out.passing[KickerRecord], PasserItemCount);
    } else {
      column += PasserItemCount;
    }
    // The last group, so there is nothing left to skip to when it is NULL.
    if (!players.null(column)) {
      out.punter = p;
      half(out.passing[PunterRecord], PunterItemCount);
    }
  }
  if (found == 0) return false;
  Statement stats(db, "SELECT statistic, club, opponents FROM team_stats WHERE season = ?");
  stats.bind(static_cast<long long>(season));
  while (stats.step()) {
    const long long k = stats.integer(0);
    // Unknown statistic numbers are passed over, as they have no place in the table.
    if (k < 1 || k > TeamStatCount) continue;
    out.teamStats[static_cast<int>(k)].seasonClub = whole(stats.integer(1));
    out.teamStats[static_cast<int>(k)].seasonOpponents = whole(stats.integer(2));
  }
  // A history of the first version has no outcomes table until a later recording adds it, so it is
  // looked for before the query.
  Statement outcome(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'outcomes'");
  if (outcome.step()) {
    Statement row(db, "SELECT club_finish, champion FROM outcomes WHERE season = ?");
    row.bind(static_cast<long long>(season));
    // A season recorded without a league has no row here, and finish and champion stay as the
    // caller set them. A champion stored as NULL comes back as an empty text.
    if (row.step()) {
      out.finish = row.text(0);
      out.champion = row.text(1);
    }
  }
  return true;
}

}  // namespace sideline::suite
