/*
 * Turns resolver results into an ordered list of connection targets, and converts single entries
 * between text, raw address bytes and socket address structures. Nothing is kept between calls.
 * Family and byte count are checked together before an entry is listed, printed or copied into a
 * structure. A caller orders the list first, then takes each entry's text for display and its
 * socket address for the connect.
 */
#include "net/address_order.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace zelbar {

namespace {

// The length is checked along with the family because later copies read exactly 4 or 16 bytes: an
// AF_INET6 entry holding 4 bytes would be read past its end.
bool well_formed(const ResolvedAddress& address) {
  return (address.family == AF_INET && address.bytes.size() == 4) ||
         (address.family == AF_INET6 && address.bytes.size() == 16);
}

bool same(const ResolvedAddress& a, const ResolvedAddress& b) {
  return a.family == b.family && a.bytes == b.bytes;
}

}  // namespace

std::vector<ResolvedAddress> interleave_address_families(const std::vector<ResolvedAddress>& addresses) {
  std::vector<ResolvedAddress> first, second;
  int first_family = 0;
  for (const ResolvedAddress& address : addresses) {
    if (!well_formed(address)) continue;
    if (first_family == 0) first_family = address.family;
    // well_formed() lets only two families through, so second holds a single family too.
    std::vector<ResolvedAddress>& list = address.family == first_family ? first : second;
    if (std::none_of(list.begin(), list.end(), [&](const ResolvedAddress& a) { return same(a, address); }))
      list.push_back(address);
  }
  std::vector<ResolvedAddress> ordered;
  ordered.reserve(first.size() + second.size());
  // With first = A1 A2 A3 and second = B1 the result is A1 B1 A2 A3: when the shorter list runs
  // out, the longer one continues in order.
  for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
    if (i < first.size()) ordered.push_back(first[i]);
    if (i < second.size()) ordered.push_back(second[i]);
  }
  return ordered;
}

std::optional<ResolvedAddress> numeric_address(const std::string& text) {
  ResolvedAddress address;
  unsigned char raw[16];
  // inet_pton takes only the four-part dotted form, so "12" or "1.2" are
  // looked up as names rather than read as shorthand addresses.
  if (inet_pton(AF_INET, text.c_str(), raw) == 1) {
    address.family = AF_INET;
    address.bytes.assign(raw, raw + 4);
    return address;
  }
  if (inet_pton(AF_INET6, text.c_str(), raw) == 1) {
    address.family = AF_INET6;
    address.bytes.assign(raw, raw + 16);
    return address;
  }
  return std::nullopt;
}

std::string address_text(const ResolvedAddress& address) {
  if (!well_formed(address)) return "?";
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(address.family, address.bytes.data(), text, sizeof text);
  return text;
}

socklen_t resolved_sockaddr(const ResolvedAddress& address, int port, sockaddr_storage& out) {
  std::memset(&out, 0, sizeof out);
  // The structure is zeroed before this test, so a rejected entry leaves no stale family or port
  // behind.
  if (!well_formed(address)) return 0;
  if (address.family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<std::uint16_t>(port));
    // The address bytes are already in network order and are copied as they are; only the port
    // needs htons.
    std::memcpy(&in6->sin6_addr, address.bytes.data(), 16);
    return sizeof(sockaddr_in6);
  }
  auto* in = reinterpret_cast<sockaddr_in*>(&out);
  in->sin_family = AF_INET;
  in->sin_port = htons(static_cast<std::uint16_t>(port));
  std::memcpy(&in->sin_addr, address.bytes.data(), 4);
  return sizeof(sockaddr_in);
}

}  // namespace zelbar
