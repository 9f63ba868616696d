// GMCP messages (Telnet option 201): "Package.Message", then optionally a
// space and a JSON value. Reading checks the JSON; writing builds the whole
// subnegotiation and the client's introduction.
#pragma once

#include <string>
#include <string_view>

namespace zelbar {

// A GMCP subnegotiation may carry a whole text to edit, so its bound is that
// of a remote-editing message with room for JSON's escapes; every other
// subnegotiation keeps the small bound.
inline constexpr std::size_t kMaxGmcpSubnegotiation = 4u << 20;

struct GmcpMessage {
  std::string name;  // "Char.Vitals"
  std::string body;  // the JSON text, empty when the message has none
};

// Splits and checks a received subnegotiation's data; on failure returns
// false with error saying why (the name is still filled in when known).
bool read_gmcp_message(std::string_view data, GmcpMessage& message, std::string& error);

// IAC SB GMCP name [SP body] IAC SE, every 255 doubled.
std::string gmcp_subnegotiation(std::string_view name, std::string_view body);

// The bodies of Core.Hello and Core.Supports.Set; modules is the GmcpModules
// setting, entries separated by commas (blank ones are left out).
std::string gmcp_hello_body(std::string_view version);
std::string gmcp_supports_body(std::string_view modules);

}  // namespace zelbar
