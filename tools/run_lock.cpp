/*
 * Finds out whether a run is using a data folder by trying its lock, and reads the state of the
 * journal only while holding that lock.
 */
#include "tools/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

#include "common/files/files.h"

namespace sideline::tools {

FolderLock::FolderLock(const std::filesystem::path& dataFolder) {
  const int descriptor = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

JournalState journalState(const std::filesystem::path& dataFolder) {
  const FolderLock lock(dataFolder);
  std::error_code error;
  // A missing folder cannot be locked either, so it goes on to the journal check; an existing
  // folder that cannot be opened counts as under way.
  if (!lock.held() && std::filesystem::is_directory(dataFolder, error))
    return JournalState::UnderWay;
  switch (journalCondition(dataFolder)) {
    case LogCondition::Settled:
      return JournalState::None;
    case LogCondition::ChangesToApply:
      return JournalState::Hot;
    case LogCondition::Damaged:
      return JournalState::Damaged;
  }
  return JournalState::Damaged;
}

}  // namespace sideline::tools
