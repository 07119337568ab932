// The sideline command's texts made from its own definitions: the help wrapped to 80 columns
// with a full synopsis, a suggestion for a mistyped command, the bash and zsh completions and
// the man page (written at build time, so no list of commands or options is kept by hand).
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace sideline::tools {

// The help's formatter: every line within 80 columns, no trailing blanks, the usage line a
// synopsis of every option.
std::shared_ptr<CLI::Formatter> wrappingFormatter();

// "sideline play [--game NAME | --data DIR] [--new] ...", as the help's usage line gives it.
std::string synopsis(const CLI::App& command);

// The nearest command's name to word ("" when none is close).
std::string nearestCommand(const CLI::App& app, std::string_view word);

// The commands a user sees (not the hidden ones), in the order of the help.
std::vector<const CLI::App*> visibleCommands(const CLI::App& app);

std::string bashCompletion(const CLI::App& app);
std::string zshCompletion(const CLI::App& app);
std::string manPage(const CLI::App& app, std::string_view version);

// Text wrapped at blanks to width columns, continuation lines indented by indent.
std::string wrapped(std::string_view text, std::size_t width, std::size_t indent);

}  // namespace sideline::tools
