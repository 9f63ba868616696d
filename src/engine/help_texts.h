// The help texts of "#help" and the window's help viewer, read from the help
// file compiled into the program (docs/help.md).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

struct HelpSection {
  std::string_view name;   // a command table name, or a topic's word
  std::string_view title;  // topics only: one line that says what it covers
  std::string_view body;   // explanation lines, LF-terminated
  bool topic = false;
};

// The sections in the order the help file gives them; their texts point
// into help_source().
std::vector<HelpSection> help_sections();
// The explanation of the command table row with exactly this name.
std::optional<HelpSection> command_help(std::string_view table_name);
// The first topic whose word begins with the given word, ignoring case.
std::optional<HelpSection> find_help_topic(std::string_view word);

// The row whose help "#help WORD" shows: the rule of dispatch_command (a
// leading non-zero count is the repetition form, otherwise the first row
// whose name begins with the word), and "(" or "(expr)" for the expression
// form. kCommandCount when nothing matches.
std::size_t help_row_for_word(std::string_view word);

// Whole pages as "#help" shows them, LF line ends: a command's syntax line
// from the command table followed by its explanation, and a topic.
std::string command_help_page(std::size_t row);
std::string topic_help_page(const HelpSection& topic);

// The text of the help file itself (generated from docs/help.md).
std::string_view help_source();

}  // namespace zelbar
