// Judging a replay by the report its programs wrote: exact, or where it left the recording.
#include "tools/replay/verdict.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace sideline::replay {

namespace fs = std::filesystem;

namespace {

// One line of the report: a word for its kind, an event number, and whatever follows, which may
// contain spaces.
struct ReportLine {
  std::string kind;
  int line = 0;
  std::string rest;
};

// A report that cannot be opened gives an empty list, which judgeReplay then takes as no program
// having started. A line without a readable number keeps 0 and an empty rest.
std::vector<ReportLine> readReport(const fs::path& path) {
  std::vector<ReportLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    ReportLine line;
    fields >> line.kind >> line.line;
    std::getline(fields >> std::ws, line.rest);
    lines.push_back(line);
  }
  return lines;
}

// The name is the first word after the number on the "end" line for that event; "?" stands in when
// no such line was written.
std::string programEndingAt(const std::vector<ReportLine>& lines, int line) {
  for (const ReportLine& report : lines) {
    if (report.kind == "end" && report.line == line) {
      return report.rest.substr(0, report.rest.find(' '));
    }
  }
  return "?";
}

}  // namespace

// Gathers the marks of the report in one pass, then names differences first and how the run ended
// second, so a replay can be told both. The recording must hold at least one event, since its
// front and back are read unchecked.
Verdict judgeReplay(const Recording& recording, const fs::path& report, const fs::path& screenFile,
                    const fs::path& errorsLog) {
  Verdict verdict;
  const std::vector<ReportLine> lines = readReport(report);
  int starts = 0;
  int lastEnd = 0;
  int lastChecked = 0;
  // These point into lines, which must not change from here on.
  const ReportLine* differ = nullptr;
  const ReportLine* stop = nullptr;
  const ReportLine* screen = nullptr;
  for (const ReportLine& line : lines) {
    if (line.kind == "start") ++starts;
    if (line.kind == "end") lastEnd = line.line;
    if (line.kind == "checked") lastChecked = line.line;
    // The first difference is kept because later ones may only follow from it; for stop, the last
    // such line wins.
    if (line.kind == "differ" && !differ) differ = &line;
    if (line.kind == "screen" && !screen) screen = &line;
    if (line.kind == "left" || line.kind == "cut" || line.kind == "until") stop = &line;
  }
  std::ostringstream said;
  if (differ) {
    said << "first file that differs: " << differ->rest << " (at event " << differ->line
         << ", the end of " << programEndingAt(lines, differ->line) << ")\n";
  }
  if (screen) {
    said << "first screen that differs: at event " << screen->line << ", the end of "
         << programEndingAt(lines, screen->line) << "\n";
  }
  const int lastEvent = recording.events.back().line;
  bool clean = !differ && !screen;
  // The order matters: a stop is looked at before the last end is compared with the last event, or
  // a replay halted by "until" would be reported as having left the recording.
  if (starts == 0 && !stop) {
    said << "the first program " << recording.events.front().name << " could not be started (see "
         << errorsLog.string() << ")\n";
    clean = false;
  } else if (stop && stop->kind == "left") {
    said << "left the recording at event " << stop->line << ": " << stop->rest << "\n";
    clean = false;
  } else if (stop && stop->kind == "until") {
    said << "stopped after event " << stop->line << "; the screen of that moment is in "
         << screenFile.string() << "\n";
  } else if (stop && stop->kind == "cut") {
    said << "the recording stops at event " << stop->line
         << " without an end: replayed to its last event";
    if (lastChecked > 0) said << "; files and screen compared at event " << lastChecked;
    said << "\n";
  } else if (lastEnd != lastEvent) {
    // The first event after the last end is where the two part: with events 1, 5 and 9 and a last
    // end at 5, event 9 is named.
    const RecordedEvent* next = nullptr;
    for (const RecordedEvent& event : recording.events) {
      if (event.line > lastEnd) {
        next = &event;
        break;
      }
    }
    said << "left the recording at event " << (next ? next->line : lastEvent)
         << ": the session ended where the recording goes on";
    if (next) said << " with \"" << eventLine(*next) << "\"";
    said << "\n";
    clean = false;
  } else if (lastChecked != lastEnd) {
    // The last end was reached but never checked, so the replay can still be clean, though not
    // exact.
    said << "the recording stops at event " << lastEvent
         << " inside the hashes of its last end: replayed to its last event";
    if (lastChecked > 0) said << "; files and screen compared at event " << lastChecked;
    said << "\n";
  } else if (clean) {
    // Reached only with no stop, no difference, and the last event both ended and checked.
    verdict.exact = true;
    said << "replayed exactly: " << recording.events.size() << " events, " << starts
         << " program runs, " << recording.events.back().files.size() << " files\n";
  }
  verdict.clean = clean;
  verdict.said = said.str();
  return verdict;
}

}  // namespace sideline::replay
