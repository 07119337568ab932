/*
 * Turns the text of a session recording into events and back, and takes the hashes by which a
 * replay can be compared with it. parseRecording walks the text line by line, gives event lines to
 * eventOf and attaches the hash and screen lines that follow to the data line or to the latest end
 * event. eventLine, hashLines and screenLine write the forms that the parser reads, so a change to
 * one side needs the same change on the other. Damaged text throws Failure with its line number.
 * hashFolder gives lists sorted by name, the order firstDifferentFile relies on.
 */
#include "common/devices/recording.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/console/screen_file.h"
#include "common/files/journal.h"
#include "common/numbers/failure.h"

namespace sideline {

namespace {

// Splits at runs of blanks, so no field is ever empty. The fields are views into line, which must
// outlive them; eventOf also uses their addresses to find where a failure message begins.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    // Blanks at the end of the line stop here instead of adding an empty field.
    if (at == line.size()) break;
    const std::size_t end = std::min(line.find(' ', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Being noreturn, it lets callers use a value right after the check that refused a bad one.
[[noreturn]] void damaged(int line, const std::string& what) {
  throw Failure("Damaged recording, line " + std::to_string(line) + ": " + what);
}

// A decimal real as exactNumber writes it: an optional minus, digits with an optional point,
// an optional exponent; nothing else (no space, plus sign or hexadecimal form strtod takes).
// Not every C++ library has from_chars for doubles, so strtod reads it, with a point in the
// C locale (no program changes the numeric locale).
std::optional<double> realValue(std::string_view text) {
  std::size_t at = 0;
  // Steps over a run of digits and returns its length, so that the callers can tell when there was
  // none.
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at - from;
  };
  if (at < text.size() && text[at] == '-') ++at;
  std::size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  // Digits may stand on either side of the point: ".5" and "5." pass, while "-" and "." have none
  // and are refused.
  if (mantissa == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (digits() == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  // strtod needs a terminating zero, which a view into the middle of a line does not have.
  const std::string copy(text);
  errno = 0;
  const double value = std::strtod(copy.c_str(), nullptr);
  // "1e999" has the right form but overflows, so the range is checked after the form.
  if (errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

template <typename Number>
Number numberField(std::string_view field, int line, const char* what) {
  if constexpr (std::is_floating_point_v<Number>) {
    const std::optional<double> value = realValue(field);
    if (!value) damaged(line, std::string("not a number for ") + what + ": " + std::string(field));
    return *value;
  } else {
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must fill the field: "12x" stops early and is refused, as is a value too large
    // for the type.
    if (error != std::errc() || end != field.data() + field.size()) {
      damaged(line, std::string("not a number for ") + what + ": " + std::string(field));
    }
    return value;
  }
}

// A program name stands for a file of progs/ that the replay starts: no path in it.
std::string programField(std::string_view field, int line) {
  const bool plain = !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (!plain) damaged(line, "a program name of letters and digits only: " + std::string(field));
  return std::string(field);
}

int byteField(std::string_view field, int line) {
  const int value = numberField<int>(field, line, "a key");
  // from_chars takes a minus sign for an int, so -1 gets this far and must be refused here.
  if (value < 0 || value > 255) damaged(line, "a key byte outside 0 to 255");
  return value;
}

// Fills the digits from the right and keeps leading zeros, since the parser insists on 16 of them:
// 255 becomes 00000000000000ff.
std::string hexOf(std::uint64_t value) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = Hex[value & 15];
  return text;
}

// Reads the time and the kind, then the fields that this kind needs; a wrong count is refused
// before a field past the end could be read. The offset is left for parseRecording to fill in.
RecordedEvent eventOf(std::string_view text, int line) {
  const std::vector<std::string_view> fields = fieldsOf(text);
  if (fields.size() < 2) damaged(line, "an event needs a time and a kind");
  RecordedEvent event;
  event.line = line;
  event.time = numberField<double>(fields[0], line, "the time");
  const std::string_view kind = fields[1];
  const auto expect = [&](std::size_t count) {
    if (fields.size() != count) damaged(line, "wrong number of fields for " + std::string(kind));
  };
  if (kind == "start") {
    // Four fields pass only when the last is "blank"; anything else must have exactly three, so
    // another fourth word is reported as a wrong count.
    if (fields.size() != 4 || fields[3] != "blank") expect(3);
    event.kind = EventKind::Start;
    event.name = programField(fields[2], line);
    event.blankScreen = fields.size() == 4;
  } else if (kind == "size") {
    expect(4);
    event.kind = EventKind::Size;
    event.value = numberField<int>(fields[2], line, "the columns");
    event.rows = numberField<int>(fields[3], line, "the rows");
  } else if (kind == "clock") {
    expect(3);
    event.kind = EventKind::Clock;
    event.clock = numberField<double>(fields[2], line, "the clock");
  } else if (kind == "key" || kind == "poll") {
    expect(3);
    event.kind = kind == "key" ? EventKind::Key : EventKind::Poll;
    event.value = byteField(fields[2], line);
  } else if (kind == "nokey") {
    expect(3);
    event.kind = EventKind::NoKey;
    event.value = numberField<int>(fields[2], line, "the empty polls");
    if (event.value < 1) damaged(line, "nokey needs a count of 1 or more");
  } else if (kind == "end") {
    if (fields.size() < 3) damaged(line, "an end needs its kind");
    event.kind = EventKind::End;
    if (fields[2] == "handoff") {
      expect(4);
      event.end = EndKind::HandOff;
      event.name = programField(fields[3], line);
    } else if (fields[2] == "normal") {
      expect(3);
      event.end = EndKind::Normal;
    } else if (fields[2] == "failure") {
      // The message may hold blanks and so split into many fields, which is why this end has a
      // least count and not an exact one.
      if (fields.size() < 5) damaged(line, "a failure end needs its status and message");
      event.end = EndKind::Failure;
      event.status = numberField<int>(fields[3], line, "the status");
      // The message runs to the end of the line, blanks and all.
      event.name =
          std::string(text.substr(static_cast<std::size_t>(fields[4].data() - text.data())));
    } else {
      damaged(line, "unknown end " + std::string(fields[2]));
    }
  } else {
    damaged(line, "unknown event " + std::string(kind));
  }
  return event;
}

}  // namespace

Recording parseRecording(std::string_view text, const RecordingPlace& from, bool oneProgram) {
  Recording recording;
  recording.size = text.size();
  int line = from.line - 1;
  std::size_t at = from.offset;
  bool sawData = from.line > 1;             // a part from an event on follows the data line
  std::vector<FileHash>* hashes = nullptr;  // where hash lines go: the start or the last end
  // An offset equal to the size is accepted and yields no events.
  if (at > text.size()) damaged(from.line, "the recording is shorter than its place");
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a line end still counts; at then moves one past the size, which ends the
    // loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = text.substr(at, end - at);
    const std::size_t lineStart = at;
    at = end + 1;
    ++line;
    if (line == 1) {
      if (content != RecordingVersionLine) {
        damaged(line, "not a Sideline recording (the first line must be \"" +
                          std::string(RecordingVersionLine) + "\")");
      }
      continue;
    }
    if (content.empty() || content[0] == '#') continue;
    if (content.find('\r') != std::string_view::npos ||
        content.find('\t') != std::string_view::npos) {
      damaged(line, "a control character in the line");
    }
    const std::vector<std::string_view> fields = fieldsOf(content);
    if (fields.empty()) continue;
    if (fields[0] == "data") {
      // In a part sawData is true from the outset, so a data line there is refused too.
      if (sawData || !recording.events.empty())
        damaged(line, "data must come once, before the events");
      if (fields.size() != 2) damaged(line, "data needs the snapshot folder");
      // The snapshot stands beside the recording: a name, not a path.
      if (fields[1] == "." || fields[1] == ".." || fields[1].find('/') != std::string_view::npos) {
        damaged(line, "the snapshot folder must be a name beside the recording");
      }
      recording.snapshot = fields[1];
      sawData = true;
      hashes = &recording.startFiles;
      continue;
    }
    if (fields[0] == "screen") {
      RecordedEvent* last = recording.events.empty() ? nullptr : &recording.events.back();
      // The width is checked apart from the digits, because from_chars alone would accept a
      // shorter number.
      if (!last || last->kind != EventKind::End || last->hasScreen || fields.size() != 2 ||
          fields[1].size() != 16) {
        damaged(line, "a screen line needs 16 hex digits and belongs once after an end");
      }
      const auto [ptr, error] =
          std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), last->screen, 16);
      if (error != std::errc() || ptr != fields[1].data() + fields[1].size()) {
        damaged(line, "a screen line needs 16 hex digits");
      }
      last->hasScreen = true;
      continue;
    }
    if (fields[0] == "hash") {
      // After any event but an end the pointer is null, so a stray hash line cannot join the wrong
      // list.
      if (!hashes) damaged(line, "a hash belongs after data or an end");
      if (fields.size() != 3 || fields[2].size() != 16)
        damaged(line, "hash needs a name and 16 hex digits");
      std::uint64_t value = 0;
      const auto [ptr, error] =
          std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), value, 16);
      if (error != std::errc() || ptr != fields[2].data() + fields[2].size()) {
        damaged(line, "hash needs a name and 16 hex digits");
      }
      hashes->push_back(FileHash{std::string(fields[1]), value});
      continue;
    }
    if (!sawData) damaged(line, "the data line must come before the events");
    recording.events.push_back(eventOf(content, line));
    // Together with the line number this makes a RecordingPlace from which a later read can begin
    // at this event.
    recording.events.back().offset = lineStart;
    // Set anew after every push_back: the vector may have moved its events, which would leave an
    // older pointer into one of them dangling.
    hashes =
        recording.events.back().kind == EventKind::End ? &recording.events.back().files : nullptr;
    // This holds for a part as well, so its place must be the line of a program start.
    if (recording.events.size() == 1 && recording.events[0].kind != EventKind::Start) {
      damaged(line, "the first event must be a program start");
    }
    // One program's part ends with the start of the next.
    if (oneProgram && recording.events.size() > 1 &&
        recording.events.back().kind == EventKind::Start) {
      // The next start stays in the list as its last event, and the lines after it are not
      // checked.
      break;
    }
  }
  if (line == 0) damaged(1, "the recording is empty");
  return recording;
}

