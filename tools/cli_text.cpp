/*
 * Renders a tree of CLI11 commands as text for the terminal, for two shells and for man. The
 * outputs draw on the same helpers: visibleCommands and shownOptions choose what appears, and
 * optionName, optionUse and synopsis spell it, so a change there shows in several places at once.
 * Text then passes through the escaping of its target, shellQuoted and zshDescription for the
 * shells and roff for the man page, before it is joined to the fixed parts. Nothing is kept
 * between calls, so commands and options must be defined before a text is asked for.
 */
#include "tools/cli_text.h"

#include <algorithm>
#include <sstream>

namespace sideline::tools {

namespace {

constexpr std::size_t Width = 80;

std::string rightTrimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Where an option line's description starts: after the first gap of two blanks or more.
std::size_t descriptionColumn(const std::string& line) {
  // For "  --out DIR" followed by blanks and a description at column 26, text is 2, the gap starts
  // at 11 and the result is 26.
  const std::size_t text = line.find_first_not_of(' ');
  if (text == std::string::npos) return 0;
  const std::size_t gap = line.find("  ", text);
  // A line that starts at column 0 is running text, not an option, so double blanks inside it do
  // not count as a gap.
  if (gap == std::string::npos || text == 0) return text;
  const std::size_t after = line.find_first_not_of(' ', gap);
  // A description starting past column 40 would leave too narrow a strip for its continuation
  // lines, so these go under the option's name instead.
  return after == std::string::npos || after > 40 ? text : after;
}

// "TEXT:{fast,normal}" -> "fast|normal"; "N" stays.
std::string valueName(const CLI::Option& option) {
  std::string type = option.get_type_name();
  const std::size_t brace = type.find(":{");
  if (brace != std::string::npos && type.back() == '}') {
    // Cuts off the part up to ":{" and the closing brace. In the 18 characters of
    // "TEXT:{fast,normal}" the brace is found at 4, so 18 - 4 - 3 = 11 characters are taken from
    // position 6.
    type = type.substr(brace + 2, type.size() - brace - 3);
    std::replace(type.begin(), type.end(), ',', '|');
    return type;
  }
  // Without a colon find gives npos and the whole type is kept. An empty result tells the callers
  // that there is no value to name.
  return type.substr(0, type.find(':'));
}

// An empty group is CLI11's way of hiding an option. The help options are left out too, so a text
// that wants --help has to add it itself, as bashCompletion does.
bool isShown(const CLI::App& command, const CLI::Option* option) {
  return option != command.get_help_ptr() && option != command.get_help_all_ptr() &&
         !option->get_group().empty();
}

std::string optionName(const CLI::Option& option) {
  if (!option.nonpositional()) return option.get_name();
  return option.get_lnames().empty() ? "-" + option.get_name() : "--" + option.get_lnames()[0];
}

std::string optionUse(const CLI::Option& option) {
  if (!option.nonpositional()) return option.get_name();
  std::string use = optionName(option);
  // A flag takes no value and stays a bare name. An option restricted to json and csv reads
  // "--format json|csv".
  if (option.get_type_size_max() > 0 && !valueName(option).empty()) use += " " + valueName(option);
  return use;
}

// CLI11 calls these overrides while it builds a help text. Usage lines are wrapped in make_usage,
// before the whole text passes through make_help, where lines that already fit are only trimmed.
class Wrapping : public CLI::Formatter {
 public:
  Wrapping() { column_width(26); }

  std::string make_usage(const CLI::App* app, std::string) const override {
    // A bracketed option is never broken over two lines.
    std::string text = "Usage: " + synopsis(*app);
    // Blanks inside brackets are turned into a character that wrapped does not split at, so
    // "[--game NAME | --data DIR]" travels as one word. It is replaced one for one, so the
    // measured widths stay right, and the blanks are put back afterwards.
    int depth = 0;
    for (char& c : text) {
      depth += c == '[' ? 1 : c == ']' ? -1 : 0;
      if (c == ' ' && depth > 0) c = '\x01';
    }
    std::string lines = wrapped(text, Width, 4);
    std::replace(lines.begin(), lines.end(), '\x01', ' ');
    return lines + "\n";
  }

  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_type_size_max() == 0 || valueName(*option).empty()) return "";
    return " " + valueName(*option);
  }

  std::string make_option_desc(const CLI::Option* option) const override {
    std::string text = option->get_description();
    if (!option->get_default_str().empty()) text += " (default: " + option->get_default_str() + ")";
    return text;
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    // The qualified call runs the base class's version; an unqualified one would call this
    // override again without end. The base still reaches the other overrides.
    std::istringstream in(CLI::Formatter::make_help(app, std::move(name), mode));
    std::string out, line;
    while (std::getline(in, line)) {
      line = rightTrimmed(line);
      if (line.size() <= Width) {
        out += line + "\n";
        continue;
      }
      out += wrapped(line, Width, descriptionColumn(line)) + "\n";
    }
    return out;
  }
};

