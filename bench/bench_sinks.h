// What a benchmark's client writes to: screen bytes and sent bytes are only
// counted, so the measured path is the engine's own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "links/connection_backend.h"

namespace zelbar {

class CountingScreen : public ScreenSink {
 public:
  void terminal_flush(const unsigned char*, std::size_t count) override { bytes += count; }
  std::size_t bytes = 0;
};

class CountingConnection : public ConnectionBackend {
 public:
  void open(const std::string&, int) override {}
  void close() override {}
  void tick() override {}
  NetStatistics statistics() const override { return {}; }
  std::string peer_fingerprint() const override { return {}; }
  void send(const char*, int count) override { bytes += static_cast<std::size_t>(count); }
  void size() override {}
  void special(int) override {}
  std::size_t bytes = 0;
};

}  // namespace zelbar
