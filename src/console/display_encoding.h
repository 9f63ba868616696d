// zelbar-cli on a terminal whose locale encodes text differently from the
// session (a UTF-8 terminal, a Windows-1252 MUD): what is shown is converted
// from the session's character set to the locale's encoding, and what is
// typed back, through iconv.
#pragma once

#include <iconv.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "settings/session_config.h"

namespace zelbar {

// The character set of the session's text, as iconv names it: the server's
// set when a translation is chosen, else the one of the window's font.
std::string session_charset(const SessionConfig& config);

// True when text in `charset` must be converted for a terminal whose locale
// encoding is `codeset`: they differ and the locale is not plain ASCII (the
// C locale, whose terminal is given the bytes as they are).
bool conversion_needed(const std::string& charset, const std::string& codeset);

// Session bytes to the locale's encoding. The sets are single-byte ones, so
// each byte has its fixed form, looked up in a table made once.
class OutputEncoder {
 public:
  // Nothing when iconv knows one of the sets not.
  static std::unique_ptr<OutputEncoder> make(const std::string& charset, const std::string& codeset);
  void encode(std::string_view bytes, std::string& out) const;

 private:
  OutputEncoder() = default;
  std::array<std::string, 128> high_;  // the forms of bytes 0x80 to 0xFF
};

// Typed text in the locale's encoding to session bytes. A character cut by
// the end of a read waits for the rest; one the session's set lacks becomes
// its nearest form or "?".
class InputDecoder {
 public:
  static std::unique_ptr<InputDecoder> make(const std::string& codeset, const std::string& charset);
  ~InputDecoder();
  InputDecoder(const InputDecoder&) = delete;
  InputDecoder& operator=(const InputDecoder&) = delete;

  std::string decode(std::string_view bytes);

 private:
  explicit InputDecoder(iconv_t cd) : cd_(cd) {}
  iconv_t cd_;
  std::string held_;
};

}  // namespace zelbar
