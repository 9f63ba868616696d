/*
 * Keeps key bindings in a list sorted by name and converts key byte sequences to and from
 * printable text. Lookups are linear walks, by name or by sequence; after relies on the name
 * order, while the sequence searches simply return the first match in that order.
 * key_sequence_text and parse_key_sequence must stay in step, since what one writes the other has
 * to read back unchanged.
 */
#include "defs/key_bindings.h"

#include <cctype>

namespace zelbar {

namespace {

int compare_names(std::string_view a, std::string_view b) {
  // std::string_view compares bytes as unsigned char through char_traits.
  return a.compare(b);
}

// ESC and ESC [ A agree, because one begins the other. An empty sequence agrees with everything.
bool agree_over_shorter(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  return a.substr(0, n) == b.substr(0, n);
}

bool is_octal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

KeyBinding* KeyBindings::find(std::string_view name) const {
  for (KeyBinding* b = list_.first(); b; b = b->next.get())
    if (b->name == name) return b;
  return nullptr;
}

KeyBindings::Position KeyBindings::position_of(std::string_view name) {
  return list_.find([&](const KeyBinding& b) { return b.name == name; });
}

KeyBinding* KeyBindings::insert(std::string name, std::string sequence, int function,
                                std::optional<std::string> text) {
  auto node = std::make_unique<KeyBinding>();
  node->name = std::move(name);
  node->sequence = std::move(sequence);
  node->function = function;
  node->text = std::move(text);
  // The predicate is true while the new name sorts after the current one. No check is made for a
  // name already bound, so a caller wanting unique names must look first.
  return list_.insert_ordered(std::move(node), [](const KeyBinding& added, const KeyBinding& current) {
    return compare_names(added.name, current.name) > 0;
  });
}

void KeyBindings::remove(std::string_view name) {
  Position p = position_of(name);
  // For an unknown name the position holds a null pointer and nothing is removed.
  if (*p) OrderedList<KeyBinding>::remove_at(p);
}

// Names are compared, not nodes, so a walk can continue from a binding that has been removed
// meanwhile.
KeyBinding* KeyBindings::after(std::string_view name) const {
  for (KeyBinding* b = list_.first(); b; b = b->next.get())
    if (compare_names(b->name, name) > 0) return b;
  return nullptr;
}

KeyBinding* KeyBindings::first_extending(std::string_view keystroke) const {
  for (KeyBinding* b = list_.first(); b; b = b->next.get())
    if (b->sequence.size() >= keystroke.size() && b->sequence.compare(0, keystroke.size(), keystroke) == 0)
      return b;
  return nullptr;
}

KeyBinding* KeyBindings::conflicting(std::string_view sequence, bool exact, const KeyBinding* except) const {
  for (KeyBinding* b = list_.first(); b; b = b->next.get()) {
    // Skipping this binding lets a key be rebound without conflicting with its own present
    // sequence.
    if (b == except) continue;
    if (exact ? b->sequence == sequence : agree_over_shorter(b->sequence, sequence)) return b;
  }
  return nullptr;
}

bool is_trivial_key_sequence(std::string_view sequence) {
  if (sequence.size() == 1) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed. DEL, 0x7F, does
    // not count as trivial.
    auto c = static_cast<unsigned char>(sequence[0]);
    return c < 0x20 || c >= 0x80;
  }
  return sequence.size() == 2 && sequence[0] == '\x1b' &&
         std::isalnum(static_cast<unsigned char>(sequence[1])) != 0;
}

// Control bytes are shown as "^" and a letter; NUL, bytes from 0x80 up and
// the backslash as an octal escape, so that every sequence reads back the same.
std::string key_sequence_text(std::string_view sequence) {
  static constexpr std::string_view kEscaped = "^{}();\"=";
  std::string text;
  for (char ch : sequence) {
    auto c = static_cast<unsigned char>(ch);
    if (kEscaped.find(ch) != std::string_view::npos) {
      text += '\\';
      text += ch;
    } else if (c >= 0x80 || c == '\\' || c == 0) {
      // Always three digits, so a digit that follows cannot be taken as part of the escape: 0xE9
      // becomes \351. A backslash becomes \134, because a doubled one would make the parser take
      // the next character literally.
      char octal[5] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                       static_cast<char>('0' + (c & 7)), 0};
      text += octal;
    } else if (c < 0x20) {
      text += '^';
      // Setting bit 0x40 gives the matching letter or sign: ESC, 0x1B, becomes `^[`. The parser
      // undoes this with & 0x1F.
      text += static_cast<char>(c | 0x40);
    } else if (c == 0x7F) {
      text += "^?";
    } else {
      text += ch;
    }
  }
  return text;
}

std::string parse_key_sequence(std::string_view text) {
  std::string bytes;
  std::size_t i = 0;
  // Reading past the end yields NUL, which is neither an octal digit nor a caret letter, so the
  // lookahead needs no length checks.
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  while (i < text.size() && text[i] != '=') {
    char c = text[i];
    if (c == '^') {
      char n = at(i + 1);
      if (n >= 'A' && n <= '_') {
        bytes += static_cast<char>(n & 0x1F);
      } else if (n == '?') {
        bytes += '\x7f';
      } else if (n == '\0' || n == '=') {
        // Only the caret is consumed, so a following "=" still ends the loop.
        ++i;  // a caret at the end gives nothing
        continue;
      }
      i += 2;
    } else if (c == '\\') {
      // Octal is tried first, so \101 is the single byte "A"; with fewer than three octal digits
      // the backslash just makes the next character literal.
      if (is_octal(at(i + 1)) && is_octal(at(i + 2)) && is_octal(at(i + 3))) {
        bytes += static_cast<char>(((at(i + 1) - '0') << 6) | ((at(i + 2) - '0') << 3) | (at(i + 3) - '0'));
        i += 4;
      } else if (i + 1 < text.size()) {
        bytes += text[i + 1];
        i += 2;
        // A doubled backslash makes the character after it literal as well.
        if (text[i - 1] == '\\' && i < text.size()) bytes += text[i++];
      } else {
        // A lone backslash at the end of the text adds no byte.
        ++i;
      }
    } else {
      bytes += c;
      ++i;
    }
  }
  return bytes;
}

}  // namespace zelbar
