// The run lock and the journal of a data folder. A run of a program holds flock(LOCK_EX) on a
// descriptor of the data folder itself and keeps data/SIDELINE.JNL while it writes; a journal
// left when nobody holds the lock is hot: that run did not finish.
#pragma once

#include <filesystem>
#include <string_view>

#include "suite/office/office_backup.h"

namespace sideline::tools {

using suite::JournalFile;

// Hot: changes still to apply, which the next start applies; Damaged: a log no start applies.
enum class JournalState { None, Hot, Damaged, UnderWay };

// UnderWay whenever the lock is held, journal or not.
JournalState journalState(const std::filesystem::path& dataFolder);

// The run lock, tried without waiting and held while the object lives.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& dataFolder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace sideline::tools
