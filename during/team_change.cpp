// Option A: changing the line-up in memory.
#include "during/hub.h"

namespace sideline {

void Hub::teamChange() {}

}  // namespace sideline
