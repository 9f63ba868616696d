// zelbar-cli without --screen: the real terminal shows the engine's bytes,
// but the capture and movie logs take the displayed text as the window's
// terminal hands it to them. A terminal emulator of its own reads the same
// bytes for the logs alone: it draws nothing and answers nothing (the real
// terminal answers), and it is skipped while no log takes text.
#pragma once

#include <cstddef>

#include "client/client.h"
#include "client/client_links.h"
#include "terminal/terminal.h"

namespace zelbar {

class ScreenLogTap : private ClientTerminalLink {
 public:
  explicit ScreenLogTap(Client& client);
  ScreenLogTap(const ScreenLogTap&) = delete;
  ScreenLogTap& operator=(const ScreenLogTap&) = delete;

  void feed(const unsigned char* bytes, std::size_t count);

 private:
  void send_typed(const unsigned char*, std::size_t) override {}
  void terminal_width_changed(int) override {}
  void select_passthrough_discipline(bool) override {}

  Client& client_;
  Terminal terminal_;
};

}  // namespace zelbar
