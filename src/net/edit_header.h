// Recognises the header of a remote-editing message inside the server's
// data: "~$#E", a type byte, decimal digits and a LF within the 21 bytes
// after the type. The bytes are held back while they might still be a
// header, across received chunks; when they turn out not to be one they are
// handed back to be treated as ordinary text.
#pragma once

#include <array>
#include <cstdint>

namespace zelbar {

// A message longer than this is not taken as one: its header is text. It
// bounds the memory a server can make the client hold for one message.
inline constexpr std::uint64_t kMaxEditMessage = 1u << 20;

class EditHeader {
 public:
  enum class Step { More, NotAHeader, Complete };

  struct HeldByte {
    unsigned char byte;
    bool first_of_chunk;  // the byte began a received chunk
  };

  // Starts with the "~" that may begin a header.
  void start(bool first_of_chunk);
  Step add(unsigned char byte, bool first_of_chunk);

  // After Complete: the type byte and the message length N (at least 2).
  unsigned char type() const { return type_; }
  std::uint64_t count() const { return count_; }

  // The bytes held so far, the one that ended the header included.
  const HeldByte* held() const { return held_.data(); }
  int held_count() const { return length_; }
  void clear() { length_ = 0; }

  static constexpr int kMarkerLength = 4;  // "~$#E"
  static constexpr int kTypeIndex = 4;
  static constexpr int kDigitsAndLf = 21;  // the LF comes within these
  static constexpr int kMaxLength = kTypeIndex + 1 + kDigitsAndLf;

 private:

  std::array<HeldByte, kMaxLength> held_{};
  int length_ = 0;
  unsigned char type_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace zelbar
