// One address of a peer as a socket address, and the texts of a failed name
// lookup. Connectors resolve names and try every address themselves.
#pragma once

#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "net/socket_calls.h"

namespace zelbar {

struct HostAddress {
  std::optional<std::string> error;
  int family = AF_INET;
  // AF_INET: the address in host byte order.
  std::uint32_t ipv4 = 0;
  // AF_INET6: the address bytes in network order.
  std::array<unsigned char, 16> ipv6{};

  // The socket address for the port, and its length.
  socklen_t to_sockaddr(int port, sockaddr_storage& out) const;
};

// The text for a failed lookup (or one that gave no usable address).
std::string lookup_error_text(const ResolveResult& result);

inline const std::optional<std::string>& host_address_error(const HostAddress& address) {
  return address.error;
}

}  // namespace zelbar
