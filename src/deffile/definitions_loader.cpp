// Loading the definitions file: clear what it replaces, then run its lines.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "deffile/definitions_file.h"
#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/engine.h"
#include "input/user_input.h"
#include "engine/parser.h"
#include "platform/regular_file.h"

namespace zelbar {

namespace {

constexpr const char* kVersionWord = "#savefile-version";
// A definitions line never grows past this, whatever the mem limit allows:
// a file without line breaks must not take all memory.
constexpr std::int32_t kLineBound = 1 << 20;

// The first word ends at the first space that no backslash escapes.
bool is_version_line(const std::string& line, int& version) {
  std::size_t n = std::strlen(kVersionWord);
  if (line.compare(0, n, kVersionWord) != 0 || (line.size() > n && line[n] != ' ')) return false;
  version = std::atoi(line.c_str() + n);
  return true;
}

struct ReadOutcome {
  int version = 0;
  bool read_error = false;
  int saved_errno = 0;
};

// Runs every complete line; a last line without its line break is not run.
ReadOutcome run_file_lines(Engine& engine, std::FILE* file, const std::string& path) {
  ReadOutcome outcome;
  std::string line;
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) {
      if (std::ferror(file)) {
        outcome.read_error = true;
        outcome.saved_errno = errno;
      } else if (!line.empty()) {
        engine.print_message("#error: missing newline at end of file `%s'\r\n", path.c_str());
      }
      return outcome;
    }
    if (c != '\n') {
      line += static_cast<char>(c);
      std::int32_t limit = engine.mem() > 0 ? std::min(engine.mem(), kLineBound) : kLineBound;
      if (static_cast<std::int32_t>(line.size()) > limit) {
        engine.set_error(kErrorTooLong);
        engine.report_error();
        return outcome;
      }
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string text(skip_space_chars(line.c_str()));
    line.clear();
    if (text.empty()) continue;
    engine.set_error(kErrorNone);
    if (!is_version_line(text, outcome.version)) run_line(engine, text.data(), true);
  }
}

}  // namespace

int load_definitions(Engine& engine, UserInput& input, bool quiet_when_missing) {
  const std::string& path = engine.definitions_path();
  if (path.empty()) {
    engine.screen_print("#warning: no save-file defined!\r\n");
    return 0;
  }
  std::string reason;
  std::FILE* file = open_regular_file(path.c_str(), reason);
  if (!file) {
    if (!(quiet_when_missing && reason == std::strerror(ENOENT)))
      engine.print_message("#error: cannot open file `%s': %s\n", path.c_str(), reason.c_str());
    return 0;
  }
  int nice = engine.nice_value();
  engine.set_nice_value(0);  // definitions keep the file's order
  engine.options().set(kOptionInfo, false);
  clear_definitions_for_load(engine);
  engine.set_loading_definitions(true);
  ReadOutcome outcome = run_file_lines(engine, file, path);
  engine.set_loading_definitions(false);
  int result = 1;
  if (engine.error() != kErrorNone) {
    result = -1;
  } else if (outcome.read_error) {
    engine.print_message("#error: cannot read file `%s': %s\r\n", path.c_str(), std::strerror(outcome.saved_errno));
    result = -1;
  } else if (outcome.version > kDefinitionsFileVersion) {
    engine.screen_print("#warning: this wendle version is too old!\n");
  } else if (outcome.version < kDefinitionsFileVersion) {
    engine.screen_print("#warning: config file is from an older version\r\n");
    load_compatibility_defaults(engine, input, outcome.version);
  }
  std::fclose(file);
  engine.set_nice_value(nice);
  return result;
}

}  // namespace zelbar
