// The connection back-ends by protocol number, as the Protocol setting
// names them.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "links/connection_backend.h"
#include "links/connection_sink.h"
#include "net/socket_layer.h"
#include "settings/session_config.h"

namespace zelbar {

struct ProtocolEntry {
  int number;
  std::string_view name;
};

// The order matters: a protocol number is looked up from the top.
inline constexpr std::array<ProtocolEntry, 2> kProtocolTable{{{1, "telnet"}, {0, "raw"}}};

inline constexpr std::string_view kUnsupportedProtocolText = "Unsupported protocol number found";

// The back-end for the protocol number; null when the table has none (the
// front end then stops with kUnsupportedProtocolText).
std::unique_ptr<ConnectionBackend> make_connection_backend(int protocol, SocketLayer& sockets,
                                                           const SessionConfig& config,
                                                           ConnectionSink& sink);

}  // namespace zelbar
