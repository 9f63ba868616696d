/*
 * Manages one heap block per string, one byte larger than its capacity so that a terminator fits.
 * append, assign and add_length first decide whether the present block will do, and otherwise
 * check the limit and allocate by standard_capacity. A new block is obtained before the old one is
 * given up, so a failed allocation leaves the contents intact. Failures go through fail, which
 * records the code in the context shared with other strings.
 */
#include "defs/dyn_string.h"

#include <cstring>
#include <limits>
#include <new>

#include "defs/engine_error.h"
#include "defs/text_utils.h"

namespace zelbar {

namespace {
constexpr std::int32_t kSlack = 99;
constexpr std::int32_t kSlackDroppedFrom = 99 * 1024;

// The sum is formed in 64 bits because signed overflow in 32 bits would be undefined behaviour.
bool adds_overflow(std::int32_t a, std::int32_t b) {
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min();
}
}  // namespace

// A need of 48 gives 99, 49 gives 148, and from 101376 bytes up no slack is added. The cap can
// return less than needed, so the growing operations call within_limit first: a need of 200 under
// a mem of 250 then gets 250 instead of 299.
std::int32_t standard_capacity(std::int32_t needed, std::int32_t mem) {
  std::int32_t capacity;
  if (needed <= 48)
    capacity = kSlack;
  else if (needed < kSlackDroppedFrom)
    capacity = needed + kSlack;
  else
    capacity = needed;
  if (mem > 0 && capacity > mem) capacity = mem;
  return capacity;
}

DynString::DynString(DynString&& other) noexcept
    : context_(other.context_),
      bytes_(std::move(other.bytes_)),
      length_(other.length_),
      capacity_(other.capacity_) {
  // The moved-from pointer is already null; zeroing the numbers makes the other string a
  // consistent null string that can be used again.
  other.length_ = other.capacity_ = 0;
}

DynString& DynString::operator=(DynString&& other) noexcept {
  if (this != &other) {
    context_ = other.context_;
    bytes_ = std::move(other.bytes_);
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.length_ = other.capacity_ = 0;
  }
  return *this;
}

DynString DynString::create(DynContext& context, std::int32_t capacity) {
  DynString s(context);
  if (capacity > 0) s.reallocate(capacity, 0);
  return s;
}

DynString DynString::create_copy(DynContext& context, std::string_view source, std::int32_t capacity) {
  DynString s = create(context, capacity);
  // A null result means either capacity 0 or a failed allocation; only the latter has set
  // engine_error.
  if (s.is_null()) return s;
  std::int32_t n = static_cast<std::int32_t>(source.size());
  if (n > capacity) n = capacity;
  if (n > 0) std::memcpy(s.bytes_.get(), source.data(), static_cast<std::size_t>(n));
  s.length_ = n;
  s.bytes_[n] = 0;
  return s;
}

DynString DynString::duplicate() const {
  if (length_ == 0) return DynString(*context_);
  return create_copy(*context_, view(), length_);
}

bool DynString::fail(int code) {
  context_->engine_error = code;
  return false;
}

// keep must not exceed the old contents or the new capacity. The length becomes keep, so callers
// that add bytes must set the final length and terminator afterwards.
bool DynString::reallocate(std::int32_t capacity, std::int32_t keep) {
  std::unique_ptr<char[]> fresh(new (std::nothrow) char[static_cast<std::size_t>(capacity) + 1]);
  if (!fresh) return fail(kErrorOutOfMemory);
  if (keep > 0) std::memcpy(fresh.get(), bytes_.get(), static_cast<std::size_t>(keep));
  fresh[keep] = 0;
  bytes_ = std::move(fresh);
  capacity_ = capacity;
  length_ = keep;
  return true;
}

// With a capacity of 400, a new length of 99 moves the string to a block of 198, while 100 stays
// put. Blocks of the minimum capacity 99 are exempt from shrinking.
bool DynString::needs_reallocation(std::int32_t new_length) const {
  // A mostly empty large block is given back on the next append or assignment.
  return !bytes_ || capacity_ < new_length || (capacity_ >= 100 && new_length < capacity_ / 4);
}

// Called only when a block is about to be replaced or enlarged, so a string that already has the
// room is not measured against mem.
bool DynString::within_limit(std::int32_t new_length) {
  if (context_->mem > 0 && new_length > context_->mem) return fail(kErrorTooLong);
  return true;
}

void DynString::clear() {
  // A null string has no byte to write and already reads as empty. Otherwise the block is kept for
  // reuse.
  if (!bytes_) return;
  length_ = 0;
  bytes_[0] = 0;
}

void DynString::truncate(std::int32_t n) {
  if (n < 0 || n > length_) return;
  length_ = n;
  if (bytes_) bytes_[n] = 0;
}

void DynString::release() {
  bytes_.reset();
  length_ = capacity_ = 0;
}

bool DynString::append(const char* bytes, std::int32_t n) {
  if (n <= 0 || bytes == nullptr) return true;
  // The first test must come first: it ensures that n + 9 in the second cannot overflow itself.
  if (adds_overflow(n, 9) || adds_overflow(length_, n + 9)) return fail(kErrorOutOfMemory);
  std::int32_t old_length = length_;
  std::int32_t new_length = old_length + n;
  if (needs_reallocation(new_length)) {
    if (!within_limit(new_length)) return false;
    // The source may lie inside our own storage: keep it alive across the move.
    std::unique_ptr<char[]> old_block;
    const char* old_start = bytes_.get();
    bool inside = old_start && bytes >= old_start && bytes < old_start + capacity_ + 1;
    std::ptrdiff_t offset = inside ? bytes - old_start : 0;
    if (inside) {
      // reallocate frees the block the source points into, so the whole block is copied first and
      // the source pointer is moved to the same offset in the copy. Appending a string to itself
      // takes this path with offset 0.
      old_block.reset(new (std::nothrow) char[static_cast<std::size_t>(capacity_) + 1]);
      if (!old_block) return fail(kErrorOutOfMemory);
      std::memcpy(old_block.get(), old_start, static_cast<std::size_t>(capacity_) + 1);
    }
    if (!reallocate(standard_capacity(new_length, context_->mem), old_length)) return false;
    if (inside) bytes = old_block.get() + offset;
    std::memcpy(bytes_.get() + old_length, bytes, static_cast<std::size_t>(n));
  } else if (bytes != bytes_.get() + old_length) {
    // Skipped when the bytes already stand right behind the contents, where only the length has to
    // change. memmove is needed because the source may overlap the destination.
    std::memmove(bytes_.get() + old_length, bytes, static_cast<std::size_t>(n));
  }
  length_ = new_length;
  bytes_[length_] = 0;
  return true;
}

bool DynString::assign(const char* bytes, std::int32_t n) {
  if (n < 0) return true;
  if (n == 0 || bytes == nullptr) {
    clear();
    return true;
  }
  if (adds_overflow(n, 9)) return fail(kErrorOutOfMemory);
  if (needs_reallocation(n)) {
    if (!within_limit(n)) return false;
    std::unique_ptr<char[]> fresh(
        new (std::nothrow) char[static_cast<std::size_t>(standard_capacity(n, context_->mem)) + 1]);
    if (!fresh) return fail(kErrorOutOfMemory);
    // The bytes are copied before the old block is released, so the source may be part of this
    // same string.
    std::memcpy(fresh.get(), bytes, static_cast<std::size_t>(n));
    bytes_ = std::move(fresh);
    capacity_ = standard_capacity(n, context_->mem);
  } else {
    std::memmove(bytes_.get(), bytes, static_cast<std::size_t>(n));
  }
  length_ = n;
  bytes_[n] = 0;
  return true;
}

bool DynString::assign(const DynString& other) {
  if (other.is_null()) {
    clear();
    return true;
  }
  return assign(other.c_str(), other.length());
}

// A null string gets a capacity of exactly delta, without slack. A result below zero fails with
// the out-of-memory code. Added bytes are uninitialised until the caller writes them.
bool DynString::add_length(std::int32_t delta) {
  if (!bytes_) {
    if (delta <= 0) return true;
    if (!reallocate(delta, 0)) return false;
    length_ = delta;
    bytes_[length_] = 0;
    return true;
  }
  if (adds_overflow(length_, delta) || length_ + delta < 0) return fail(kErrorOutOfMemory);
  std::int32_t new_length = length_ + delta;
  // Comparing the free room with delta detects only a lack of space; unlike append, this never
  // moves the string to a smaller block.
  if (capacity_ - length_ < delta) {
    // Grow by the assignment rule so that the slack and the limit apply.
    if (adds_overflow(new_length, 9)) return fail(kErrorOutOfMemory);
    if (!within_limit(new_length)) return false;
    if (!reallocate(standard_capacity(new_length, context_->mem), length_)) return false;
  }
  length_ = new_length;
  bytes_[length_] = 0;
  return true;
}

// A null pointer or negative n counts as empty. When the common part is equal the shorter one
// sorts first, so "ab" against "abc" gives -1.
int DynString::compare(const char* bytes, std::int32_t n) const {
  if (bytes == nullptr || n < 0) n = 0;
  if (length_ == 0) return n > 0 ? -1 : 0;
  if (n == 0) return 1;
  std::int32_t common = length_ < n ? length_ : n;
  int c = std::memcmp(bytes_.get(), bytes, static_cast<std::size_t>(common));
  if (c != 0) return c < 0 ? -1 : 1;
  if (length_ == n) return 0;
  return length_ < n ? -1 : 1;
}

const char* DynString::find(std::string_view needle) const {
  // An empty string finds nothing, not even an empty needle.
  if (length_ == 0) return nullptr;
  return bytes_find(c_str(), length_, needle.data(), static_cast<std::int32_t>(needle.size()));
}

}  // namespace zelbar
