// A real MUD server that speaks UTF-8 for the tests: TinyMUX, installed into
// a scratch directory and run on a loopback port as a black box.
#pragma once

#include <string>

#include "processes.h"

namespace zelbar::testing {

inline constexpr const char* kTinyMuxInstaller = "/usr/games/tinymux-install";
// The login of the wizard every fresh TinyMUX database holds.
inline constexpr const char* kTinyMuxLogin = "connect wizard potrzebie";

// The server in dir on port; stopped through the pid file it writes.
class TinyMuxServer {
 public:
  TinyMuxServer(const ScratchDir& dir, int port);
  ~TinyMuxServer();
  TinyMuxServer(const TinyMuxServer&) = delete;
  TinyMuxServer& operator=(const TinyMuxServer&) = delete;
  static bool installed() { return program_exists(kTinyMuxInstaller); }
  bool up() const { return up_; }

 private:
  std::string game_;
  bool up_ = false;
};

}  // namespace zelbar::testing
