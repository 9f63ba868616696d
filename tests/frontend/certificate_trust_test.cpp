// Accepting a certificate that failed verification: which failures may be
// overruled, what the question says, and what each answer changes.
#include <gtest/gtest.h>

#include "frontend/certificate_trust.h"

namespace zelbar::testing {
namespace {

const char kPrint[] = "AB:CD:EF";
const char kOtherPrint[] = "01:23:45";

// Both conditions are needed: the third row has the right beginning but no fingerprint, the fourth
// a fingerprint but another kind of failure. The reason is what follows "verification failed: ".
TEST(CertificateRefusal, OnlyARefusedCertificateWithAFingerprintMayBeAccepted) {
  struct Case {
    const char* failure;
    const char* fingerprint;
    const char* reason;  // nullptr: a plain failure
  } cases[] = {
      {"TLS certificate verification failed: self-signed certificate", kPrint, "self-signed certificate"},
      {"TLS certificate verification failed: unable to get local issuer certificate", kPrint,
       "unable to get local issuer certificate"},
      // The server sent no certificate: nothing to trust.
      {"TLS certificate verification failed: the server sent no certificate", "", nullptr},
      {"TLS error: the server closed the connection during the handshake", kPrint, nullptr},
      {"Network error: Connection refused", "", nullptr},
  };
  SessionConfig config;
  config.HostName = "mume.org";
  for (const Case& c : cases) {
    auto refusal = certificate_refusal(c.failure, c.fingerprint, config);
    // An assertion that ends the test, since going on with a wrong result could read an empty
    // optional.
    ASSERT_EQ(refusal.has_value(), c.reason != nullptr) << c.failure;
    if (!refusal) continue;
    EXPECT_EQ(refusal->reason, c.reason);
    EXPECT_EQ(refusal->host, "mume.org");
    EXPECT_EQ(refusal->fingerprint, c.fingerprint);
  }
}

TEST(CertificateRefusal, TheQuestionWarnsWhenTheTrustedCertificateChanged) {
  SessionConfig config;
  config.HostName = "mume.org";
  const std::string failure = "TLS certificate verification failed: self-signed certificate";
  const char kChanged[] = "It is not the certificate you trusted before for this host.";

  // No fingerprint has been stored in the config yet, so the question must match in full, without
  // the warning.
  std::string first = certificate_question(*certificate_refusal(failure, kPrint, config));
  EXPECT_EQ(first,
            "The certificate of mume.org could not be verified:\nself-signed certificate\n\n"
            "SHA-256 fingerprint:\nAB:CD:EF\n\nConnect anyway, this once or always for this host?");
  // A stored fingerprint that differs from the one offered, 01:23:45 against AB:CD:EF, is what
  // brings in the extra sentence.
  config.TLSFingerprint = kOtherPrint;
  EXPECT_NE(certificate_question(*certificate_refusal(failure, kPrint, config)).find(kChanged), std::string::npos);
}

TEST(CertificateRefusal, OnceIsForThisRunAndAlwaysTrustsTheFingerprint) {
  SessionConfig config;
  config.TLSFingerprint = kOtherPrint;
  // Taking the value without a check relies on the failure's beginning and on kPrint not being
  // empty.
  auto refusal = *certificate_refusal("TLS certificate verification failed: x", kPrint, config);
  struct Case {
    CertificateAnswer answer;
    int insecure;
    const char* trusted;
  } cases[] = {
      {CertificateAnswer::Refuse, 0, kOtherPrint},
      {CertificateAnswer::Once, 1, kOtherPrint},
      {CertificateAnswer::Always, 0, kPrint},
  };
  for (const Case& c : cases) {
    // Each answer starts from a copy of the same config, so one answer's changes can't reach the
    // next. Once sets TLSInsecure and leaves the stored fingerprint alone; Always replaces the
    // fingerprint and keeps verification on; Refuse changes neither.
    SessionConfig answered = config;
    accept_certificate(c.answer, refusal, answered);
    EXPECT_EQ(answered.TLSInsecure, c.insecure) << static_cast<int>(c.answer);
    EXPECT_EQ(answered.TLSFingerprint, c.trusted) << static_cast<int>(c.answer);
  }
}

}  // namespace
}  // namespace zelbar::testing
