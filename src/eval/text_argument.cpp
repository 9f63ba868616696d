/*
 * Turns a command's argument into text, by unescaping it or by evaluating an expression in
 * parentheses, and reads lines from a file or a held string. The evaluation moves a cursor, and
 * the readers then check the separator or ")" where it stopped. Failures end in fail_argument,
 * which reports under the command's name. The resulting pointers go into the argument, the
 * unescaped copy or the result string, so these must outlive their use.
 */
#include "eval/text_argument.h"

#include <cstring>
#include <limits>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "eval/eval_host.h"
#include "eval/evaluate.h"
#include "platform/regular_file.h"

namespace zelbar {

namespace {

// kErrorNone means that the failed step has already left its code in engine_error, which must not
// be overwritten.
bool fail_argument(EvalHost& host, const char* command, int code) {
  if (code != kErrorNone) host.strings().engine_error = code;
  host.report_command_error(command);
  return false;
}

// One part of the line range: a number, or `empty_value` when the part is empty.
bool read_range_part(EvalHost& host, const char*& cursor, std::int32_t empty_value, bool empty_here,
                     std::int32_t& value) {
  if (empty_here) {
    value = empty_value;
    return true;
  }
  int kind = evaluate_to_number(host, value, cursor);
  if (kind == kEvalFailed) return false;
  if (kind != kEvalNumber) {
    host.strings().engine_error = kErrorNumericExpected;
    return false;
  }
  return true;
}

}  // namespace

// When a copy is made, the returned pointer goes into it, so copy must stay unchanged while the
// text is used. unescape_text works in place and returns the new length.
const char* unescaped_text(const char* text, std::string& copy) {
  if (std::strchr(text, '\\') == nullptr) return text;
  copy = text;
  copy.resize(static_cast<std::size_t>(unescape_text(copy.data())));
  return copy.c_str();
}

bool read_text_argument(EvalHost& host, std::string_view argument, DynString& result, const char* command,
                        bool numbers_allowed, TextArgument& out) {
  out = TextArgument{};
  const char* text = argument.data();
  const char* p = skip_space_chars(text);
  if (*p == '<' || *p == '!') {
    out.mode = *p;
    // text moves along with p, so spaces after the mode character are dropped, while text without
    // a mode keeps its leading ones: "< a" gives "a", but " a" stays " a".
    text = p = skip_space_chars(p + 1);
  }
  if (*p != '(') {
    out.text = unescaped_text(text, out.unescaped);
    return true;
  }
  const char* cursor = p + 1;
  int kind = evaluate_to_string(host, result, cursor);
  if (kind == kEvalFailed) return fail_argument(host, command, kErrorNone);
  if (kind == kEvalNumber && !numbers_allowed) return fail_argument(host, command, kErrorStringExpected);
  char separator = host.separator();
  if (*cursor == separator) {
    ++cursor;
    // With "|" as the separator, a rest of "|)" gives start 1 and end 0, "||9)" gives 1 and 9, and
    // "||)" gives 1 and the largest int32. An empty part leaves the cursor in place for the next
    // check.
    bool empty_start = *cursor == separator || *cursor == ')';
    if (!read_range_part(host, cursor, 1, empty_start, out.start)) return fail_argument(host, command, kErrorNone);
    if (*cursor == separator) {
      ++cursor;
      bool empty_end = *cursor == ')';
      if (!read_range_part(host, cursor, std::numeric_limits<std::int32_t>::max(), empty_end, out.end))
        return fail_argument(host, command, kErrorNone);
    }
  }
  if (*cursor != ')') return fail_argument(host, command, kErrorMissingRightParen);
  if (out.end != 0 && out.start == 0) out.start = 1;
  out.text = result.c_str();
  return true;
}

const char* read_simple_argument(EvalHost& host, std::string_view argument, DynString& result,
                                 std::string& unescaped, const char* command) {
  const char* p = skip_space_chars(argument.data());
  if (*p != '(') return unescaped_text(argument.data(), unescaped);
  const char* cursor = p + 1;
  // A number result is accepted too, since only a failed evaluation is refused.
  if (evaluate_to_string(host, result, cursor) == kEvalFailed) {
    fail_argument(host, command, kErrorNone);
    return nullptr;
  }
  if (*cursor != ')') {
    fail_argument(host, command, kErrorMissingRightParen);
    return nullptr;
  }
  return result.c_str();
}

// --- Files and programs -------------------------------------------------------------------

bool TextSource::open_file(const char* name) {
  close();
  file_ = open_regular_file(name, reason_);
  return file_ != nullptr;
}

void TextSource::open_text(std::string text) {
  // next_byte prefers an open file, so that file has to be closed before the text can be read.
  close();
  text_ = std::move(text);
  at_ = 0;
}

int TextSource::next_byte() {
  if (file_) return std::getc(file_);
  // The cast keeps a byte 0xFF at 255, apart from the negative EOF.
  return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : EOF;
}

// Up to kLineLimit bytes, through the first line feed; the count is kept,
// so a 0 byte read is text like any other and never stops the reading.
std::size_t TextSource::read_line(char* line) {
  std::size_t n = 0;
  // The buffer needs one byte beyond the limit for the closing 0. A longer line comes out in
  // pieces: 5000 bytes give 4095 and 905, which read_lines counts as two lines.
  while (n < static_cast<std::size_t>(kLineLimit)) {
    int c = next_byte();
    if (c == EOF) break;
    line[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[n] = 0;
  return n;
}

void TextSource::read_lines(std::int32_t start, std::int32_t end,
                            const std::function<bool(std::string_view)>& take) {
  char line[kLineLimit + 1];
  // 64 bits let the number pass an end of the largest int32 without overflow.
  for (std::int64_t number = 1;; ++number) {
    std::size_t n = read_line(line);
    if (n == 0) break;
    if (end > 0 && number > end) break;
    if (start > 0 && number < start) continue;
    if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
      line[n - 2] = '\n';
      line[--n] = 0;
    }
    // The view points into the local buffer, which the next line overwrites, so take must copy
    // what it keeps.
    if (!take(std::string_view(line, n))) break;
  }
}

void TextSource::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace zelbar
