// Telnet CHARSET (option 42): the server offers character sets in a
// REQUEST and the client accepts one or rejects them all. UTF-8 is taken
// when PreferUTF8 allows it, else ISO-8859-1, else nothing.
#pragma once

#include <string>
#include <string_view>

#include "settings/session_config.h"

namespace zelbar {

struct CharsetAnswer {
  std::string reply;   // the whole IAC SB ... IAC SE message; empty: none
  std::string chosen;  // "UTF-8" or "Latin-1" when one was accepted
};

// data: what followed IAC SB CHARSET, up to IAC SE.
CharsetAnswer charset_answer(std::string_view data, const SessionConfig& config);

}  // namespace zelbar
