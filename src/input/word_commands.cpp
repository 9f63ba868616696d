// "#add" and "#put": text for the completion words and for the history.
#include <cstring>
#include <string>

#include "defs/dyn_string.h"
#include "defs/text_utils.h"
#include "input/input_commands.h"
#include "engine/engine.h"
#include "eval/text_argument.h"
#include "input/history.h"
#include "input/user_input.h"

namespace zelbar {

namespace {
constexpr std::size_t kMaxWord = 4095;
}  // namespace

void command_add(UserInput& input, std::string_view argument) {
  Engine& engine = input.engine();
  DynString result(engine.strings());
  std::string unescaped;
  const char* text = read_simple_argument(engine, argument, result, unescaped, "add");
  if (!text) return;
  std::string word(kMaxWord + 1, '\0');
  std::string_view delimiters = engine.delimiters().current();
  char separator = engine.separator();
  bool separator_delimits = delimiters.find(separator) != std::string_view::npos;
  while (*skip_space_chars(text)) {
    text = next_word(word.data(), word.size(), text, delimiters, separator);
    std::size_t length = std::strlen(word.c_str());
    if (length > 2) input.words().add(std::string_view(word.data(), length));
    // A separator (unescaped by the argument reader) ends a word without
    // being passed; step over it so that the split goes on.
    if (separator_delimits && *text == separator) ++text;
  }
}

void command_put(UserInput& input, std::string_view argument) {
  Engine& engine = input.engine();
  DynString result(engine.strings());
  std::string unescaped;
  const char* text = read_simple_argument(engine, argument, result, unescaped, "put");
  if (!text || !*text) return;
  history_store(input, text);
}

}  // namespace zelbar
