// Whether a terminal type can show the screen at all. Kept apart: term.h defines a macro for
// every capability name (bell, lines, columns, ...).
#include "common/terminal_device.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace sideline {

bool terminalAddressesCursor(const char* terminalType, int fd) {
  int error = 0;
  if (setupterm(terminalType, fd, &error) != OK) return false;
  const char* move = tigetstr("cup");
  const bool addressable = move != nullptr && move != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return addressable;
}

}  // namespace sideline
