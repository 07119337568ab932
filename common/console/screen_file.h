// The screen file that carries the cells from one program to the next: rows 1 to 25 as UTF-8
// text, then the colours of each row (two characters a cell), then the cursor.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/console/console.h"

namespace sideline {

std::string screenFileText(const Screen& screen);
// The screen of a screen file's text; nothing when the text is not a whole screen file.
std::optional<Screen> parseScreenFile(std::string_view text);

// The screen file SIDELINE_SCREEN names; nothing when it is unset or empty.
std::optional<std::filesystem::path> screenFileFromEnvironment();

// A missing or unreadable file gives nothing.
std::optional<Screen> readScreenFile(const std::filesystem::path& path);
// Written whole under a temporary name first, so a reader never sees half a screen.
void writeScreenFile(const std::filesystem::path& path, const Screen& screen);

}  // namespace sideline
