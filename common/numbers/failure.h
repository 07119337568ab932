// The one failure type of the suite: an operation that cannot go on throws it with the
// system's message ("File not found", "FIELD overflow", ...). Only a program's main catches it
// (through runProgram), shows the message and ends without a hand-off.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace sideline {

class Failure : public std::runtime_error {
 public:
  // exitStatus: 1 for a failure stop, 3 when a headless script has run out of keys.
  // detail: what standard error adds to the message, such as the path that was looked for.
  explicit Failure(const std::string& message, int exitStatus = 1, std::string detail = "")
      : std::runtime_error(message), exitStatus_(exitStatus), detail_(std::move(detail)) {}
  int exitStatus() const { return exitStatus_; }
  const std::string& detail() const { return detail_; }
  // Out of keys in a script: not a stop of the program's own, so the screen is left as it was.
  bool outOfKeys() const { return exitStatus_ == 3; }

 private:
  int exitStatus_;
  std::string detail_;
};

// The message of a read or write that failed with the system's error number.
const char* ioFailureMessage(int error);

}  // namespace sideline
