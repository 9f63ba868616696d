// Aliases: names for command texts. The parser runs the text of the alias
// whose name is exactly the first word of an instruction.
#pragma once

#include <string>
#include <string_view>

#include "defs/name_table.h"

namespace zelbar {

class DefsHost;

// Names are stored unescaped; the text exactly as typed after the "=".
using AliasTable = NameTable<std::string>;

class Aliases {
 public:
  AliasTable& table() { return table_; }
  AliasTable::Position lookup(std::string_view name) { return table_.lookup(name); }
  // Creates the alias or replaces its text; true when it is new.
  bool define(std::string_view name, std::string text);
  void remove(AliasTable::Position position) { table_.remove(position); }
  void clear() { table_.clear(); }

 private:
  AliasTable table_;
};

// True when the name may be an alias name; otherwise prints the reason and
// sets error 28. Unbalanced quotes or brackets only warn.
bool check_alias_name(DefsHost& host, const char* name);

// The text of the alias with exactly this name, or nullptr.
const std::string* find_alias_text(DefsHost& host, const char* name);

}  // namespace zelbar
