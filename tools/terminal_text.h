// What the command writes to a terminal shows its control bytes rather than obeying them: a
// name read from a league's files may hold ESC or BEL, which would clear the screen or set the
// window title. Line ends and tabs pass; every other byte below 32, and 127, is written as
// \xNN.
#pragma once

#include <ostream>
#include <streambuf>

namespace sideline::tools {

class ControlEscaper : public std::streambuf {
 public:
  explicit ControlEscaper(std::streambuf* to) : to_(to) {}

 protected:
  int_type overflow(int_type c) override;
  int sync() override { return to_->pubsync(); }

 private:
  std::streambuf* to_;
};

// Standard output and standard error, each where it is a terminal, through a ControlEscaper.
void escapeControlsOnTerminals();

}  // namespace sideline::tools
