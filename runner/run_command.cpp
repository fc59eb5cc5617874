/*
 * Turns a BASIC file's path into the command line that runs it. Extension and ParseSettings both
 * yield lower-case extensions without the dot, so Choose can look one up in the other's map. The
 * command Choose returns is still a template, which Arguments splits into words with the file put
 * in for %f. FindProgram looks a program name up in a path list. An empty string stands for "none"
 * throughout, and the only state kept is the constant interpreter table.
 */
#include "runner/run_command.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace run {

namespace {

std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// Only A to Z change, whatever the locale; the bytes of a UTF-8 name pass through untouched.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsExecutableFile(const std::filesystem::path& p) {
  // With an error code, status reports a missing or unreadable path here instead of throwing.
  std::error_code ec;
  const auto st = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::is_regular_file(st)) return false;
#ifdef _WIN32
  return true;
#else
  using std::filesystem::perms;
  return (st.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
         perms::none;
#endif
}

}  // namespace

// bwbasic and yabasic run a file given on their command line and print to
// standard output. brandy -quit runs one too, but in an SDL window of its own
// that closes when it ends, so nothing it printed could be read; basic256
// and sdlBasic open their IDE; pcbasic prints nothing without a terminal.
const std::vector<Interpreter>& Interpreters() {
  // The order matters: Choose falls back to the first entry for an extension that no entry has.
  static const std::vector<Interpreter> table = {
      {"bas", "bwbasic %f", "bwbasic", "bwBASIC: "},
      {"yab", "yabasic %f", "yabasic", ""},
  };
  return table;
}

std::string Extension(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".bas" has none, "a.b.BAS" gives "bas".
  if (dot == std::string_view::npos || dot == 0) return {};
  return Lower(std::string(name.substr(dot + 1)));
}

std::map<std::string, std::string> ParseSettings(std::string_view text) {
  std::map<std::string, std::string> settings;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string line = Trim(text.substr(0, end));
    // Moves on before any continue below, so a skipped line cannot stall the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The first '=' splits the line, so the command may hold others. ".BAS = bwbasic %f" becomes
    // "bas" and "bwbasic %f"; when an extension repeats, the last line wins.
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string ext = Lower(Trim(std::string_view(line).substr(0, eq)));
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    const std::string command = Trim(std::string_view(line).substr(eq + 1));
    if (!ext.empty() && !command.empty()) settings[ext] = command;
  }
  return settings;
}

std::string SettingsPath() {
#ifdef _WIN32
  const char* base = std::getenv("APPDATA");
  // A variable set to nothing counts as unset, which avoids a path starting at the root.
  if (!base || !*base) return {};
  return std::string(base) + "\\tidybas\\run.conf";
#else
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tidybas/run.conf";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/.config/tidybas/run.conf";
#endif
}

Choice Choose(const std::string& extension, const std::string& runWith,
              const std::map<std::string, std::string>& settings) {
  // An explicit command beats the settings, and those beat the table. Only table entries carry a
  // package and an end prompt.
  if (!runWith.empty()) return {runWith, "", ""};
  if (const auto it = settings.find(extension); it != settings.end()) return {it->second, "", ""};
  const Interpreter* chosen = &Interpreters().front();
  for (const Interpreter& i : Interpreters())
    if (i.extension == extension) chosen = &i;
  return {std::string(chosen->command), std::string(chosen->package),
          std::string(chosen->endPrompt)};
}

// Quotes group words and are dropped; there is no escape for them. The file goes in whole and is
// not scanned again, so with "my prog.bas" the command "yabasic %f" gives two arguments, not
// three.
std::vector<std::string> Arguments(std::string_view command, const std::string& file) {
  std::vector<std::string> args;
  bool hasFile = false;
  std::string arg;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts an argument, so "" yields an empty one.
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) args.push_back(std::move(arg));
      // A moved-from string has no specified content, so it is cleared before reuse.
      arg.clear();
      inArg = false;
    } else if (c == '%' && i + 1 < command.size() && command[i + 1] == 'f') {
      arg += file;
      hasFile = inArg = true;
      ++i;
    } else {
      arg += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(std::move(arg));
  if (!hasFile) args.push_back(file);
  return args;
}

std::string FindProgram(const std::string& program, std::string_view pathList) {
  if (program.empty()) return {};
#ifdef _WIN32
  constexpr char kSeparator = ';';
  const std::vector<std::string> names = {program, program + ".exe"};
#else
  constexpr char kSeparator = ':';
  const std::vector<std::string> names = {program};
#endif
  // A name with a slash is a path already and skips the list, as in a shell.
  if (program.find_first_of("/\\") != std::string::npos) {
    for (const std::string& n : names)
      if (IsExecutableFile(n)) return n;
    return {};
  }
  while (true) {
    const size_t end = pathList.find(kSeparator);
    const std::string dir(pathList.substr(0, end));
    for (const std::string& n : names) {
      // An empty entry in the list means the current directory.
      const std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / n;
      if (IsExecutableFile(p)) return p.string();
    }
    // Checked after the search, so the last entry, which no separator follows, is tried too.
    if (end == std::string_view::npos) return {};
    pathList.remove_prefix(end + 1);
  }
}

std::string NotInstalled(const std::string& program, const std::string& package) {
  std::string text = "The command \"" + program + "\" was not found, so the program cannot run.";
  if (!package.empty())
    text += "\nIt comes with the Debian package \"" + package + "\": apt install " + package;
  return text;
}

}  // namespace run
