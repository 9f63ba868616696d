#include "engine/parser.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "defs/aliases.h"
#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "engine/command_table.h"
#include "engine/control_state.h"
#include "engine/engine.h"
#include "engine/substitution.h"
#include "eval/evaluate.h"

namespace zelbar {

// --- Work strings ----------------------------------------------------------------------

void Parser::create_work_strings() {
  for (DynString& s : reusable_)
    if (s.is_null()) s = DynString::create(context_, 99);
}

Parser::Lease::Lease(Parser& parser)
    : parser_(parser), temporary_{DynString(parser.context_), DynString(parser.context_)} {
  for (int i = 0; i < 2; ++i) {
    slots_[i] = -1;
    for (int r = 0; r < 2; ++r) {
      if (parser_.free_[r]) {
        parser_.free_[r] = false;
        slots_[i] = r;
        break;
      }
    }
    roles_[i] = slots_[i] >= 0 ? &parser_.reusable_[slots_[i]] : &temporary_[i];
    roles_[i]->clear();
  }
}

Parser::Lease::~Lease() {
  for (int slot : slots_)
    if (slot >= 0) parser_.free_[slot] = true;
}

// --- Finding instructions -------------------------------------------------------------

namespace {

// The first "#if" at or after `from` that is not quoted, or text.size().
std::size_t find_nested_if(std::string_view text, std::size_t from) {
  std::size_t q = from;
  do {
    if (q < text.size() && text[q] == '#') ++q;
    q += find_unquoted_separator(text.substr(q), '#');
  } while (q < text.size() && !text.substr(q).starts_with("#if"));
  return q;
}

bool error_pending(Engine& engine) {
  int e = engine.error();
  return e != kErrorNone && e != kErrorUserBreak;
}

}  // namespace

std::size_t find_instruction_end(const Engine& engine, std::string_view text) {
  std::size_t p = text.size() - skip_space_chars(text).size();
  if (p == text.size()) return p;
  // An "#if" takes its "#else" branch along: one extra pass.
  bool extra_pass = text.substr(p).starts_with("#if");
  for (;;) {
    std::size_t sep = p + find_unquoted_separator(text.substr(p), engine.separator());
    std::size_t nested = find_nested_if(text, p);
    if (nested < sep)
      p = nested + find_instruction_end(engine, text.substr(nested));
    else
      p = sep < text.size() ? sep + 1 : sep;
    if (p == text.size() || !extra_pass) return p;
    extra_pass = false;
    std::string_view after = skip_space_chars(text.substr(p));
    if (!after.starts_with("#else")) return p;
    p = text.size() - after.size() + 5;
    if (p == text.size()) return p;
  }
}

// --- Running instructions -------------------------------------------------------------

void send_instruction(Engine& engine, const char* text, bool silent) {
  if (!silent && engine.option(kOptionEcho)) engine.print_message("[%s]\r\n", text);
  // Text and line end in one send, so the line leaves in one segment.
  std::string line(text);
  line += '\n';
  engine.connection().send(line.data(), static_cast<int>(line.size()));
  engine.set_prompt_status(0);
}

namespace {

// `block` starts at its "{".
void run_braces_block(Engine& engine, std::string_view block, bool silent) {
  std::string_view inside = block.substr(1);
  std::size_t close = find_unquoted_separator(inside, '}');
  if (close == inside.size()) {
    engine.set_error(kErrorMissingRightParen);
    engine.report_error();
    return;
  }
  run_line(engine, inside.substr(0, close), silent);
}

void run_alias(Engine& engine, const std::string& body, const char* arguments) {
  push_param_frame(engine);
  if (engine.error() != kErrorNone) return;
  set_params_from_words(engine, arguments);
  std::string text = body;
  run_instruction(engine, text, false, true, true);
  int e = engine.error();
  if (e != kErrorStackOverflow && e != kErrorStackUnderflow) pop_param_frame(engine);
}

void run_hash_instruction(Engine& engine, const char* cur, std::string_view word, std::string_view rest) {
  const char* after_hash = skip_space_chars(skip_space_chars(cur) + 1);
  if (*after_hash == '(') {
    const char* cursor = after_hash + 1;
    evaluate_only(engine, cursor);
    if (error_pending(engine)) engine.report_error();
    return;
  }
  dispatch_command(engine, word.substr(1), rest);
}

// Runs the private copy `cur` of one instruction.
void run_prepared(Engine& engine, Parser::Lease& work, char* cur, bool silent, bool expanded) {
  if (!*cur) {
    send_instruction(engine, cur, silent);
    return;
  }
  std::string_view text(cur);
  std::string_view from_first = skip_space_chars(text);
  if (from_first.starts_with('{')) {
    run_braces_block(engine, from_first, silent);
    return;
  }
  WordSplit split = split_word(text, engine.delimiters().current(), engine.separator());
  // The word is looked up as a C string; the rest stays a view of the copy,
  // which ends at the copy's terminator.
  if (!work.a().assign(split.word)) {
    engine.report_error();
    return;
  }
  const char* word = work.a().is_null() ? "" : work.a().c_str();
  bool single = split.rest.empty();
  if (const std::string* body = find_alias_text(engine, word)) {
    run_alias(engine, *body, split.rest.data());
    return;
  }
  if (from_first.starts_with('#')) {
    run_hash_instruction(engine, cur, split.word, split.rest);
    return;
  }
  if (single && engine.hooks().try_speedwalk(word, silent)) return;
  if (!expanded) unescape_text(cur);
  send_instruction(engine, cur, silent);
}

}  // namespace

std::optional<std::string_view> run_instruction(Engine& engine, std::string_view text, bool silent,
                                                bool expand_params, bool expand_vars) {
  if (engine.error() != kErrorNone) return std::nullopt;
  std::size_t end = find_instruction_end(engine, text);
  if (end == 0) return text;
  std::string_view rest = text.substr(end);

  // The instruction without its separator, unless a backslash escapes that.
  std::string_view instruction = text.substr(0, end);
  char sep = engine.separator();
  if (instruction.back() == sep && (instruction.size() < 2 || instruction[instruction.size() - 2] != '\\'))
    instruction.remove_suffix(1);

  // The instruction is copied before anything reads it as a C string: the
  // caller's text is never written, and each step below owns its output.
  Parser::Lease work(engine.parser());
  // The text may lie in a work string of an outer lease, never in this one's.
  work.a().assign(instruction);
  work.exchange_roles();
  if (expand_params && !work.b().is_null() && substitute_params(engine, work.a(), work.b().c_str()))
    work.exchange_roles();
  if (expand_vars && !work.b().is_null() && substitute_vars(engine, work.a(), work.b().c_str()))
    work.exchange_roles();
  // From here on the instruction is a private copy in b() (empty if it could not be stored).
  char empty_text[1] = {0};
  char* own = work.b().is_null() ? empty_text : work.b().data();
  if (expand_params || expand_vars) work.b().truncate(unescape_text(own));

  if (error_pending(engine)) {
    engine.report_error();
    return std::nullopt;
  }
  if (engine.option(kOptionDebug)) {
    engine.platform().message_box(std::string("#parsing: ") + own + "\n", "parsing",
                                  MessageBoxIcon::None, MessageBoxButtons::Ok);
  }
  run_prepared(engine, work, own, silent, expand_params || expand_vars);
  if (error_pending(engine)) return std::nullopt;
  return rest;
}

void run_line(Engine& engine, std::string_view text, bool silent) {
  std::optional<std::string_view> rest = text;
  while (rest && !rest->empty() && engine.error() == kErrorNone)
    rest = run_instruction(engine, *rest, silent, false, false);
}

void run_typed_line(Engine& engine, const char* text, std::string_view as_typed) {
  engine.set_error(kErrorNone);
  engine.hooks().record_typed_line(text);
  if (!send_verbatim_typed_line(engine, as_typed)) run_line(engine, text, true);
  engine.set_history_depth(0);
}

}  // namespace zelbar
