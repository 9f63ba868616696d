// What the definition stores need from the engine that holds them when they
// check a name, match a line or mark text: the shared error and memory
// state, the separator and word delimiters, the stores themselves, where
// messages go, and the variable substitution of patterns that use variables.
// The engine implements it; a test may implement it alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "defs/dyn_string.h"

namespace zelbar {

class Aliases;
class Markers;

class DefsHost {
 public:
  virtual ~DefsHost() = default;
  virtual DynContext& strings() = 0;
  virtual char separator() const = 0;
  virtual std::string_view word_delimiters() const = 0;
  virtual Aliases& aliases() = 0;
  virtual Markers& markers() = 0;
  virtual std::int32_t screen_write(const char* text, std::int32_t n) = 0;
  virtual void screen_print(const char* text) = 0;
  virtual void print_message(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  // Prints the pending error's message.
  virtual void report_error() = 0;
  // Replaces the variable forms of a stored pattern; false when nothing was
  // replaced. Failures leave their code in strings().engine_error.
  virtual bool substitute_pattern(DynString& target, const char* pattern) = 0;
};

}  // namespace zelbar
