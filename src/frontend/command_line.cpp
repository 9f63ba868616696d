/*
 * Turns the program's arguments into options plus a start-up line, and builds the line that hands
 * a descriptor to a duplicate. Options are picked out wherever they stand; the remaining words are
 * joined and then classified by their first character. duplicate_session_line writes the number in
 * the form parse_descriptor reads back.
 */
#include "frontend/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zelbar {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Gives -1 for anything but one to eight hexadecimal digits. "1f" gives 1 * 16 + 15 = 31.
int parse_descriptor(std::string_view hex) {
  if (hex.empty() || hex.size() > 8) return -1;
  long value = 0;
  for (char c : hex) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    value = value * 16 + digit;
  }
  // "7fffffff" still fits a 32-bit int; "80000000" does not and gives -1.
  return value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : -1;
}

bool parse_port(const std::string& text, int& port) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  // "80x" stops at the x and 70000 is out of range: both fail and leave port untouched.
  if (errno != 0 || *end != '\0' || value < 1 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

StartupLine parse_startup_line(std::string_view line) {
  StartupLine result;
  line = trimmed(line);
  if (line.empty()) return result;
  if (line.front() == '&') {
    result.kind = StartupKind::SettingsImage;
    result.descriptor = parse_descriptor(line.substr(1));
    return result;
  }
  result.kind = StartupKind::SessionName;
  // One "@" is dropped, so "@&3" names a session "&3" rather than descriptor 3.
  result.session = std::string(line.front() == '@' ? line.substr(1) : line);
  return result;
}

std::optional<FrontendOptions> parse_frontend_options(const std::vector<std::string>& args,
                                                      std::string& error) {
  FrontendOptions options;
  std::string line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--host" || arg == "--port") {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (arg == "--host") {
        options.host = value;
      } else if (!parse_port(value, options.port)) {
        error = "not a port number: " + value;
        return std::nullopt;
      }
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      if (!line.empty()) line += ' ';
      line += arg;
    }
  }
  options.startup = parse_startup_line(line);
  return options;
}

std::string duplicate_session_line(int descriptor) {
  char text[16];
  std::snprintf(text, sizeof text, "&%x", static_cast<unsigned>(descriptor));
  return text;
}

}  // namespace zelbar