// The word of a shell's single quotes.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote is
  // added and the word is opened again: don't becomes 'don'\''t'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Brackets and colons separate the parts of a zsh completion entry, so in plain text they need a
// backslash, as does the backslash itself.
std::string zshDescription(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // A dot or an apostrophe at the start of a line would be read as a roff request; the zero-width
  // \& in front prevents that. Only the first character is tested, so the text is treated as a
  // single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::vector<const CLI::Option*> shownOptions(const CLI::App& command) {
  std::vector<const CLI::Option*> shown;
  for (const CLI::Option* option : command.get_options()) {
    if (isShown(command, option)) shown.push_back(option);
  }
  return shown;
}

}  // namespace

std::string wrapped(std::string_view text, std::size_t width, std::size_t indent) {
  // The first line keeps its leading blanks and, on an option's line, the gap before the
  // description: everything before the column the continuation lines are indented to.
  std::size_t body = text.find_first_not_of(' ');
  // Text of blanks alone, or none at all, gives an empty string.
  if (body == std::string_view::npos) return "";
  // The indent counts as the description's column only if a word starts exactly there after a
  // blank; then everything before it is copied unchanged. A usage line with indent 4 fails the
  // test, since column 4 falls inside "Usage:", and is wrapped from its first word.
  if (indent > body && indent < text.size() && text.find_first_not_of(' ', indent) == indent &&
      text[indent - 1] == ' ')
    body = indent;
  std::string out;
  std::string line(text.substr(0, body));
  bool lineHasWord = false;
  std::istringstream words{std::string(text.substr(body))};
  std::string word;
  // Words are split at any white space, so runs of blanks after the body's start shrink to one.
  while (words >> word) {
    // The 1 is the blank before the word: 74 + 1 + 5 makes 80 and still fits. A line without a
    // word is never broken, so a word wider than the line is put there whole and overruns the
    // width.
    if (lineHasWord && line.size() + 1 + word.size() > width) {
      out += rightTrimmed(line) + "\n";
      line = std::string(indent, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  // The last line gets no line break; callers add their own.
  return out + rightTrimmed(line);
}

std::shared_ptr<CLI::Formatter> wrappingFormatter() {
  return std::make_shared<Wrapping>();
}

std::string synopsis(const CLI::App& command) {
  std::string name = command.get_name();
  // Walks up to the root and puts each parent's name in front, so "play" becomes "sideline play".
  for (const CLI::App* parent = command.get_parent(); parent != nullptr;
       parent = parent->get_parent())
    name = parent->get_name() + " " + name;
  std::string text = name;
  // Options already written, including those joined to another as its alternative.
  std::vector<const CLI::Option*> done;
  for (const CLI::Option* option : shownOptions(command)) {
    if (std::find(done.begin(), done.end(), option) != done.end()) continue;
    done.push_back(option);
    if (!option->nonpositional()) {
      text += option->get_required() ? " " + option->get_name() : " [" + option->get_name() + "]";
      continue;
    }
    std::string use = optionUse(*option);
    // CLI11 records an exclusion on both options, so the first one met takes its partners in, as
    // in "--game NAME | --data DIR", and done keeps them from appearing again on their own turn.
    // The first option alone decides whether the group stands in brackets.
    for (const CLI::Option* other : option->get_excludes()) {
      if (std::find(done.begin(), done.end(), other) != done.end()) continue;
      done.push_back(other);
      use += " | " + optionUse(*other);
    }
    text += option->get_required() ? " " + use : " [" + use + "]";
  }
  if (command.get_require_subcommand_min() > 0) text += " COMMAND [OPTIONS]";
  return text;
}

std::vector<const CLI::App*> visibleCommands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

std::string nearestCommand(const CLI::App& app, std::string_view word) {
  // Edit distance, with a swap of two neighbours as one edit.
  const auto distance = [](std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits from the first i characters of a to the first j of b. The
    // borders are the cost of deleting or inserting everything.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      for (std::size_t j = 1; j <= b.size(); ++j) {
        d[i][j] = std::min(
            {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // Makes "paly" one edit from "play" instead of two. The tests on i and j keep the indexes
        // two back in range.
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
    return d[a.size()][b.size()];
  };
  std::string best;
  std::size_t bestDistance = 3;  // more edits than two is no typo
  for (const CLI::App* command : visibleCommands(app)) {
    const std::string& name = command->get_name();
    const std::size_t d = distance(word, name);
    const bool prefix = word.size() >= 2 && name.compare(0, word.size(), word) == 0;
    // A beginning of two letters or more counts as one edit, so "exp" finds "export" though three
    // letters are missing. The first such command keeps its place, and an earlier match at one
    // edit is not displaced.
    if (prefix && bestDistance > 1) {
      best = name;
      bestDistance = 1;
    } else if (d < bestDistance && d < name.size()) {
      best = name;
      bestDistance = d;
    }
  }
  return best;
}

std::string bashCompletion(const CLI::App& app) {
  std::string commands;
  std::string cases;
  for (const CLI::App* command : visibleCommands(app)) {
    commands += (commands.empty() ? "" : " ") + command->get_name();
    // Skipped only after its name has joined the list, so help is still offered as a command; its
    // own case is written by hand in the script below.
    if (command->get_name() == "help") continue;  // completes the commands' names
    std::string words = "--help";
    for (const CLI::Option* option : shownOptions(*command)) {
      // Positionals have no word to offer. In the script, a current word that does not start with
      // a dash is completed as a file name, which serves them.
      if (option->nonpositional()) words += " " + optionName(*option);
    }
    cases += "    " + command->get_name() + ") words=" + shellQuoted(words) + " ;;\n";
  }
  // The script completes the first word from the commands and later ones from the case of the
  // command typed. After help it offers the command names even without a dash.
  return "# bash completion for sideline, made from its command definitions\n"
         "_sideline() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" words\n"
         "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
         "    COMPREPLY=($(compgen -W " +
         shellQuoted(commands + " --help --version") +
         " -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case \"${COMP_WORDS[1]}\" in\n" +
         cases + "    help) words=" + shellQuoted(commands) +
         " ;;\n"
         "    *) words='' ;;\n"
         "  esac\n"
         "  if [[ \"$cur\" == -* || \"${COMP_WORDS[1]}\" == help ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "  else\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -o filenames -F _sideline sideline\n";
}

std::string zshCompletion(const CLI::App& app) {
  std::string commands;
  std::string cases;
  for (const CLI::App* command : visibleCommands(app)) {
    commands +=
        "    " +
        shellQuoted(command->get_name() + ":" + zshDescription(command->get_description())) + "\n";
    if (command->get_name() == "help") continue;  // completes the commands' names
    cases += "    " + command->get_name() + ")\n      _arguments";
    for (const CLI::Option* option : shownOptions(*command)) {
      const std::string help = zshDescription(option->get_description());
      if (!option->nonpositional()) {
        // In an _arguments entry one colon marks a required argument and two an optional one.
        cases += " " + shellQuoted((option->get_required() ? ":" : "::") +
                                   zshDescription(option->get_name()) + ":_files");
      } else if (!valueName(*option).empty()) {
        cases += " " + shellQuoted(optionName(*option) + "[" + help +
                                   "]:" + zshDescription(valueName(*option)) + ":_files");
      } else {
        cases += " " + shellQuoted(optionName(*option) + "[" + help + "]");
      }
    }
    cases += " ;;\n";
  }
  // The script drops the first word and lowers CURRENT with it, so that words[1] is the subcommand
  // and _arguments counts positions from there. The closing call makes the first completion work
  // when zsh loads the file as the function's body.
  return "#compdef sideline\n"
         "# zsh completion for sideline, made from its command definitions\n"
         "_sideline() {\n"
         "  local -a commands\n"
         "  commands=(\n" +
         commands +
         "  )\n"
         "  if (( CURRENT == 2 )); then\n"
         "    _describe 'command' commands\n"
         "    return\n"
         "  fi\n"
         "  shift words\n"
         "  (( CURRENT-- ))\n"
         "  case $words[1] in\n" +
         cases +
         "    help) _describe 'command' commands ;;\n"
         "  esac\n"
         "}\n"
         "_sideline \"$@\"\n";
}

std::string manPage(const CLI::App& app, std::string_view version) {
  std::string page = ".TH SIDELINE 1 \"\" \"Sideline " + roff(version) +
                     "\" \"User Commands\"\n"
                     ".SH NAME\n"
                     "sideline \\- " +
                     roff(app.get_description()) +
                     "\n"
                     ".SH SYNOPSIS\n";
  for (const CLI::App* command : visibleCommands(app)) {
    // Drops the 9 characters of "sideline " because the name is already set in bold on the line
    // before, so the root command must bear that name. The .br keeps each synopsis on its own
    // line.
    page += ".B sideline\n" + roff(synopsis(*command).substr(9)) + "\n.br\n";
  }
  page += ".SH COMMANDS\n";
  for (const CLI::App* command : visibleCommands(app)) {
    page += ".SS \"" + roff(synopsis(*command)) + "\"\n" + roff(command->get_description()) + "\n";
    for (const CLI::Option* option : shownOptions(*command)) {
      // After .TP the next line is the tag and the one after it the indented description, so the
      // line breaks here are part of the format.
      page += ".TP\n\\fB" + roff(optionUse(*option)) + "\\fR\n" + roff(option->get_description()) +
              "\n";
    }
  }
  page +=
      ".SH EXIT STATUS\n"
      "0 when the command did its work, 1 when it failed (the message says what and why) or "
      "found something (check), 2 when the command line was wrong. \\fBplay\\fR ends with the "
      "status of the last program of the game (3: a headless game ran out of keys).\n"
      ".SH FILES\n"
      ".TP\n$XDG_DATA_HOME/sideline/games/NAME\n"
      "a game: \\fIdata/\\fR (the league), \\fIprogs/\\fR, \\fIsnapshots/\\fR and "
      "\\fIhistory.db\\fR (~/.local/share without the variable)\n";
  return page;
}

}  // namespace sideline::tools
