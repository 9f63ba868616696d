// The window's side of a refused certificate: ask, then reconnect as the
// user chose or end the run.
#include "frontend/certificate_question.h"
#include "frontend/main_window.h"

namespace zelbar {

void MainWindow::ask_about_certificate() {
  const std::optional<CertificateRefusal>& refusal = session_->certificate_refusal();
  if (finished_ || !refusal) return;
  CertificateAnswer answer = CertificateQuestion(this, *refusal).ask();
  if (finished_) return;  // the window was closed meanwhile
  session_->answer_certificate_refusal(answer);
  if (answer == CertificateAnswer::Refuse) {
    finish(0);  // the user has seen the reason: no second box
    return;
  }
  // Stored now, so the trust survives a run that does not end normally.
  if (answer == CertificateAnswer::Always)
    settings_.save_session_settings(settings_.current_session_name(), true, session_->config());
}

}  // namespace zelbar
