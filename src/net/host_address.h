// Name lookup: a dotted IPv4 address is used as given; any other name is
// resolved, preferring an IPv4 address and taking IPv6 only when the name
// has no IPv4 address.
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

// On success canonical_name is the given text for a dotted address, else the
// resolver's official name (the given name when the resolver names none).
HostAddress lookup_host(SocketCalls& calls, const std::string& name, std::string& canonical_name);

// The text for a failed lookup (or one that gave no usable address).
std::string lookup_error_text(const ResolveResult& result);

inline const std::optional<std::string>& host_address_error(const HostAddress& address) {
  return address.error;
}

}  // namespace zelbar
