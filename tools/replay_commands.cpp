// sideline replay and sideline screenshot: the replay tools of tools/replay/ as subcommands.
#include <fstream>
#include <iostream>

#include "common/failure.h"
#include "common/screen_file.h"
#include "tools/command.h"
#include "tools/games.h"
#include "tools/replay/replay.h"

namespace sideline::tools {

namespace fs = std::filesystem;

void addReplayCommands(CLI::App& app, int& status) {
  static replay::ReplayOptions options;
  static std::string recording;
  static std::string game, programs, cast;
  CLI::App* command = app.add_subcommand(
      "replay",
      "replay a recorded session headless with its keys and clock readings, and say whether "
      "every screen and file came out as recorded");
  command->footer("Example: sideline replay week.rec --game /tmp/replayed --cast week.cast");
  command->add_option("FILE", recording, "the recording (SIDELINE_RECORD's file)")->required();
  command->add_option("--game", game, "the folder to replay in (a fresh one when not given)");
  command->add_option("--until", options.until, "stop after event N, leaving its screen file")
      ->check(CLI::Range(1, 1000000000));
  command->add_flag("--step", options.step, "print each program's start and end as it goes");
  command->add_option("--cast", cast, "also write the session as an asciicast v2 file");
  command->add_option("--programs", programs, "the folder of the suite's programs");
  command->callback([&status] {
    options.recording = recording;
    if (!game.empty()) options.game = fs::path(game);
    if (!cast.empty()) options.cast = fs::path(cast);
    options.programs = programs.empty() ? programsFolder() : fs::path(programs);
    const replay::ReplayResult result = replay::runReplay(options, std::cout);
    if (!options.game) std::cout << "game folder: " << result.game.string() << "\n";
    status = result.status;
  });

  static std::string screenFile, svg;
  CLI::App* screenshot =
      app.add_subcommand("screenshot", "draw a screen file (SIDELINE_SCREEN's) as SVG");
  screenshot->footer("Example: sideline screenshot /tmp/replayed/screen.txt --svg screen.svg");
  screenshot->add_option("SCREEN_FILE", screenFile, "the screen file")->required();
  screenshot->add_option("--svg", svg, "the SVG file to write")->required();
  screenshot->callback([&status] {
    const std::optional<Screen> screen = readScreenFile(screenFile);
    if (!screen) throw Failure(screenFile + " is not a screen file");
    std::ofstream out(svg, std::ios::binary | std::ios::trunc);
    out << replay::screenSvg(*screen);
    if (!out) throw Failure("cannot write " + svg);
    status = 0;
  });
}

}  // namespace sideline::tools
