// The one failure type of the suite: an operation that cannot go on throws it with the
// system's message ("File not found", "FIELD overflow", ...). Only a program's main catches it
// (through runProgram), shows the message and ends without a hand-off.
#pragma once

#include <stdexcept>
#include <string>

namespace sideline {

class Failure : public std::runtime_error {
 public:
  // exitStatus: 1 for a failure stop, 3 when a headless script has run out of keys.
  explicit Failure(const std::string& message, int exitStatus = 1)
      : std::runtime_error(message), exitStatus_(exitStatus) {}
  int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

// The message of a read or write that failed with the system's error number.
const char* ioFailureMessage(int error);

}  // namespace sideline
