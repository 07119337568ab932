// The terminal output that turns one screen into another (cursor moves, colours, UTF-8
// glyphs), as a terminal with 16 colours would receive it; and the frames of an asciicast v2
// file that carries that output with its times.
#pragma once

#include <string>
#include <string_view>

#include "common/console/console.h"

namespace sideline {

// The output that changes a terminal showing from into one showing to.
std::string ansiChanges(const Screen& from, const Screen& to);
// A JSON string literal of text (UTF-8 passes as it is).
std::string jsonString(std::string_view text);
// One output event line of an asciicast v2 file.
std::string castFrame(double seconds, std::string_view output);

}  // namespace sideline
