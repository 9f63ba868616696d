/*
 * Follows SGR colours and styles through a byte stream and can write one sequence that sets them
 * again. Bytes enter through feed(), which jumps from ESC to ESC and takes a sequence lying whole
 * in the buffer in one step; a sequence cut by the buffer's end goes through the state machine,
 * whose state lasts between calls. Both paths meet in final_byte(). SGR text first gathers in
 * pending_, so current_ may lag behind the stream: fold_pending() must run before current_ is read
 * or saved. changed() drops the cached restore_ whenever the rendition may differ.
 */
#include "engine/screen_rendition.h"

#include <cstring>

namespace zelbar {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1A;
constexpr std::size_t kMaxParameters = 32;

// The renditions restore_sequence sets again, in the order it writes them.
constexpr int kFlagRenditions[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 53};

// The shifted one must be 64 bits wide, because rendition 53 has its own bit.
std::uint64_t bit(int n) { return std::uint64_t{1} << n; }

// The leading number of a parameter ("38:2:1:2:3" gives 38); empty is 0.
int main_number(std::string_view param) {
  // Once n reaches 10000 further digits are skipped, so n stays at or below 99999 and a long run
  // of digits cannot overflow the int.
  int n = 0;
  for (char c : param) {
    if (c < '0' || c > '9') break;
    n = n < 10000 ? n * 10 + (c - '0') : n;
  }
  return n;
}

// Renditions cleared by one parameter: 22 ends bold and faint, 24 both underlines, 25 both blinks.
std::uint64_t cleared_by(int n) {
  // Zero doubles as "clears nothing": apply() tests the result to decide whether the parameter
  // belongs here.
  switch (n) {
    case 22: return bit(1) | bit(2);
    case 23: return bit(3);
    case 24: return bit(4) | bit(21);
    case 25: return bit(5) | bit(6);
    case 27: return bit(7);
    case 28: return bit(8);
    case 29: return bit(9);
    case 55: return bit(53);
    default: return 0;
  }
}

bool parameter_byte(unsigned char byte) { return (byte >= '0' && byte <= '9') || byte == ';' || byte == ':'; }

}  // namespace

void ScreenRendition::feed(const char* bytes, std::size_t count) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + count;
  while (p < end) {
    if (state_ == State::kGround) {
      // Text between sequences changes nothing: only ESC needs a look.
      const void* esc = std::memchr(p, kEsc, static_cast<std::size_t>(end - p));
      if (esc == nullptr) return;
      p = static_cast<const unsigned char*>(esc);
      if (const unsigned char* after = whole_sequence(p, end)) {
        p = after;
        continue;
      }
      // The ESC is consumed here, so the state machine starts at the byte after it.
      ++p;
      state_ = State::kEscape;
      continue;
    }
    sequence_byte(*p++);
  }
}

// Changes no state before it returns nullptr, so feed() can read the same bytes again one at a
// time. A parameter text over the limit is skipped whole without effect, as the slower path does
// through kOtherCsi.
const unsigned char* ScreenRendition::whole_sequence(const unsigned char* esc, const unsigned char* end) {
  if (end - esc < 3 || esc[1] != '[') return nullptr;
  const unsigned char* first = esc + 2;
  const unsigned char* q = first;
  while (q < end && parameter_byte(*q)) ++q;
  if (q == end || *q < 0x40 || *q > 0x7E) return nullptr;
  const auto length = static_cast<std::size_t>(q - first);
  if (length <= kMaxParameterText)
    final_byte(*q, std::string_view(reinterpret_cast<const char*>(first), length));
  return q + 1;
}

void ScreenRendition::sequence_byte(unsigned char byte) {
  // An ESC in the middle of a sequence abandons it and starts a new one.
  if (byte == kEsc) {
    state_ = State::kEscape;
    return;
  }
  if (byte == kCan || byte == kSub) {
    state_ = State::kGround;
    return;
  }
  if (byte < 0x20) return;  // controls inside a sequence act on their own
  switch (state_) {
    case State::kGround: return;
    case State::kEscape:
      state_ = State::kGround;
      if (byte == '[') {
        state_ = State::kCsi;
        parameters_.clear();
      } else if (byte == '7') {
        // Without the fold, ESC 7 would save a rendition that lacks the SGRs still waiting in
        // pending_.
        fold_pending();
        saved_ = current_;
      } else if (byte == '8') {
        fold_pending();
        current_ = saved_;
        changed();
      } else if (byte == 'c') {
        pending_.clear();
        current_ = saved_ = Rendition{};
        changed();
      }
      return;
    case State::kCsi:
      if (parameter_byte(byte)) {
        // 128 parameter bytes are kept; the 129th turns the sequence into one that is skipped up
        // to its final byte.
        if (parameters_.size() < kMaxParameterText) {
          parameters_.push_back(static_cast<char>(byte));
          return;
        }
        state_ = State::kOtherCsi;
        return;
      }
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        final_byte(byte, parameters_);
        return;
      }
      // A private marker or an intermediate: not a rendition.
      state_ = State::kOtherCsi;
      return;
    case State::kOtherCsi:
      // The final byte is swallowed without final_byte(), so "ESC[>4;2m" does not count as an SGR
      // although it ends in 'm'.
      if (byte >= 0x40 && byte <= 0x7E) state_ = State::kGround;
      return;
  }
}

