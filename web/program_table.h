// The programs of the page's module: each program's main under its program name.
#pragma once

#include <string_view>
#include <vector>

namespace sideline::web {

struct ProgramEntry {
  std::string_view name;
  int (*main)();
};

const std::vector<ProgramEntry>& programTable();

}  // namespace sideline::web
