/*
 * Plays one program's part of a recorded session back to it. The constructor takes the start
 * event; after that, a request for a key or the clock looks at the next event through peek and
 * moves past it with given once it is used up. noteEnd matches the program's end and leaves the
 * place of the next part in the environment, which a hand-off passes on. A request that does not
 * fit goes through leave to stop, which keeps the screen, reports and throws; stopped_ then makes
 * present, close and noteEnd do nothing.
 */
#include "common/devices/replay_device.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "common/console/screen_file.h"
#include "common/devices/ansi_frames.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"
#include "common/numbers/number_text.h"

namespace sideline {

namespace {

// Appended as the streams would, quietly: a report that cannot be written does not stop the
// replay it reports on.
void appendTo(const std::filesystem::path& path, const std::string& text) {
  // Opened and closed for every piece, so nothing waits in a buffer when a hand-off replaces the
  // process, and programs in turn can add to the same file. An empty path fails to open and
  // nothing is written.
  if (std::FILE* out = std::fopen(path.c_str(), "ab")) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
}

// A line to the standard output, flushed now: a hand-off replaces the process and its buffers.
void say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string endText(EndKind kind, std::string_view detail) {
  switch (kind) {
    case EndKind::HandOff:
      return "hand-off to " + std::string(detail);
    case EndKind::Normal:
      return "normal end";
    case EndKind::Failure:
      break;
  }
  return "failure \"" + std::string(detail) + "\"";
}

}  // namespace

ReplayDevice::ReplayDevice(ReplaySettings settings, const std::string& program)
    : settings_(std::move(settings)),
      recording_(readRecording(settings_.recording, settings_.start, true)),
      program_(program) {
  // The stops in this constructor do not go through stop(): shown_ is still blank here, and stop()
  // would write it over the screen file.
  if (next_ == recording_.events.size()) {
    stopped_ = true;
    report(cutLine());
    throw Failure("Replay stopped", 3);
  }
  const RecordedEvent& start = recording_.events[next_];
  if (start.kind != EventKind::Start || upperCase(start.name) != upperCase(program)) {
    stopped_ = true;
    report(leftLine(start, "started"));
    throw Failure("Replay stopped", 3);
  }
  if (settings_.untilLine > 0 && start.line > settings_.untilLine) {
    // Stopped at the hand-off: the screen file holds the screen the last program handed over.
    stopped_ = true;
    report("until " + std::to_string(settings_.untilLine));
    throw Failure("Replay stopped", 3);
  }
  time_ = start.time;
  startedBlank_ = start.blankScreen;
  report("start " + std::to_string(start.line) + " " + program);
  if (settings_.step) say("event " + std::to_string(start.line) + ": " + program + " starts");
  ++next_;
}

std::string ReplayDevice::cutLine() const {
  const int last =
      recording_.events.empty() ? settings_.start.line - 1 : recording_.events.back().line;
  return "cut " + std::to_string(last);
}

std::string placeText(const RecordingPlace& place) {
  return std::to_string(place.line) + ":" + std::to_string(place.offset);
}

std::optional<RecordingPlace> placeOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  RecordingPlace place;
  const auto [a, lineError] = std::from_chars(text.data(), text.data() + colon, place.line);
  const auto [b, offsetError] =
      std::from_chars(text.data() + colon + 1, text.data() + text.size(), place.offset);
  if (lineError != std::errc() || offsetError != std::errc() || a != text.data() + colon ||
      b != text.data() + text.size() || place.line < 2) {
    return std::nullopt;
  }
  return place;
}

std::string ReplayDevice::leftLine(const RecordedEvent& found, const std::string& did) const {
  return "left " + std::to_string(found.line) + " the recording has \"" + eventLine(found) +
         "\" where " + program_ + " " + did;
}

void ReplayDevice::report(const std::string& line) const {
  appendTo(settings_.report, line + '\n');
}

Screen ReplayDevice::initialScreen() {
  if (settings_.screenFile && !startedBlank_) {
    shown_ = readScreenFile(*settings_.screenFile).value_or(Screen{});
  }
  // The cast counts this screen as already shown, so its first frame holds only what the program
  // changes.
  castShown_ = shown_;
  return shown_;
}

void ReplayDevice::present(const Screen& screen) {
  if (stopped_) return;  // the screen of the moment the replay stopped is the one kept
  shown_ = screen;
  // Only marked here: several screens presented between two events become one cast frame, showing
  // the last of them.
  castPending_ = true;
}

void ReplayDevice::flushCast() {
  if (!castPending_) return;
  castPending_ = false;
  if (!settings_.cast) return;
  const std::string output = ansiChanges(castShown_, shown_);
  castShown_ = shown_;
  if (output.empty()) return;
  appendTo(*settings_.cast, castFrame(time_, output));
}

const RecordedEvent& ReplayDevice::peek() {
  // A size event beyond the until line is not skipped, so the check below still stops there.
  while (next_ < recording_.events.size() && recording_.events[next_].kind == EventKind::Size &&
         (settings_.untilLine == 0 || recording_.events[next_].line <= settings_.untilLine)) {
    ++next_;  // the model is 80 by 25 whatever the terminal was
  }
  if (next_ == recording_.events.size()) {
    stop(cutLine());
  }
  const RecordedEvent& event = recording_.events[next_];
  if (settings_.untilLine > 0 && event.line > settings_.untilLine) {
    stop("until " + std::to_string(settings_.untilLine));
  }
  // Before the event is given, so the frame carries the time of the previous one: a screen drawn
  // after an event at 1.0 and before a key at 2.5 is stamped 1.0.
  flushCast();
  return event;
}