// Loads the whole file even for one program's part, as the offset counts from the file's first
// byte. The result owns its strings, so the text can go on return.
Recording readRecording(const std::filesystem::path& path, const RecordingPlace& from,
                        bool oneProgram) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("Cannot read the recording " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return parseRecording(text.str(), from, oneProgram);
}

// The shortest form, as to_chars gives it (not every C++ library has to_chars for doubles):
// the fewest significant digits that read back to the value, written as a fixed or an
// exponent form, whichever is shorter (the fixed one on a tie).
std::string exactNumber(double value) {
  // Zero is settled first, with its sign kept so that -0 reads back as -0.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  char buffer[64];
  int precision = 1;
  // Tries 1 to 16 significant digits and falls through to 17, which is enough for any double. 0.1
  // stops at one digit, 36000.5 at six.
  for (; precision < 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
  const std::string scientific = buffer;
  const std::size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string fixed;
  // The digits without their point are placed by the exponent: 0.05 has digit 5 and exponent -2,
  // so one zero goes between the point and the 5.
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
    // 36000 has digits 36 and exponent 4, so three zeros are added.
    fixed = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    // 36000.5 has digits 360005 and exponent 4, so the point goes after the fifth digit.
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  }
  if (negative) fixed = "-" + fixed;
  // 36000 beats 3.6e+04 by five characters to seven, but 100000 is longer than 1e+05 and is
  // written in the exponent form.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string eventLine(const RecordedEvent& event) {
  char time[32];
  // The time is rounded to hundredths, unlike a clock reading, which a replay needs exactly and
  // which goes through exactNumber.
  std::snprintf(time, sizeof time, "%.2f", event.time);
  std::string line = time;
  switch (event.kind) {
    case EventKind::Start:
      return line + " start " + event.name + (event.blankScreen ? " blank" : "");
    case EventKind::Size:
      return line + " size " + std::to_string(event.value) + " " + std::to_string(event.rows);
    case EventKind::Clock:
      return line + " clock " + exactNumber(event.clock);
    case EventKind::Key:
      return line + " key " + std::to_string(event.value);
    case EventKind::Poll:
      return line + " poll " + std::to_string(event.value);
    case EventKind::NoKey:
      return line + " nokey " + std::to_string(event.value);
    case EventKind::End:
      break;
  }
  switch (event.end) {
    case EndKind::HandOff:
      return line + " end handoff " + event.name;
    case EndKind::Normal:
      return line + " end normal";
    case EndKind::Failure:
      break;
  }
  // The message stays on one line whatever it holds.
  std::string message = event.name.empty() ? std::string("?") : event.name;
  // A line end inside the message would start a new line of the recording, and the parser refuses
  // tabs and carriage returns. An empty message has become "?" because a failure end needs a fifth
  // field.
  std::replace_if(
      message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; },
      ' ');
  return line + " end failure " + std::to_string(event.status) + " " + message;
}

