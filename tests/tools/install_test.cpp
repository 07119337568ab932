// The install tree: sideline in P/bin, the suite's programs in P/libexec/sideline; a game made
// by the installed sideline plays a headless week through them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "suite/league/season_book.h"
#include "tools_fixture.h"

namespace sideline::testing {
namespace {

namespace fs = std::filesystem;

// Runs a command through the system shell and unpacks the wait status, so a program that exits
// with 3 gives 3 here. A command ended by a signal gives -1, which no exit code can equal.
int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, TheInstallTreeRunsAHeadlessWeek) {
  if (!missingProgram().empty() || !fs::exists(fs::path(SIDELINE_BIN_DIR) / "sideline"))
    GTEST_SKIP() << "programs not built";
  ScratchFolder scratch;
  const fs::path prefix = scratch.root() / "prefix";
  // cmake --install wants the top of the build tree, taken here as the folder above the programs:
  // build/bin gives build.
  const fs::path build = fs::path(SIDELINE_BIN_DIR).parent_path();
  ASSERT_EQ(shell("cmake --install '" + build.string() + "' --prefix '" + prefix.string() +
                  "' >/dev/null"),
            0);
  ASSERT_TRUE(fs::exists(prefix / "bin" / "sideline"));
  for (const std::string& program : SuitePrograms)
    EXPECT_TRUE(fs::exists(prefix / "libexec" / "sideline" / program)) << program;
  // The man page and the completions, made from the commands' own definitions.
  const std::string man = readBytes(prefix / "share" / "man" / "man1" / "sideline.1");
  EXPECT_EQ(man.rfind(".TH SIDELINE 1", 0), 0u);
  for (const std::string command : {"play", "games", "new", "check", "backup", "restore", "export",
                                    "history", "replay", "screenshot"}) {
    // The heading is left open after the command's name, so options may follow it.
    EXPECT_NE(man.find(".SS \"sideline " + command), std::string::npos) << command;
  }
  EXPECT_NE(man.find("\\-\\-game NAME|PATH"), std::string::npos);
  const fs::path bash = prefix / "share" / "bash-completion" / "completions" / "sideline";
  // Plays the part of bash at a Tab: sets the words typed and the index of the one under the
  // cursor, counted from 0 with sideline itself, then calls the completion function. echo joins
  // the replies with blanks and ends the line, so the expected text fixes their order too. The
  // shell's status is dropped; a failed script shows as the wrong text.
  const auto completed = [&](const std::string& words, int word) {
    const fs::path out = scratch.root() / "completed";
    shell("bash -c 'source \"" + bash.string() + "\"; COMP_WORDS=(" + words + "); COMP_CWORD=" +
          std::to_string(word) + "; _sideline; echo ${COMPREPLY[*]}' > '" + out.string() + "'");
    return readBytes(out);
  };
  EXPECT_EQ(completed("sideline re", 1), "recover restore replay\n");
  EXPECT_EQ(completed("sideline backup --l", 2), "--list --label\n");
  EXPECT_EQ(completed("sideline help ch", 2), "check\n");
  const std::string zsh = readBytes(prefix / "share" / "zsh" / "site-functions" / "_sideline");
  EXPECT_EQ(zsh.rfind("#compdef sideline\n", 0), 0u);
  EXPECT_NE(zsh.find("'--seed[the seed of the new league (with --new)]:N:_files'"),
            std::string::npos);

  const fs::path game = scratch.root() / "game";
  writeBytes(scratch.root() / "keys", "MPH H H H H HR");  // M: the match runs by itself
  const std::string sideline = (prefix / "bin" / "sideline").string();
  ASSERT_EQ(
      shell("'" + sideline + "' new --data '" + (game / "data").string() + "' --seed 7 >/dev/null"),
      0);
  // Out of keys back at the office: status 3.
  EXPECT_EQ(shell("cd / && '" + sideline + "' play --game '" + game.string() + "' < '" +
                  (scratch.root() / "keys").string() + "' >/dev/null 2>&1"),
            3);
  // read_symlink gives the target as stored, so this tells the installed programs from those of
  // the build tree, with which the week would run just as well.
  EXPECT_EQ(fs::read_symlink(game / "progs" / "OFFICE"),
            fs::absolute(prefix / "libexec" / "sideline" / "OFFICE"));
  // Read back from the disk: the week was saved although play ended with a status other than 0.
  Files files(game / "data");
  EXPECT_EQ(suite::loadSeasonBook(files).weeksPlayed(), 1);
}

}  // namespace
}  // namespace sideline::testing