void ReplayDevice::given() {
  // Recorded times may step back, as a wall clock can; the maximum keeps the cast's frames in
  // order.
  time_ = std::max(time_, recording_.events[next_].time);
  emptyPollsUsed_ = 0;
  ++next_;
}

void ReplayDevice::stop(const std::string& reportLine) {
  flushCast();
  // Set before the throw, because the program's ending may still call close or noteEnd, which must
  // not replace the kept screen or add to the report.
  stopped_ = true;
  if (settings_.screenFile) writeScreenFile(*settings_.screenFile, shown_);
  report(reportLine);
  throw Failure("Replay stopped", 3);
}

void ReplayDevice::leave(const RecordedEvent& found, const std::string& asked) {
  stop(leftLine(found, asked));
}

int ReplayDevice::nextByte(bool wait) {
  const RecordedEvent& event = peek();
  // The end event is not passed over: noteEnd must still find it at next_, and the recorded text
  // and status thrown here are what it compares.
  if (event.kind == EventKind::End && event.end == EndKind::Failure && event.status == 3) {
    throw Failure(event.name, 3);  // the recorded run ran out of keys here; its end follows
  }
  if (wait) {
    if (event.kind != EventKind::Key) leave(event, "waited for a key");
    const int byte = event.value;
    given();
    return byte;
  }
  if (event.kind == EventKind::Poll) {
    const int byte = event.value;
    given();
    return byte;
  }
  if (event.kind != EventKind::NoKey) leave(event, "polled for a key");
  // A run of 3 stays at next_ for two polls and is passed at the third. A program that waits for a
  // key after only two still meets the run, and so leaves the recording.
  if (++emptyPollsUsed_ == event.value) given();
  return -1;
}

double ReplayDevice::clockSeconds() {
  const RecordedEvent& event = peek();
  if (event.kind != EventKind::Clock) leave(event, "read the clock");
  const double reading = event.clock;
  given();
  return reading;
}

void ReplayDevice::close(const Screen& screen) {
  if (stopped_) return;
  shown_ = screen;
  castPending_ = true;
  flushCast();
  if (settings_.screenFile) writeScreenFile(*settings_.screenFile, screen);
}

void ReplayDevice::noteEnd(EndKind kind, std::string_view detail, int status) {
  if (stopped_) return;
  // No exception may leave here: runProgram is already ending the run.
  const bool ended =
      next_ < recording_.events.size() && recording_.events[next_].kind == EventKind::End;
  const RecordedEvent* end = ended ? &recording_.events[next_] : nullptr;
  // The detail counts for hand-offs and failures, the status for failures only.
  const bool same = end && end->end == kind && (kind == EndKind::Normal || end->name == detail) &&
                    (kind != EndKind::Failure || end->status == status);
  if (!same) {
    stopped_ = true;
    if (next_ == recording_.events.size()) {
      report(cutLine());
    } else {
      report(leftLine(recording_.events[next_], "ended (" + endText(kind, detail) + ")"));
    }
    ::setenv(StartVariable, "0", 1);  // the next program, if any, stops at once
    return;
  }
  // This moves only the index, so end still points at its event below.
  given();
  report("end " + std::to_string(end->line) + " " + program_ + " " + endText(kind, detail));
  if (settings_.step) {
    say("event " + std::to_string(end->line) + ": " + program_ + " ends, " + endText(kind, detail));
  }
  // The screen line closes an end's block: without it the recording was cut inside the
  // block and its hashes are not all there.
  if (end->hasScreen) {
    const std::string different = firstDifferentFile(end->files, hashFolder(settings_.dataFolder));
    if (!different.empty()) report("differ " + std::to_string(end->line) + " " + different);
    if (end->screen != hashScreen(shown_)) report("screen " + std::to_string(end->line));
    report("checked " + std::to_string(end->line));
  }
  // The next program's part: its start, or the end of the recording when it was cut there.
  RecordingPlace next{end->line + 1, recording_.size};
  if (next_ < recording_.events.size()) {
    next = RecordingPlace{recording_.events[next_].line, recording_.events[next_].offset};
  }
  ::setenv(StartVariable, placeText(next).c_str(), 1);
}

std::unique_ptr<Device> replayFromEnvironment() {
  const char* recording = std::getenv(ReplayDevice::RecordingVariable);
  if (!recording || !*recording) return nullptr;
  const auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  ReplaySettings settings;
  settings.recording = recording;
  const std::optional<RecordingPlace> start = placeOf(variable(ReplayDevice::StartVariable));
  settings.report = variable(ReplayDevice::ReportVariable);
  settings.dataFolder = findEntry(std::filesystem::current_path(), DataFolder);
  // Unset or not a number gives 0, which means no stop.
  settings.untilLine = std::atoi(variable(ReplayDevice::UntilVariable).c_str());
  if (const std::string cast = variable(ReplayDevice::CastVariable); !cast.empty()) {
    settings.cast = cast;
  }
  if (const std::string screen = variable("SIDELINE_SCREEN"); !screen.empty()) {
    settings.screenFile = screen;
  }
  // Any text turns stepping on, even "0".
  settings.step = !variable(ReplayDevice::StepVariable).empty();
  if (!start) {
    // The previous program left the recording; its report says where.
    throw Failure("Replay stopped", 3);
  }
  settings.start = *start;
  // The name without its folder, which the constructor compares with the start event regardless of
  // case.
  return std::make_unique<ReplayDevice>(std::move(settings), program_invocation_short_name);
}

}  // namespace sideline
