// The Telnet and raw back-ends over real loopback connections, and the
// back-end table.
#include <gtest/gtest.h>

#include "fake_socket_calls.h"
#include "loopback.h"
#include "net/backend_table.h"
#include "net/raw_backend.h"
#include "net/telnet_backend.h"
#include "recording_sink.h"
#include "settings/session_config.h"

namespace zelbar::testing {
namespace {

// The platform and the sink are declared before the socket layer, which is built on both and so is
// destroyed first.
class BackendTest : public ::testing::Test {
 protected:
  // The wait ends on success or failure, so a refused opening shows its text at once instead of
  // running into the time limit. This serves one opening per test: an opened_host left from an
  // earlier one would end the wait immediately.
  template <typename Backend>
  void connect(Backend& backend) {
    backend.open("127.0.0.1", listener.port());
    ASSERT_TRUE(pump_until(platform, [&] { return !sink.opened_host.empty() || !sink.failures.empty(); }));
    ASSERT_TRUE(sink.failures.empty()) << sink.failures[0];
    EXPECT_EQ(sink.opened_host, "127.0.0.1");
    // The kernel completes the TCP handshake from the listen queue, so the opening can be reported
    // before the server accepts.
    ASSERT_TRUE(listener.accept_client());
  }
  // The opening's failure text.
  template <typename Backend>
  std::string open_failure(Backend& backend, const std::string& host, int port) {
    // Old failures are cleared so that the text returned belongs to this opening. opened_host is
    // kept, so the helper suits only a sink that has seen no success.
    sink.failures.clear();
    backend.open(host, port);
    if (!pump_until(platform, [&] { return !sink.failures.empty() || !sink.opened_host.empty(); })) return "(no outcome)";
    return sink.failures.empty() ? "(opened)" : sink.failures[0];
  }
  bool pump_until_engine_has(std::size_t count) {
    return pump_until(platform, [&] { return sink.engine.size() >= count; });
  }

  SessionConfig config;
  RecordingPlatform platform;
  RecordingSink sink;
  SocketLayer sockets{platform, sink};
  LoopbackListener listener;
};

TEST_F(BackendTest, TelnetOpensWithItsOffersWhenNotPassive) {
  // With the default left alone, as in TelnetRoundTrip, the client's first bytes are an answer to
  // the server and no offers precede it.
  config.LdiscTerm = 0;
  TelnetBackend telnet(sockets, config, sink);
  connect(telnet);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"configured discipline", "opened"}));
  EXPECT_EQ(sink.messages, "#connecting to 127.0.0.1 (127.0.0.1) port " + std::to_string(listener.port()) + "...\r\n");
  EXPECT_EQ(listener.receive_at_least(21),
            "\xff\xfb\x1f\xff\xfb\x20\xff\xfb\x18\xff\xfb\x27\xff\xfd\x01\xff\xfb\x03\xff\xfd\x03");
}

TEST_F(BackendTest, TelnetRoundTrip) {
  TelnetBackend telnet(sockets, config, sink);
  connect(telnet);
  sink.size = {132, 50};
  listener.send("\xff\xfd\x1fWelcome\r\n");
  ASSERT_TRUE(pump_until_engine_has(9));
  EXPECT_EQ(sink.engine, "Welcome\r\n");
  // The command is taken out of the text and answered with the size set above: 132 is 0x0084 and
  // 50 is 0x0032. The zero bytes need the explicit length of 12, since a plain literal would end
  // at the first one.
  EXPECT_EQ(listener.receive_at_least(12), std::string("\xff\xfb\x1f\xff\xfa\x1f\x00\x84\x00\x32\xff\xf0", 12));
  telnet.send("say hi\r\xff", 8);
  // Eight bytes become ten: the return gains a line feed and 0xff is doubled, as a single one
  // would start a command.
  EXPECT_EQ(listener.receive_at_least(10), "say hi\r\n\xff\xff");
  sink.size = {100, 40};
  telnet.size();
  EXPECT_EQ(listener.receive_at_least(9), std::string("\xff\xfa\x1f\x00\x64\x00\x28\xff\xf0", 9));
}

TEST_F(BackendTest, ReceivingIsChunkedAndFlushedPerChunk) {
  TelnetBackend telnet(sockets, config, sink);
  connect(telnet);
  listener.send(std::string(3000, 'm'));
  ASSERT_TRUE(pump_until_engine_has(3000));
  // 3000 bytes in chunks of at most 512 need six, five full ones and one of 440. The stream may
  // arrive in smaller pieces, so more are allowed.
  ASSERT_GE(sink.flushed_at.size(), 6u);
  // flushed_at holds the running total at each flush, so the difference of neighbours is the
  // chunk's size, for example 1024 - 512.
  for (std::size_t i = 0; i < sink.flushed_at.size(); ++i)
    EXPECT_LE(sink.flushed_at[i] - (i ? sink.flushed_at[i - 1] : 0), 512u);
}

