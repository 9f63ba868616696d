// "#option": list, set, clear, toggle and show the engine's options.
#include <string>
#include <vector>

#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"

namespace zelbar {

// The first match in table order wins, so a short prefix picks the earliest option that begins
// with it. An empty prefix matches entry 0, and -1 means no match.
int Options::find_by_prefix(std::string_view prefix) {
  for (int i = 0; i < kOptionCount; ++i)
    if (kOptionTable[i].name.substr(0, prefix.size()) == prefix) return i;
  return -1;
}

namespace {

constexpr std::size_t kOptionWordMax = 4095;
// The first line lists the options up to speedwalk, the second the rest.
constexpr int kFirstLineCount = kOptionSpeedwalk + 1;

void list_options(Engine& engine) {
  std::string text;
  for (int i = 0; i < kOptionCount; ++i) {
    if (i == 0 || i == kFirstLineCount) text += "#option";
    text += engine.option(static_cast<OptionIndex>(i)) ? " +" : " -";
    text += kOptionTable[i].name;
    if (i == kFirstLineCount - 1 || i == kOptionCount - 1) text += "\r\n";
  }
  engine.screen_write(text);
}

// Splits the argument into its non-empty words, signs included. The buffer is reused for each
// word, so a copy up to its null is stored.
std::vector<std::string> option_words(Engine& engine, const char* argument) {
  std::vector<std::string> words;
  std::string word(kOptionWordMax + 1, '\0');
  const char* p = argument;
  for (;;) {
    const char* next = next_word(word.data(), word.size(), p, engine.delimiters().current(), engine.separator());
    std::string w(word.c_str());
    // An empty word ends the loop only when nothing but blanks is left.
    if (w.empty() && !*skip_space_chars(p)) break;
    if (!w.empty()) words.push_back(std::move(w));
    // Without progress the loop would never end.
    if (next == p) break;
    p = next;
  }
  return words;
}

void print_option_syntax(Engine& engine) {
  engine.screen_print(
      "#syntax: #option [[+|-|=]<name>]\t\twhere <name> is one of:\r\n"
      "exit history words compact debug echo info\r\n"
      "keyecho speedwalk wrap autoprint reprint sendsize autoclear\r\n");
}

}  // namespace

void command_option(Engine& engine, std::string_view argument) {
  std::vector<std::string> words = option_words(engine, argument.data());
  if (words.empty()) {
    list_options(engine);
    return;
  }
  for (const std::string& word : words) {
    // Reading word[0] is sound because option_words leaves out empty words.
    char mode = word[0];
    std::string name = (mode == '+' || mode == '-' || mode == '=') ? word.substr(1) : word;
    if (mode != '+' && mode != '-' && mode != '=') mode = 0;
    int index = Options::find_by_prefix(name);
    if (index < 0) {
      // Tried only after the option names, so "none" or a beginning of it is skipped and changes
      // nothing.
      if (std::string_view("none").substr(0, name.size()) == name) continue;
      print_option_syntax(engine);
      // Words already handled keep their effect: "+echo bogus" sets echo, then prints the syntax
      // and stops.
      return;
    }
    auto option = static_cast<OptionIndex>(index);
    if (mode == '=') {
      engine.set_show_buffer(std::string("#option  ") + (engine.option(option) ? '+' : '-') +
                             std::string(kOptionTable[index].name));
      continue;
    }
    bool value = mode == '+' ? true : mode == '-' ? false : !engine.option(option);
    engine.options().set(option, value);
    // The option is read after the change, so "+info" is confirmed and "-info" stays silent. A
    // bare "info" is confirmed both ways, and several words in one command print nothing.
    if (words.size() == 1 && (engine.option(kOptionInfo) || (mode == 0 && option == kOptionInfo)))
      engine.print_message("#option %s is now o%s.\r\n", std::string(kOptionTable[index].name).c_str(),
                           value ? "n" : "ff");
  }
}

}  // namespace zelbar
