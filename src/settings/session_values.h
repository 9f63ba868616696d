// Single stored values and the values of one session as read from the store.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zelbar {

enum class ValueKind { kText, kNumber };

struct StoredValue {
  std::string name;
  ValueKind kind = ValueKind::kText;
  std::string text;         // when kind is kText
  std::int32_t number = 0;  // when kind is kNumber

  static StoredValue of_text(std::string name, std::string text);
  static StoredValue of_number(std::string name, std::int32_t number);
  bool operator==(const StoredValue&) const = default;
};

// The values of one session. A value that is missing or of the other kind
// reads as the caller's default.
class SessionValues {
 public:
  void set(StoredValue value);
  bool empty() const { return values_.empty(); }

  // Succeeds only when the value is a text that fits in `size` bytes with
  // its NUL. On failure `out` gets `fallback`, cut to size - 1 bytes.
  bool read_text_value(std::string_view name, int size, std::string_view fallback,
                       std::string& out) const;
  std::int32_t read_number_value(std::string_view name, std::int32_t fallback) const;

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace zelbar
