#include "net/edit_header.h"

namespace zelbar {

void EditHeader::start(bool first_of_chunk) {
  held_[0] = {'~', first_of_chunk};
  length_ = 1;
  count_ = 0;
}

EditHeader::Step EditHeader::add(unsigned char byte, bool first_of_chunk) {
  int index = length_;
  held_[length_++] = {byte, first_of_chunk};
  if (index < kMarkerLength) return byte == "~$#E"[index] ? Step::More : Step::NotAHeader;
  if (index == kTypeIndex) {
    type_ = byte;
    return Step::More;
  }
  if (byte == '\n') return count_ >= 2 && count_ <= kMaxEditMessage ? Step::Complete : Step::NotAHeader;
  if (byte < '0' || byte > '9' || length_ == kMaxLength) return Step::NotAHeader;
  // Stop growing past the limit; the value then only has to stay too large.
  if (count_ <= kMaxEditMessage) count_ = count_ * 10 + (byte - '0');
  return Step::More;
}

}  // namespace zelbar
