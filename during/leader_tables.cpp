// Options E and F: the leader tables of the match under way and the sack table.
#include "during/hub.h"

namespace sideline {

void Hub::showOffensiveScreen() {}
void Hub::showDefensiveScreen() {}
void Hub::showLeaderTable(std::string_view) {}
void Hub::showSackTable() {}

}  // namespace sideline
