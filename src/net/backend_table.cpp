/*
 * Finds the protocol number in the table and creates the matching back-end, which the caller then
 * owns.
 */
#include "net/backend_table.h"

#include "net/raw_backend.h"
#include "net/telnet_backend.h"

namespace zelbar {

std::unique_ptr<ConnectionBackend> make_connection_backend(int protocol, SocketLayer& sockets,
                                                           const SessionConfig& config,
                                                           ConnectionSink& sink) {
  for (const ProtocolEntry& entry : kProtocolTable) {
    if (entry.number != protocol) continue;
    // Only telnet is picked by name; another table entry, at present number 0, falls through to
    // the raw back-end.
    if (entry.name == "telnet") return std::make_unique<TelnetBackend>(sockets, config, sink);
    return std::make_unique<RawBackend>(sockets, config, sink);
  }
  return nullptr;
}

}  // namespace zelbar
