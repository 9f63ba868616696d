// What the window does when the server's certificate fails verification:
// the user may go on this once or trust the certificate for this host from
// now on. Qt-free, so the decision is tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/session_config.h"

namespace zelbar {

enum class CertificateAnswer { Refuse, Once, Always };

struct CertificateRefusal {
  std::string host;
  std::string reason;       // the verifier's, e.g. "self-signed certificate"
  std::string fingerprint;  // SHA-256, hex pairs joined by ":"
  // A different certificate was trusted for this session before: the user
  // should know that the server's identity changed.
  bool replaces_trusted = false;
};

// The refusal the user may overrule, when `failure` is one; a refusal
// without a fingerprint cannot be accepted and stays a plain failure.
std::optional<CertificateRefusal> certificate_refusal(std::string_view failure, std::string_view fingerprint,
                                                      const SessionConfig& config);

// The question's text: the host, the reason and the fingerprint.
std::string certificate_question(const CertificateRefusal& refusal);

// Once: this run goes on without verification (never stored). Always: the
// fingerprint becomes the session's trusted certificate.
void accept_certificate(CertificateAnswer answer, const CertificateRefusal& refusal, SessionConfig& config);

}  // namespace zelbar
