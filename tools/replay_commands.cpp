// sideline replay and sideline screenshot: the replay tools of tools/replay/ as subcommands.
#include <fstream>
#include <iostream>

#include "common/console/screen_file.h"
#include "common/numbers/failure.h"
#include "tools/command.h"
#include "tools/games.h"
#include "tools/replay/replay.h"

namespace sideline::tools {

namespace fs = std::filesystem;

// The option variables are static because the parser keeps references to them and fills them after
// this function has returned. status is captured by reference for the same reason and must outlive
// the parse.
void addReplayCommands(CLI::App& app, int& status) {
  static replay::ReplayOptions options;
  static std::string recording;
  static std::string into, programs, cast;
  static bool keep = false;
  CLI::App* command = app.add_subcommand(
      "replay",
      "replay a recorded session headless with its keys and clock readings, and say whether "
      "every screen and file came out as recorded");
  command->footer("Example: sideline replay week.rec --into /tmp/replayed --cast week.cast");
  command->add_option("FILE", recording, "the recording (SIDELINE_RECORD's file)")
      ->type_name("")
      ->required();
  command
      ->add_option("--into", into,
                   "the folder to replay in, kept afterwards (without it a scratch folder, "
                   "removed at the end)")
      ->type_name("DIR");
  command->add_flag("--keep", keep, "keep the scratch folder and say where it is");
  // The range starts at 1, so the default 0 keeps its meaning of running to the end.
  command->add_option("--until", options.until, "stop after event N, leaving its screen file")
      ->type_name("N")
      ->check(CLI::Range(1, 1000000000));
  command->add_flag("--step", options.step, "print each program's start and end as it goes");
  command->add_option("--cast", cast, "also write the session as an asciicast v2 file")
      ->type_name("OUT.cast");
  command->add_option("--programs", programs, "the folder of the suite's programs")
      ->type_name("DIR");
  // Runs during the parse, once the options are filled. An empty string counts as an option not
  // given, and a Failure thrown by runReplay passes through the parser to main.
  command->callback([&status] {
    options.recording = recording;
    if (!into.empty()) options.game = fs::path(into);
    if (!cast.empty()) options.cast = fs::path(cast);
    options.programs = programs.empty() ? programsFolder() : fs::path(programs);
    const replay::ReplayResult result = replay::runReplay(options, std::cout);
    // A folder named with --into is never removed or announced. A scratch folder also stays after
    // --until, since its screen file is what the user asked to see.
    if (!options.game && (keep || options.until > 0)) {
      std::cout << "game folder: " << result.game.string() << "\n";
    } else if (!options.game) {
      // With an error code the removal does not throw, so leftovers in the scratch folder do not
      // change the outcome of the replay.
      std::error_code error;
      fs::remove_all(result.game, error);
    }
    status = result.status;
  });

  static std::string screenFile, svg;
  CLI::App* screenshot =
      app.add_subcommand("screenshot", "draw a screen file (SIDELINE_SCREEN's) as SVG");
  screenshot->footer("Example: sideline screenshot /tmp/replayed/screen.txt --svg screen.svg");
  screenshot->add_option("SCREEN_FILE", screenFile, "the screen file")->type_name("")->required();
  screenshot->add_option("--svg", svg, "the SVG file to write")->type_name("OUT.svg")->required();
  screenshot->callback([&status] {
    const std::optional<Screen> screen = readScreenFile(screenFile);
    if (!screen) throw Failure(screenFile + " is not a screen file");
    // Opened only after the screen has been read, so a bad screen file leaves an existing SVG
    // untouched. The test after writing also catches a failed open.
    std::ofstream out(svg, std::ios::binary | std::ios::trunc);
    out << replay::screenSvg(*screen);
    if (!out) throw Failure("cannot write " + svg);
    status = 0;
  });
}

}  // namespace sideline::tools
