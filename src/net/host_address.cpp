#include "net/host_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

namespace zelbar {

socklen_t HostAddress::to_sockaddr(int port, sockaddr_storage& out) const {
  std::memset(&out, 0, sizeof out);
  if (family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<std::uint16_t>(port));
    std::memcpy(&in6->sin6_addr, ipv6.data(), ipv6.size());
    return sizeof(sockaddr_in6);
  }
  auto* in = reinterpret_cast<sockaddr_in*>(&out);
  in->sin_family = AF_INET;
  in->sin_port = htons(static_cast<std::uint16_t>(port));
  in->sin_addr.s_addr = htonl(ipv4);
  return sizeof(sockaddr_in);
}

std::string lookup_error_text(const ResolveResult& result) {
  switch (result.gai_error) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
      return "Host does not exist";
    case EAI_AGAIN:
      return "Host not found";
    case EAI_SYSTEM:
      if (result.system_errno == ENETDOWN) return "Network is down";
      break;
    default:
      break;
  }
  return "gethostbyname: unknown error";
}

namespace {

// The first IPv4 address, else the first IPv6 one, else null.
const ResolvedAddress* preferred_address(const ResolveResult& result) {
  for (const ResolvedAddress& address : result.addresses)
    if (address.family == AF_INET && address.bytes.size() == 4) return &address;
  for (const ResolvedAddress& address : result.addresses)
    if (address.family == AF_INET6 && address.bytes.size() == 16) return &address;
  return nullptr;
}

}  // namespace

HostAddress lookup_host(SocketCalls& calls, const std::string& name, std::string& canonical_name) {
  HostAddress host;
  in_addr dotted{};
  // inet_pton accepts only the four-part dotted form, so "12" or "1.2" are
  // looked up as names rather than read as shorthand addresses.
  if (inet_pton(AF_INET, name.c_str(), &dotted) == 1) {
    host.ipv4 = ntohl(dotted.s_addr);
    canonical_name = name;
    return host;
  }
  ResolveResult result = calls.resolve(name);
  const ResolvedAddress* chosen = result.gai_error == 0 ? preferred_address(result) : nullptr;
  if (chosen == nullptr) {
    if (result.gai_error == 0) result.gai_error = EAI_NONAME;
    host.error = lookup_error_text(result);
    return host;
  }
  host.family = chosen->family;
  if (chosen->family == AF_INET) {
    std::uint32_t network_order;
    std::memcpy(&network_order, chosen->bytes.data(), 4);
    host.ipv4 = ntohl(network_order);
  } else {
    std::memcpy(host.ipv6.data(), chosen->bytes.data(), 16);
  }
  canonical_name = result.canonical_name.empty() ? name : result.canonical_name;
  return host;
}

}  // namespace zelbar
