// Control bytes in what the command writes to a terminal are shown, not obeyed.
#include "tools/terminal_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sideline::testing {
namespace {

TEST(TerminalText, ControlBytesAreShownAndLineEndsAndTabsPass) {
  std::ostringstream target;
  tools::ControlEscaper escaper(target.rdbuf());
  std::ostream out(&escaper);
  out << "Bob\x1b]0;title\a Smith\tQB\r\n" << std::string("a\0b", 3) << "\x7f\xe9\n";
  out.flush();
  EXPECT_EQ(target.str(), "Bob\\x1b]0;title\\x07 Smith\tQB\\x0d\na\\x00b\\x7f\xe9\n");
}

}  // namespace
}  // namespace sideline::testing
