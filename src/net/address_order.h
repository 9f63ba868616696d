// The order in which the addresses of a name are tried: the families
// interleaved, starting with the family of the resolver's first address,
// so that one broken family costs one attempt's delay and not the whole
// list. Also the text of an address as the connecting lines show it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/socket_calls.h"

namespace zelbar {

// Within each family the resolver's order is kept; duplicates are dropped;
// entries that are neither IPv4 nor IPv6 (or have the wrong length) too.
std::vector<ResolvedAddress> interleave_address_families(const std::vector<ResolvedAddress>& addresses);

// A numeric IPv4 (four-part dotted) or IPv6 address, read without a lookup.
std::optional<ResolvedAddress> numeric_address(const std::string& text);

// "127.0.0.1", "::1".
std::string address_text(const ResolvedAddress& address);

// The socket address for the port; returns its length (0 for a bad entry).
socklen_t resolved_sockaddr(const ResolvedAddress& address, int port, sockaddr_storage& out);

}  // namespace zelbar
