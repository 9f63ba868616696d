/*
 * Decides whether a failed connection is one the user may overrule, words the question, and writes
 * the answer into the session's settings. A failure goes through certificate_refusal first; the
 * refusal it yields feeds both the question's text and accept_certificate.
 */
#include "frontend/certificate_trust.h"

#include "net/tls_session.h"

namespace zelbar {

std::optional<CertificateRefusal> certificate_refusal(std::string_view failure, std::string_view fingerprint,
                                                      const SessionConfig& config) {
  if (!failure.starts_with(kCertificateRefusedText) || fingerprint.empty()) return std::nullopt;
  CertificateRefusal refusal;
  refusal.host = config.HostName;
  refusal.reason = failure.substr(kCertificateRefusedText.size());
  refusal.fingerprint = fingerprint;
  // A certificate seen for the first time is no replacement: an empty stored fingerprint leaves
  // this false. The comparison is exact, so letter case and separators count.
  refusal.replaces_trusted = !config.TLSFingerprint.empty() && config.TLSFingerprint != fingerprint;
  return refusal;
}

std::string certificate_question(const CertificateRefusal& refusal) {
  std::string text = "The certificate of " + refusal.host + " could not be verified:\n" + refusal.reason + "\n\n";
  if (refusal.replaces_trusted)
    text += "It is not the certificate you trusted before for this host.\n\n";
  text += "SHA-256 fingerprint:\n" + refusal.fingerprint + "\n\n";
  text += "Connect anyway, this once or always for this host?";
  return text;
}

// Refuse matches neither test and leaves config as it was.
void accept_certificate(CertificateAnswer answer, const CertificateRefusal& refusal, SessionConfig& config) {
  if (answer == CertificateAnswer::Once) config.TLSInsecure = 1;
  if (answer == CertificateAnswer::Always) config.TLSFingerprint = refusal.fingerprint;
}

}  // namespace zelbar
