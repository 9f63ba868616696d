// "#help": the command list, one command's page, the topics and a topic.
#include <string>
#include <string_view>

#include "engine/command_table.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/help_texts.h"

namespace zelbar {

namespace {

// Engine messages end their lines in CR LF on the screen, whatever line
// ends the texts were written with.
void print_page(Engine& engine, std::string_view page) {
  std::string text;
  for (char c : page) {
    if (c == '\r') continue;
    if (c == '\n') text += '\r';
    text += c;
  }
  engine.screen_write(text);
}

void print_command_list(Engine& engine) {
  engine.screen_print("#help NAME shows a command, #help topics the topics:\r\n");
  std::string list;
  for (const CommandEntry& entry : command_table()) {
    list += '#';
    list += entry.name;
    list += ' ';
    list += entry.help;
    list += '\n';
  }
  print_page(engine, list);
}

void print_topic_list(Engine& engine) {
  engine.screen_print("#help NAME shows a topic:\r\n");
  std::string list;
  for (const HelpSection& section : help_sections()) {
    if (!section.topic) continue;
    list += "  ";
    list += section.name;
    list.append(section.name.size() < 14 ? 14 - section.name.size() : 1, ' ');
    list += section.title;
    list += '\n';
  }
  print_page(engine, list);
}

std::string_view first_word(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find(' '));
}

}  // namespace

void command_help(Engine& engine, std::string_view argument) {
  std::string_view word = first_word(argument);
  if (word.empty()) return print_command_list(engine);
  if (word == "topics") return print_topic_list(engine);
  // "#help #alias" asks for the same page as "#help alias".
  std::string_view command = word[0] == '#' ? word.substr(1) : word;
  std::size_t row = help_row_for_word(command);
  if (row < command_table().size()) return print_page(engine, command_help_page(row));
  if (auto topic = find_help_topic(word)) return print_page(engine, topic_help_page(*topic));
  engine.print_message("#no help on `%.*s' (#help lists the commands, #help topics the topics)\r\n",
                       static_cast<int>(word.size()), word.data());
}

}  // namespace zelbar
