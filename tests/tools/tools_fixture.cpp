/*
 * Readies a scratch league for the suite's programs and edits a data file's text by line. lineOf
 * and withLine both take their offsets from lineSpan, and withStrengthMisread is built on the two.
 */
#include "tools_fixture.h"

#include <fstream>

namespace sideline::testing {

namespace fs = std::filesystem;

const std::vector<std::string> SuitePrograms = {"during", "DRILLS",  "ROLLOVER", "OFFICE",
                                                "MATCH",  "ROUNDUP", "STATS"};

std::string missingProgram() {
  for (const std::string& program : SuitePrograms) {
    if (!fs::exists(fs::path(SIDELINE_BIN_DIR) / program)) return program;
  }
  return "";
}

void linkPrograms(const ScratchFolder& folder) {
  for (const std::string& program : SuitePrograms)
    fs::create_symlink(fs::path(SIDELINE_BIN_DIR) / program, folder.progs() / program);
}

namespace {

// Where line n starts and its length without the line end.
std::pair<std::size_t, std::size_t> lineSpan(const std::string& text, int n) {
  // Each step goes past one CR LF, so the text must have line n and its line end.
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  return {start, text.find("\r\n", start) - start};
}

}  // namespace

pid_t childOf(pid_t parent) {
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                   "/children");
  // Stays 0 when the file is missing or empty, as the read then leaves it untouched.
  pid_t child = 0;
  in >> child;
  return child;
}

std::string lineOf(const std::string& text, int n) {
  const auto [start, length] = lineSpan(text, n);
  return text.substr(start, length);
}

std::string withLine(const std::string& text, int n, std::string_view line) {
  const auto [start, length] = lineSpan(text, n);
  std::string changed = text;
  changed.replace(start, length, line);
  return changed;
}

std::string withStrengthMisread(const std::string& league) {
  const std::string line = lineOf(league, 3);
  // The first digit after the quoted name: in "AB",70 the closing quote is at 3, so this is 5, and
  // the x goes in at 6.
  const std::size_t strength = line.find("\",") + 2;
  return withLine(league, 3, line.substr(0, strength + 1) + "x" + line.substr(strength + 1));
}

}  // namespace sideline::testing
