/*
 * Moves bytes between connected descriptors and their receivers without blocking the main loop.
 * Outgoing bytes are queued in fixed-size buffers and sent until the system would block; a write
 * event then continues from the same position. The platform's readiness bits enter at dispatch,
 * which turns them into event words for select_result, and that finds the socket by its handle.
 * Handles are looked up afresh because a receiver may destroy its socket during a call. A fatal
 * error marks the socket failed, after which its events and writes are ignored.
 */
#include "net/socket_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/connector.h"
#include "net/network_errors.h"

namespace zelbar {

namespace {

std::string create_error_text(int error) {
  if (error == ENETDOWN) return "Network is down";
  if (error == EAFNOSUPPORT) return "TCP/IP support not present";
  return "socket(): unknown error";
}

std::string bind_error_text(int error) {
  if (error == ENETDOWN) return "Network is down";
  return "bind(): unknown error";
}

std::string register_error_text(int error) {
  if (error == ENETDOWN) return "Network is down";
  return "WSAAsyncSelect(): unknown error";
}

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

// --- Socket ----------------------------------------------------------------------

Socket::Socket(SocketLayer& layer, SocketReceiver receiver)
    : layer_(layer), receiver_(std::move(receiver)) {}

// The watch is removed before the descriptor is closed, since the system may give the same number
// to the next socket opened. A socket whose opening failed still has fd_ at -1 and skips both
// steps.
Socket::~Socket() {
  if (in_set_) layer_.set_.remove(fd_);
  if (fd_ >= 0) {
    layer_.platform_.unwatch_socket(fd_);
    layer_.calls_.close(fd_);
  }
}

// New bytes go behind those already queued, even when they could be sent at once, which keeps the
// stream in order. While writable_ is false they just wait for the next write event.
void Socket::write(const char* bytes, std::size_t count) {
  if (failed_ || fd_ < 0 || count == 0) return;
  queue(bytes, count);
  if (writable_) try_to_send();
}

void Socket::queue(const char* bytes, std::size_t count) {
  while (count > 0) {
    // A partly filled tail is topped up first. For example, 1200 bytes put into an empty queue
    // make buffers of 512, 512 and 176; another 400 bytes add 336 to the last one and start a new
    // one with 64.
    if (queue_.empty() || queue_.back().length == kSendBufferSize) queue_.emplace_back();
    SendBuffer& tail = queue_.back();
    std::size_t room = static_cast<std::size_t>(kSendBufferSize - tail.length);
    std::size_t take = count < room ? count : room;
    std::memcpy(tail.data.data() + tail.length, bytes, take);
    tail.length += static_cast<int>(take);
    bytes += take;
    count -= take;
  }
}

void Socket::try_to_send() {
  while (!queue_.empty()) {
    SendBuffer& head = queue_.front();
    ssize_t sent = layer_.calls_.send(fd_, head.data.data() + head.position,
                                      static_cast<std::size_t>(head.length - head.position));
    if (sent < 0 && would_block(errno)) {
      // The head keeps its position, and the new watch adds the write event that restarts sending.
      writable_ = false;
      update_watch();
      return;
    }
    if (sent <= 0) {
      fail(network_error_text(sent < 0 ? network_error_code(errno) : 0));
      return;
    }
    // A send may take only part of the buffer: if 200 of 512 bytes go out, position becomes 200
    // and the next send offers the remaining 312.
    head.position += static_cast<int>(sent);
    if (head.position == head.length) queue_.pop_front();
  }
}

int Socket::on_read(bool& filled, bool& delivered) {
  // On the stack, not in the socket: the receiver may destroy the socket
  // while it still reads the bytes.
  char buffer[kTlsReceiveBufferSize];
  std::size_t size = static_cast<std::size_t>(std::min(read_size_, kTlsReceiveBufferSize));
  ssize_t got = layer_.calls_.receive(fd_, buffer, size, false);
  // A full read hints that more is waiting. A read of 0 bytes still counts as delivered, because
  // the receiver is called with count 0 to learn of the peer's close.
  filled = got == static_cast<ssize_t>(size);
  delivered = got >= 0;
  if (got < 0) {
    if (!would_block(errno)) fail(network_errno_text(errno));
    return 1;
  }
  // The receiver may close this socket: nothing here is touched afterwards.
  SocketReceiver receiver = receiver_;
  return receiver(*this, buffer, static_cast<int>(got));
}

int Socket::on_urgent() {
  char buffer[kReceiveBufferSize];
  ssize_t got = layer_.calls_.receive(fd_, buffer, sizeof buffer, true);
  if (got > 0) {
    // The call goes through a copy because the receiver may destroy the socket, and receiver_ with
    // it.
    SocketReceiver receiver = receiver_;
    return receiver(*this, buffer, static_cast<int>(got));
  }
  // Readiness for urgent data can be reported before the byte itself is
  // there, or after it was taken: neither ends the connection.
  if (got < 0 && (would_block(errno) || errno == EINVAL)) return 1;
  fail(got == 0 ? "Internal networking trouble" : network_errno_text(errno));
  return 1;
}

void Socket::fail(std::string_view text) {
  // Set before the sink is told, so a write or event that arrives from inside that call is already
  // ignored; update_watch also checks it and cannot start the watch again.
  failed_ = true;
  // Stop the events first, so that a front end that carries on does not
  // see the same failure again and again.
  layer_.platform_.unwatch_socket(fd_);
  layer_.sink_.fatal_network_error(text);
}

void Socket::discard_input(std::size_t max_bytes) {
  char buffer[kReceiveBufferSize];
  for (std::size_t taken = 0; taken < max_bytes;) {
    ssize_t got = layer_.calls_.receive(fd_, buffer, sizeof buffer, false);
    // Stops at the peer's close (0) and on an error (-1), which on a non-blocking socket includes
    // having nothing left to read.
    if (got <= 0) return;
    taken += static_cast<std::size_t>(got);
  }
}

void Socket::pause_reading(bool paused) {
  if (paused == reading_paused_) return;
  reading_paused_ = paused;
  update_watch();
}

// Replaces the watched events with what the current state needs: read, urgent and close normally,
// write as well while sending is blocked, and write alone when reading is also paused. The
// callback holds the handle and not the socket, so an event that comes after the socket is gone
// finds nothing in the set.
void Socket::update_watch() {
  if (failed_) return;
  unsigned events = reading_paused_ ? 0u : kSocketRead | kSocketUrgent | kSocketClose;
  if (!writable_) events |= kSocketWrite;
  SocketLayer& layer = layer_;
  int fd = fd_;
  layer_.platform_.watch_socket(fd_, events, [&layer, fd](unsigned ready) { layer.dispatch(fd, ready); });
}

std::vector<int> Socket::queued_lengths() const {
  std::vector<int> lengths;
  for (const SendBuffer& buffer : queue_) lengths.push_back(buffer.length);
  return lengths;
}

// --- SocketSet ---------------------------------------------------------------------

Socket* SocketSet::add(Socket* socket) {
  auto [it, inserted] = sockets_.emplace(socket->handle(), socket);
  return it->second;
}

Socket* SocketSet::find(int handle) const {
  auto it = sockets_.find(handle);
  return it == sockets_.end() ? nullptr : it->second;
}

void SocketSet::remove(int handle) { sockets_.erase(handle); }

// --- SocketLayer -------------------------------------------------------------------

SocketLayer::SocketLayer(Platform& platform, ConnectionSink& sink, SocketCalls* calls)
    : platform_(platform),
      sink_(sink),
      own_calls_(calls == nullptr ? std::make_unique<PosixSocketCalls>() : nullptr),
      calls_(calls == nullptr ? *own_calls_ : *calls) {}

std::unique_ptr<Socket> SocketLayer::open_socket(const HostAddress& address, int port,
                                                 SocketReceiver receiver) {
  // The constructor is private, which rules out make_unique; the layer may call it as a friend.
  std::unique_ptr<Socket> socket(new Socket(*this, std::move(receiver)));
  int fd = calls_.open_stream(address.family);
  if (fd < 0) {
    socket->error_ = create_error_text(errno);
    return socket;
  }
  // The socket's fd_ is still -1 here, so its destructor does not close the descriptor a second
  // time. The error text is built as the argument, before close can change errno.
  auto give_up = [&](std::string text) {
    calls_.close(fd);
    socket->error_ = std::move(text);
    return std::move(socket);
  };
  if (calls_.bind_any(fd, address.family) != 0) return give_up(bind_error_text(errno));
  sockaddr_storage peer;
  socklen_t length = address.to_sockaddr(port, peer);
  if (calls_.connect_blocking(fd, reinterpret_cast<const sockaddr*>(&peer), length) != 0)
    return give_up(connect_error_text(errno));
  // Done only after the connect, which has to wait for its result; from here on reads and sends
  // must not block.
  if (calls_.make_nonblocking(fd) != 0) return give_up(register_error_text(errno));
  socket->fd_ = fd;
  socket->update_watch();
  set_.add(socket.get());
  socket->in_set_ = true;
  return socket;
}

std::unique_ptr<Socket> SocketLayer::adopt_socket(int fd, SocketReceiver receiver) {
  std::unique_ptr<Socket> socket(new Socket(*this, std::move(receiver)));
  socket->fd_ = fd;
  socket->update_watch();
  set_.add(socket.get());
  socket->in_set_ = true;
  return socket;
}

int SocketLayer::select_result(int handle, unsigned event_word) {
  Socket* socket = set_.find(handle);
  if (socket == nullptr || socket->failed_) return 1;
  // For example, 0x27460020 splits into error code 10054 and event 32, kNetClose. A nonzero error
  // fails the socket whatever the event is.
  unsigned error = event_word >> 16;
  if (error != 0) {
    socket->fail(network_error_text(static_cast<int>(error)));
    return 1;
  }
  switch (event_word & 0xFFFFu) {
    case kNetRead:
      return read_event(handle);
    case kNetWrite:
      socket->writable_ = true;
      socket->try_to_send();
      // If sending blocked again, try_to_send has already renewed the watch. Otherwise the queue
      // is empty and the write event has to be dropped, or a writable socket would keep reporting
      // it.
      if (socket->writable_) socket->update_watch();
      return 1;
    case kNetUrgent:
      return socket->on_urgent();
    case kNetClose: {
      SocketReceiver receiver = socket->receiver_;
      return receiver(*socket, nullptr, 0);
    }
    default:
      return 1;
  }
}

// Each read takes one receive buffer and hands it on as one chunk. While
// the reads fill the buffer more is likely waiting, so a few more are made
// at once instead of one per trip through the main loop.
int SocketLayer::read_event(int handle) {
  int result = 1;
  for (int reads = 0; reads < kReadsPerEvent; ++reads) {
    // The receiver may have closed the socket or failed it.
    Socket* socket = set_.find(handle);
    if (socket == nullptr || socket->failed_ || socket->reading_paused_) break;
    bool filled = false;
    bool delivered = false;
    int this_result = socket->on_read(filled, delivered);
    // A read that would block after a full one delivers nothing, so the receiver's last answer
    // stands. With a read size of 512, 1200 waiting bytes take reads of 512, 512 and 176, and the
    // short third one ends the loop.
    if (delivered) result = this_result;
    if (result == 0 || !filled) break;
  }
  return result;
}

void SocketLayer::dispatch(int handle, unsigned platform_events) {
  // Urgent data first: it was sent ahead of the ordinary data around it.
  static constexpr std::pair<unsigned, unsigned> kOrder[] = {
      {kSocketUrgent, kNetUrgent}, {kSocketRead, kNetRead},
      {kSocketWrite, kNetWrite},   {kSocketClose, kNetClose}};
  for (auto [platform_bit, event] : kOrder) {
    if ((platform_events & platform_bit) == 0) continue;
    // A 0 ends the loop, so the sink hears of the close once and the remaining bits are dropped.
    // Close stands last in the order so that data reported together with it is read first.
    if (select_result(handle, event) == 0) {
      sink_.connection_closed();
      return;
    }
  }
}

}  // namespace zelbar
