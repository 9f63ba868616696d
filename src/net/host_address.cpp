/*
 * Fills a socket address from a stored IPv4 or IPv6 value, and turns a resolver's error code into
 * text.
 */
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
  // A family other than AF_INET6 is handled as IPv4.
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
      // Only this system error has its own text; others break out to the general one.
      if (result.system_errno == ENETDOWN) return "Network is down";
      break;
    default:
      break;
  }
  return "gethostbyname: unknown error";
}

}  // namespace zelbar
