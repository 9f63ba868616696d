// DynString: the engine's growable counted byte string. Its capacities follow
// a fixed growth rule (99 bytes of slack) and the engine's `mem` limit, both
// of which users can observe through "#setvar mem".
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace zelbar {

// What every string of one engine shares: the `mem` limit (0: none) and the
// engine-wide error code that failed operations set.
struct DynContext {
  std::int32_t mem = 0;
  int engine_error = 0;
};

// Capacity chosen for a needed length: the slack rule capped by the limit.
std::int32_t standard_capacity(std::int32_t needed, std::int32_t mem);

// A string without storage is "null": it reads as empty, and the operations
// that need storage create it. Every operation that fails sets the context's
// engine_error (15 out of memory, 16 over the limit) and leaves the string as
// it was.
class DynString {
 public:
  explicit DynString(DynContext& context) : context_(&context) {}
  DynString(DynString&& other) noexcept;
  DynString& operator=(DynString&& other) noexcept;
  DynString(const DynString&) = delete;
  DynString& operator=(const DynString&) = delete;

  // A new empty string of exactly this capacity; capacity 0 gives null.
  static DynString create(DynContext& context, std::int32_t capacity);
  // Exactly `capacity`, holding the first min(length, capacity) bytes of source.
  static DynString create_copy(DynContext& context, std::string_view source, std::int32_t capacity);
  // An exact-capacity copy; an empty source gives null.
  DynString duplicate() const;

  bool is_null() const { return bytes_ == nullptr; }
  std::int32_t length() const { return length_; }
  std::int32_t capacity() const { return capacity_; }
  // Always NUL-terminated; "" for a null string.
  const char* c_str() const { return bytes_ ? bytes_.get() : ""; }
  char* data() { return bytes_.get(); }
  std::string_view view() const { return {c_str(), static_cast<std::size_t>(length_)}; }
  DynContext& context() const { return *context_; }

  void clear();
  void truncate(std::int32_t n);
  void release();  // back to null, storage freed
  bool append(const char* bytes, std::int32_t n);
  bool append(std::string_view text) { return append(text.data(), static_cast<std::int32_t>(text.size())); }
  bool append(const DynString& other) { return append(other.c_str(), other.length()); }
  bool assign(const char* bytes, std::int32_t n);
  bool assign(std::string_view text) { return assign(text.data(), static_cast<std::int32_t>(text.size())); }
  bool assign(const DynString& other);
  // Length grows (or shrinks) by delta; new bytes are for the caller to write.
  bool add_length(std::int32_t delta);
  bool set_length(std::int32_t n) { return add_length(n - length_); }
  // Three-way comparison of the contents with a byte range, bytes unsigned.
  int compare(const char* bytes, std::int32_t n) const;
  int compare(const DynString& other) const { return compare(other.c_str(), other.length()); }
  // First occurrence of needle, or nullptr (see bytes_find).
  const char* find(std::string_view needle) const;

 private:
  bool fail(int code);
  // Gives the string storage of `capacity`, keeping the first `keep` bytes.
  bool reallocate(std::int32_t capacity, std::int32_t keep);
  bool needs_reallocation(std::int32_t new_length) const;
  bool within_limit(std::int32_t new_length);

  DynContext* context_;
  std::unique_ptr<char[]> bytes_;
  std::int32_t length_ = 0;
  std::int32_t capacity_ = 0;
};

}  // namespace zelbar
