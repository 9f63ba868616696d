// The instruction parser: splits text into instructions at the command
// separator, substitutes when the caller asks, and runs each one as a braces
// block, an alias call, a "#" command, an expression or text for the server.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "defs/dyn_string.h"

namespace zelbar {

class Engine;

// The parser's two reusable work strings, lent to one running instruction at
// a time; nested instructions get temporary ones instead.
class Parser {
 public:
  explicit Parser(DynContext& context) : reusable_{DynString(context), DynString(context)}, context_(context) {}
  void create_work_strings();

  class Lease {
   public:
    explicit Lease(Parser& parser);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    DynString& a() { return *roles_[0]; }
    DynString& b() { return *roles_[1]; }
    void exchange_roles() { std::swap(roles_[0], roles_[1]); }

   private:
    Parser& parser_;
    std::array<int, 2> slots_{};  // index of the reusable string, or -1
    std::array<DynString, 2> temporary_;
    std::array<DynString*, 2> roles_{};
  };

 private:
  std::array<DynString, 2> reusable_;
  std::array<bool, 2> free_{true, true};
  DynContext& context_;
};

// The parser only reads the text it is given: each instruction is copied
// before it is substituted, unescaped or cut into words.

// Runs every instruction of the text, without substitution.
void run_line(Engine& engine, std::string_view text, bool silent);
// Runs the first instruction; returns the text after it, or nothing when an
// error is pending or the instruction failed.
std::optional<std::string_view> run_instruction(Engine& engine, std::string_view text, bool silent,
                                                bool expand_params, bool expand_vars);
// The length of the first instruction, its separator included.
std::size_t find_instruction_end(const Engine& engine, std::string_view text);
// Sends the text and an LF to the server, echoing it unless silent.
void send_instruction(Engine& engine, const char* text, bool silent);
// The entry for a line the user typed and submitted: `text` as the Enter
// path prepared it (backslashes doubled), `as_typed` as the user typed it,
// which verbatim mode ("#quote") sends unchanged.
void run_typed_line(Engine& engine, const char* text, std::string_view as_typed);
inline void run_typed_line(Engine& engine, const char* text) { run_typed_line(engine, text, text); }

}  // namespace zelbar
