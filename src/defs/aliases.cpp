/*
 * Stores alias texts by name and decides which names are acceptable. define changes the table
 * without checking the name; that is left to check_alias_name, which rejects the simple cases
 * first and then has scan_name walk the name once for separators, quotes and brackets. Rejections
 * go through refuse, which records the error in the host's shared state. find_alias_text reads the
 * same table through the host.
 */
#include "defs/aliases.h"

#include <cstring>

#include "defs/engine_error.h"
#include "defs/defs_host.h"

namespace zelbar {

bool Aliases::define(std::string_view name, std::string text) {
  // An existing node only gets a new payload, and insert runs only after find has missed, so
  // define adds no second entry for a name.
  if (AliasTable::Node* node = table_.find(name)) {
    node->payload = std::move(text);
    return false;
  }
  table_.insert(std::string(name), std::move(text));
  return true;
}

namespace {

bool refuse(DefsHost& host) {
  host.strings().engine_error = kErrorInvalidVariableName;
  return false;
}

// What a scan of the name leaves open, and whether it met a bare separator.
struct NameScan {
  bool separator = false;
  bool quoted = false;
  int parens = 0;
  int braces = 0;
};

NameScan scan_name(const char* name, char separator) {
  NameScan s;
  bool escaped = false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    if (escaped) {
      // A backslash that follows an escaping backslash keeps the escape open, so in `a\\;b` the
      // `;` is literal too.
      escaped = c == '\\';
      continue;
    }
    if (c == '\\') {
      escaped = true;
    } else if (s.quoted) {
      if (c == '"') s.quoted = false;
    } else if (c == '"') {
      s.quoted = true;
    } else if (c == '(') {
      ++s.parens;
    } else if (c == ')') {
      --s.parens;
    } else if (c == '{') {
      ++s.braces;
    } else if (c == '}') {
      --s.braces;
    } else if (c == separator && s.parens == 0 && s.braces == 0) {
      s.separator = true;
      // The counts may be incomplete at this early return; the caller tests separator first and
      // then does not read them.
      return s;
    }
  }
  return s;
}

}  // namespace

bool check_alias_name(DefsHost& host, const char* name) {
  if (!*name) {
    host.screen_print("#illegal alias name: is empty!\r\n");
    return refuse(host);
  }
  if (*name == '{') {
    host.print_message("#illegal beginning '{' in alias name: `%s'\r\n", name);
    return refuse(host);
  }
  if (std::strchr(name, ' ')) {
    host.print_message("#illegal spaces in alias name: `%s'\r\n", name);
    return refuse(host);
  }
  NameScan s = scan_name(name, host.separator());
  if (s.separator) {
    // The message names ";" whatever the separator is.
    host.print_message("#illegal non-escaped `;' in alias name: `%s'\r\n", name);
    return refuse(host);
  }
  // A surplus closing bracket makes its count negative, hence the tests for nonzero: `a)` gives
  // parens -1 and a warning, but the name is still accepted.
  if (s.quoted || s.parens != 0 || s.braces != 0) {
    host.print_message("#warning: unbalanced%s%s%s in alias name `%s' may cause problems\r\n",
                         s.quoted ? " \"\"" : "", s.parens != 0 ? " ()" : "", s.braces != 0 ? " {}" : "", name);
  }
  return true;
}

const std::string* find_alias_text(DefsHost& host, const char* name) {
  AliasTable::Node* node = host.aliases().table().find(name);
  return node ? &node->payload : nullptr;
}

}  // namespace zelbar
