// The TLS layer between the socket and Telnet. It owns no socket: the
// socket layer hands it the peer's bytes and it hands back what to send and
// what was received in clear, so Telnet runs inside unchanged.
//
// Verification uses the system's CA store (OpenSSL's defaults, which honour
// SSL_CERT_FILE and SSL_CERT_DIR) and the host name. The handshake itself
// never stops on a bad certificate: once it is done the layer decides, so
// that the reason can be shown and a certificate the user accepted before
// (by its fingerprint) or an insecure session can go on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "links/connection_backend.h"

namespace zelbar {

// How the failure text of a refused certificate begins; the reason follows.
// The window recognises it to offer accepting the certificate.
inline constexpr std::string_view kCertificateRefusedText = "TLS certificate verification failed: ";

struct TlsOptions {
  std::string host;  // checked against the certificate; sent as SNI when a name
  bool insecure = false;
  // SHA-256 fingerprint of a certificate the user accepted (see
  // TlsSession::fingerprint); a peer presenting it is trusted.
  std::string accepted_fingerprint;
};

class TlsSession {
 public:
  enum class State { Handshaking, Ready, Failed, Closed };
  using Output = std::function<void(const char* bytes, std::size_t count)>;

  // output receives the bytes for the peer.
  TlsSession(TlsOptions options, Output output);
  ~TlsSession();
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  // Sends the opening of the handshake. Failed with error() set when the
  // library cannot be set up.
  State start();
  // Bytes from the peer; what they decrypt to is appended to plain.
  State receive(const char* bytes, std::size_t count, std::string& plain);
  // Clear text for the peer (only once Ready).
  void write(const char* bytes, std::size_t count);

  State state() const { return state_; }
  const std::string& error() const { return error_; }
  // Why the certificate did not verify; empty when it did.
  const std::string& verify_failure() const { return verify_failure_; }
  // The peer certificate's SHA-256, as upper-case hex pairs joined by ':'.
  const std::string& fingerprint() const { return fingerprint_; }
  TlsStatus status() const;

 private:
  void flush_output();
  void handshake_step();
  void check_peer();
  void fail(std::string text);

  struct Library;
  std::unique_ptr<Library> ssl_;
  TlsOptions options_;
  Output output_;
  State state_ = State::Handshaking;
  std::string error_;
  std::string verify_failure_;
  std::string fingerprint_;
};

}  // namespace zelbar
