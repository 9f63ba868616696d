/*
 * Cuts the built-in help text into sections at its "## " headings and assembles the pages that
 * "#help" prints. A word leads through help_row_for_word to a table row and on to
 * command_help_page, or through find_help_topic to topic_help_page. Nothing is cached: each lookup
 * parses the text again and returns a section whose views point into that text.
 */
#include "engine/help_texts.h"

#include <cctype>

#include "engine/command_table.h"

namespace zelbar {

namespace {

// "## #name" opens a command's section ("#(expr)" is the expression form,
// whose table name is empty); "## word - title" opens a topic.
constexpr std::string_view kHeading = "## ";
constexpr std::string_view kExpressionName = "(expr)";
constexpr std::string_view kTitleSeparator = " - ";

HelpSection section_from_heading(std::string_view heading) {
  HelpSection section;
  if (!heading.empty() && heading[0] == '#') {
    section.name = heading.substr(1);
    if (section.name == kExpressionName) section.name = {};
    return section;
  }
  // Without the separator, dash is npos: substr then takes the whole heading as the name and the
  // title stays empty.
  std::size_t dash = heading.find(kTitleSeparator);
  section.topic = true;
  section.name = heading.substr(0, dash);
  if (dash != std::string_view::npos) section.title = heading.substr(dash + kTitleSeparator.size());
  return section;
}

// Blank lines around a body are layout of the file, not of the text.
std::string_view trim_blank_lines(std::string_view body) {
  while (!body.empty() && body.front() == '\n') body.remove_prefix(1);
  while (body.size() >= 2 && body[body.size() - 1] == '\n' && body[body.size() - 2] == '\n') body.remove_suffix(1);
  return body;
}

// A body's end is known only at the next heading or the end of the text, so each heading first
// closes the section before it. Text ahead of the first heading belongs to no section and is
// dropped.
std::vector<HelpSection> parse_help(std::string_view text) {
  std::vector<HelpSection> sections;
  std::size_t body_start = 0;
  for (std::size_t line = 0; line < text.size();) {
    std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) end = text.size();
    std::string_view current = text.substr(line, end - line);
    if (current.substr(0, kHeading.size()) == kHeading) {
      if (!sections.empty()) sections.back().body = trim_blank_lines(text.substr(body_start, line - body_start));
      sections.push_back(section_from_heading(current.substr(kHeading.size())));
      body_start = end + 1;
    }
    line = end + 1;
  }
  // A heading on a last line without a newline puts body_start one past the end of the text, where
  // substr would throw; the body stays empty instead.
  if (!sections.empty() && body_start < text.size())
    sections.back().body = trim_blank_lines(text.substr(body_start));
  return sections;
}

// A word longer than the name fails without a size check, since substr stops at the end of the
// name.
bool begins_with(std::string_view name, std::string_view word) { return name.substr(0, word.size()) == word; }

bool begins_with_ignoring_case(std::string_view name, std::string_view word) {
  if (word.size() > name.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// Looks at the leading digits only: "010x" counts because of its 1, while "00" and "x3" do not.
bool has_nonzero_count(std::string_view word) {
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    if (c != '0') return true;
  }
  return false;
}

}  // namespace

// Parsed on each use: help is asked for rarely, and the text is small.
std::vector<HelpSection> help_sections() { return parse_help(help_source()); }

// The copy stays usable after the temporary vector is gone, because its views refer to the help
// source.
std::optional<HelpSection> command_help(std::string_view table_name) {
  for (const HelpSection& section : help_sections())
    if (!section.topic && section.name == table_name) return section;
  return std::nullopt;
}

std::optional<HelpSection> find_help_topic(std::string_view word) {
  if (word.empty()) return std::nullopt;
  for (const HelpSection& section : help_sections())
    if (section.topic && begins_with_ignoring_case(section.name, word)) return section;
  return std::nullopt;
}

std::size_t help_row_for_word(std::string_view word) {
  const auto& table = command_table();
  if (has_nonzero_count(word)) return command_row("17");
  if (word == "(" || word == kExpressionName) return command_row("");
  // Table order decides between names that share a prefix, and rows without a handler are passed
  // over.
  for (std::size_t row = 0; row < table.size(); ++row)
    if (table[row].handler != nullptr && begins_with(table[row].name, word)) return row;
  return table.size();
}

// The row must lie inside the table; help_row_for_word's "no match" result does not, so compare it
// with the table size first.
std::string command_help_page(std::size_t row) {
  const CommandEntry& entry = command_table()[row];
  std::string page = "#";
  page += entry.name;  // "# (expr)" is the expression form as it is typed
  page += ' ';
  for (char c : entry.help)
    if (c != '\r') page += c;
  page += '\n';
  if (auto section = command_help(entry.name)) {
    page += '\n';
    page += section->body;
  }
  return page;
}

std::string topic_help_page(const HelpSection& topic) {
  std::string page = "#";
  page += topic.name;
  page += kTitleSeparator;
  page += topic.title;
  page += "\n\n";
  page += topic.body;
  return page;
}

}  // namespace zelbar
