/*
 * Turns instruction templates into final text and keeps the parameters they draw on. A call opens
 * a frame with push_param_frame, fills it from words or from a pattern match, has its body
 * substituted, and closes the frame with pop_param_frame. The two substitution passes share one
 * scheme: they walk the text once, append the plain stretch before each form, append the form's
 * value, and go on behind it. Inserted values are not scanned again in the same pass. Parameters
 * and variables both live in the engine's Variables, where the fill and substitute functions meet.
 */
#include "engine/substitution.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "defs/variables.h"
#include "engine/engine.h"
#include "eval/evaluate.h"

namespace zelbar {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits at p as a value that saturates above 1000000 (only "below 10" and
// "inside -50..9" matter); end is set past the last digit.
std::int32_t read_small_number(const char* p, const char*& end) {
  std::int32_t n = 0;
  while (is_digit(*p)) {
    // The test comes before the multiplication, so n stays at or below 999999 * 10 + 9 = 9999999
    // and cannot overflow. Further digits are still stepped over, which keeps a long number in one
    // piece.
    if (n < 1000000) n = n * 10 + (*p - '0');
    ++p;
  }
  end = p;
  return n;
}

bool append_number(DynString& target, std::int32_t value) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value));
  return target.append(digits, n);
}

// A missing or empty text adds nothing and counts as success; false is left for a failed append.
bool append_text(DynString& target, const DynString* text) {
  return text == nullptr || text->length() == 0 || target.append(*text);
}

// Room for the text's own length, so the common case grows no further.
bool size_for(Engine& engine, DynString& target, const char* text) {
  std::int32_t length = static_cast<std::int32_t>(std::strlen(text));
  if (!target.set_length(length)) {
    // A failed reservation ends the substitution only if it left a real error. With no error, or
    // just a user break, the work goes on and the appends find their own room.
    int e = engine.error();
    if (e != kErrorNone && e != kErrorUserBreak) return false;
  }
  target.truncate(0);
  return true;
}

// A run of backslashes is copied together with the byte after it, so a form
// right after a backslash stays as it is (the parser unescapes it later).
const char* skip_backslash_run(const char* p) {
  while (*p == '\\') ++p;
  // At the end of the text there is no byte to protect, and staying on the terminator keeps the
  // caller's loop from running past it. The length of the run does not matter: two backslashes
  // protect the following form just as one does.
  return *p ? p + 1 : p;
}

// Handles the braced forms for one text. It holds references only, so the engine and the target
// must outlive it.
class VarSubstitution {
 public:
  VarSubstitution(Engine& engine, DynString& target) : engine_(engine), target_(target) {}

  // For "a${1}b" this appends "a", then the value of $1, then "b" after the loop. False means an
  // append or an evaluation failed, and target then holds just the part done so far.
  bool run(const char* text) {
    const char* p = text;
    const char* copied = text;  // start of the text not yet copied
    while (*p) {
      if (*p == '\\') {
        p = skip_backslash_run(p);
        continue;
      }
      // Looking at p[1] is within bounds, since *p is not the terminator here.
      bool variable_form = (*p == '$' || *p == '@') && p[1] == '{';
      bool expression_form = *p == '#' && p[1] == '{';
      if (!variable_form && !expression_form) {
        ++p;
        continue;
      }
      if (!target_.append(copied, static_cast<std::int32_t>(p - copied))) return false;
      const char* next = expression_form ? substitute_expression(p) : substitute_variable(p);
      if (next == nullptr) return false;
      // Both pointers jump behind the form, so its source text is not copied and its value is not
      // searched for further forms.
      p = copied = next;
    }
    return target_.append(copied, static_cast<std::int32_t>(p - copied));
  }

 private:
  // "${" or "@{" at p; returns where copying goes on.
  const char* substitute_variable(const char* p) {
    bool numeric = *p == '@';
    Variables& variables = engine_.variables();
    const char* q = skip_space_chars(p + 2);
    bool selected = false;
    std::int32_t index = 0;
    if (*q == '-' || is_digit(*q)) {
      const char* digits = *q == '-' ? q + 1 : q;
      const char* end = digits;
      std::int32_t n = read_small_number(digits, end);
      if (*q == '-') n = -n;
      // q moves past the number only when it names a numbered variable. For "${12}" it stays on
      // the "1", so the test for a closing brace below fails and the form is kept as text; a lone
      // "-" ends the same way.
      if (end > digits && Variables::is_numbered(n)) {
        selected = true;
        index = n;
        q = end;
      }
    } else if (is_variable_name_start(*q)) {
      const char* name = q;
      while (is_variable_name_char(*q)) ++q;
      // q is already behind the name here, found or not. That is why an unknown "${foo}" reaches
      // its brace and vanishes, whereas an unusable number does not.
      std::string_view key(name, static_cast<std::size_t>(q - name));
      if (Variables::Node* node = variables.find(key, numeric ? VariableKind::Number : VariableKind::Text)) {
        selected = true;
        index = node->payload.index;
      }
    }
    q = skip_space_chars(q);
    if (!selected) {
      if (*q == '}') return q + 1;  // an unknown variable in a closed form vanishes
      // Copies just the sigil and resumes at the brace, so a valid form further inside, as in
      // "${12 ${1}}", is still replaced.
      if (!target_.append(p, 1)) return nullptr;
      return p + 1;
    }
    // Whatever stands here is taken for the closing brace.
    if (*q) ++q;
    bool ok = numeric ? append_number(target_, *variables.number_at(index))
                      : append_text(target_, variables.text_at(index));
    return ok ? q : nullptr;
  }

