// The socket layer: sockets that a Connector has opened (see connector.h), a
// send queue that never blocks the main loop, and event-driven receiving.
// The platform watches each open socket's descriptor and hands its events
// to select_result. Errors while opening are texts; errors once the
// connection runs are fatal.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "links/connection_sink.h"
#include "net/connector.h"
#include "net/host_address.h"
#include "net/socket_calls.h"
#include "platform/platform.h"

namespace zelbar {

class Socket;
class SocketLayer;

// Called with the received bytes; count 0 means the peer closed. Returns 0
// when the connection is finished, otherwise 1.
using SocketReceiver = std::function<int(Socket& socket, const char* bytes, int count)>;

// The event word of select_result: the event in the low 16 bits, an error
// code in the high 16 bits.
enum NetworkEventCode : unsigned {
  kNetRead = 1,
  kNetWrite = 2,
  kNetUrgent = 4,
  kNetClose = 32,
};

inline constexpr int kSendBufferSize = 512;
inline constexpr int kReceiveBufferSize = 512;
// The read size under TLS: one whole record, which is what the layer can
// decrypt at once (a small read would only make it wait for the rest).
inline constexpr int kTlsReceiveBufferSize = 16 * 1024 + 512;
// Reads made for one read event at most, while each fills the buffer.
inline constexpr int kReadsPerEvent = 16;

struct SendBuffer {
  int length = 0;    // bytes stored
  int position = 0;  // bytes already sent
  std::array<char, kSendBufferSize> data;
};

// One TCP connection. Destroying it closes it: it leaves the socket set,
// the platform stops watching it and the descriptor is closed.
class Socket {
 public:
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Set when opening failed.
  const std::optional<std::string>& error() const { return error_; }
  int handle() const { return fd_; }

  // Queues the bytes and sends what the connection takes now.
  void write(const char* bytes, std::size_t count);

  // For tests: the stored length of each queued buffer, head first, and
  // how much of the head has been sent.
  std::vector<int> queued_lengths() const;
  int head_position() const { return queue_.empty() ? 0 : queue_.front().position; }
  bool writable() const { return writable_; }

  // Bytes taken by one read: kReceiveBufferSize unless set, at most
  // kTlsReceiveBufferSize.
  void set_read_size(int bytes) { read_size_ = bytes; }

  // Reads and drops what has arrived (at most max_bytes), so that a close
  // that follows is an orderly one: unread data would make it a reset.
  void discard_input(std::size_t max_bytes);

  // While paused, read events are not asked for: the peer's data waits in
  // the system's buffers (and TCP slows the peer down).
  void pause_reading(bool paused);
  bool reading_paused() const { return reading_paused_; }

 private:
  friend class SocketLayer;
  Socket(SocketLayer& layer, SocketReceiver receiver);

  void queue(const char* bytes, std::size_t count);
  void try_to_send();
  // filled: the read took a whole receive buffer; delivered: the receiver
  // was called.
  int on_read(bool& filled, bool& delivered);
  int on_urgent();
  void fail(std::string_view text);
  void update_watch();

  SocketLayer& layer_;
  std::optional<std::string> error_;
  int fd_ = -1;
  SocketReceiver receiver_;
  std::deque<SendBuffer> queue_;
  bool writable_ = true;
  bool failed_ = false;  // a fatal error was reported: nothing more happens
  bool in_set_ = false;
  bool reading_paused_ = false;
  int read_size_ = kReceiveBufferSize;
};

// All open sockets, ordered by handle, so that an event that names only a
// handle reaches its socket.
class SocketSet {
 public:
  // Adds the socket; when one with the same handle is present, that one is
  // returned and nothing is added.
  Socket* add(Socket* socket);
  Socket* find(int handle) const;
  void remove(int handle);
  std::size_t size() const { return sockets_.size(); }

 private:
  std::map<int, Socket*> sockets_;
};

class SocketLayer {
 public:
  // calls: the system calls to use; null means the real ones.
  SocketLayer(Platform& platform, ConnectionSink& sink, SocketCalls* calls = nullptr);
  SocketLayer(const SocketLayer&) = delete;
  SocketLayer& operator=(const SocketLayer&) = delete;

  // Creates a TCP socket, binds it to any local address, connects while
  // the caller waits and asks the platform to watch it: for tests of the
  // socket itself; connections are opened by a Connector. Always returns a
  // Socket; on failure its error() holds the reason and it is not in the set.
  std::unique_ptr<Socket> open_socket(const HostAddress& address, int port,
                                      SocketReceiver receiver);

  // Takes a descriptor a Connector has connected (already non-blocking)
  // and watches it.
  std::unique_ptr<Socket> adopt_socket(int fd, SocketReceiver receiver);

  Platform& platform() { return platform_; }
  SocketCalls& calls() { return calls_; }
  // The name lookup that Connectors run on their worker thread.
  ResolveFunction resolver() const { return resolver_; }
  void set_resolver(ResolveFunction lookup) { resolver_ = std::move(lookup); }

  // Handles one event for a handle. 0: the connection has ended.
  int select_result(int handle, unsigned event_word);

  const SocketSet& sockets() const { return set_; }

 private:
  friend class Socket;
  // Turns the platform's readiness bits into select_result calls, and tells
  // the sink when the connection has ended.
  void dispatch(int handle, unsigned platform_events);
  int read_event(int handle);

  Platform& platform_;
  ConnectionSink& sink_;
  std::unique_ptr<SocketCalls> own_calls_;
  SocketCalls& calls_;
  SocketSet set_;
  ResolveFunction resolver_ = resolve_host_name;
};

}  // namespace zelbar
