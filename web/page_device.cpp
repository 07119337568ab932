// The page's console device; its other half is the page's script (page/sideline-page.js)
// through web/library.js.
#include "web/page_device.h"

#include <emscripten/emscripten.h>

#include "common/console/code_page_437.h"
#include "common/console/screen_file.h"

extern "C" {
void sideline_present(const void* cells, int cursorRow, int cursorColumn, int cursorShown);
int sideline_take_key();
int sideline_wait_key();
void sideline_pause();
double sideline_clock();
void sideline_bell();
}

namespace sideline::web {

static_assert(sizeof(Cell) == 3 && sizeof(Screen::cells) == 3 * ScreenRows * ScreenColumns,
              "the page's script reads the cells as three bytes each, row by row");

PageDevice::PageDevice(std::optional<std::filesystem::path> screenFile)
    : screenFile_(std::move(screenFile)) {}

Screen PageDevice::initialScreen() {
  if (!screenFile_) return Screen{};
  return readScreenFile(*screenFile_).value_or(Screen{});
}

void PageDevice::present(const Screen& screen) {
  sideline_present(screen.cells.data(), screen.cursorRow, screen.cursorColumn,
                   screen.cursorShown ? 1 : 0);
}

int PageDevice::nextByte(bool wait) {
  if (wait) return sideline_wait_key();
  const int byte = sideline_take_key();
  if (byte >= 0) return byte;
  // A loop that polls for a key lets the page draw and take keys meanwhile.
  sideline_pause();
  return sideline_take_key();
}

double PageDevice::clockSeconds() {
  return sideline_clock();
}

void PageDevice::bell() {
  sideline_bell();
}

// No speaker: a tone is the bell, as on a terminal; it does not wait for its duration.
void PageDevice::tone(int, double) {
  sideline_bell();
}

void PageDevice::close(const Screen& screen) {
  present(screen);
  if (screenFile_) writeScreenFile(*screenFile_, screen);
}

void PageDevice::idle() {
  sideline_pause();
}

}  // namespace sideline::web

// The page's script draws the characters by their Unicode glyphs.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned sideline_unicode_of(int code) {
  return static_cast<unsigned>(sideline::unicodeOf(static_cast<unsigned char>(code)));
}
