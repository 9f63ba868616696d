// Opening connections: the order of the addresses, the staggered attempts
// over scripted calls (the first to connect wins, the rest are closed), the
// timeout, cancel, and the lookup on its worker thread over real sockets.
#include "net/connector.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <gtest/gtest.h>

#include "fake_socket_calls.h"
#include "loopback.h"
#include "net/address_order.h"
#include "support/recording_platform.h"

namespace zelbar::testing {
namespace {

// Only for literals that numeric_address() accepts: the result is dereferenced unchecked.
ResolvedAddress address(const char* text) { return *numeric_address(text); }

std::vector<std::string> texts(const std::vector<ResolvedAddress>& addresses) {
  std::vector<std::string> out;
  for (const ResolvedAddress& a : addresses) out.push_back(address_text(a));
  return out;
}

TEST(AddressOrder, FamiliesInterleaveFromTheFirstAddressesFamily) {
  struct Case {
    std::vector<const char*> resolved;
    std::vector<std::string> tried;
  };
  // The first case has three IPv6 and two IPv4 addresses: they alternate from ::1 on, and when
  // IPv4 runs out ::3 simply follows.
  const Case cases[] = {
      {{"::1", "::2", "::3", "10.0.0.1", "10.0.0.2"}, {"::1", "10.0.0.1", "::2", "10.0.0.2", "::3"}},
      {{"10.0.0.1", "10.0.0.2", "::1"}, {"10.0.0.1", "::1", "10.0.0.2"}},
      {{"10.0.0.1", "10.0.0.1", "::1", "::1"}, {"10.0.0.1", "::1"}},  // duplicates dropped
      {{"::1"}, {"::1"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<ResolvedAddress> resolved;
    for (const char* text : c.resolved) resolved.push_back(address(text));
    EXPECT_EQ(texts(interleave_address_families(resolved)), c.tried) << c.resolved.size();
  }
  // An IPv4 address is four bytes long, so one with two bytes is left out of the order.
  ResolvedAddress broken;
  broken.family = AF_INET;
  broken.bytes = {1, 2};
  EXPECT_TRUE(interleave_address_families({broken}).empty());
}

// The C library's older parsers would read "12" and "1.2" as shortened IPv4 addresses; here such
// texts do not count as numeric.
TEST(AddressOrder, OnlyWholeNumericAddressesSkipTheLookup) {
  EXPECT_TRUE(numeric_address("127.0.0.1"));
  EXPECT_TRUE(numeric_address("::1"));
  EXPECT_FALSE(numeric_address("12"));
  EXPECT_FALSE(numeric_address("1.2"));
  EXPECT_FALSE(numeric_address("mume.org"));
}

// Resolves the test names without a network: "dual.test" has an IPv6 and
// an IPv4 loopback address, in that order.
ResolveResult test_resolve(const std::string& name) {
  ResolveResult result;
  if (name == "dual.test") {
    result.canonical_name = "dual.example";
    result.addresses = {address("::1"), address("127.0.0.1")};
  } else if (name == "four.test") {
    result.addresses = {address("::1"), address("::2"), address("10.0.0.1"), address("10.0.0.2")};
  } else {
    result.gai_error = EAI_NONAME;
  }
  return result;
}

class ConnectorTest : public ::testing::Test {
 protected:
  ConnectorTest() {
    // Each socket gets its own descriptor, counting from 42, and connects stay pending until
    // ready() settles them.
    calls.fd_step = 1;
    calls.connect_pending = true;
  }
  void start(const std::string& host, int timeout = 30) {
    ConnectRequest request;
    request.host = host;
    request.port = 4000;
    request.timeout_seconds = timeout;
    connector.start(
        request, [this](std::string_view text) { messages += text; },
        [this](ConnectOutcome o) { outcomes.push_back(std::move(o)); });
  }
  // Runs posted work until the lookup's answer has come back.
  void wait_for_lookup() {
    // The lookup runs on a real thread that the fake clock cannot hurry, hence the short sleeps,
    // about one second in all. A failed lookup starts no attempt, so an outcome ends the wait too.
    for (int i = 0; i < 500 && calls.started_connects.empty() && outcomes.empty(); ++i) {
      platform.run_posted();
      if (calls.started_connects.empty() && outcomes.empty()) ::usleep(2000);
    }
  }
  void advance(int ms) {
    platform.ticks += ms;
    connector.tick();
    platform.run_posted();
  }
  void ready(int fd, int error) {
    // The outcome is scripted before the handler runs, because that is when the connector asks for
    // it.
    calls.connect_outcomes[fd] = error;
    // A copy, since the connector stops watching a settled descriptor and that may remove the
    // entry while its handler runs.
    auto handler = platform.watched.at(fd).handler;
    handler(kSocketWrite);
    platform.run_posted();
  }

  // The connector uses the platform and the calls, so they are declared first and outlive it.
  RecordingPlatform platform;
  FakeSocketCalls calls;
  Connector connector{platform, calls, test_resolve};
  std::string messages;
  std::vector<ConnectOutcome> outcomes;
};

TEST_F(ConnectorTest, AttemptsStartEvery250MsAndTheFirstToConnectWins) {
  start("four.test");
  wait_for_lookup();
  EXPECT_EQ(calls.started_connects, std::vector<int>{42});
  EXPECT_EQ(messages, "#connecting to four.test (::1) port 4000...\r\n");
  // Steps of 249 and then 1 pin the stagger to exactly 250 ms.
  advance(249);
  EXPECT_EQ(calls.started_connects.size(), 1u);
  advance(1);
  EXPECT_EQ(calls.started_connects, (std::vector<int>{42, 43}));
  advance(250);
  EXPECT_EQ(calls.opened_families, (std::vector<int>{AF_INET6, AF_INET, AF_INET6}));
  // The second attempt connects: the others are closed, the fourth never starts.
  ready(43, 0);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].fd, 43);
  EXPECT_FALSE(outcomes[0].error);
  EXPECT_EQ(address_text(outcomes[0].address), "10.0.0.1");
  EXPECT_EQ(outcomes[0].canonical_host, "four.test");
  // 43 is not in the list: the winner's descriptor now belongs to whoever takes the outcome.
  EXPECT_EQ(calls.closed, (std::vector<int>{42, 44}));
  EXPECT_TRUE(platform.watched.empty());
  advance(1000);
  EXPECT_EQ(calls.started_connects.size(), 3u);
  EXPECT_FALSE(connector.active());
}

TEST_F(ConnectorTest, AFailedAttemptStartsTheNextAtOnceAndTheLastFailureIsTheAnswer) {
  start("four.test");
  wait_for_lookup();
  // No advance() is made in this test, so only the failure can have started the next attempt.
  ready(42, ECONNREFUSED);
  EXPECT_EQ(calls.started_connects, (std::vector<int>{42, 43}));
  ready(43, ENETUNREACH);
  ready(44, ECONNREFUSED);
  // Three attempts have failed, but 45 is still pending, so there is no answer yet.
  ASSERT_TRUE(outcomes.empty());
  ready(45, EHOSTUNREACH);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].fd, -1);
  EXPECT_EQ(outcomes[0].error, "No route to host");
  EXPECT_EQ(calls.closed, (std::vector<int>{42, 43, 44, 45}));
}

