#pragma once
// Which interpreter F5 runs a document in, and the argument vector it gets.
// The file name always becomes one argument of its own: no shell ever sees it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace run {

// An interpreter that runs a file and ends by itself, as Debian packages it.
struct Interpreter {
  std::string_view extension;  // lower case, without the dot
  std::string_view command;    // %f stands for the program's file
  std::string_view package;    // the Debian package that provides the command
  // What the interpreter prints when it waits for commands of its own after
  // the program; seeing it closes the program's input, so it quits.
  std::string_view endPrompt;
};

// The built-in table; the first entry is the one for a file without an
// extension the table knows.
const std::vector<Interpreter>& Interpreters();

// The lower-case extension of a path without the dot; empty without one.
std::string Extension(std::string_view path);

// "extension = command line" per line of a run.conf; blank lines and lines
// starting with # are skipped, the extension may carry its dot.
std::map<std::string, std::string> ParseSettings(std::string_view text);

// run.conf's path from the environment: %APPDATA%\tidybas on Windows,
// $XDG_CONFIG_HOME/tidybas (or ~/.config/tidybas) elsewhere; empty when
// neither is set.
std::string SettingsPath();

// What runs a file with this extension: --run-with first, then run.conf,
// then the table. The package is known for the table's commands only.
struct Choice {
  std::string command;
  std::string package;
  std::string endPrompt;
};
Choice Choose(const std::string& extension, const std::string& runWith,
              const std::map<std::string, std::string>& settings);

// The argument vector of a command line: split at blanks, "double quotes"
// group, each %f becomes the file; a command without %f gets the file last.
std::vector<std::string> Arguments(std::string_view command, const std::string& file);

// The program found on the PATH (or the given path when it has a folder),
// empty when there is none.
std::string FindProgram(const std::string& program, std::string_view pathList);

// The message for a command that is not installed.
std::string NotInstalled(const std::string& program, const std::string& package);

}  // namespace run
