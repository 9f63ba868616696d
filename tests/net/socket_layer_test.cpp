// The socket layer over scripted system calls: queueing, would-block and
// partial sends, the events, fatal errors, and the errors of opening.
#include "net/socket_layer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "fake_socket_calls.h"
#include "recording_sink.h"
#include "support/recording_platform.h"

namespace zelbar::testing {
namespace {

// The layer is declared after the platform, sink and calls it is built from, so they exist before
// it and outlive it. Each test holds its socket in a local variable, which goes before the
// fixture's members do.
class SocketLayerTest : public ::testing::Test {
 protected:
  std::unique_ptr<Socket> open() {
    HostAddress address;
    address.ipv4 = 0x7F000001;
    return layer.open_socket(address, 4000, [this](Socket&, const char* bytes, int count) {
      // The end of the stream may arrive as a null pointer with a count of 0; it is recorded as an
      // empty string, and the receiver answers it with 0. Other deliveries get receiver_result,
      // which lets a test see that the answer is passed back.
      received.push_back(std::string(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(count)));
      return count == 0 ? 0 : receiver_result;
    });
  }
  // With fd_step at 0 the fake gives out the same descriptor each time, so next_fd is also the
  // handle of the socket just opened. at() throws if that handle is not watched.
  unsigned watched_events() { return platform.watched.at(calls.next_fd).events; }
  void would_block_once() { calls.send_steps.push_back({0, EAGAIN}); }

  RecordingPlatform platform;
  RecordingSink sink;
  FakeSocketCalls calls;
  SocketLayer layer{platform, sink, &calls};
  std::vector<std::string> received;
  int receiver_result = 1;
};

TEST_F(SocketLayerTest, OpeningConnectsAndWatchesWithoutWrite) {
  auto socket = open();
  ASSERT_FALSE(socket->error());
  EXPECT_EQ(calls.connected_port(), 4000);
  EXPECT_EQ(layer.sockets().find(calls.next_fd), socket.get());
  // Write is left out because an idle connected socket is nearly always writable, and a watch for
  // it would keep firing.
  EXPECT_EQ(watched_events(), kSocketRead | kSocketUrgent | kSocketClose);
  // Destroying the socket is what takes it out of the layer's set, ends its watch and closes the
  // descriptor.
  socket.reset();
  EXPECT_EQ(layer.sockets().size(), 0u);
  EXPECT_TRUE(platform.watched.empty());
  EXPECT_EQ(calls.closed, std::vector<int>{calls.next_fd});
}

TEST_F(SocketLayerTest, OpeningErrorsAreTexts) {
  struct Case {
    // A pointer to the member of the fake that holds a step's errno, so one loop can make any step
    // fail while the others succeed.
    int FakeSocketCalls::*stage;
    int error;
    const char* text;
  };
  // ENETDOWN reads the same at the three steps tried with it, but an errno without a text falls
  // back to one that names the call: EADDRINUSE in bind gives "bind(): unknown error".
  const Case cases[] = {
      {&FakeSocketCalls::open_errno, ENETDOWN, "Network is down"},
      {&FakeSocketCalls::open_errno, EAFNOSUPPORT, "TCP/IP support not present"},
      {&FakeSocketCalls::open_errno, EMFILE, "socket(): unknown error"},
      {&FakeSocketCalls::bind_errno, ENETDOWN, "Network is down"},
      {&FakeSocketCalls::bind_errno, EADDRINUSE, "bind(): unknown error"},
      {&FakeSocketCalls::connect_errno, ENETDOWN, "Network is down"},
      {&FakeSocketCalls::connect_errno, ENETUNREACH, "Network is unreachable"},
      {&FakeSocketCalls::connect_errno, ECONNREFUSED, "Connection refused"},
      {&FakeSocketCalls::connect_errno, EHOSTUNREACH, "No route to host"},
      {&FakeSocketCalls::connect_errno, ETIMEDOUT, "Network error: Connection timed out"},
      {&FakeSocketCalls::connect_errno, EADDRNOTAVAIL, "connect(): unknown error"},
      {&FakeSocketCalls::nonblocking_errno, EBADF, "WSAAsyncSelect(): unknown error"},
  };
  for (const Case& c : cases) {
    FakeSocketCalls failing;
    failing.*c.stage = c.error;
    SocketLayer failing_layer(platform, sink, &failing);
    auto socket = failing_layer.open_socket(HostAddress{}, 23, nullptr);
    // An assertion, not an expectation, since the next line dereferences the error.
    ASSERT_TRUE(socket->error()) << c.text;
    EXPECT_EQ(*socket->error(), c.text);
    EXPECT_EQ(failing_layer.sockets().size(), 0u) << c.text;
    // The descriptor is closed once, whatever step failed after creating it.
    EXPECT_EQ(failing.closed.size(), c.stage == &FakeSocketCalls::open_errno ? 0u : 1u) << c.text;
  }
  EXPECT_TRUE(platform.watched.empty());
}

TEST_F(SocketLayerTest, WouldBlockQueuesIn512ByteBuffers) {
  auto socket = open();
  would_block_once();
  // One send is tried and refused, so all 1300 bytes are queued: two full buffers of 512 and a
  // last one of 276.
  socket->write(std::string(1300, 'x').data(), 1300);
  EXPECT_EQ(socket->queued_lengths(), (std::vector<int>{512, 512, 276}));
  EXPECT_FALSE(socket->writable());
  EXPECT_TRUE(watched_events() & kSocketWrite);
  // Not writable: the next write only fills the tail buffer.
  socket->write(std::string(100, 'y').data(), 100);
  // The tail grows from 276 to 376 instead of a new buffer being started, and the send count below
  // stays at 1 because no new attempt is made before a write event.
  EXPECT_EQ(socket->queued_lengths(), (std::vector<int>{512, 512, 376}));
  EXPECT_EQ(calls.send_calls, 1);
}

TEST_F(SocketLayerTest, PartialSendContinuesAtTheWriteEvent) {
  auto socket = open();
  std::string data;
  for (int i = 0; i < 600; ++i) data.push_back(static_cast<char>('a' + i % 26));
  // The first send takes 200 bytes and the next one blocks, so the socket keeps sending after a
  // partial success until it is refused.
  calls.send_steps.push_back({200, 0});
  would_block_once();
  socket->write(data.data(), data.size());
  // The lengths are those of the buffers as filled, 512 and 88 for 600 bytes. The 200 already sent
  // are not taken off the first one but counted by the head position.
  EXPECT_EQ(socket->queued_lengths(), (std::vector<int>{512, 88}));
  EXPECT_EQ(socket->head_position(), 200);
  EXPECT_EQ(calls.sent, data.substr(0, 200));

  // No scripted steps are left, so the fake now takes everything: the remaining 312 bytes of the
  // first buffer, then the 88. With the queue empty the write watch is dropped again.
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetWrite), 1);
  EXPECT_EQ(calls.sent, data);
  EXPECT_TRUE(socket->queued_lengths().empty());
  EXPECT_TRUE(socket->writable());
  EXPECT_EQ(watched_events() & kSocketWrite, 0u);
}