TEST_F(ConnectorTest, TheTimeoutEndsTheOpeningAndClosesEveryAttempt) {
  start("four.test", 2);
  wait_for_lookup();
  // The attempts start at 0, 250, 500 and 750 ms. One second is gone after the loop, and the next
  // brings it to the two-second limit, counted from the start of the opening and not from the last
  // attempt.
  for (int i = 0; i < 4; ++i) advance(250);
  ASSERT_TRUE(outcomes.empty());
  advance(1000);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].error, "Network error: Connection timed out");
  EXPECT_EQ(calls.closed, (std::vector<int>{42, 43, 44, 45}));
  EXPECT_TRUE(platform.watched.empty());
}

TEST_F(ConnectorTest, CancelClosesEverythingAndReportsNothing) {
  start("four.test");
  wait_for_lookup();
  advance(250);
  // The first attempt's success is already posted when the user cancels.
  calls.connect_outcomes[42] = 0;
  // Called directly, because ready() would also run the posted outcome before cancel() gets its
  // turn.
  platform.watched.at(42).handler(kSocketWrite);
  connector.cancel();
  platform.run_posted();
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(calls.closed, (std::vector<int>{43}));  // 42 had won: its owner would have closed it
  EXPECT_TRUE(platform.watched.empty());
  // A minute is past the default limit of 30 seconds, so no late timeout is reported either.
  advance(60000);
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(ConnectorTest, LookupFailuresAndNumericAddresses) {
  start("nowhere.test");
  wait_for_lookup();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].error, "Host does not exist");
  EXPECT_EQ(messages, "");
  // A numeric address starts its attempt at once, without a lookup, but
  // reports only from the loop.
  outcomes.clear();
  // The connect now succeeds within start(), the case where an outcome could come too early.
  calls.connect_pending = false;
  start("10.1.2.3");
  EXPECT_EQ(calls.started_connects.size(), 1u);
  EXPECT_TRUE(outcomes.empty());
  platform.run_posted();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].error);
  EXPECT_EQ(outcomes[0].canonical_host, "10.1.2.3");
}

TEST(ConnectorLoopback, ANameWithIpv6AndIpv4ConnectsOverIpv4WhenOnlyIpv4Listens) {
  RecordingPlatform platform;
  PosixSocketCalls calls;
  Connector connector(platform, calls, test_resolve);
  LoopbackListener listener;  // IPv4 only
  std::string messages;
  std::vector<ConnectOutcome> outcomes;
  ConnectRequest request{"dual.test", listener.port(), 5};
  connector.start(
      request, [&](std::string_view text) { messages += text; },
      [&](ConnectOutcome o) { outcomes.push_back(std::move(o)); });
  // The condition is evaluated on every pass of up to 10 ms, so it also moves the fake clock by
  // that much and gives the connector its ticks.
  ASSERT_TRUE(pump_until(platform, [&] {
    platform.ticks += 10;
    connector.tick();
    return !outcomes.empty();
  }, 5000));
  ASSERT_FALSE(outcomes[0].error) << *outcomes[0].error;
  EXPECT_EQ(address_text(outcomes[0].address), "127.0.0.1");
  EXPECT_EQ(outcomes[0].canonical_host, "dual.example");
  std::string port = std::to_string(listener.port());
  EXPECT_EQ(messages, "#connecting to dual.test (::1) port " + port + "...\r\n#connecting to dual.test (127.0.0.1) port " +
                          port + "...\r\n");
  EXPECT_TRUE(listener.accept_client());
  // The outcome handed the open descriptor over, so the test has to close it.
  calls.close(outcomes[0].fd);
}

}  // namespace
}  // namespace zelbar::testing
