// Name lookup and the network error texts.
#include "net/host_address.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "fake_socket_calls.h"
#include "net/network_errors.h"

namespace zelbar::testing {
namespace {

ResolvedAddress v4(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
  return {AF_INET, {a, b, c, d}};
}

ResolvedAddress v6_loopback() {
  ResolvedAddress address{AF_INET6, std::vector<unsigned char>(16, 0)};
  address.bytes[15] = 1;
  return address;
}

TEST(LookupHostTest, DottedAddressNeedsNoResolver) {
  FakeSocketCalls calls;
  std::string canonical;
  HostAddress host = lookup_host(calls, "127.0.0.1", canonical);
  EXPECT_FALSE(host.error);
  EXPECT_EQ(host.family, AF_INET);
  EXPECT_EQ(host.ipv4, 0x7F000001u);
  EXPECT_EQ(canonical, "127.0.0.1");
  EXPECT_TRUE(calls.resolved_names.empty());
  // Shorthand forms are names.
  lookup_host(calls, "127.1", canonical);
  EXPECT_EQ(calls.resolved_names, std::vector<std::string>{"127.1"});
}

TEST(LookupHostTest, PrefersIpv4AndFallsBackToIpv6) {
  FakeSocketCalls calls;
  calls.resolve_result.canonical_name = "mud.example.org";
  calls.resolve_result.addresses = {v6_loopback(), v4(10, 1, 2, 3), v4(10, 9, 9, 9)};
  std::string canonical;
  HostAddress host = lookup_host(calls, "mud", canonical);
  EXPECT_EQ(host.family, AF_INET);
  EXPECT_EQ(host.ipv4, 0x0A010203u);
  EXPECT_EQ(canonical, "mud.example.org");

  calls.resolve_result.addresses = {v6_loopback()};
  calls.resolve_result.canonical_name.clear();
  host = lookup_host(calls, "mud6", canonical);
  EXPECT_FALSE(host.error);
  EXPECT_EQ(host.family, AF_INET6);
  EXPECT_EQ(host.ipv6[15], 1);
  EXPECT_EQ(canonical, "mud6");
}

TEST(LookupHostTest, ResolverErrors) {
  struct Case {
    int gai_error;
    int system_errno;
    const char* text;
  };
  const Case cases[] = {
      {EAI_NONAME, 0, "Host does not exist"},
      {EAI_AGAIN, 0, "Host not found"},
      {EAI_SYSTEM, ENETDOWN, "Network is down"},
      {EAI_SYSTEM, EIO, "gethostbyname: unknown error"},
      {EAI_FAIL, 0, "gethostbyname: unknown error"},
      {0, 0, "Host does not exist"},  // resolved, but to no usable address
  };
  for (const Case& c : cases) {
    FakeSocketCalls calls;
    calls.resolve_result.gai_error = c.gai_error;
    calls.resolve_result.system_errno = c.system_errno;
    std::string canonical = "unchanged";
    HostAddress host = lookup_host(calls, "nowhere", canonical);
    ASSERT_TRUE(host.error) << c.text;
    EXPECT_EQ(*host.error, c.text);
    EXPECT_EQ(canonical, "unchanged");
  }
}

TEST(LookupHostTest, ResolvesLocalhostForReal) {
  PosixSocketCalls calls;
  std::string canonical;
  HostAddress host = lookup_host(calls, "localhost", canonical);
  ASSERT_FALSE(host.error) << *host.error;
  EXPECT_FALSE(canonical.empty());
  if (host.family == AF_INET) {
    EXPECT_EQ(host.ipv4 >> 24, 127u);
  }
}

TEST(NetworkErrorsTest, CodesAndErrnoValues) {
  EXPECT_EQ(network_error_text(10054), "Network error: Connection reset by peer");
  EXPECT_EQ(network_error_text(10101), "Network error: Graceful shutdown in progress");
  EXPECT_EQ(network_error_text(10004), "Network error: Interrupted function call");
  EXPECT_EQ(network_error_text(0), "Unknown network error");
  EXPECT_EQ(network_error_text(10059), "Unknown network error");
  EXPECT_EQ(network_error_code(ECONNREFUSED), 10061);
  EXPECT_EQ(network_error_code(EWOULDBLOCK), 10035);
  EXPECT_EQ(network_error_code(EHOSTUNREACH), 10065);
  EXPECT_EQ(network_error_code(ENOENT), 0);
  EXPECT_EQ(network_errno_text(ENOENT), "Unknown network error");
}

}  // namespace
}  // namespace zelbar::testing
