// Options D and G: the quarterbacks' passing figures and the special teams.
#include "during/hub.h"

namespace sideline {

void Hub::showPassingScreen() {}
void Hub::showSpecialTeamsScreen() {}

}  // namespace sideline
