// sideline: one command to play, check, back up, export, remember and replay a league.
#include <exception>
#include <filesystem>
#include <iostream>

#include "common/numbers/failure.h"
#include "sideline_version.h"
#include "tools/cli_text.h"
#include "tools/command.h"
#include "tools/terminal_text.h"

namespace {

constexpr const char* Prefix = "sideline: ";

// "filesystem error: cannot create directories: Not a directory [a/b]" as the other failures
// read: what was done to which path, then the system's reason.
std::string filesystemMessage(const std::filesystem::filesystem_error& error) {
  std::string what = error.what();
  const std::string lead = "filesystem error: ";
  if (what.rfind(lead, 0) == 0) what.erase(0, lead.size());
  // Only the words before the first ": " are kept, since the paths and the reason are added again
  // below: the example above gives "cannot create directories a/b: Not a directory". With no ": "
  // in it, the whole text stays.
  std::string action = what.substr(0, what.find(": "));
  std::string paths;
  if (!error.path1().empty()) paths += " " + error.path1().string();
  if (!error.path2().empty()) paths += " and " + error.path2().string();
  return action + paths + ": " + error.code().message();
}

// The one word on the command line that should be a command, when it is not one.
std::string unknownCommand(const CLI::App& app, int argc, char** argv) {
  // An empty result leaves the command line to the parser: nothing was typed, or an option such as
  // --version comes first.
  if (argc < 2 || argv[1][0] == '-') return "";
  const std::string word = argv[1];
  // Given an empty filter, CLI11 lists every subcommand, the hidden generate included; with no
  // argument it would list only those already parsed, none at this point.
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() == word) return "";
  }
  return word;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sideline::tools;
  // Comes before anything is printed, so that the help and the error messages pass through the
  // escaping too.
  escapeControlsOnTerminals();
  CLI::App app{"play, check, back up, export, remember and replay a league", "sideline"};
  app.formatter(wrappingFormatter());
  const std::string version = std::string(SIDELINE_VERSION) + " (commit " + SIDELINE_COMMIT + ")";
  app.set_version_flag("--version", "sideline " + version,
                       "the version and the commit it was built from");
  // Exactly one: sideline alone is a usage error and ends with 2.
  app.require_subcommand(1);
  app.footer(
      "sideline help COMMAND shows a command's options; exit status: 0 done, 1 failed "
      "or found something, 2 a wrong command line, 130 interrupted");
  // Passed to each command as it is added and returned after the parse; it stays 0 unless
  // something changes it.
  int status = 0;
  // Every subcommand, in the order of the help: one line each.
  for (AddCommand add : {
           addPlayCommand,
           addGamesCommand,
           addNewCommand,
           addCheckCommand,
           addRecoverCommand,
           addBackupCommands,
           addExportCommand,
           addHistoryCommand,
           addReplayCommands,
       }) {
    add(app, status);
  }
  static std::string asked;
  CLI::App* help = app.add_subcommand("help", "the commands, or one command's options");
  help->add_option("COMMAND", asked, "the command")->type_name("");
  help->callback([&app] {
    if (asked.empty()) {
      std::cout << app.get_formatter()->make_help(&app, "sideline", CLI::AppFormatMode::Normal);
      return;
    }
    for (const CLI::App* command : visibleCommands(app)) {
      if (command->get_name() == asked) {
        std::cout << command->get_formatter()->make_help(command, command->get_name(),
                                                         CLI::AppFormatMode::Normal);
        return;
      }
    }
    // Callbacks run inside app.parse, and a ValidationError is a ParseError, so this ends in the
    // first handler below with status 2.
    throw CLI::ValidationError("COMMAND", "no command " + asked);
  });
  // The completions and the man page, made from these definitions at build time.
  static std::string what;
  CLI::App* generate = app.add_subcommand("generate", "");
  // An empty group keeps the command out of the help while it still parses.
  generate->group("");
  generate->add_option("WHAT", what)
      ->type_name("")
      ->required()
      ->check(CLI::IsMember({"bash", "zsh", "man"}));
  generate->callback([&app, &version] {
    if (what == "bash") std::cout << bashCompletion(app);
    if (what == "zsh") std::cout << zshCompletion(app);
    if (what == "man") std::cout << manPage(app, version);
  });

  // Has to follow the last add_subcommand, or a real command would be refused as unknown.
  if (const std::string word = unknownCommand(app, argc, argv); !word.empty()) {
    const std::string near = nearestCommand(app, word);
    std::cerr << Prefix << word << " is not a command"
              << (near.empty() ? "" : " (did you mean " + near + "?)")
              << "; sideline help lists the commands\n";
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 throws for these as well, with exit code 0; app.exit prints the text and returns 0.
    if (error.get_exit_code() == 0) return app.exit(error);  // --help, --version
    std::cerr << Prefix << error.what() << "; sideline help";
    // A command reached before the error is named: a bad option to replay ends in "sideline help
    // replay shows the usage", an error before any command in "sideline help shows the usage".
    for (const CLI::App* command : visibleCommands(app)) {
      if (command->parsed()) std::cerr << " " << command->get_name();
    }
    std::cerr << " shows the usage\n";
    return 2;
  } catch (const sideline::Failure& failure) {
    std::cerr << Prefix << failure.what();
    if (!failure.detail().empty()) std::cerr << ": " << failure.detail();
    std::cerr << '\n';
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    // This handler has to stand before the one for std::exception, which would catch a
    // filesystem_error too.
    std::cerr << Prefix << filesystemMessage(error) << '\n';
    return 1;
  } catch (const std::exception& failure) {  // a library's own error
    std::cerr << Prefix << failure.what() << '\n';
    return 1;
  }
  return status;
}
