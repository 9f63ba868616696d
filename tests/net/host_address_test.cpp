// The texts of a failed name lookup and of the network errors.
#include "net/host_address.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "net/network_errors.h"

namespace zelbar::testing {
namespace {

TEST(LookupErrorTest, ResolverErrorsHaveTheirTexts) {
  struct Case {
    int gai_error;
    int system_errno;
    const char* text;
  };
  // Only the EAI_SYSTEM rows carry an errno, and there it picks the text: ENETDOWN has one of its
  // own, while EIO falls back to the same text as EAI_FAIL.
  const Case cases[] = {
      {EAI_NONAME, 0, "Host does not exist"},
      {EAI_AGAIN, 0, "Host not found"},
      {EAI_SYSTEM, ENETDOWN, "Network is down"},
      {EAI_SYSTEM, EIO, "gethostbyname: unknown error"},
      {EAI_FAIL, 0, "gethostbyname: unknown error"},
  };
  for (const Case& c : cases) {
    ResolveResult result;
    result.gai_error = c.gai_error;
    result.system_errno = c.system_errno;
    EXPECT_EQ(lookup_error_text(result), c.text) << c.gai_error;
  }
}

// Network errors are numbered as in Winsock, so an errno is first turned into such a code and the
// code into a text: ECONNREFUSED becomes 10061.
TEST(NetworkErrorsTest, CodesAndErrnoValues) {
  EXPECT_EQ(network_error_text(10054), "Network error: Connection reset by peer");
  EXPECT_EQ(network_error_text(10101), "Network error: Graceful shutdown in progress");
  EXPECT_EQ(network_error_text(10004), "Network error: Interrupted function call");
  EXPECT_EQ(network_error_text(0), "Unknown network error");
  EXPECT_EQ(network_error_text(10059), "Unknown network error");
  EXPECT_EQ(network_error_code(ECONNREFUSED), 10061);
  EXPECT_EQ(network_error_code(EWOULDBLOCK), 10035);
  EXPECT_EQ(network_error_code(EHOSTUNREACH), 10065);
  // An errno without a counterpart becomes 0, whose text is the fallback, so the errno variant
  // below gives that too.
  EXPECT_EQ(network_error_code(ENOENT), 0);
  EXPECT_EQ(network_errno_text(ENOENT), "Unknown network error");
}

}  // namespace
}  // namespace zelbar::testing