TEST_F(SocketLayerTest, SendFailuresAreFatal) {
  struct Case {
    FakeSocketCalls::SendStep step;
    const char* text;
  };
  // A reset and a broken pipe give the same text. A send that returns 0 sets no errno, yet it
  // counts as a failure too, with the fallback text.
  const Case cases[] = {
      {{0, ECONNRESET}, "Network error: Connection reset by peer"},
      {{0, EPIPE}, "Network error: Connection reset by peer"},
      {{0, 0}, "Unknown network error"},  // a send of no bytes
  };
  for (const Case& c : cases) {
    RecordingSink fresh_sink;
    FakeSocketCalls fresh_calls;
    SocketLayer fresh_layer(platform, fresh_sink, &fresh_calls);
    auto socket = fresh_layer.open_socket(HostAddress{}, 23, [](Socket&, const char*, int) { return 1; });
    fresh_calls.send_steps.push_back(c.step);
    socket->write("abc", 3);
    EXPECT_EQ(fresh_sink.fatal_errors, std::vector<std::string>{c.text});
    // Nothing more happens on a failed socket.
    EXPECT_EQ(platform.watched.count(fresh_calls.next_fd), 0u);
    // The failed socket ignores this write: the count stays at the one send that failed.
    socket->write("def", 3);
    EXPECT_EQ(fresh_calls.send_calls, 1);
  }
}

TEST_F(SocketLayerTest, ReadEventsReachTheReceiverInBuffersOf512) {
  auto socket = open();
  calls.receive_steps.push_back({std::string(512, 'r'), 0});
  calls.receive_steps.push_back({std::string(188, 's'), 0});
  calls.receive_steps.push_back({"later", 0});
  receiver_result = 7;
  // A full buffer is followed by another read; a short one ends the event.
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetRead), 7);
  // The 512 bytes fill the buffer and cause a second read; the 188 do not, so "later" stays unread
  // until the next event. The 7 returned is the receiver's own answer.
  EXPECT_EQ(received, (std::vector<std::string>{std::string(512, 'r'), std::string(188, 's')}));
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetRead), 7);
  EXPECT_EQ(received.back(), "later");

  // Nothing there after all: quietly nothing.
  received.clear();
  // The script is empty, so the read would block. The receiver is not called, and the result is 1
  // rather than its 7.
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetRead), 1);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(sink.fatal_errors.empty());
}

