// The connection interface the engine sends through. Two back-ends exist,
// Telnet and raw; one is chosen at start-up by the Protocol setting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>


namespace zelbar {

// Codes for ConnectionBackend::special; the values are the ones the line
// discipline and the keep-alive timer pass.
enum SpecialCommand : int {
  kSpecialEraseLine = 4,
  kSpecialSuspend = 10,
  kSpecialEndOfFile = 12,
  kSpecialPing = 15,
};

// Whether the connection is encrypted, and how.
struct TlsStatus {
  bool on = false;
  std::string protocol;  // "TLSv1.3"
  std::string cipher;    // "TLS_AES_256_GCM_SHA384"
};

// What a statistics command reports about the connection.
struct NetStatistics {
  TlsStatus tls;
  bool compression = false;           // the received stream is compressed now
  std::uint64_t compressed_bytes = 0;  // received compressed, over the session
  std::uint64_t inflated_bytes = 0;    // what they inflated to
};

class ConnectionBackend {
 public:
  virtual ~ConnectionBackend() = default;
  // Starts opening the connection (port < 0 means the protocol's default
  // port) and returns at once: the sink hears connection_opened or
  // connection_failed later, from the main loop.
  virtual void open(const std::string& host, int port) = 0;
  // Abandons an opening in progress, or closes the connection; the sink
  // hears nothing more of it.
  virtual void close() = 0;
  // The front end's timer: the opening's delays and timeout advance.
  virtual void tick() = 0;
  virtual void send(const char* bytes, int count) = 0;
  // Reports the window size to the peer when the protocol can.
  virtual void size() = 0;
  virtual void special(int code) = 0;
  virtual NetStatistics statistics() const = 0;
  // The SHA-256 of the server's certificate (empty without TLS); after an
  // opening that failed verification too, so that it can be accepted.
  virtual std::string peer_fingerprint() const = 0;
  // Sends a GMCP message (body: JSON text, or empty); false when the
  // connection cannot carry one (raw, or the server never offered GMCP).
  virtual bool send_gmcp(std::string_view /*name*/, std::string_view /*body*/) { return false; }
};

// The back-end before any connection exists: it sends nothing.
class NoConnection : public ConnectionBackend {
 public:
  void open(const std::string&, int) override {}
  void close() override {}
  void tick() override {}
  void send(const char*, int) override {}
  void size() override {}
  void special(int) override {}
  NetStatistics statistics() const override { return {}; }
  std::string peer_fingerprint() const override { return {}; }
};

}  // namespace zelbar