  // "#{" at p: an expression evaluated to a text.
  const char* substitute_expression(const char* p) {
    // The evaluator moves the cursor to where the expression ended; after optional spaces the
    // closing brace must stand there.
    const char* cursor = p + 2;
    DynString value(engine_.strings());
    // Only failure is tested, so a result of another kind is accepted and inserted as the text in
    // value.
    if (evaluate_to_string(engine_, value, cursor) == kEvalFailed) return nullptr;
    cursor = skip_space_chars(cursor);
    if (*cursor != '}') {
      engine_.screen_print("#{}: ");
      engine_.set_error(kErrorMissingRightParen);
      return nullptr;
    }
    if (!append_text(target_, &value)) return nullptr;
    return cursor + 1;
  }

  Engine& engine_;
  DynString& target_;
};

}  // namespace

// --- Parameter frames ----------------------------------------------------------------

void push_param_frame(Engine& engine) {
  Variables& variables = engine.variables();
  // The limit stops aliases or actions that keep calling each other. No frame is opened in this
  // case, so the caller goes on with the parameters that are left after the reset.
  if (variables.frame_depth() >= Variables::kMaxFrameDepth) {
    engine.set_error(kErrorStackOverflow);
    engine.report_error();
    variables.reset_frames();
    return;
  }
  variables.enter_frame();
}

void pop_param_frame(Engine& engine) {
  Variables& variables = engine.variables();
  if (variables.frame_depth() <= 0) {
    engine.set_error(kErrorStackUnderflow);
    engine.report_error();
    variables.reset_frames();
    return;
  }
  variables.leave_frame();
}

void reset_param_frames(Engine& engine) { engine.variables().reset_frames(); }

const char* set_params_from_words(Engine& engine, const char* text) {
  Variables& variables = engine.variables();
  std::string_view delimiters = engine.delimiters().current();
  // The terminator is excluded explicitly, so the loop that skips delimiters cannot run past the
  // end of the text.
  auto is_delimiter = [&](char c) { return c != 0 && delimiters.find(c) != std::string_view::npos; };
  if (!variables.text_at(0)->assign(text, static_cast<std::int32_t>(std::strlen(text)))) {
    engine.report_error();
    return text;
  }
  const char* p = text;
  // Runs through all nine words even when the text ends early, so values from before do not
  // linger. With a space as delimiter, "go north" gives $1 = "go", $2 = "north" and empty $3 to
  // $9.
  for (int n = 1; n < Variables::kParameters; ++n) {
    *variables.number_at(n) = 0;
    while (is_delimiter(*p)) ++p;
    const char* word = p;
    while (*p && !is_delimiter(*p)) ++p;
    if (!variables.text_at(n)->assign(word, static_cast<std::int32_t>(p - word))) {
      engine.report_error();
      return p;
    }
  }
  return p;
}

void set_params_from_match(Engine& engine, const char* text, const int starts[kMatchSlots],
                           const int ends[kMatchSlots]) {
  Variables& variables = engine.variables();
  for (int n = 0; n < kMatchSlots; ++n) {
    *variables.number_at(n) = 0;
    DynString& slot = *variables.text_at(n);
    // The end is exclusive: starts 2 and ends 5 store three bytes. A negative start or an empty
    // span clears the slot, so a group that took no part in the match leaves no old text behind.
    bool stored = starts[n] < ends[n] && starts[n] >= 0 ? slot.assign(text + starts[n], ends[n] - starts[n])
                                                        : (slot.clear(), true);
    if (!stored) {
      engine.report_error();
      return;
    }
  }
}

// --- Substitution ---------------------------------------------------------------------------

bool substitute_params(Engine& engine, DynString& target, const char* text) {
  // Most cheaply settled first: without a sigil there can be no form, and target stays untouched.
  if (std::strpbrk(text, "$@") == nullptr) return false;
  if (!size_for(engine, target, text)) return false;
  Variables& variables = engine.variables();
  const char* p = text;
  const char* copied = text;
  while (*p) {
    if (*p == '\\') {
      p = skip_backslash_run(p);
      continue;
    }
    if ((*p != '$' && *p != '@') || !is_digit(p[1])) {
      ++p;
      continue;
    }
    const char* end = p + 1;
    std::int32_t n = read_small_number(p + 1, end);
    // The number is read whole before it is judged. "$12" is therefore kept as it stands, not
    // taken as $1 followed by "2", while "$01" reads as 1 and is replaced. A kept form leaves
    // `copied` where it was and goes out with the next plain stretch.
    if (n < Variables::kParameters) {
      if (!target.append(copied, static_cast<std::int32_t>(p - copied))) return false;
      bool ok = *p == '@' ? append_number(target, *variables.number_at(n)) : append_text(target, variables.text_at(n));
      if (!ok) return false;
      copied = end;
    }
    p = end;
  }
  return target.append(copied, static_cast<std::int32_t>(p - copied));
}

bool substitute_vars(Engine& engine, DynString& target, const char* text) {
  // Looks only for the opening pairs, so a text whose forms are all escaped still passes and is
  // copied through unchanged with a true result.
  if (!std::strstr(text, "${") && !std::strstr(text, "@{") && !std::strstr(text, "#{")) return false;
  if (!size_for(engine, target, text)) return false;
  return VarSubstitution(engine, target).run(text);
}

}  // namespace zelbar
