/*
 * Reads a file unchanged and maps text places back to file offsets by skipping zero bytes.
 */
#include "tools/text_bytes.h"

#include <fstream>
#include <sstream>

namespace sideline::tools {

std::string readRawBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// For bytes a, 0, b, place 1 gives 2; places past the end give the size.
std::size_t rawOffset(const std::string& raw, std::size_t place) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\0') continue;
    if (seen == place) return i;
    ++seen;
  }
  return raw.size();
}

}  // namespace sideline::tools
