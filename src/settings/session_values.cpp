/*
 * Holds one value per name, tagged as number or text, and looks values up with a fallback for
 * those that are absent or of the other kind.
 */
#include "settings/session_values.h"

#include <utility>

namespace zelbar {

StoredValue StoredValue::of_text(std::string name, std::string text) {
  StoredValue value;
  value.name = std::move(name);
  value.kind = ValueKind::kText;
  value.text = std::move(text);
  return value;
}

StoredValue StoredValue::of_number(std::string name, std::int32_t number) {
  StoredValue value;
  value.name = std::move(name);
  value.kind = ValueKind::kNumber;
  value.number = number;
  return value;
}

void SessionValues::set(StoredValue value) {
  // The name is copied first because `value` is moved from in the same call that needs its key.
  std::string name = value.name;
  values_.insert_or_assign(std::move(name), std::move(value));
}

bool SessionValues::read_text_value(std::string_view name, int size, std::string_view fallback,
                                    std::string& out) const {
  auto it = values_.find(name);
  if (it != values_.end() && it->second.kind == ValueKind::kText) {
    // A text ends at its first NUL, as a C string would.
    std::string_view text = it->second.text;
    text = text.substr(0, text.find('\0'));
    // `size` counts the NUL: size 4 accepts "abc" and refuses "abcd", which gives the fallback
    // rather than a cut text.
    if (static_cast<int>(text.size()) < size) {
      out.assign(text);
      return true;
    }
  }
  // The fallback, by contrast, is cut to fit, and a size of 0 leaves `out` empty.
  std::size_t keep = size > 0 ? static_cast<std::size_t>(size - 1) : 0;
  out.assign(fallback.substr(0, keep));
  return false;
}

std::int32_t SessionValues::read_number_value(std::string_view name, std::int32_t fallback) const {
  auto it = values_.find(name);
  if (it == values_.end() || it->second.kind != ValueKind::kNumber) return fallback;
  return it->second.number;
}

}  // namespace zelbar