TEST_F(BackendTest, TelnetPeerCloseEndsTheConnection) {
  TelnetBackend telnet(sockets, config, sink);
  connect(telnet);
  listener.send("bye\n");
  listener.close_client();
  ASSERT_TRUE(pump_until(platform, [&] { return sink.closes > 0; }));
  EXPECT_EQ(sink.engine, "bye\n");
  EXPECT_EQ(sink.closes, 1);
  EXPECT_FALSE(telnet.connected());
  EXPECT_EQ(sockets.sockets().size(), 0u);
  EXPECT_TRUE(platform.watched.empty());
  // Without a connection nothing is sent and nothing fails.
  telnet.send("x", 1);
  telnet.size();
  telnet.special(kSpecialEraseLine);
  EXPECT_TRUE(sink.fatal_errors.empty());
}

TEST_F(BackendTest, SetUpErrorsAreReportedUnchanged) {
  TelnetBackend telnet(sockets, config, sink);
  EXPECT_EQ(open_failure(telnet, "127.0.0.1", unused_loopback_port()), "Connection refused");
  EXPECT_FALSE(telnet.connected());
  RawBackend raw(sockets, config, sink);
  EXPECT_EQ(open_failure(raw, "127.0.0.1", unused_loopback_port()), "Connection refused");
  // The .invalid domain is reserved and never resolves, so this failure comes from the lookup and
  // the port plays no part.
  EXPECT_EQ(open_failure(raw, "no-such-host.invalid", 23), "Host does not exist");
  // No discipline was selected.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"failed", "failed", "failed"}));
}

TEST(BackendPortTest, NegativePortMeansTelnetsPort) {
  RecordingPlatform platform;
  RecordingSink sink;
  FakeSocketCalls calls;
  SocketLayer sockets(platform, sink, &calls);
  SessionConfig config;
  TelnetBackend telnet(sockets, config, sink);
  // A numeric address needs no lookup, so the connect call is made inside open() and can be
  // examined without pumping.
  telnet.open("10.0.0.1", -1);
  EXPECT_EQ(calls.connected_port(), 23);
  RawBackend raw(sockets, config, sink);
  // The fake hands out next_fd unchanged while fd_step is 0, so the second socket needs a number
  // other than telnet's 42.
  calls.next_fd = 43;
  raw.open("10.0.0.1", -5);
  EXPECT_EQ(calls.connected_port(), 23);
}

TEST_F(BackendTest, RawPassesBytesUnchangedBothWays) {
  RawBackend raw(sockets, config, sink);
  connect(raw);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"configured discipline", "opened"}));
  raw.send("a\r\xff\n", 4);
  EXPECT_EQ(listener.receive_at_least(4), "a\r\xff\n");
  listener.send("text\r\n\xff\xfb\x01");
  ASSERT_TRUE(pump_until(platform, [&] { return sink.screen.size() >= 9; }));
  EXPECT_EQ(sink.screen, "text\r\n\xff\xfb\x01");
  EXPECT_TRUE(sink.engine.empty());
  EXPECT_EQ(listener.receive(100), "");  // no negotiation answered
  listener.close_client();
  ASSERT_TRUE(pump_until(platform, [&] { return sink.closes > 0; }));
  EXPECT_FALSE(raw.connected());
}

TEST(BackendTableTest, ProtocolNumbers) {
  RecordingPlatform platform;
  RecordingSink sink;
  SocketLayer sockets(platform, sink);
  SessionConfig config;
  auto telnet = make_connection_backend(1, sockets, config, sink);
  auto raw = make_connection_backend(0, sockets, config, sink);
  EXPECT_NE(dynamic_cast<TelnetBackend*>(telnet.get()), nullptr);
  EXPECT_NE(dynamic_cast<RawBackend*>(raw.get()), nullptr);
  EXPECT_EQ(make_connection_backend(2, sockets, config, sink), nullptr);
  EXPECT_EQ(make_connection_backend(-1, sockets, config, sink), nullptr);
  EXPECT_EQ(kUnsupportedProtocolText, "Unsupported protocol number found");
}

}  // namespace
}  // namespace zelbar::testing

namespace zelbar::testing {
namespace {

// A server that takes the connection but never answers the TLS handshake
// cannot hold the opening beyond the connect timeout.
TEST_F(BackendTest, TheConnectTimeoutBoundsATlsHandshakeThatNeverEnds) {
  config.UseTLS = 1;
  config.ConnectTimeout = 3;
  TelnetBackend telnet(sockets, config, sink);
  // connect() would not do here: it waits for an opening or a failure, and neither comes until the
  // clock is moved.
  telnet.open("127.0.0.1", listener.port());
  ASSERT_TRUE(listener.accept_client());
  pump_until(platform, [&] { return false; }, 200);
  EXPECT_TRUE(sink.failures.empty());
  // Three seconds pass on the platform's own clock, in milliseconds. tick() then finds the limit
  // reached, and run_posted() runs what was queued for the loop.
  platform.ticks += 3000;
  telnet.tick();
  platform.run_posted();
  EXPECT_EQ(sink.failures, std::vector<std::string>{"Network error: Connection timed out"});
  EXPECT_FALSE(telnet.connected());
  EXPECT_TRUE(platform.watched.empty());
}

}  // namespace
}  // namespace zelbar::testing
