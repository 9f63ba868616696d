// The system calls the socket layer makes, behind one seam so that tests can
// script would-block sends, partial sends, failures and name lookups.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace zelbar {

// One address a name lookup produced: the family and the raw bytes
// (4 for IPv4, 16 for IPv6) in network order.
struct ResolvedAddress {
  int family = 0;
  std::vector<unsigned char> bytes;
};

struct ResolveResult {
  int gai_error = 0;     // 0 or an EAI_ value
  int system_errno = 0;  // errno when gai_error is EAI_SYSTEM
  std::string canonical_name;
  std::vector<ResolvedAddress> addresses;
};

class SocketCalls {
 public:
  virtual ~SocketCalls() = default;
  // Each returns what the POSIX call returns and leaves errno as it does.
  // A blocking TCP stream socket of the family.
  virtual int open_stream(int family) = 0;
  // Binds to any local address of the family and port 0.
  virtual int bind_any(int fd, int family) = 0;
  // Connects and waits until the connection is made or has failed.
  virtual int connect_blocking(int fd, const sockaddr* address, socklen_t length) = 0;
  virtual int make_nonblocking(int fd) = 0;
  // Starts a connect on a non-blocking socket: 0 when it is made at once,
  // else -1 with errno EINPROGRESS while it goes on (or the failure).
  virtual int start_connect(int fd, const sockaddr* address, socklen_t length) = 0;
  // The outcome of a started connect once the socket is ready: 0 for a
  // connection, else the errno value of the failure.
  virtual int connect_outcome(int fd) = 0;
  virtual ssize_t send(int fd, const char* bytes, size_t count) = 0;
  // urgent: read out-of-band data instead.
  virtual ssize_t receive(int fd, char* bytes, size_t count, bool urgent) = 0;
  virtual void close(int fd) = 0;
};

// getaddrinfo for a TCP stream with the canonical name: the real lookup,
// safe to call from any thread.
ResolveResult resolve_host_name(const std::string& name);

// The real calls.
class PosixSocketCalls : public SocketCalls {
 public:
  int open_stream(int family) override;
  int bind_any(int fd, int family) override;
  int connect_blocking(int fd, const sockaddr* address, socklen_t length) override;
  int make_nonblocking(int fd) override;
  int start_connect(int fd, const sockaddr* address, socklen_t length) override;
  int connect_outcome(int fd) override;
  ssize_t send(int fd, const char* bytes, size_t count) override;
  ssize_t receive(int fd, char* bytes, size_t count, bool urgent) override;
  void close(int fd) override;
};

}  // namespace zelbar
