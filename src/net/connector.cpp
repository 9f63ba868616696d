/*
 * Runs one connection opening at a time as a state machine on the main loop. start() obtains the
 * addresses, on a detached thread unless the host is numeric, and resolved() orders them.
 * start_next_attempt() then opens sockets until one is pending or connected. Socket events and
 * tick() lead back to it or to finish(), which stops everything and posts the outcome. Two shared
 * objects deal with late callbacks: the mailbox for a lookup's result, the delivery token for a
 * posted outcome.
 */
#include "net/connector.h"

#include <netdb.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "net/address_order.h"
#include "net/host_address.h"

namespace zelbar {

std::string connect_error_text(int error) {
  switch (error) {
    case ENETDOWN: return "Network is down";
    case ENETUNREACH: return "Network is unreachable";
    case ECONNREFUSED: return "Connection refused";
    case EHOSTUNREACH: return "No route to host";
    case ETIMEDOUT: return std::string(kConnectTimedOutText);
    default: return "connect(): unknown error";
  }
}

// Shared between the connector and the worker of one lookup. The worker may
// outlive the connector (a lookup cannot be interrupted): it posts only
// while `platform` is set, and the posted work acts only while `owner` is.
struct Connector::Mailbox {
  // The worker holds this while it posts and stop() while it clears platform, so a post is either
  // complete before the clearing or not made at all.
  std::mutex mutex;
  Platform* platform = nullptr;  // guarded by mutex
  Connector* owner = nullptr;    // main loop only
};

Connector::Connector(Platform& platform, SocketCalls& calls, ResolveFunction resolve)
    : platform_(platform), calls_(calls), resolve_(resolve) {}

// Cancelling keeps socket watches and posted work from reaching a destroyed object.
Connector::~Connector() { cancel(); }

void Connector::start(const ConnectRequest& request, Message message, Done done) {
  cancel();
  request_ = request;
  if (request_.timeout_seconds < 1) request_.timeout_seconds = kDefaultConnectTimeoutSeconds;
  message_ = std::move(message);
  done_ = std::move(done);
  active_ = true;
  resolving_ = true;
  last_error_ = 0;
  std::int64_t now = platform_.tick_milliseconds();
  // The deadline is set before the lookup begins, so time spent resolving counts against it; the
  // cast makes the multiplication 64-bit.
  deadline_ = now + static_cast<std::int64_t>(request_.timeout_seconds) * 1000;
  next_attempt_at_ = now;

  auto mailbox = std::make_shared<Mailbox>();
  mailbox->platform = &platform_;
  mailbox->owner = this;
  mailbox_ = mailbox;
  // This runs on the main loop, where owner is also cleared, so it reads owner without the lock. A
  // result posted before a cancel finds null and is dropped, and as each start() makes a new
  // mailbox, an old lookup cannot feed a newer opening.
  auto deliver = [mailbox](ResolveResult result, std::string canonical) {
    if (mailbox->owner != nullptr) mailbox->owner->resolved(result, canonical);
  };
  // The token must exist before resolved() is called below, because a numeric address that fails
  // at once reaches finish() inside this call.
  delivery_ = std::make_shared<bool>(true);
  // A numeric address needs no lookup: its first attempt starts at once.
  if (auto numeric = numeric_address(request_.host)) {
    ResolveResult result;
    result.addresses.push_back(*numeric);
    resolved(result, request_.host);
    return;
  }
  // The thread works on copies and never touches the connector. The lookup itself runs without the
  // lock, so stop() can wait only for the short posting step.
  std::thread([mailbox, deliver, resolve = resolve_, host = request_.host] {
    ResolveResult result = resolve(host);
    std::string canonical = result.canonical_name.empty() ? host : result.canonical_name;
    std::lock_guard<std::mutex> lock(mailbox->mutex);
    if (mailbox->platform != nullptr)
      mailbox->platform->post_to_main([deliver, result, canonical] { deliver(result, canonical); });
  }).detach();
}

void Connector::cancel() {
  // Dropping the token is what sets cancel() apart from stop(): finish() calls stop() too but
  // keeps the token, so its outcome still arrives.
  delivery_.reset();
  stop();
}

void Connector::stop() {
  if (mailbox_) {
    std::lock_guard<std::mutex> lock(mailbox_->mutex);
    mailbox_->platform = nullptr;
    mailbox_->owner = nullptr;
  }
  mailbox_.reset();
  close_attempts();
  active_ = false;
  resolving_ = false;
  addresses_.clear();
  next_address_ = 0;
}

void Connector::resolved(const ResolveResult& result, const std::string& canonical) {
  resolving_ = false;
  addresses_ = result.gai_error == 0 ? interleave_address_families(result.addresses)
                                     : std::vector<ResolvedAddress>{};
  if (addresses_.empty()) {
    ResolveResult failed = result;
    // A lookup that succeeded without one usable address is reported as an unknown name; left at
    // 0, it would get the generic text.
    if (failed.gai_error == 0) failed.gai_error = EAI_NONAME;
    ConnectOutcome outcome;
    outcome.error = lookup_error_text(failed);
    finish(std::move(outcome));
    return;
  }
  canonical_ = canonical;
  next_address_ = 0;
  start_next_attempt();
}

void Connector::start_next_attempt() {
  // Attempts that fail at once do not wait for the delay.
  while (active_ && next_address_ < addresses_.size()) {
    const ResolvedAddress& address = addresses_[next_address_++];
    if (message_)
      message_("#connecting to " + request_.host + " (" + address_text(address) + ") port " +
               std::to_string(request_.port) + "...\r\n");
    int fd = calls_.open_stream(address.family);
    if (fd < 0) {
      last_error_ = errno;
      continue;
    }
    sockaddr_storage peer;
    socklen_t length = resolved_sockaddr(address, request_.port, peer);
    int result = calls_.make_nonblocking(fd);
    if (result == 0) result = calls_.start_connect(fd, reinterpret_cast<const sockaddr*>(&peer), length);
    if (result == 0) {
      // A connect that completes at once still enters the list, because attempt_ready() finds its
      // attempt there by descriptor.
      attempts_.push_back({fd, address});
      attempt_ready(fd);
      return;
    }
    if (errno != EINPROGRESS) {
      last_error_ = errno;
      calls_.close(fd);
      continue;
    }
    attempts_.push_back({fd, address});
    platform_.watch_socket(fd, kSocketWrite, [this, fd](unsigned) { attempt_ready(fd); });
    // The delay counts from this attempt: begun at 1000 ms, it makes the next address due at the
    // first tick() from 1250 ms on.
    next_attempt_at_ = platform_.tick_milliseconds() + kAttemptDelayMs;
    return;
  }
  // Nothing left to try and nothing pending: the last failure is the answer.
  if (active_ && attempts_.empty()) {
    ConnectOutcome outcome;
    outcome.error = connect_error_text(last_error_);
    finish(std::move(outcome));
  }
}

void Connector::attempt_ready(int fd) {
  std::size_t index = 0;
  while (index < attempts_.size() && attempts_[index].fd != fd) ++index;
  if (index == attempts_.size()) return;
  // A writable socket says only that the connect has ended; the outcome tells whether it
  // succeeded.
  int error = calls_.connect_outcome(fd);
  if (error != 0) {
    attempt_failed(index, error);
    return;
  }
  Attempt winner = attempts_[index];
  attempts_.erase(attempts_.begin() + static_cast<std::ptrdiff_t>(index));
  platform_.unwatch_socket(fd);
  ConnectOutcome outcome;
  outcome.fd = winner.fd;
  outcome.canonical_host = canonical_;
  outcome.address = winner.address;
  finish(std::move(outcome));
}

// The attempt leaves the list before the next one starts, so that start_next_attempt() sees an
// empty list, and reports the error, when this was the last one.
void Connector::attempt_failed(std::size_t index, int error) {
  int fd = attempts_[index].fd;
  attempts_.erase(attempts_.begin() + static_cast<std::ptrdiff_t>(index));
  platform_.unwatch_socket(fd);
  calls_.close(fd);
  last_error_ = error;
  start_next_attempt();
}

void Connector::tick() {
  if (!active_) return;
  std::int64_t now = platform_.tick_milliseconds();
  if (now >= deadline_) {
    ConnectOutcome outcome;
    outcome.error = std::string(kConnectTimedOutText);
    finish(std::move(outcome));
    return;
  }
  if (!resolving_ && !attempts_.empty() && now >= next_attempt_at_ && next_address_ < addresses_.size())
    start_next_attempt();
}

// The outcome is always reported from the loop, so that start() never
// reports back before it has returned; a cancel before then drops it.
void Connector::finish(ConnectOutcome outcome) {
  // The callback moves into the posted work, so it may call start() again without replacing the
  // function that is running.
  Done done = std::move(done_);
  // The winner is taken out of the attempts first, so only losers close.
  stop();
  // A weak reference lets a later cancel() expire the token; a shared copy would keep it alive and
  // deliver the outcome anyway.
  std::weak_ptr<bool> delivery = delivery_;
  platform_.post_to_main([delivery, done, outcome] {
    if (!delivery.expired() && done) done(outcome);
  });
}

void Connector::close_attempts() {
  for (const Attempt& attempt : attempts_) {
    // Unwatching comes before closing because the system may reuse the descriptor number for the
    // next socket opened.
    platform_.unwatch_socket(attempt.fd);
    calls_.close(attempt.fd);
  }
  attempts_.clear();
}

}  // namespace zelbar
