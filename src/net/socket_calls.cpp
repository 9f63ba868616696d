/*
 * Wraps the POSIX socket calls so that signals do not show up as failures, and turns a getaddrinfo
 * list into plain address bytes. Sends and receives repeat after EINTR, while an interrupted
 * connect is followed to its end, because the system carries on with it. Failures are left in
 * errno or returned as an errno value, so a caller must read errno before making another call.
 */
#include "net/socket_calls.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelbar {

int PosixSocketCalls::open_stream(int family) {
  int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  // A typed line must leave at once: Nagle's wait for the acknowledgement
  // of the previous line would add the peer's delayed-ACK time to each one.
  int on = 1;
  if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// The zeroed address leaves the port at 0, which lets the system pick a free one.
int PosixSocketCalls::bind_any(int fd, int family) {
  if (family == AF_INET6) {
    sockaddr_in6 any{};
    any.sin6_family = AF_INET6;
    any.sin6_addr = in6addr_any;
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any);
  }
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any);
}

namespace {

// A blocking connect interrupted by a signal goes on in the background;
// wait for it to finish and collect its result.
int finish_interrupted_connect(int fd) {
  pollfd waiting{fd, POLLOUT, 0};
  // Waits without a time limit; a further signal only restarts the wait.
  while (::poll(&waiting, 1, -1) < 0)
    if (errno != EINTR) return -1;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -1;
  if (error == 0) return 0;
  // SO_ERROR delivers the failure as a value, so it is copied to errno, where callers of connect
  // look for it.
  errno = error;
  return -1;
}

}  // namespace

int PosixSocketCalls::connect_blocking(int fd, const sockaddr* address, socklen_t length) {
  if (::connect(fd, address, length) == 0) return 0;
  if (errno != EINTR) return -1;
  return finish_interrupted_connect(fd);
}

int PosixSocketCalls::make_nonblocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  return ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int PosixSocketCalls::start_connect(int fd, const sockaddr* address, socklen_t length) {
  // An interrupted non-blocking connect goes on in the background, as one
  // in progress does.
  if (::connect(fd, address, length) == 0) return 0;
  // Callers then have one "still going on" case to test for instead of two.
  if (errno == EINTR) errno = EINPROGRESS;
  return -1;
}

// Reading SO_ERROR also clears it, so ask once per connect: a second call could return 0 after a
// failure.
int PosixSocketCalls::connect_outcome(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

ssize_t PosixSocketCalls::send(int fd, const char* bytes, size_t count) {
  ssize_t sent;
  // Without MSG_NOSIGNAL, sending to a connection the peer has closed would raise SIGPIPE, which
  // by default ends the process; this way it is an ordinary EPIPE.
  do sent = ::send(fd, bytes, count, MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  return sent;
}

ssize_t PosixSocketCalls::receive(int fd, char* bytes, size_t count, bool urgent) {
  ssize_t got;
  do got = ::recv(fd, bytes, count, urgent ? MSG_OOB : 0);
  while (got < 0 && errno == EINTR);
  return got;
}

void PosixSocketCalls::close(int fd) { ::close(fd); }

ResolveResult resolve_host_name(const std::string& name) {
  ResolveResult result;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type the lookup could list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  result.gai_error = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
  if (result.gai_error != 0) {
    if (result.gai_error == EAI_SYSTEM) result.system_errno = errno;
    return result;
  }
  // getaddrinfo puts the canonical name in the first entry only.
  if (list != nullptr && list->ai_canonname != nullptr) result.canonical_name = list->ai_canonname;
  for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    ResolvedAddress address;
    address.family = entry->ai_family;
    if (entry->ai_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      const auto* raw = reinterpret_cast<const unsigned char*>(&in->sin_addr);
      // The bytes are copied because freeaddrinfo releases the whole list below.
      address.bytes.assign(raw, raw + 4);
    } else if (entry->ai_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
      const auto* raw = reinterpret_cast<const unsigned char*>(&in6->sin6_addr);
      address.bytes.assign(raw, raw + 16);
    } else {
      continue;
    }
    result.addresses.push_back(std::move(address));
  }
  ::freeaddrinfo(list);
  return result;
}

}  // namespace zelbar
