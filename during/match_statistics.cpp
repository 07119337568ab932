// Option C: the club's and the opponents' statistics of the match side by side.
#include "during/hub.h"

namespace sideline {

void Hub::showMatchStatistics() {}

}  // namespace sideline
