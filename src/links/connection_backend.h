// The connection interface the engine sends through. Two back-ends exist,
// Telnet and raw; one is chosen at start-up by the Protocol setting.
#pragma once

#include <optional>
#include <string>

namespace zelbar {

// Codes for ConnectionBackend::special; the values are the ones the line
// discipline and the keep-alive timer pass.
enum SpecialCommand : int {
  kSpecialEraseLine = 4,
  kSpecialSuspend = 10,
  kSpecialEndOfFile = 12,
  kSpecialPing = 15,
};

class ConnectionBackend {
 public:
  virtual ~ConnectionBackend() = default;
  // Opens the connection (port < 0 means the protocol's default port).
  // Returns an error text, or nothing when the connection is up; on success
  // canonical_host holds the name the lookup reported.
  virtual std::optional<std::string> init(const std::string& host, int port,
                                          std::string& canonical_host) = 0;
  virtual void send(const char* bytes, int count) = 0;
  // Reports the window size to the peer when the protocol can.
  virtual void size() = 0;
  virtual void special(int code) = 0;
};

// The back-end before any connection exists: it sends nothing.
class NoConnection : public ConnectionBackend {
 public:
  std::optional<std::string> init(const std::string&, int, std::string&) override {
    return std::string("no connection");
  }
  void send(const char*, int) override {}
  void size() override {}
  void special(int) override {}
};

}  // namespace zelbar
