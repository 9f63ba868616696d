#include "loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace zelbar::testing {

namespace {

// The port in the zeroed address is 0, which lets the kernel choose a free one; getsockname then
// reads the choice back. A result of 0 means that the bind failed.
int bind_loopback(int fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// poll also reports a hangup or an error here, so true can mean that the following recv returns no
// bytes or fails; the callers end their loops on that.
bool wait_readable(int fd, int timeout_ms) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, timeout_ms) > 0;
}

}  // namespace

LoopbackListener::LoopbackListener() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  port_ = bind_loopback(listen_fd_);
  ::listen(listen_fd_, 4);
}

LoopbackListener::~LoopbackListener() {
  close_client();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

bool LoopbackListener::accept_client() {
  if (!wait_readable(listen_fd_, 3000)) return false;
  client_fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  return client_fd_ >= 0;
}

void LoopbackListener::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
    // closed by the client into an error return instead of a SIGPIPE that would end the test
    // program.
    ssize_t n = ::send(client_fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string LoopbackListener::receive(int timeout_ms) {
  std::string got;
  char buffer[4096];
  // The full timeout applies only until the first byte; after that a pause of 50 ms counts as the
  // end of the data.
  while (wait_readable(client_fd_, got.empty() ? timeout_ms : 50)) {
    ssize_t n = ::recv(client_fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string LoopbackListener::receive_at_least(std::size_t count, int timeout_ms) {
  std::string got;
  char buffer[4096];
  // The time is counted in passes of 20 ms, so 2000 ms allow at most 100 waits, whether or not
  // each runs its full length.
  for (int waited = 0; got.size() < count && waited < timeout_ms; waited += 20) {
    if (!wait_readable(client_fd_, 20)) continue;
    ssize_t n = ::recv(client_fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void LoopbackListener::reset_client() {
  if (client_fd_ < 0) return;
  // The option must be set before the close: it makes close discard unsent data and send a reset.
  linger abort{1, 0};
  ::setsockopt(client_fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close_client();
}

void LoopbackListener::close_client() {
  if (client_fd_ >= 0) ::close(client_fd_);
  client_fd_ = -1;
}

int unused_loopback_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = bind_loopback(fd);
  ::close(fd);
  return port;
}

bool pump_once(RecordingPlatform& platform, int timeout_ms) {
  platform.run_posted();
  std::vector<pollfd> fds;
  for (const auto& [fd, watch] : platform.watched) {
    short events = 0;
    // A peer's close shows up in poll as readability, so a watch for close alone needs POLLIN too.
    if (watch.events & (kSocketRead | kSocketClose)) events |= POLLIN;
    if (watch.events & kSocketWrite) events |= POLLOUT;
    if (watch.events & kSocketUrgent) events |= POLLPRI;
    fds.push_back({fd, events, 0});
  }
  if (fds.empty()) {
    ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    return false;
  }
  if (::poll(fds.data(), fds.size(), timeout_ms) <= 0) return false;
  for (const pollfd& ready : fds) {
    unsigned events = 0;
    // Hangups and errors are passed on as a read event, so the handler learns of them from its own
    // read; kSocketClose itself is not reported here.
    if (ready.revents & (POLLIN | POLLHUP | POLLERR)) events |= kSocketRead;
    if (ready.revents & POLLOUT) events |= kSocketWrite;
    if (ready.revents & POLLPRI) events |= kSocketUrgent;
    // An earlier handler in this pass may have removed this watch, so it is looked up again rather
    // than taken from the list built before the poll.
    auto it = platform.watched.find(ready.fd);
    if (events == 0 || it == platform.watched.end()) continue;
    auto handler = it->second.handler;  // the handler may unwatch itself
    handler(events);
  }
  return true;
}

bool port_accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

SilentListener::SilentListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  ::listen(fd_, 0);
  port_ = ntohs(address.sin_port);
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, because a connect that finds the queue full stays pending and would otherwise
    // hold up the constructor.
    int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The fillers stay open until the destructor, as their connections are what occupies the
    // queue.
    fillers_.push_back(filler);
  }
  ::usleep(50000);
}

SilentListener::~SilentListener() {
  for (int filler : fillers_) ::close(filler);
  ::close(fd_);
}

}  // namespace zelbar::testing
