// "#alias": list, show, define, change and delete aliases.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "defs/aliases.h"
#include "defs/text_utils.h"
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/options.h"

namespace zelbar {

namespace {

// Bounds the line show_alias builds on the stack: at most 4095 characters are kept, plus the
// terminator.
constexpr std::size_t kShowBufferSize = 4096;

// The header's wording follows the count: 0 gives "#no aliases are defined.", 1 gives "#the
// following alias is defined:", and 2 or more use the plural.
void list_aliases(Engine& engine) {
  AliasTable& table = engine.aliases().table();
  int count = table.size();
  engine.print_message("#%s alias%s defined%c\r\n", count ? "the following" : "no", count == 1 ? " is" : "es are",
                       count ? ':' : '.');
  // Names are stored unescaped, so each is escaped again for display; the text is printed as
  // stored.
  table.for_each_ascending([&](AliasTable::Node& node) {
    engine.print_message("#alias %s=%s\r\n", escape_text(node.name).c_str(), node.payload.c_str());
  });
}

void show_alias(Engine& engine, const char* name) {
  AliasTable::Node* node = engine.aliases().table().find(name);
  if (!node) {
    engine.print_message("#unknown alias, cannot show: `%s'\r\n", name);
    return;
  }
  std::string escaped = escape_text(node->name);
  char line[kShowBufferSize];
  std::snprintf(line, sizeof line, "#alias %.*s=%.*s", static_cast<int>(escaped.size()), escaped.data(),
                static_cast<int>(node->payload.size()), node->payload.data());
  engine.set_show_buffer(line);
}

void delete_alias(Engine& engine, const char* name) {
  Aliases& aliases = engine.aliases();
  // The position serves both the test and the removal, so the table is not searched twice. It
  // dereferences to null when no alias has this name.
  AliasTable::Position at = aliases.lookup(name);
  if (!*at) {
    engine.print_message("#unknown alias, cannot delete: `%s'\r\n", name);
    return;
  }
  // This must come before the removal, since it reads the node's own strings.
  if (engine.option(kOptionInfo))
    engine.print_message("#deleting alias: %s=%s\r\n", (*at)->name.c_str(), (*at)->payload.c_str());
  aliases.remove(at);
}

}  // namespace

void command_alias(Engine& engine, std::string_view argument) {
  const char* p = skip_space_chars(argument.data());
  if (!*p) {
    list_aliases(engine);
    return;
  }
  // The split is done on the raw text, before unescaping: "gn=go north" gives the name "gn" and
  // the text "go north".
  const char* eq = find_unescaped(p, '=');
  bool has_text = *eq != 0;
  std::string name(p, static_cast<std::size_t>(eq - p));
  // Unescaping works in place on this copy and returns the new length; resize cuts off the
  // leftover tail.
  name.resize(static_cast<std::size_t>(unescape_text(name.data())));
  if (!check_alias_name(engine, name.c_str())) return;
  if (!has_text) {
    show_alias(engine, name.c_str());
    return;
  }
  const char* text = eq + 1;
  if (!*text) {
    delete_alias(engine, name.c_str());
    return;
  }
  bool fresh = engine.aliases().define(name, text);
  if (engine.option(kOptionInfo))
    engine.print_message("#%s alias: %s=%s\r\n", fresh ? "new" : "changed", name.c_str(), text);
}

}  // namespace zelbar
