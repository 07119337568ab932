// The page's stand-ins for the system calls a browser has not: exec hands off to the loop,
// and the flushes to the disk write the data folder to the page's storage (library.js).
#include "web/platform.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "web/program_table.h"

extern "C" {
int sideline_flush();
}

namespace sideline::web {

const ProgramEntry* findProgramEntry(std::string_view name) {
  for (const ProgramEntry& entry : programTable()) {
    if (entry.name.size() == name.size() &&
        ::strncasecmp(entry.name.data(), name.data(), name.size()) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace sideline::web

extern "C" int execv(const char* path, char* const[]) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (const sideline::web::ProgramEntry* entry = sideline::web::findProgramEntry(name)) {
    throw sideline::web::ReplacedBy{std::string(entry->name)};
  }
  errno = ENOENT;
  return -1;
}

// Every flush writes what the file system holds now, so the storage only ever holds a state
// the disk of a terminal could hold after a flush, and the journal's rules carry over.
extern "C" int fsync(int) {
  return sideline_flush();
}
extern "C" int fdatasync(int) {
  return sideline_flush();
}
extern "C" int syncfs(int) {
  return sideline_flush();
}
