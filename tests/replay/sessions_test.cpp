// The recordings of real sessions kept in tests/replay/sessions (made in a terminal by
// scripts/record-sessions.sh) replay exactly: a change that alters any screen or file of those
// sessions shows here with the event where it happened.
#include <gtest/gtest.h>

#include "replay_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

class RecordedSession : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordedSession, ReplaysExactly) {
  if (!programsBuilt()) GTEST_SKIP() << "the programs are not built yet";
  const fs::path recording =
      fs::path(SIDELINE_SOURCE_DIR) / "tests/replay/sessions" / (std::string(GetParam()) + ".rec");
  ScratchFolder scratch;
  const replay::ReplayResult result = replayIn(scratch, recording);
  EXPECT_TRUE(result.exact) << result.report
                            << "(remake the recordings with scripts/record-sessions.sh when the "
                               "change is meant)";
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession,
                         ::testing::Values("match-week", "team-change", "camp"));

}  // namespace
}  // namespace sideline::testing
