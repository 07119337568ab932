// The recording's text form: every event reads back as written, a damaged line is a Failure
// naming its line, and any cut of a real recording either reads or fails cleanly.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/devices/recording.h"
#include "common/numbers/failure.h"

namespace sideline {
namespace {

constexpr std::string_view Head =
    "sideline-recording 1\ndata s.rec.data\nhash SCORE.DAT 00000000000000ff\n";

TEST(RecordingFormat, EveryEventReadsBackAsWritten) {
  const auto event = [](double time, EventKind kind) {
    RecordedEvent made;
    made.time = time;
    made.kind = kind;
    return made;
  };
  RecordedEvent start = event(0, EventKind::Start);
  start.name = "OFFICE";
  // The two starts differ just in this flag, so both spellings of a start line are written and
  // read.
  start.blankScreen = true;
  RecordedEvent handedOver = start;
  handedOver.blankScreen = false;
  RecordedEvent size = event(0.01, EventKind::Size);
  size.value = 132;
  size.rows = 43;
  // A reading that has no short decimal form must still come back to the same double.
  RecordedEvent clock = event(1.5, EventKind::Clock);
  clock.clock = 36000.0 + 1.0 / 100.0 * 7;
  RecordedEvent key = event(2, EventKind::Key);
  RecordedEvent poll = event(2.25, EventKind::Poll);
  // 255 is the largest value a byte can have; the damaged cases below refuse 256 for a key.
  poll.value = 255;
  RecordedEvent none = event(3, EventKind::NoKey);
  none.value = 412;
  RecordedEvent handOff = event(4, EventKind::End);
  handOff.end = EndKind::HandOff;
  handOff.name = "MATCH";
  RecordedEvent failure = event(5, EventKind::End);
  failure.end = EndKind::Failure;
  failure.name = "File not found";
  failure.status = 1;
  std::string text(Head);
  // An end has to come last here, because the hash and screen lines added below belong to the end
  // before them.
  const std::vector<RecordedEvent> written = {handedOver, size,  clock,   key,    poll,
                                              none,       start, handOff, failure};
  for (const RecordedEvent& each : written) text += eventLine(each) + "\n";
  // These two lines make no events of their own: the event count stays that of written, and their
  // values turn up in the last end.
  text += "hash MINI.DAT 0123456789abcdef\nscreen fedcba9876543210\n";

  const Recording recording = parseRecording(text);
  EXPECT_EQ(recording.snapshot, "s.rec.data");
  // Head's hash stands before any start, so it is a start file and not part of an end; ff in hex
  // is 255.
  ASSERT_EQ(recording.startFiles, (std::vector<FileHash>{{"SCORE.DAT", 255}}));
  ASSERT_EQ(recording.events.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    const RecordedEvent& read = recording.events[i];
    SCOPED_TRACE(eventLine(written[i]));
    EXPECT_EQ(read.line, static_cast<int>(i) + 4);
    EXPECT_EQ(read.kind, written[i].kind);
    EXPECT_EQ(read.name, written[i].name);
    EXPECT_EQ(read.clock, written[i].clock);
    EXPECT_EQ(read.value, written[i].value);
    EXPECT_EQ(read.rows, written[i].rows);
    EXPECT_EQ(read.end, written[i].end);
    EXPECT_EQ(read.status, written[i].status);
    EXPECT_EQ(read.blankScreen, written[i].blankScreen);
    // The time may be off by half a hundredth of a second, while the clock reading above must be
    // equal exactly.
    EXPECT_NEAR(read.time, written[i].time, 0.005);
  }
  EXPECT_EQ(recording.events.back().files,
            (std::vector<FileHash>{{"MINI.DAT", 0x0123456789abcdefull}}));
  EXPECT_TRUE(recording.events.back().hasScreen);
  EXPECT_EQ(recording.events.back().screen, 0xfedcba9876543210ull);
}

TEST(RecordingFormat, ADamagedLineIsAFailureNamingItsLine) {
  struct Case {
    std::string text;
    int line;
  };
  const std::string h(Head);
  const Case cases[] = {
      {"sideline-recording 2\n", 1},
      {"", 1},
      {h + "0 start OFFICE\n0.1 kez 5\n", 5},
      {h + "0 start OFFICE\n0.1 key 256\n", 5},
      {h + "0 start OFFICE\n0.1 key 6x\n", 5},
      {h + "0 start OFFICE\n0.1 clock\n", 5},
      {h + "0 start OFFICE\n0.1 clock nan\n", 5},
      {h + "0 start OFFICE\n0.1 nokey 0\n", 5},
      {h + "0 start OFFICE\n0.1 end later\n", 5},
      {h + "0 start OFFICE\n0.1 end failure 1\n", 5},
      {h + "0 start OFFICE\nhash X 12\n", 5},
      {h + "0 start OFFICE\nscreen 0123456789abcdef\n", 5},
      {h + "0 key 65\n", 4},
      {h + "0 start OFFICE\ndata again\n", 5},
      {"sideline-recording 1\n0 start OFFICE\n", 2},
      {h + "0 start OFFICE\n0.1 cl\rock 5\n", 5},
      // names that would lead the replay outside the game folder
      {h + "0 start ../../bin/sh\n", 4},
      {h + "0 start OFFICE\n0.1 end handoff /bin/sh\n", 5},
      {"sideline-recording 1\ndata ../elsewhere\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseRecording(c.text);
      ADD_FAILURE() << "read without complaint";
    } catch (const Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find("line " + std::to_string(c.line) + ":"),
                std::string::npos)
          << failure.what();
    }
  }
}

TEST(RecordingFormat, AnyCutOfARealRecordingReadsOrFailsCleanly) {
  std::ifstream in(std::string(SIDELINE_SOURCE_DIR) + "/tests/replay/sessions/camp.rec");
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str().substr(0, 3000);
  // A session file that can't be opened gives an empty text, which stops the test here instead of
  // letting the loop try a single empty cut.
  ASSERT_GT(text.size(), 1000u);
  int read = 0;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    try {
      const Recording recording = parseRecording(std::string_view(text).substr(0, cut));
      // Counts the cuts that parse, so a parser that refused everything could not pass.
      ++read;
      for (const RecordedEvent& event : recording.events) ASSERT_GT(event.line, 2);
    } catch (const Failure&) {
    }
  }
  EXPECT_GT(read, 0);
}

