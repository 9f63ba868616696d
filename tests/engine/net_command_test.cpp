// "#net": what the connection reports about its encryption and compression.
#include <gtest/gtest.h>

#include <string>

#include "support/client_fixture.h"

namespace zelbar::testing {
namespace {

class NetCommand : public ClientFixture {};

TEST_F(NetCommand, ShowsEncryptionAndCompressionAsTheConnectionReportsThem) {
  const TlsStatus tls13{true, "TLSv1.3", "TLS_AES_256_GCM_SHA384"};
  struct Case {
    NetStatistics stats;
    const char* screen;
  } cases[] = {
      {{}, "#net: TLS off\r\n#net: compression off\r\n"},
      {{tls13, false, 0, 0}, "#net: TLS on (TLSv1.3, TLS_AES_256_GCM_SHA384)\r\n#net: compression off\r\n"},
      // The share saved, rounded down: 1000 of 4000 bytes crossed the network.
      {{{}, true, 1000, 4000}, "#net: TLS off\r\n#net: compression 75% (in 1000 bytes, out 4000 bytes)\r\n"},
      {{{}, true, 1, 3}, "#net: TLS off\r\n#net: compression 66% (in 1 bytes, out 3 bytes)\r\n"},
      // Just agreed: nothing inflated yet.
      {{tls13, true, 0, 0},
       "#net: TLS on (TLSv1.3, TLS_AES_256_GCM_SHA384)\r\n#net: compression 0% (in 0 bytes, out 0 bytes)\r\n"},
      // Incompressible text grows a little: nothing was saved.
      {{{}, true, 530, 512}, "#net: TLS off\r\n#net: compression 0% (in 530 bytes, out 512 bytes)\r\n"},
      // Beyond 32 bits, as a long session through a fast link reaches.
      {{{}, true, 5000000000ULL, 20000000000ULL},
       "#net: TLS off\r\n#net: compression 75% (in 5000000000 bytes, out 20000000000 bytes)\r\n"},
  };
  for (const Case& c : cases) {
    connection.statistics_shown = c.stats;
    type("#net");
    EXPECT_EQ(screen(), c.screen);
  }
  EXPECT_EQ(sent(), "");
}

// "#net" came after "#nice" in the table, so the shorter words keep their
// old meaning and only "#ne" and longer reach it.
TEST_F(NetCommand, AbbreviationsKeepTheirMeaning) {
  type("#n");
  EXPECT_EQ(screen(), "#nice: 0\r\n");
  type("#ni");
  EXPECT_EQ(screen(), "#nice: 0\r\n");
  for (const char* word : {"#ne", "#net"}) {
    type(word);
    EXPECT_EQ(screen(), "#net: TLS off\r\n#net: compression off\r\n") << word;
  }
  type("#nett");
  EXPECT_EQ(screen(), "#unknown wendle command `nett'\r\n");
}

}  // namespace
}  // namespace zelbar::testing
