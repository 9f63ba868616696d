/*
 * Gathers output in one string and writes it in chunks, carrying on after short writes and
 * interrupting signals. A failed write sets gone_ for good, and bytes appended later are dropped.
 */
#include "console/output_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zelbar {

void OutputBuffer::append(std::string_view bytes) {
  if (gone_) return;
  pending_.append(bytes);
  if (pending_.size() >= kLimit) flush();
}

void OutputBuffer::flush() {
  std::size_t at = 0;
  while (!gone_ && at < pending_.size()) {
    std::size_t count = std::min(pending_.size() - at, kLimit);
    ssize_t n = ::write(fd_, pending_.data() + at, count);
    if (n < 0 && errno == EINTR) continue;
    // An output left non-blocking by another program: wait until it drains.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd_, POLLOUT, 0};
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n <= 0) gone_ = true;
    else at += static_cast<std::size_t>(n);
  }
  // After a failed write this drops the unsent rest, so the buffer ends empty either way.
  pending_.clear();
}

}  // namespace zelbar