TEST(RecordingFormat, TheFirstDifferentFileIsMissingExtraOrChanged) {
  const std::vector<FileHash> recorded = {{"A.DAT", 1}, {"B.DAT", 2}, {"C.DAT", 3}};
  struct Case {
    std::vector<FileHash> actual;
    std::string first;
  };
  // The answer is the first name, in order, on which the lists disagree. Where C.DAT stands in
  // B.DAT's place the missing B.DAT is named, and an extra AB.DAT is named before B.DAT is
  // reached. Equal lists give an empty name.
  const Case cases[] = {
      {{{"A.DAT", 1}, {"B.DAT", 2}, {"C.DAT", 3}}, ""},
      {{{"A.DAT", 1}, {"B.DAT", 9}, {"C.DAT", 8}}, "B.DAT"},
      {{{"A.DAT", 1}, {"C.DAT", 3}}, "B.DAT"},
      {{{"A.DAT", 1}, {"AB.DAT", 5}, {"B.DAT", 2}, {"C.DAT", 3}}, "AB.DAT"},
      {{{"A.DAT", 1}, {"B.DAT", 2}, {"C.DAT", 3}, {"D.DAT", 4}}, "D.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(firstDifferentFile(recorded, c.actual), c.first);
}

}  // namespace
}  // namespace sideline

namespace sideline {
namespace {

// exactNumber writes what to_chars writes (the page's C++ library has no to_chars for
// doubles), and every form reads back to the same double.
TEST(RecordingFormat, ExactNumbersAreToCharsShortestFormsAndReadBack) {
  // to_chars without a format takes the shorter of the plain and exponent forms: 100.0 becomes
  // 100, but 1e15 becomes 1e+15. The parser therefore has to read both.
  std::vector<double> values = {0.0,      -0.0,   1.0,       -1.5,    36000.0,  36000.01,
                                86399.99, 0.01,   0.1 + 0.2, 1e-7,    123456.0, 1e15,
                                1e16,     1.5e17, 2.5e-5,    -0.0003, 100.0,    1e21};
  double clock = 36000.0;
  // Adding 0.01 again and again gathers rounding error, so many of these readings need long
  // decimals.
  for (int i = 0; i < 3000; ++i) values.push_back(clock += 0.01);  // the virtual clock's readings
  std::uint64_t bits = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 3000; ++i) {
    // Unsigned overflow wraps by definition, so the fixed seed gives the same values on every run.
    bits = bits * 6364136223846793005u + 1442695040888963407u;
    // The shift leaves 53 bits, which a double holds exactly, and dividing by a power of two loses
    // nothing. Values stay below 2^33; the odd turns are scaled down to below about 8590.
    values.push_back(static_cast<double>(bits >> 11) / static_cast<double>(1u << 20) *
                     ((i % 2) ? 1e-6 : 1.0));
  }
  for (const double value : values) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string text = exactNumber(value);
    // to_chars writes no terminating zero, so result.ptr marks the end of the text.
    ASSERT_EQ(text, std::string(buffer, result.ptr));
    const std::string line =
        "sideline-recording 1\ndata s.rec.data\n0.00 start OFFICE\n0.00 clock " + text + "\n";
    const Recording recording = parseRecording(line, RecordingPlace{}, false);
    ASSERT_EQ(recording.events.size(), 2u);
    // Compares the bytes because -0.0 == 0.0 holds, and a lost sign would pass an ordinary
    // comparison.
    EXPECT_EQ(std::memcmp(&recording.events[1].clock, &value, sizeof value), 0) << text;
  }
}

TEST(RecordingFormat, AClockThatIsNoPlainDecimalIsDamaged) {
  // Several of these, such as +1, 0x10, inf and nan, are numbers to strtod. Others begin well and
  // leave a tail, like 1.2.3 and 1,5, or have no digits at all; 1e999 is well formed but too large
  // for a double.
  for (const char* clock : {"+1", "0x10", "1e", ".", "-", "1.2.3", "inf", "nan", "1e999", "1,5"}) {
    const std::string text = std::string(
                                 "sideline-recording 1\ndata s.rec.data\n0.00 start OFFICE\n"
                                 "0.00 clock ") +
                             clock + "\n";
    EXPECT_THROW(parseRecording(text, RecordingPlace{}, false), Failure) << clock;
  }
}

}  // namespace
}  // namespace sideline
