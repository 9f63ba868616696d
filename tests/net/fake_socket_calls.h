// Scripted system calls for the socket layer: sends that would block or
// take part of the data, receives, failures at each step of opening, and
// name lookups.
#pragma once

#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "net/socket_calls.h"

namespace zelbar::testing {

class FakeSocketCalls : public SocketCalls {
 public:
  struct SendStep {
    int accept = 0;  // bytes taken (at most what was offered)
    int error = 0;   // when set: fails with this errno
  };
  struct ReceiveStep {
    std::string data;  // empty with error 0: end of stream
    int error = 0;
  };

  int open_stream(int family) override {
    opened_family = family;
    opened_families.push_back(family);
    if (fail(open_errno)) return -1;
    int fd = next_fd;
    next_fd += fd_step;
    return fd;
  }
  int bind_any(int, int) override { return fail(bind_errno) ? -1 : 0; }
  int connect_blocking(int, const sockaddr* address, socklen_t length) override {
    std::memcpy(&connected_to, address, length);
    return fail(connect_errno) ? -1 : 0;
  }
  int make_nonblocking(int) override { return fail(nonblocking_errno) ? -1 : 0; }
  int start_connect(int fd, const sockaddr* address, socklen_t length) override {
    std::memcpy(&connected_to, address, length);
    started_connects.push_back(fd);
    if (fail(connect_errno)) return -1;
    if (!connect_pending) return 0;
    errno = EINPROGRESS;
    return -1;
  }
  int connect_outcome(int fd) override {
    auto it = connect_outcomes.find(fd);
    return it == connect_outcomes.end() ? 0 : it->second;
  }
  ssize_t send(int, const char* bytes, size_t count) override {
    ++send_calls;
    size_t take = count;
    if (!send_steps.empty()) {
      SendStep step = send_steps.front();
      send_steps.pop_front();
      if (step.error != 0) {
        errno = step.error;
        return -1;
      }
      take = std::min(count, static_cast<size_t>(step.accept));
    }
    sent.append(bytes, take);
    return static_cast<ssize_t>(take);
  }
  ssize_t receive(int, char* bytes, size_t count, bool urgent) override {
    std::deque<ReceiveStep>& steps = urgent ? urgent_steps : receive_steps;
    ++(urgent ? urgent_calls : receive_calls);
    if (steps.empty()) {
      errno = EAGAIN;
      return -1;
    }
    ReceiveStep step = steps.front();
    steps.pop_front();
    if (step.error != 0) {
      errno = step.error;
      return -1;
    }
    size_t take = std::min(count, step.data.size());
    std::memcpy(bytes, step.data.data(), take);
    return static_cast<ssize_t>(take);
  }
  void close(int fd) override { closed.push_back(fd); }

  int connected_port() const {
    return ntohs(reinterpret_cast<const sockaddr_in*>(&connected_to)->sin_port);
  }

  int next_fd = 42;
  int fd_step = 0;  // 1: every socket gets a descriptor of its own
  std::vector<int> opened_families;
  // Non-blocking connects: pending (EINPROGRESS) or made at once; the
  // outcome of a pending one by descriptor (absent: connected).
  bool connect_pending = false;
  std::vector<int> started_connects;
  std::map<int, int> connect_outcomes;
  int open_errno = 0, bind_errno = 0, connect_errno = 0, nonblocking_errno = 0;
  int opened_family = 0;
  sockaddr_storage connected_to{};
  std::deque<SendStep> send_steps;  // empty: every send takes everything
  std::string sent;
  int send_calls = 0;
  std::deque<ReceiveStep> receive_steps, urgent_steps;  // empty: would block
  int receive_calls = 0, urgent_calls = 0;
  std::vector<int> closed;

 private:
  static bool fail(int error) {
    if (error == 0) return false;
    errno = error;
    return true;
  }
};

}  // namespace zelbar::testing
