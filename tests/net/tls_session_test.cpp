// The TLS layer against an in-process OpenSSL server, the two joined by
// memory: the handshake, the certificate decision (refused with the reason,
// accepted when insecure or when its fingerprint was accepted before), and
// clear data both ways however the peer's bytes are cut.
#include "net/tls_session.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <utility>

namespace zelbar::testing {
namespace {

// A server with a self-signed certificate for "localhost", on a memory BIO.
class MemoryServer {
 public:
  MemoryServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 7);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, certificate);
    SSL_CTX_use_PrivateKey(context_, key);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    for (unsigned int i = 0; i < length; ++i) {
      char pair[4];
      std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", digest[i]);
      fingerprint += pair;
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    ssl_ = SSL_new(context_);
    BIO* inner = nullptr;
    BIO_new_bio_pair(&inner, 0, &network_, 0);
    SSL_set_bio(ssl_, inner, inner);
    SSL_set_accept_state(ssl_);
    SSL_set_mode(ssl_, SSL_MODE_ENABLE_PARTIAL_WRITE);
  }
  ~MemoryServer() {
    SSL_free(ssl_);
    BIO_free(network_);
    SSL_CTX_free(context_);
  }
  // Bytes from the client in; what the server answers out.
  std::string exchange(const std::string& in) {
    if (!in.empty()) BIO_write(network_, in.data(), static_cast<int>(in.size()));
    char buffer[16384];
    for (;;) {
      int n = SSL_read(ssl_, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    return drain();
  }
  // The memory pair holds about 17 KB: write what fits, drain, go on.
  std::string send(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
      int n = SSL_write(ssl_, text.data() + at, static_cast<int>(text.size() - at));
      if (n > 0) at += static_cast<std::size_t>(n);
      out += drain();
    }
    return out;
  }
  std::string fingerprint;
  std::string received;

 private:
  std::string drain() {
    std::string out;
    char buffer[16384];
    int n;
    while ((n = BIO_read(network_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
  BIO* network_ = nullptr;
};

// A client and its server. The client is made once the server exists, so
// that a test can give it the server's fingerprint.
struct Pair {
  void make_client(TlsOptions options) {
    client = std::make_unique<TlsSession>(std::move(options),
                                          [this](const char* b, std::size_t n) { to_server.append(b, n); });
  }
  // Runs the handshake, the server's bytes reaching the client in pieces.
  TlsSession::State handshake(std::size_t piece) {
    TlsSession::State state = client->start();
    for (int round = 0; round < 10 && state == TlsSession::State::Handshaking; ++round)
      state = deliver(server.exchange(std::exchange(to_server, {})), piece);
    // The server's last flight (session tickets) follows the client's Finished.
    if (state == TlsSession::State::Ready) state = deliver(server.exchange(std::exchange(to_server, {})), piece);
    return state;
  }
  TlsSession::State deliver(const std::string& bytes, std::size_t piece) {
    TlsSession::State state = client->state();
    for (std::size_t at = 0; at < bytes.size() && state != TlsSession::State::Failed; at += piece)
      state = client->receive(bytes.data() + at, std::min(piece, bytes.size() - at), plain);
    return state;
  }
  MemoryServer server;
  std::string to_server;
  std::string plain;
  std::unique_ptr<TlsSession> client;
};

TlsOptions options(bool insecure, std::string fingerprint = {}) {
  TlsOptions o;
  o.host = "localhost";
  o.insecure = insecure;
  o.accepted_fingerprint = std::move(fingerprint);
  return o;
}

TEST(TlsSession, AnUnverifiedCertificateIsRefusedWithTheReasonAndItsFingerprint) {
  Pair pair;
  // Another certificate's fingerprint does not help.
  pair.make_client(options(false, "00:11"));
  EXPECT_EQ(pair.handshake(16384), TlsSession::State::Failed);
  EXPECT_EQ(pair.client->verify_failure(), "self-signed certificate");
  EXPECT_EQ(pair.client->error(), "TLS certificate verification failed: self-signed certificate");
  EXPECT_EQ(pair.client->fingerprint(), pair.server.fingerprint);
  EXPECT_EQ(pair.client->fingerprint().size(), 95u);
  EXPECT_FALSE(pair.client->status().on);
}

TEST(TlsSession, InsecureOrTheAcceptedFingerprintGoesOnAndDataFlowsBothWays) {
  struct Case {
    bool insecure;
    bool accepted_fingerprint;
    std::size_t piece;  // the server's bytes reach the client in pieces of this size
  };
  for (Case c : {Case{true, false, 1}, Case{false, true, 16384}, Case{false, true, 7}}) {
    Pair pair;
    pair.make_client(options(c.insecure, c.accepted_fingerprint ? pair.server.fingerprint : ""));
    ASSERT_EQ(pair.handshake(c.piece), TlsSession::State::Ready) << pair.client->error();
    EXPECT_EQ(pair.client->verify_failure(), "self-signed certificate");
    TlsStatus status = pair.client->status();
    EXPECT_TRUE(status.on);
    EXPECT_EQ(status.protocol, "TLSv1.3");
    EXPECT_FALSE(status.cipher.empty());
    pair.client->write("look\r\n", 6);
    pair.deliver(pair.server.exchange(std::exchange(pair.to_server, {})), c.piece);
    EXPECT_EQ(pair.server.received, "look\r\n");
    const std::string text(40000, 'm');
    EXPECT_EQ(pair.deliver(pair.server.send(text), c.piece), TlsSession::State::Ready) << pair.client->error();
    EXPECT_TRUE(pair.plain == text) << pair.plain.size();
  }
}

}  // namespace
}  // namespace zelbar::testing
