// Whether a terminal type can show the screen at all. Kept apart: term.h defines a macro for
// every capability name (bell, lines, columns, ...).
#include "common/devices/terminal_device.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace sideline {

bool terminalAddressesCursor(const char* terminalType, int fd) {
  // A terminal already set up (a second device in one process) stays the current one.
  TERMINAL* const previous = cur_term;
  int error = 0;
  bool addressable = false;
  if (setupterm(terminalType, fd, &error) == OK) {
    const char* move = tigetstr("cup");
    addressable = move != nullptr && move != reinterpret_cast<char*>(-1);
    if (cur_term != previous) del_curterm(cur_term);
  }
  set_curterm(previous);
  return addressable;
}

}  // namespace sideline
