// Opening a TCP connection without ever waiting on the main loop: the name
// is resolved on a worker thread whose result is posted back, then the
// addresses are tried in interleaved family order, a new attempt starting
// every kAttemptDelayMs while earlier ones are still pending (or at once
// when one fails). The first attempt that connects wins; the others are
// closed. The whole opening is bounded by the connect timeout.
//
// The timers advance in tick(), which the front end calls from its own
// timer; connect completions arrive as socket events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/socket_calls.h"
#include "platform/platform.h"

namespace zelbar {

inline constexpr int kAttemptDelayMs = 250;
inline constexpr int kDefaultConnectTimeoutSeconds = 30;
inline constexpr std::string_view kConnectTimedOutText = "Network error: Connection timed out";

struct ConnectRequest {
  std::string host;
  int port = 23;
  // Below 1: the default.
  int timeout_seconds = kDefaultConnectTimeoutSeconds;
};

struct ConnectOutcome {
  // The connected, non-blocking descriptor; -1 when the opening failed.
  int fd = -1;
  std::optional<std::string> error;
  // The resolver's official name (the given text for a numeric address).
  std::string canonical_host;
  ResolvedAddress address;
};

// The lookup the worker thread runs; it must be safe to call from any thread.
using ResolveFunction = ResolveResult (*)(const std::string& name);

class Connector {
 public:
  using Message = std::function<void(std::string_view text)>;
  using Done = std::function<void(ConnectOutcome outcome)>;

  Connector(Platform& platform, SocketCalls& calls, ResolveFunction resolve = resolve_host_name);
  ~Connector();
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;

  // Starts an opening (cancelling one in progress). message receives a
  // "#connecting to ..." line for every address tried (for a numeric
  // address the first comes at once); done is called once, later, from the
  // main loop, unless the opening is cancelled first.
  void start(const ConnectRequest& request, Message message, Done done);
  // Abandons the opening: every attempt is closed, done is never called.
  void cancel();
  // Starts the next attempt when its delay has passed, and ends the opening
  // when the timeout has.
  void tick();
  bool active() const { return active_; }
  // The attempts still pending (for tests).
  std::size_t pending_attempts() const { return attempts_.size(); }

 private:
  struct Mailbox;
  struct Attempt {
    int fd;
    ResolvedAddress address;
  };

  void resolved(const ResolveResult& result, const std::string& canonical);
  void start_next_attempt();
  void attempt_ready(int fd);
  void attempt_failed(std::size_t index, int error);
  void finish(ConnectOutcome outcome);
  // Ends the opening's activity (the mailbox, the attempts).
  void stop();
  void close_attempts();

  Platform& platform_;
  SocketCalls& calls_;
  ResolveFunction resolve_;
  std::shared_ptr<Mailbox> mailbox_;
  std::shared_ptr<bool> delivery_;  // expires when the outcome is no longer wanted
  bool active_ = false;
  ConnectRequest request_;
  Message message_;
  Done done_;
  std::int64_t deadline_ = 0;
  std::int64_t next_attempt_at_ = 0;
  std::string canonical_;
  std::vector<ResolvedAddress> addresses_;
  std::size_t next_address_ = 0;
  std::vector<Attempt> attempts_;
  int last_error_ = 0;
  bool resolving_ = false;
};

// The text for a failed connect's errno value.
std::string connect_error_text(int error);

}  // namespace zelbar
