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
    // The user has seen the reason: no second box. A reconnection leaves the
    // window as it was; at start-up the run ends.
    if (session_closed_) {
      session_->engine().screen_print("#connection failed: the server's certificate was refused\r\n");
      session_->flush_and_refresh();
    } else {
      finish(0);
    }
    return;
  }
  // Stored now, so the trust survives a run that does not end normally.
  if (answer == CertificateAnswer::Always)
    settings_.save_session_settings(settings_.current_session_name(), true, session_->config());
}

}  // namespace zelbar
