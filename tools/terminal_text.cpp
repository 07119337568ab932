/*
 * Puts a stream buffer without a put area in front of each standard stream that is a terminal, so
 * every character reaches overflow, which passes it on or spells it out.
 */
#include "tools/terminal_text.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace sideline::tools {

ControlEscaper::int_type ControlEscaper::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const auto byte = static_cast<unsigned char>(traits_type::to_char_type(c));
  if ((byte < 32 && byte != '\n' && byte != '\t') || byte == 127) {
    // Four characters and the closing zero: ESC, byte 27, becomes \x1b. Fewer than four written
    // counts as a failed write.
    char shown[5];
    std::snprintf(shown, sizeof shown, "\\x%02x", byte);
    return to_->sputn(shown, 4) == 4 ? c : traits_type::eof();
  }
  return traits_type::eq_int_type(to_->sputc(static_cast<char>(byte)), traits_type::eof())
             ? traits_type::eof()
             : c;
}

void escapeControlsOnTerminals() {
  // Never destroyed: the streams flush through them after every static object is gone.
  if (::isatty(STDOUT_FILENO) != 0) std::cout.rdbuf(new ControlEscaper(std::cout.rdbuf()));
  if (::isatty(STDERR_FILENO) != 0) std::cerr.rdbuf(new ControlEscaper(std::cerr.rdbuf()));
}

}  // namespace sideline::tools
