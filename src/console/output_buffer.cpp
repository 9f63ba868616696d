#include "console/output_buffer.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zelbar {

namespace {

bool same_file(int a, int b) {
  struct stat sa {}, sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino &&
         sa.st_rdev == sb.st_rdev;
}

// Waits until the output has room (or is gone, which the next write says).
void wait_for_room(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

OutputBuffer::~OutputBuffer() {
  flush();
  if (own_fd_ >= 0) ::close(own_fd_);
}

bool OutputBuffer::write_without_waiting() {
  if (own_fd_ >= 0) return true;
  char name[PATH_MAX];
  if (!isatty(fd_) || ttyname_r(fd_, name, sizeof name) != 0) return false;
  int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The name might have come to mean another terminal meanwhile.
  if (!same_file(fd, fd_)) {
    ::close(fd);
    return false;
  }
  flush();  // what is held goes first, in order
  own_fd_ = fd;
  return true;
}

void OutputBuffer::append(std::string_view bytes) {
  if (gone_) return;
  pending_.append(bytes);
  if (own_fd_ < 0) {
    if (pending() >= kLimit) flush();
    return;
  }
  if (pending() < kSendAt) return;
  write_once();
  forget_sent();
  if (pending() > kHoldLimit) drain_to(kHoldLimit / 2);
}

void OutputBuffer::send_ready() {
  if (own_fd_ < 0) {
    flush();
    return;
  }
  while (pending() > 0 && write_once()) {
  }
  forget_sent();
}

void OutputBuffer::flush() { drain_to(0); }

void OutputBuffer::drain_to(std::size_t keep) {
  while (pending() > keep) {
    if (!write_once()) wait_for_room(fd());
  }
  forget_sent();
}

bool OutputBuffer::write_once() {
  while (!gone_ && pending() > 0) {
    const std::size_t count = std::min(pending(), kLimit);
    ssize_t n = ::write(fd(), pending_.data() + sent_, count);
    if (n < 0 && errno == EINTR) continue;
    // Full for now (ours never blocks; another program may have left the
    // original one non-blocking too).
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) {
      gone_ = true;
      break;
    }
    sent_ += static_cast<std::size_t>(n);
    if (pending() == 0) forget_sent();
    return true;
  }
  if (gone_) forget_sent();
  return !gone_;
}

// Written bytes are dropped from the front only now and then: erasing them
// at every partial write would copy the rest each time.
void OutputBuffer::forget_sent() {
  if (gone_ || pending() == 0) {
    pending_.clear();
    sent_ = 0;
  } else if (sent_ >= pending_.size() / 2) {
    pending_.erase(0, sent_);
    sent_ = 0;
  }
}

}  // namespace zelbar
