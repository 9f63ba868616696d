/*
 * Puts a refused certificate to the user in a modal message box and turns the button pressed into
 * a CertificateAnswer for the caller. The wording comes from certificate_question and is converted
 * for display; the settings are not touched here.
 */
#include "frontend/certificate_question.h"

#include <QAbstractButton>

#include "frontend/display_text.h"

namespace zelbar {

CertificateQuestion::CertificateQuestion(QWidget* parent, const CertificateRefusal& refusal)
    : QMessageBox(QMessageBox::Warning, QStringLiteral("Tarno Security Warning"),
                  display_text_of(certificate_question(refusal)),
                  QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::Cancel, parent) {
  button(QMessageBox::Yes)->setText(QStringLiteral("Continue &Once"));
  button(QMessageBox::YesToAll)->setText(QStringLiteral("&Always for This Host"));
  // Enter and Escape both keep the connection closed: trusting is a choice.
  setDefaultButton(QMessageBox::Cancel);
  setEscapeButton(QMessageBox::Cancel);
}

CertificateAnswer CertificateQuestion::ask() {
  // Closing the box without a choice returns Cancel, which falls to the default and refuses.
  switch (exec()) {
    case QMessageBox::Yes: return CertificateAnswer::Once;
    case QMessageBox::YesToAll: return CertificateAnswer::Always;
    default: return CertificateAnswer::Refuse;
  }
}

}  // namespace zelbar
