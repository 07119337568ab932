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

// The program of that name, letter case ignored; nullptr when the module has none.
const ProgramEntry* findProgramEntry(std::string_view name);

}  // namespace sideline::web
