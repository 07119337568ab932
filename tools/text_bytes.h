// Raw bytes of a data file, and where a place in the text its reader sees (up to a byte 26,
// zero bytes dropped) stands in the file itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sideline::tools {

std::string readRawBytes(const std::filesystem::path& path);
// The file offset of place in the reader's text of a file whose bytes are raw.
std::size_t rawOffset(const std::string& raw, std::size_t place);

}  // namespace sideline::tools
