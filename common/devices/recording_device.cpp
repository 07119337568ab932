#include "common/devices/recording_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "common/console/screen_file.h"
#include "common/files/files.h"
#include "common/numbers/failure.h"

namespace sideline {

namespace {

// Carries the session's beginning across hand-offs; its absence marks a session's first program.
constexpr const char* EpochVariable = "SIDELINE_RECORD_EPOCH";

bool isEmptyOrMissing(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return true;
  if (std::filesystem::is_directory(path, error)) {
    return std::filesystem::directory_iterator(path, error) ==
           std::filesystem::directory_iterator();
  }
  return std::filesystem::file_size(path, error) == 0;
}

// The first program of a session: the version line, the snapshot of the data folder and its
// hashes.
void beginSession(const std::filesystem::path& recording, const std::filesystem::path& data,
                  int fd) {
  std::filesystem::path snapshot = recording;
  snapshot += ".data";
  if (!isEmptyOrMissing(snapshot)) {
    throw Failure("The recording's data folder " + snapshot.string() + " already exists");
  }
  copyFolderFiles(data, snapshot);
  const std::string head = std::string(RecordingVersionLine) + "\ndata " +
                           snapshot.filename().string() + "\n" + hashLines(hashFolder(data));
  if (writeWhole(fd, head) != 0) throw Failure("Cannot write the recording " + recording.string());
}

}  // namespace

double RecordingDevice::wallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

RecordingDevice::RecordingDevice(std::unique_ptr<Device> inner, int fd, const std::string& program,
                                 double epoch, std::filesystem::path dataFolder, bool watchSize,
                                 std::optional<std::filesystem::path> startScreen)
    : inner_(std::move(inner)),
      fd_(fd),
      epoch_(epoch),
      dataFolder_(std::move(dataFolder)),
      watchSize_(watchSize),
      startScreen_(std::move(startScreen)) {
  // Taken now, as the console takes it first thing: whether the program starts from a blank
  // screen or from one handed over belongs to its start.
  shown_ = inner_->initialScreen();
  const bool blank = screenFileText(shown_) == screenFileText(Screen{});
  if (startScreen_ && !blank) writeScreenFile(*startScreen_, shown_);
  RecordedEvent start;
  start.kind = EventKind::Start;
  start.name = program;
  start.blankScreen = blank;
  write(start);
  checkSize();
}

RecordingDevice::~RecordingDevice() {
  flushEmptyPolls();
  ::close(fd_);
}

Screen RecordingDevice::initialScreen() {
  return shown_;
}

void RecordingDevice::write(RecordedEvent event, const std::string& extra) {
  event.time = wallSeconds() - epoch_;
  if (event.time < 0) event.time = 0;
  if (writeWhole(fd_, eventLine(event) + "\n" + extra) != 0) writeFailed_ = true;
}

void RecordingDevice::flushEmptyPolls() {
  if (emptyPolls_ == 0) return;
  RecordedEvent event;
  event.kind = EventKind::NoKey;
  event.value = emptyPolls_;
  emptyPolls_ = 0;
  event.time = emptyPollTime_ - epoch_;
  if (writeWhole(fd_, eventLine(event) + "\n") != 0) writeFailed_ = true;
}

void RecordingDevice::checkSize() {
  if (!watchSize_) return;
  winsize size{};
  if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col == columns_ && size.ws_row == rows_) return;
  columns_ = size.ws_col;
  rows_ = size.ws_row;
  flushEmptyPolls();
  RecordedEvent event;
  event.kind = EventKind::Size;
  event.value = columns_;
  event.rows = rows_;
  write(event);
}

int RecordingDevice::nextByte(bool wait) {
  checkSize();
  const int byte = inner_->nextByte(wait);
  if (byte < 0) {
    // A poll loop asks hundreds of times a second; the run of empty polls is one line.
    ++emptyPolls_;
    emptyPollTime_ = wallSeconds();
    return byte;
  }
  flushEmptyPolls();
  RecordedEvent event;
  event.kind = wait ? EventKind::Key : EventKind::Poll;
  event.value = byte;
  write(event);
  return byte;
}

double RecordingDevice::clockSeconds() {
  const double reading = inner_->clockSeconds();
  flushEmptyPolls();
  RecordedEvent event;
  event.kind = EventKind::Clock;
  event.clock = reading;
  write(event);
  return reading;
}

void RecordingDevice::idle() {
  checkSize();
  inner_->idle();
}

void RecordingDevice::noteEnd(EndKind kind, std::string_view detail, int status) {
  flushEmptyPolls();
  RecordedEvent event;
  event.kind = EventKind::End;
  event.end = kind;
  event.name = detail;
  event.status = status;
  write(event, hashLines(hashFolder(dataFolder_)) + screenLine(shown_));
  inner_->noteEnd(kind, detail, status);
}

void RecordingDevice::reportWriteFailure() {
  // After the terminal is restored, so the message stays readable.
  if (writeFailed_) std::fputs("The recording could not be written in full\n", stderr);
  writeFailed_ = false;
}

void RecordingDevice::close(const Screen& screen) {
  inner_->close(screen);
  reportWriteFailure();
}

void RecordingDevice::handOver(const Screen& screen) {
  inner_->handOver(screen);
  reportWriteFailure();
}

std::unique_ptr<Device> recordFromEnvironment(std::unique_ptr<Device> inner, bool terminal) {
  const char* name = std::getenv("SIDELINE_RECORD");
  if (!name || !*name) return inner;
  const std::filesystem::path recording = std::filesystem::absolute(name);
  const std::filesystem::path data = findEntry(std::filesystem::current_path(), DataFolder);
  const char* epochText = std::getenv(EpochVariable);
  const bool first = !epochText || !*epochText;
  std::filesystem::path startScreen = recording;
  startScreen += ".screen";
  if (first && (!isEmptyOrMissing(recording) || !isEmptyOrMissing(startScreen))) {
    throw Failure("The recording " + recording.string() + " already exists");
  }
  // The session's first program copies the league under the run lock, once what a killed run
  // left is rolled back: the snapshot is the league the program itself will find, and a
  // league in use stops the start before anything is written.
  std::optional<Files> league;
  if (first) {
    league.emplace(data);
    league->beginRun();
  }
  const int fd = ::open(recording.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw Failure("Cannot write the recording " + recording.string());
  double epoch = 0;
  try {
    if (first) {
      beginSession(recording, data, fd);
      epoch = RecordingDevice::wallSeconds();
      ::setenv(EpochVariable, exactNumber(epoch).c_str(), 1);
      ::setenv("SIDELINE_RECORD", recording.c_str(), 1);
    } else {
      epoch = std::strtod(epochText, nullptr);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (league) {
    league.reset();  // the program takes the lock again as its run begins
    ::unsetenv(LockVariable);
  }
  return std::make_unique<RecordingDevice>(
      std::move(inner), fd, program_invocation_short_name, epoch, data, terminal,
      first ? std::optional<std::filesystem::path>(startScreen) : std::nullopt);
}

}  // namespace sideline
