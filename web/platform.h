// What the page's one module stands in for: the process of each program. A hand-off's exec
// ends the running program by ReplacedBy, which unwinds it whole (its objects destroyed, its
// files closed, the run already committed) to the loop that starts the next program.
#pragma once

#include <string>

namespace sideline::web {

struct ReplacedBy {
  std::string program;  // the program file's name in the program folder
};

}  // namespace sideline::web
