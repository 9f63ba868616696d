// The question shown when the server's certificate fails verification: the
// reason and the fingerprint, and whether to connect this once, always for
// this host, or not at all.
#pragma once

#include <QMessageBox>

#include "frontend/certificate_trust.h"

namespace zelbar {

class CertificateQuestion : public QMessageBox {
 public:
  CertificateQuestion(QWidget* parent, const CertificateRefusal& refusal);
  // Runs the question modally.
  CertificateAnswer ask();
};

}  // namespace zelbar
