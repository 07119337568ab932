// The built-in name lists. Every name is short enough for the narrowest field that shows it
// (the camp's 18-character name fields) and holds no double quote.
#include "suite/players/names.h"

#include <array>

namespace sideline::suite {

namespace {

// Each entry can meet each surname in makeName, so 40 first names and 60 surnames give 2400 full
// names. The longest pair has 7 + 1 + 7 = 15 characters, which leaves room in an 18-character
// field; a longer entry must be measured against the longest surname.
constexpr std::array<std::string_view, 40> FirstNames = {
    "Aaron", "Andre", "Ben",    "Billy", "Brett", "Calvin", "Carl",  "Chris", "Dan",    "Darnell",
    "Dave",  "Derek", "Dwight", "Eddie", "Eric",  "Frank",  "Gary",  "Greg",  "Harold", "Jack",
    "Jamal", "Jerry", "Jim",    "Joe",   "Keith", "Kevin",  "Larry", "Leon",  "Marcus", "Mike",
    "Nate",  "Pete",  "Ray",    "Ricky", "Ron",   "Sam",    "Steve", "Terry", "Tony",   "Walt"};

// No surname holds a blank, because surnameOf cuts a full name at its last blank. The size given
// must match the entries: a place left over would be an empty name that can be drawn.
constexpr std::array<std::string_view, 60> Surnames = {
    "Adams",   "Allen",  "Baker",   "Banks",   "Bell",   "Brooks",  "Brown",  "Burke",  "Carter",
    "Clark",   "Cole",   "Cooper",  "Davis",   "Dixon",  "Evans",   "Fisher", "Ford",   "Foster",
    "Gibbs",   "Grant",  "Green",   "Hall",    "Harris", "Hayes",   "Hill",   "Holmes", "Hughes",
    "Jackson", "James",  "Jenkins", "Johnson", "Jones",  "Kelly",   "King",   "Lewis",  "Long",
    "Martin",  "Mason",  "Miller",  "Moore",   "Morris", "Murphy",  "Nelson", "Owens",  "Parker",
    "Price",   "Reed",   "Rice",    "Roberts", "Ross",   "Sanders", "Scott",  "Smith",  "Taylor",
    "Turner",  "Walker", "Ward",    "Watson",  "White",  "Young"};

constexpr std::array<std::string_view, 24> Colleges = {
    "Alabama",    "Arizona",  "Auburn",     "Baylor",     "Clemson",  "Colorado",
    "Florida",    "Georgia",  "Houston",    "Iowa",       "Kansas",   "Miami",
    "Michigan",   "Nebraska", "Notre Dame", "Ohio State", "Oklahoma", "Oregon",
    "Penn State", "Purdue",   "Stanford",   "Tennessee",  "Texas",    "Wisconsin"};

// The order is part of the stored data: a club's number is its place here plus one, so number 2 is
// BOSTON. Moving or inserting a club would give stored numbers another meaning.
constexpr std::array<LeagueClub, 20> Clubs = {{
    {"PORTLAND", "GRIZZLIES"}, {"BOSTON", "MINUTEMEN"}, {"DENVER", "PIONEERS"},
    {"MEMPHIS", "BLUES"},      {"OMAHA", "STAMPEDE"},   {"TULSA", "DRILLERS"},
    {"SEATTLE", "ORCAS"},      {"DETROIT", "PISTONS"},  {"AUSTIN", "OUTLAWS"},
    {"ORLANDO", "SUNS"},       {"HARTFORD", "HAWKS"},   {"RENO", "ACES"},
    {"TOLEDO", "MUDHENS"},     {"BUFFALO", "BLIZZARD"}, {"FRESNO", "RAISINS"},
    {"RALEIGH", "OAKS"},       {"BOISE", "BRONCS"},     {"MOBILE", "MARINERS"},
    {"SPOKANE", "TIMBERS"},    {"NEWARK", "IRONMEN"},
}};

}  // namespace

// The span looks into a constant array that lives as long as the program, so a caller may keep it
// and need not copy the names.
std::span<const std::string_view> firstNames() {
  return FirstNames;
}
std::span<const std::string_view> surnames() {
  return Surnames;
}
std::span<const std::string_view> colleges() {
  return Colleges;
}
std::span<const LeagueClub> leagueClubs() {
  return Clubs;
}

// The check comes before the subtraction, so 0 and negative numbers never reach the array: 1 gives
// GRIZZLIES, 20 gives IRONMEN, 0 and 21 give VISITORS.
std::string_view opponentName(int index) {
  if (index < 1 || index > static_cast<int>(Clubs.size())) return "VISITORS";
  return Clubs[static_cast<std::size_t>(index - 1)].nickname;
}

}  // namespace sideline::suite