TEST_F(SocketLayerTest, OneReadEventTakesABoundedNumberOfBuffers) {
  auto socket = open();
  // Four more full buffers than one event may take, so that only the limit can end the reading,
  // not a short read or an empty script.
  for (int i = 0; i < kReadsPerEvent + 4; ++i) calls.receive_steps.push_back({std::string(512, 'f'), 0});
  layer.select_result(calls.next_fd, kNetRead);
  EXPECT_EQ(received.size(), static_cast<std::size_t>(kReadsPerEvent));
  // A full buffer followed by the end of the stream: the receiver hears both.
  calls.receive_steps.clear();
  calls.receive_steps.push_back({std::string(512, 'g'), 0});
  calls.receive_steps.push_back({"", 0});
  received.clear();
  // The 0 is the receiver's answer to the empty delivery, which comes after the full buffer within
  // the same event.
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetRead), 0);
  EXPECT_EQ(received, (std::vector<std::string>{std::string(512, 'g'), ""}));
}

TEST_F(SocketLayerTest, UnknownHandleIsIgnored) {
  auto socket = open();
  calls.receive_steps.push_back({"data", 0});
  // An event can name a handle that the layer does not hold; it answers 1 and makes no receive
  // call, although data is waiting on the real socket.
  EXPECT_EQ(layer.select_result(calls.next_fd + 1, kNetRead), 1);
  EXPECT_EQ(layer.select_result(calls.next_fd + 1, kNetClose), 1);
  EXPECT_EQ(calls.receive_calls, 0);
  EXPECT_TRUE(received.empty());
}

TEST_F(SocketLayerTest, PeerCloseEndsTheConnection) {
  // From a read of no bytes, and from the close event; through the
  // platform's watch the sink hears of it.
  for (bool by_read : {true, false}) {
    received.clear();
    sink.closes = 0;
    // The socket lives for one pass only, so its watch is gone before the next pass opens another
    // on the same descriptor.
    auto socket = open();
    if (by_read) calls.receive_steps.push_back({"", 0});
    unsigned event = by_read ? kSocketRead : kSocketClose;
    // Copied out of the map, because handling the close may remove the watch and with it the
    // stored handler.
    auto handler = platform.watched.at(calls.next_fd).handler;
    handler(event);
    EXPECT_EQ(received, std::vector<std::string>{""});
    EXPECT_EQ(sink.closes, 1);
  }
}

TEST_F(SocketLayerTest, EventErrorsAndReadErrorsAreFatal) {
  auto socket = open();
  // The upper 16 bits of the event word carry the error code and the lower ones the event: 10061
  // is a refused connection, reported without a read.
  EXPECT_EQ(layer.select_result(calls.next_fd, (10061u << 16) | kNetRead), 1);
  EXPECT_EQ(sink.fatal_errors, std::vector<std::string>{"Network error: Connection refused"});

  // The read error gets a layer and a sink of its own, since the first socket has already failed
  // and its sink already holds an error.
  auto other_sink = RecordingSink();
  FakeSocketCalls other_calls;
  SocketLayer other(platform, other_sink, &other_calls);
  auto reading = other.open_socket(HostAddress{}, 23, [](Socket&, const char*, int) { return 1; });
  other_calls.receive_steps.push_back({"", ETIMEDOUT});
  other.select_result(other_calls.next_fd, kNetRead);
  EXPECT_EQ(other_sink.fatal_errors, std::vector<std::string>{"Network error: Connection timed out"});
}

TEST_F(SocketLayerTest, UrgentData) {
  auto socket = open();
  calls.urgent_steps.push_back({"!", 0});
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetUrgent), 1);
  EXPECT_EQ(received, std::vector<std::string>{"!"});
  // Readiness without the byte: not an error.
  calls.urgent_steps.push_back({"", EINVAL});
  // The fake still has ordinary reads apart from urgent ones, so this EINVAL can only come from
  // the urgent read, where it is ignored and the result is 1.
  EXPECT_EQ(layer.select_result(calls.next_fd, kNetUrgent), 1);
  EXPECT_TRUE(sink.fatal_errors.empty());
  // No bytes from an urgent read is a fatal error with a fixed text, unlike in an ordinary read,
  // where it means the end of the stream.
  calls.urgent_steps.push_back({"", 0});
  layer.select_result(calls.next_fd, kNetUrgent);
  EXPECT_EQ(sink.fatal_errors, std::vector<std::string>{"Internal networking trouble"});
}

TEST(SocketSetTest, AddKeepsTheFirstOfAHandle) {
  RecordingPlatform platform;
  RecordingSink sink;
  FakeSocketCalls calls;
  SocketLayer layer(platform, sink, &calls);
  auto first = layer.open_socket(HostAddress{}, 23, nullptr);
  SocketSet set;
  EXPECT_EQ(set.add(first.get()), first.get());
  auto second = layer.open_socket(HostAddress{}, 23, nullptr);  // same fake handle
  // add returns the socket that the set holds afterwards: for a handle already present that is the
  // earlier one, and the new one is not stored.
  EXPECT_EQ(set.add(second.get()), first.get());
  EXPECT_EQ(set.size(), 1u);
  // Removal only forgets the pointer; the socket still belongs to first, which is why its handle
  // can be asked for again below.
  set.remove(first->handle());
  EXPECT_EQ(set.find(first->handle()), nullptr);
}

}  // namespace
}  // namespace zelbar::testing
