/*
 * Runs a TLS client through OpenSSL with no socket of its own: ciphertext crosses an in-memory BIO
 * pair. start builds the objects and sends the first handshake bytes; receive then feeds in what
 * the peer sent, drives the handshake until check_peer rules on the certificate, and decrypts from
 * then on. Whatever the library queues for the peer leaves through flush_output. state_ gates both
 * directions: write sends only in Ready, and receive stops at Failed or Closed.
 */
#include "net/tls_session.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace zelbar {

struct TlsSession::Library {
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  BIO* network = nullptr;  // our end of the pair: what the peer sent in, what to send out
  ~Library() {
    if (ssl != nullptr) SSL_free(ssl);  // frees its end of the pair
    if (network != nullptr) BIO_free(network);
    if (context != nullptr) SSL_CTX_free(context);
  }
};

namespace {

// Takes the oldest queued error and empties the queue, because SSL_get_error consults it and a
// leftover would distort a later result. With nothing queued the text is just the step, as in "TLS
// error: handshake failed".
std::string library_error(const char* what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return std::string("TLS error: ") + what;
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return std::string("TLS error: ") + what + ": " + text;
}

bool is_numeric_host(const std::string& host) {
  unsigned char raw[16];
  return inet_pton(AF_INET, host.c_str(), raw) == 1 || inet_pton(AF_INET6, host.c_str(), raw) == 1;
}

}  // namespace

TlsSession::TlsSession(TlsOptions options, Output output)
    : ssl_(std::make_unique<Library>()), options_(std::move(options)), output_(std::move(output)) {}

TlsSession::~TlsSession() = default;

TlsSession::State TlsSession::start() {
  Library& lib = *ssl_;
  lib.context = SSL_CTX_new(TLS_client_method());
  if (lib.context == nullptr) {
    fail(library_error("cannot create a context"));
    return state_;
  }
  SSL_CTX_set_min_proto_version(lib.context, TLS1_2_VERSION);
  // The decision on the certificate is taken after the handshake (see the header).
  SSL_CTX_set_verify(lib.context, SSL_VERIFY_NONE, nullptr);
  // A failure here does not stop the session; its error is cleared so that a later failure is not
  // reported with this text.
  if (SSL_CTX_set_default_verify_paths(lib.context) != 1) ERR_clear_error();
  lib.ssl = SSL_new(lib.context);
  BIO* inner = nullptr;
  if (lib.ssl == nullptr || BIO_new_bio_pair(&inner, 0, &lib.network, 0) != 1) {
    fail(library_error("cannot create a session"));
    return state_;
  }
  // Passing one BIO for both directions hands over a single reference, which SSL_free releases;
  // network stays ours to free.
  SSL_set_bio(lib.ssl, inner, inner);
  SSL_set_mode(lib.ssl, SSL_MODE_ENABLE_PARTIAL_WRITE);
  // An address is matched against the certificate's IP entries, a name against its DNS names. SNI
  // carries names only, so an address sends none.
  if (is_numeric_host(options_.host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(lib.ssl), options_.host.c_str());
  } else {
    SSL_set_tlsext_host_name(lib.ssl, options_.host.c_str());
    SSL_set1_host(lib.ssl, options_.host.c_str());
  }
  SSL_set_connect_state(lib.ssl);
  handshake_step();
  return state_;
}

void TlsSession::fail(std::string text) {
  state_ = State::Failed;
  if (error_.empty()) error_ = std::move(text);
}

// Everything the library has queued for the peer goes out now.
void TlsSession::flush_output() {
  char buffer[16384];
  while (ssl_->network != nullptr) {
    int n = BIO_read(ssl_->network, buffer, sizeof buffer);
    if (n <= 0) break;
    output_(buffer, static_cast<std::size_t>(n));
  }
}

