// The session recording: one event a line, in the order the programs took them from the
// outside world, so that a session played in a terminal can be run again headless. See
// docs/recording.md for the form of each line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/console.h"  // EndKind

namespace sideline {

inline constexpr std::string_view RecordingVersionLine = "sideline-recording 1";

enum class EventKind { Start, Size, Clock, Key, Poll, NoKey, End };

struct FileHash {
  std::string name;
  std::uint64_t hash = 0;
  bool operator==(const FileHash&) const = default;
};

struct RecordedEvent {
  int line = 0;            // the event's line of the recording; events are numbered by their line
  std::size_t offset = 0;  // the line's first byte
  double time = 0;         // seconds since the session began
  EventKind kind = EventKind::Start;
  std::string name;  // Start: the program; End: the next program of a hand-off, or the message
  double clock = 0;  // Clock: the reading
  int value = 0;     // Key, Poll: the byte; NoKey: how many empty polls; Size: columns
  int rows = 0;      // Size
  EndKind end = EndKind::Normal;
  int status = 0;               // End Failure: the exit status
  bool blankScreen = false;     // Start: the program's first screen was blank, not handed over
  std::vector<FileHash> files;  // End: every file of the data folder at that end
  std::uint64_t screen = 0;     // End: the hash of the screen's screen-file text
  bool hasScreen = false;
};

struct Recording {
  std::string snapshot;  // the data folder at the start, beside the recording
  std::vector<FileHash> startFiles;
  std::vector<RecordedEvent> events;
  std::size_t size = 0;  // bytes of the recording's text
};

// Where an event's line stands in the recording.
struct RecordingPlace {
  int line = 1;
  std::size_t offset = 0;  // of the line's first byte
};

// Throws Failure naming the line of the first damaged line. From a place other than the
// start, the lines are read as events after the data line; oneProgram stops after the next
// program's start, so a replayed program reads only its own part of a long recording.
Recording parseRecording(std::string_view text, const RecordingPlace& from = {},
                         bool oneProgram = false);
Recording readRecording(const std::filesystem::path& path, const RecordingPlace& from = {},
                        bool oneProgram = false);

// The text of one event line, without its line end (hash lines of an end follow apart).
std::string eventLine(const RecordedEvent& event);
std::string hashLines(const std::vector<FileHash>& files);
std::string screenLine(const Screen& screen);
std::uint64_t hashScreen(const Screen& screen);

// 64-bit FNV-1a: enough to tell a changed file, cheap for files of a few kilobytes.
std::uint64_t hashBytes(std::string_view bytes);
// Every regular file of the folder, by name.
std::vector<FileHash> hashFolder(const std::filesystem::path& folder);
// The first file that is not as expected (missing, extra or other bytes); empty when none.
std::string firstDifferentFile(const std::vector<FileHash>& expected,
                               const std::vector<FileHash>& actual);

// A real in its shortest form that reads back to the same double.
std::string exactNumber(double value);

}  // namespace sideline