void ScreenRendition::final_byte(unsigned char byte, std::string_view parameters) {
  if (byte == 'm') {
    select_rendition(parameters);
  } else if (byte == 's') {
    fold_pending();
    saved_ = current_;
  } else if (byte == 'u') {
    fold_pending();
    current_ = saved_;
    changed();
  }
}

void ScreenRendition::select_rendition(std::string_view parameters) {
  // Clearing here keeps a rule: while pending_ holds text, restore_ is empty. That is why
  // fold_pending() need not call changed().
  changed();
  // A leading 0 (or nothing) undoes everything before it.
  const std::size_t semicolon = parameters.find(';');
  if (main_number(parameters.substr(0, semicolon)) == 0 &&
      parameters.substr(0, semicolon).find(':') == std::string_view::npos) {
    // For "0;1;31" the waiting text is dropped unread, the rendition is emptied and "1;31" goes on
    // to pending_.
    pending_.clear();
    current_.flags = 0;
    current_.foreground.clear();
    current_.background.clear();
    current_.underline_colour.clear();
    if (semicolon == std::string_view::npos) return;
    parameters.remove_prefix(semicolon + 1);
  }
  // Folding first keeps pending_ within kMaxPendingText, the closing 'm' included.
  if (pending_.size() + parameters.size() >= kMaxPendingText) fold_pending();
  pending_.append(parameters);
  // 'm' can serve as the end mark because parameter text holds only digits, ';' and ':'.
  pending_.push_back('m');
}

void ScreenRendition::fold_pending() {
  std::string_view rest(pending_);
  for (std::size_t m; (m = rest.find('m')) != std::string_view::npos; rest.remove_prefix(m + 1))
    apply_parameters(rest.substr(0, m));
  pending_.clear();
}

void ScreenRendition::apply_parameters(std::string_view parameters) {
  std::string_view params[kMaxParameters];
  std::size_t count = 0;
  std::string_view rest(parameters);
  // Parameters after the 32nd are ignored.
  while (count < kMaxParameters) {
    const std::size_t semicolon = rest.find(';');
    params[count++] = rest.substr(0, semicolon);
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  // In "1;38;5;208;4" the 38 uses two more parameters, so the step goes from index 1 to 4;
  // otherwise the 5 would be applied as a rendition of its own.
  for (std::size_t i = 0; i < count;) i += 1 + apply(params + i, count - i);
}

std::size_t ScreenRendition::apply(const std::string_view* params, std::size_t count) {
  const std::string_view param = params[0];
  const int n = main_number(param);
  if (n == 0) {
    current_ = Rendition{};
  } else if ((n >= 1 && n <= 9) || n == 21 || n == 53) {
    current_.flags |= bit(n);
  } else if (std::uint64_t cleared = cleared_by(n)) {
    current_.flags &= ~cleared;
  } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
    current_.foreground.assign(param);
  } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
    current_.background.assign(param);
  } else if (n == 39) {
    current_.foreground.clear();
  } else if (n == 49) {
    current_.background.clear();
  } else if (n == 59) {
    current_.underline_colour.clear();
  } else if (n == 38 || n == 48 || n == 58) {
    std::string& colour = n == 38 ? current_.foreground : n == 48 ? current_.background : current_.underline_colour;
    // The colon form carries its colour in itself; the ';' form in the
    // parameters that follow: 5;index or 2;red;green;blue.
    if (param.find(':') != std::string_view::npos) {
      colour.assign(param);
      return 0;
    }
    if (count < 2) return 0;
    const int kind = main_number(params[1]);
    if (kind != 5 && kind != 2) return 1;  // no colour the terminal knows
    const std::size_t used = kind == 5 ? 2 : 4;
    // count includes the 38 itself, so "38;5;208" has 3 against used = 2 and passes, while "38;5"
    // has 2 and leaves the colour as it was.
    if (count <= used) return count - 1;  // cut short: the terminal ignores it
    colour.assign(param);
    for (std::size_t k = 1; k <= used; ++k) {
      colour += ';';
      colour += params[k];
    }
    return used;
  }
  return 0;
}

// Bold with foreground "38;5;208" gives "ESC[0;1;38;5;208m"; the leading 0 makes the result
// independent of what is in force on the screen. The reference is to restore_, which the next
// rendition change clears, so copy the text if it must outlive further feeding.
const std::string& ScreenRendition::restore_sequence() {
  fold_pending();
  if (!restore_.empty()) return restore_;
  std::string& sequence = restore_;
  sequence = "\x1b[0";
  for (int n : kFlagRenditions) {
    if (current_.flags & bit(n)) sequence += ';' + std::to_string(n);
  }
  for (const std::string* colour : {&current_.foreground, &current_.background, &current_.underline_colour}) {
    if (!colour->empty()) sequence += ';' + *colour;
  }
  sequence += 'm';
  return sequence;
}

}  // namespace zelbar
