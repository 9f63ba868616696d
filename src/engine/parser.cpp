#include "engine/parser.h"

#include <cctype>
#include <cstring>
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

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The first "#if" at or after p that is not quoted, or the terminator.
char* find_nested_if(char* p) {
  char* q = p;
  do {
    if (*q == '#') ++q;
    q = find_unquoted_separator(q, '#');
  } while (*q && !starts_with(q, "#if"));
  return q;
}

bool error_pending(Engine& engine) {
  int e = engine.error();
  return e != kErrorNone && e != kErrorUserBreak;
}

}  // namespace

char* find_instruction_end(const Engine& engine, char* text) {
  char* p = skip_space_chars(text);
  if (!*p) return p;
  // An "#if" takes its "#else" branch along: one extra pass.
  bool extra_pass = starts_with(p, "#if");
  for (;;) {
    char* sep = find_unquoted_separator(p, engine.separator());
    char* nested = find_nested_if(p);
    if (nested < sep)
      p = find_instruction_end(engine, nested);
    else
      p = *sep ? sep + 1 : sep;
    if (!*p || !extra_pass) return p;
    extra_pass = false;
    char* e = skip_space_chars(p);
    if (!starts_with(e, "#else")) return p;
    p = e + 5;
    if (!*p) return p;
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

void run_braces_block(Engine& engine, char* open, bool silent) {
  char* close = find_unquoted_separator(open + 1, '}');
  if (!*close) {
    engine.set_error(kErrorMissingRightParen);
    engine.report_error();
    return;
  }
  *close = 0;
  run_line(engine, open + 1, silent);
  *close = '}';
}

void run_alias(Engine& engine, const std::string& body, char* arguments) {
  push_param_frame(engine);
  if (engine.error() != kErrorNone) return;
  set_params_from_words(engine, arguments);
  std::string text = body;
  run_instruction(engine, text.data(), false, true, true);
  int e = engine.error();
  if (e != kErrorStackOverflow && e != kErrorStackUnderflow) pop_param_frame(engine);
}

void run_hash_instruction(Engine& engine, char* cur, char* word, char* rest) {
  char* after_hash = skip_space_chars(skip_space_chars(cur) + 1);
  if (*after_hash == '(') {
    char* cursor = after_hash + 1;
    evaluate_only(engine, cursor);
    if (error_pending(engine)) engine.report_error();
    return;
  }
  dispatch_command(engine, word + 1, rest);
}

// Runs the private copy `cur` of one instruction.
void run_prepared(Engine& engine, Parser::Lease& work, char* cur, bool silent, bool expanded) {
  if (!*cur) {
    send_instruction(engine, cur, silent);
    return;
  }
  char* p = skip_space_chars(cur);
  if (*p == '{') {
    run_braces_block(engine, p, silent);
    return;
  }
  std::int32_t room = static_cast<std::int32_t>(std::strlen(cur)) + 1;
  if (!work.a().set_length(room)) {
    engine.report_error();
    return;
  }
  char* word = work.a().data();
  char* rest = next_word(word, static_cast<std::size_t>(room), cur, engine.delimiters().current(),
                         engine.separator());
  work.a().truncate(static_cast<std::int32_t>(std::strlen(word)));
  bool single = !*rest;
  if (const std::string* body = find_alias_text(engine, word)) {
    run_alias(engine, *body, rest);
    return;
  }
  if (*p == '#') {
    run_hash_instruction(engine, cur, word, rest);
    return;
  }
  if (single && engine.hooks().try_speedwalk(word, silent)) return;
  if (!expanded) unescape_text(cur);
  send_instruction(engine, cur, silent);
}

}  // namespace

char* run_instruction(Engine& engine, char* text, bool silent, bool expand_params, bool expand_vars) {
  if (engine.error() != kErrorNone) return nullptr;
  char* end = find_instruction_end(engine, text);
  if (end == nullptr || end == text) return end;

  char sep = engine.separator();
  bool removed_separator = false;
  if (end[-1] == sep && (end <= text + 1 || end[-2] != '\\')) {
    --end;
    *end = 0;
    removed_separator = true;
  }

  Parser::Lease work(engine.parser());
  const char* cur = text;
  bool replaced_params = false;
  if (expand_params && substitute_params(engine, work.a(), cur)) {
    cur = work.a().c_str();
    work.exchange_roles();
    replaced_params = true;
  }
  if (expand_vars && substitute_vars(engine, work.a(), cur)) {
    cur = work.a().c_str();
    work.exchange_roles();
  } else if (!replaced_params) {
    std::string copy(cur);  // cur may be the caller's text; copy before assigning
    work.a().assign(copy);
    work.exchange_roles();
  }
  // From here on the instruction is a private copy in b() (empty if it could not be stored).
  char* own = work.b().is_null() ? nullptr : work.b().data();
  char empty_text[1] = {0};
  if (own == nullptr) own = empty_text;
  if (expand_params || expand_vars) work.b().truncate(unescape_text(own));

  if (removed_separator) {
    *end = sep;
    ++end;
  }
  if (error_pending(engine)) {
    engine.report_error();
    return nullptr;
  }
  if (engine.option(kOptionDebug)) {
    engine.platform().message_box(std::string("#parsing: ") + own + "\n", "parsing",
                                  MessageBoxIcon::None, MessageBoxButtons::Ok);
  }
  run_prepared(engine, work, own, silent, expand_params || expand_vars);
  return error_pending(engine) ? nullptr : end;
}

void run_line(Engine& engine, char* text, bool silent) {
  char* p = text;
  while (p && *p && engine.error() == kErrorNone) p = run_instruction(engine, p, silent, false, false);
}

void run_typed_line(Engine& engine, char* text, std::string_view as_typed) {
  engine.set_error(kErrorNone);
  engine.hooks().record_typed_line(text);
  if (!send_verbatim_typed_line(engine, as_typed)) run_line(engine, text, true);
  engine.set_history_depth(0);
}

}  // namespace zelbar
