// The terminal takes its character type from the environment for the box glyphs, never its
// number conventions: reals keep their point on the screen and in the files whatever the
// user's locale writes for a decimal mark.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/console/print_using.h"
#include "common/devices/terminal_device.h"
#include "common/numbers/number_text.h"

namespace sideline {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A locale whose decimal mark is a comma when one is installed, else a UTF-8 one that at
// least names a numeric category other than the plain one.
std::string userLocale() {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "C.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) {
      std::setlocale(LC_ALL, "C");
      return name;
    }
  }
  return "C.UTF-8";
}

TEST(TerminalLocale, NumbersKeepTheirPointWhateverTheUsersLocale) {
  const ScopedVariable locale("LC_ALL", userLocale());
  std::FILE* in = std::fopen("/dev/null", "r");
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(in && out);
  {
    TerminalDevice device(in, out, "xterm-256color", std::nullopt);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(numberText(Real(1.5f)), " 1.5");
    EXPECT_EQ(numberText(Real(12345678.0f)), " 1.234568E+07");
    EXPECT_EQ(usingText("Ave  ##.# ", std::vector<Item>{Real(4.25f)}), "Ave   4.3 ");
    EXPECT_DOUBLE_EQ(numberValue("39.5"), 39.5);
  }
  std::setlocale(LC_ALL, "C");
  std::fclose(in);
  std::fclose(out);
}

}  // namespace
}  // namespace sideline
