#include "console/tty_cursor.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zelbar {

void TtyCursor::terminal_move_cursor(int n) {
  if (n > 0) write_sequence(n, 'C');
  if (n < 0) write_sequence(-n, 'D');
}

void TtyCursor::terminal_insert_cells(int n) {
  if (n > 0) write_sequence(n, '@');
  if (n < 0) write_sequence(-n, 'P');
}

void TtyCursor::write_sequence(int n, char final_byte) {
  char sequence[24];
  int length = std::snprintf(sequence, sizeof sequence, "\x1b[%d%c", n, final_byte);
  const char* p = sequence;
  while (length > 0) {
    ssize_t written = ::write(fd_, p, static_cast<std::size_t>(length));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    p += written;
    length -= static_cast<int>(written);
  }
}

}  // namespace zelbar
