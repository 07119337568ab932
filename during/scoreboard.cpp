// Option B: the scoring lines of the match under way, grouped by quarter.
#include "during/hub.h"

namespace sideline {

void Hub::showScoreboard() {}

}  // namespace sideline
