// "#mark": list, show, define, change and delete markers.
#include <cstdio>
#include <string>
#include <string_view>

#include "defs/attributes.h"
#include "defs/engine_error.h"
#include "defs/markers.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/options.h"

namespace zelbar {

namespace {

// Longest pattern accepted, counted before unescaping; the rest is cut off.
constexpr std::size_t kPatternMax = 4095;
constexpr std::size_t kShowBufferSize = 4096;

const char* caret(bool anchored) { return anchored ? "^" : ""; }

// One marker gives "#the following marker is defined:", none gives "#no markers are defined."
void list_markers(Engine& engine) {
  Markers& markers = engine.markers();
  int count = markers.size();
  engine.print_message("#%s marker%s defined%c\r\n", count ? "the following" : "no", count == 1 ? " is" : "s are",
                       count ? ':' : '.');
  for (MarkerNode* m = markers.first(); m; m = m->next.get())
    engine.print_message("#mark %s%s=%s\r\n", caret(m->anchored()), m->pattern().c_str(),
                         describe_attribute(m->attribute()).c_str());
}

// Takes the leading "^" as the anchored flag and unescapes the rest.
std::string read_pattern(std::string_view text, bool& anchored) {
  // Only the first "^" is the flag: "^^a" becomes the anchored pattern "^a".
  anchored = !text.empty() && text.front() == '^';
  if (anchored) text.remove_prefix(1);
  std::string pattern(text.substr(0, kPatternMax));
  // Unescaping works in place and returns the new length; resize drops the leftover tail.
  pattern.resize(static_cast<std::size_t>(unescape_text(pattern.data())));
  return pattern;
}

// Puts the definition into the show buffer instead of printing it, with the pattern escaped again
// as it would be typed. A line over 4095 bytes is cut by snprintf.
void show_marker(Engine& engine, std::string_view text) {
  bool anchored = false;
  std::string pattern = read_pattern(text, anchored);
  Markers::Position at = engine.markers().lookup(pattern, anchored);
  if (!*at) {
    engine.print_message("#unknown marker, cannot show: `%s'\r\n", pattern.c_str());
    return;
  }
  std::string escaped = escape_text(pattern);
  std::string description = describe_attribute((*at)->attribute());
  char line[kShowBufferSize];
  std::snprintf(line, sizeof line, "#mark %s%.*s=%.*s", caret(anchored), static_cast<int>(escaped.size()),
                escaped.data(), static_cast<int>(description.size()), description.data());
  engine.set_show_buffer(line);
}

void delete_marker(Engine& engine, const std::string& pattern, bool anchored) {
  Markers& markers = engine.markers();
  Markers::Position at = markers.lookup(pattern, anchored);
  if (!*at) {
    engine.print_message("#unknown marker, cannot delete: `%s%s'\r\n", caret(anchored), pattern.c_str());
    return;
  }
  // The message has to come before the removal, because it reads the attribute from the node.
  if (engine.option(kOptionInfo))
    engine.print_message("#deleting mark: %s%s=%s\r\n", caret(anchored), pattern.c_str(),
                         describe_attribute((*at)->attribute()).c_str());
  markers.remove(at);
}

void define_marker(Engine& engine, std::string pattern, bool anchored, std::int32_t attribute) {
  Markers& markers = engine.markers();
  Markers::Position at = markers.lookup(pattern, anchored);
  // Recorded before the insertion, since the closing message must tell a new marker from a changed
  // one.
  bool changed = *at != nullptr;
  MarkerNode* m = nullptr;
  if (changed) {
    m = at->get();
    m->set_attribute(attribute);
  } else {
    // The pattern is moved into the node here, so the message below reads it from m and not from
    // the parameter.
    m = markers.insert(std::make_unique<MarkerNode>(std::move(pattern), anchored, attribute), engine.nice_value());
  }
  if (engine.option(kOptionInfo))
    engine.print_message("%s mark: %s%s=%s\r\n", changed ? "#changed" : "#new", caret(anchored), m->pattern().c_str(),
                         describe_attribute(attribute).c_str());
}

}  // namespace

// The form of the argument picks the action: nothing lists all markers, "pat" shows one, "pat="
// deletes it and "pat=attribute" defines or changes it.
void command_mark(Engine& engine, char* argument) {
  if (!*argument) {
    list_markers(engine);
    return;
  }
  if (*argument == '=') {
    engine.screen_print("#marker must be non-null.\r\n");
    return;
  }
  char* eq = find_unquoted_separator(argument, '=');
  // When there is no unquoted "=", eq points at the terminating null.
  if (!*eq) {
    show_marker(engine, argument);
    return;
  }
  // Blanks after the "=" are skipped, so "pat=  " deletes just as "pat=" does.
  char* attribute_text = skip_space_chars(eq + 1);
  bool anchored = false;
  std::string pattern = read_pattern(std::string_view(argument, static_cast<std::size_t>(eq - argument)), anchored);
  // This check and the attribute check below come before the choice between defining and deleting,
  // so a deletion must pass both. An empty attribute text reaches delete_marker only because it
  // does not parse as kAttributeInvalid.
  if (has_adjacent_wildcards(pattern)) {
    engine.screen_print("#error: two wildcards (& or $) may not be next to eachother\r\n");
    engine.set_error(kErrorSyntax);
    return;
  }
  std::int32_t attribute = parse_attribute(attribute_text);
  if (attribute == kAttributeInvalid) {
    engine.screen_print("#invalid attribute syntax.\r\n");
    engine.set_error(kErrorSyntax);
    if (engine.option(kOptionInfo)) engine.screen_write(attribute_syntax_help_text());
    return;
  }
  if (*attribute_text)
    define_marker(engine, std::move(pattern), anchored, attribute);
  else
    delete_marker(engine, pattern, anchored);
}

}  // namespace zelbar
