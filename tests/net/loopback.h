// Real sockets on the loopback interface for the connection tests: a
// listener on a free port, and a pump that serves the platform's socket
// watches with poll().
#pragma once

#include <string>
#include <vector>

#include "support/recording_platform.h"

namespace zelbar::testing {

class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // Waits (at most a few seconds) for the client and accepts it.
  bool accept_client();
  void send(const std::string& bytes);
  // Reads what has arrived, waiting up to timeout_ms for the first byte.
  std::string receive(int timeout_ms = 2000);
  // Reads until at least count bytes have arrived or the time is up.
  std::string receive_at_least(std::size_t count, int timeout_ms = 2000);
  void close_client();
  // Closes with a reset instead of the orderly end (SO_LINGER of 0).
  void reset_client();

 private:
  int listen_fd_ = -1;
  int client_fd_ = -1;
  int port_ = 0;
};

// A port on which nothing listens (bound once, then closed).
int unused_loopback_port();

// Whether a connection to the loopback port is accepted now.
bool port_accepts(int port);

// A listener whose accept queue is full: the kernel drops further SYNs, so a
// connect to it stays pending as one to a filtered address does.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port_number() const { return port_; }
  std::string port() const { return std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

// Serves the watched descriptors of the platform until done() holds or
// timeout_ms has passed; returns done().
template <typename Done>
bool pump_until(RecordingPlatform& platform, Done done, int timeout_ms = 2000);

bool pump_once(RecordingPlatform& platform, int timeout_ms);

template <typename Done>
bool pump_until(RecordingPlatform& platform, Done done, int timeout_ms) {
  for (int waited = 0; !done() && waited < timeout_ms; waited += 10) pump_once(platform, 10);
  return done();
}

}  // namespace zelbar::testing