void TlsSession::handshake_step() {
  int result = SSL_do_handshake(ssl_->ssl);
  // Flushed before the result is judged, so that an alert about a failure still reaches the peer.
  flush_output();
  if (result == 1) {
    check_peer();
    return;
  }
  int reason = SSL_get_error(ssl_->ssl, result);
  if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) return;
  fail(library_error("handshake failed"));
}

void TlsSession::check_peer() {
  X509* certificate = SSL_get1_peer_certificate(ssl_->ssl);
  // Tested on its own because SSL_get_verify_result reports X509_V_OK when no certificate was
  // presented.
  if (certificate == nullptr) {
    verify_failure_ = "the server sent no certificate";
  } else {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    fingerprint_.clear();
    for (unsigned int i = 0; i < length; ++i) {
      char pair[4];
      // Bytes 0x0A and 0xFF give "0A:FF"; pair holds a colon, two digits and the terminating null.
      std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", digest[i]);
      fingerprint_ += pair;
    }
    X509_free(certificate);
    long verified = SSL_get_verify_result(ssl_->ssl);
    if (verified != X509_V_OK) verify_failure_ = X509_verify_cert_error_string(verified);
  }
  // verify_failure_ is kept even when insecure or a matching fingerprint lets the session go on,
  // so the reason can still be shown. The empty test keeps a missing fingerprint from matching an
  // unset accepted one.
  bool accepted = verify_failure_.empty() || options_.insecure ||
                  (!fingerprint_.empty() && fingerprint_ == options_.accepted_fingerprint);
  if (!accepted) {
    fail(std::string(kCertificateRefusedText) + verify_failure_);
    return;
  }
  state_ = State::Ready;
}

TlsSession::State TlsSession::receive(const char* bytes, std::size_t count, std::string& plain) {
  while (count > 0 && (state_ == State::Handshaking || state_ == State::Ready)) {
    // The pair's buffer is bounded: feed it in the pieces it takes.
    int taken = BIO_write(ssl_->network, bytes, static_cast<int>(count));
    if (taken <= 0) {
      fail(library_error("cannot take received data"));
      break;
    }
    bytes += taken;
    count -= static_cast<std::size_t>(taken);
    // Application data may follow the bytes that finish the handshake, so the same pass goes on to
    // SSL_read once Ready.
    if (state_ == State::Handshaking) handshake_step();
    if (state_ != State::Ready) continue;
    char buffer[16384];
    for (;;) {
      int n = SSL_read(ssl_->ssl, buffer, sizeof buffer);
      if (n > 0) {
        plain.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      int reason = SSL_get_error(ssl_->ssl, n);
      if (reason == SSL_ERROR_ZERO_RETURN) state_ = State::Closed;
      else if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE)
        fail(library_error("receiving failed"));
      break;
    }
    // Reading may answer the peer (key updates, session tickets).
    flush_output();
  }
  return state_;
}

void TlsSession::write(const char* bytes, std::size_t count) {
  while (count > 0 && state_ == State::Ready) {
    // With partial writes a call may take just one record: 40000 bytes can go as 16384, 16384 and
    // 7232, each drained before the next. On a retry bytes and count are unchanged, as SSL_write
    // requires.
    int n = SSL_write(ssl_->ssl, bytes, static_cast<int>(count));
    flush_output();
    if (n <= 0) {
      // The pair was full: it has been drained, so the retry has room.
      if (SSL_get_error(ssl_->ssl, n) == SSL_ERROR_WANT_WRITE) continue;
      fail(library_error("sending failed"));
      return;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

TlsStatus TlsSession::status() const {
  TlsStatus status;
  if (state_ != State::Ready || ssl_->ssl == nullptr) return status;
  status.on = true;
  status.protocol = SSL_get_version(ssl_->ssl);
  const SSL_CIPHER* cipher = SSL_get_current_cipher(ssl_->ssl);
  if (cipher != nullptr) status.cipher = SSL_CIPHER_get_name(cipher);
  return status;
}

}  // namespace zelbar
