/*
 * Turns a system error number into a fixed message; a full disk and an exceeded quota share one.
 */
#include "common/numbers/failure.h"

#include <cerrno>

namespace sideline {

const char* ioFailureMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    case EIO:
      return "Device I/O error";
    default:
      return "Path/File access error";
  }
}

}  // namespace sideline