std::string hashLines(const std::vector<FileHash>& files) {
  std::string text;
  for (const FileHash& file : files) text += "hash " + file.name + " " + hexOf(file.hash) + "\n";
  return text;
}

// Hashes the screen-file text and not the object's memory, so equal texts give equal hashes.
std::uint64_t hashScreen(const Screen& screen) {
  return hashBytes(screenFileText(screen));
}

std::string screenLine(const Screen& screen) {
  return "screen " + hexOf(hashScreen(screen)) + "\n";
}

std::uint64_t hashBytes(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast keeps bytes above 127 from being sign-extended, which would change the hash where
    // char is signed. The product wraps at 64 bits by design.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::vector<FileHash> hashFolder(const std::filesystem::path& folder) {
  std::vector<FileHash> files;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list and no exception.
  // Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (name == JournalName) continue;  // the run's log, settled before the hashes are taken
    // A name with a blank would not survive the one-line form; the suite names none so.
    if (name.find_first_of(" \t\r\n") != std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.push_back(FileHash{name, hashBytes(bytes.str())});
  }
  // Directory order is unspecified; sorting makes the lists comparable and the hash lines
  // repeatable.
  std::sort(files.begin(), files.end(),
            [](const FileHash& a, const FileHash& b) { return a.name < b.name; });
  return files;
}

// Walks both lists side by side, so both must be sorted by name. With A, C expected and A, B, C
// found, A matches, then B comes before C and is returned as extra.
std::string firstDifferentFile(const std::vector<FileHash>& expected,
                               const std::vector<FileHash>& actual) {
  std::size_t e = 0;
  std::size_t a = 0;
  while (e < expected.size() || a < actual.size()) {
    // The end checks come first, so neither list is read past its end when the other is longer.
    if (a == actual.size() || (e < expected.size() && expected[e].name < actual[a].name)) {
      return expected[e].name;  // missing
    }
    if (e == expected.size() || actual[a].name < expected[e].name) return actual[a].name;  // extra
    if (expected[e].hash != actual[a].hash) return expected[e].name;
    ++e;
    ++a;
  }
  return "";
}

}  // namespace sideline
