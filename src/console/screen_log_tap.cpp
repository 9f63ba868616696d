#include "console/screen_log_tap.h"

namespace zelbar {

// The size only shapes the screen nobody sees; no scrollback is kept.
ScreenLogTap::ScreenLogTap(Client& client)
    : ClientTerminalLink(client), client_(client), terminal_(client.platform(), client.config(), *this) {
  terminal_.terminal_resize(24, 80, 0);
}

void ScreenLogTap::feed(const unsigned char* bytes, std::size_t count) {
  if (client_.logs().screen().screen_text_wanted()) terminal_.terminal_flush(bytes, count);
}

}  // namespace zelbar
