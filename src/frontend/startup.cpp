#include "frontend/startup.h"

#include <QMessageBox>
#include <unistd.h>

#include "frontend/main_window.h"
#include "frontend/qt_platform.h"
#include "net/backend_table.h"
#include "settings/settings_image.h"
#include "settings/settings_locations.h"

namespace zelbar {

ChosenSettings choose_settings(const FrontendOptions& options, SessionSettings& settings) {
  ChosenSettings chosen;
  chosen.config = settings.defaults();
  chosen.config.Protocol = kProtocolTelnet;
  chosen.config.PortNumber = 23;
  settings.load_startup_settings(chosen.config);
  const StartupLine& line = options.startup;
  if (line.kind == StartupKind::SettingsImage) {
    std::optional<SessionConfig> image;
    if (line.descriptor >= 0) {
      image = read_settings_image(line.descriptor);
      ::close(line.descriptor);
    }
    if (image) chosen.config = *image;
  } else if (line.kind == StartupKind::SessionName) {
    if (settings.load_session_settings(line.session, chosen.config)) {
      chosen.screen_text = "Loaded Profile: " + line.session + "\r\n";
    } else {
      chosen.screen_text = "Invalid Profile Specified: " + line.session + "\r\nDefault Profile Loaded\r\n";
    }
  }
  if (options.host) {
    chosen.config.HostName = *options.host;
    chosen.config.PortNumber = options.port;
    chosen.config.Protocol = options.raw ? kProtocolRaw : kProtocolTelnet;
  }
  chosen.needs_dialog =
      chosen.config.HostName.empty() || (line.kind == StartupKind::Empty && !options.host);
  return chosen;
}

int run_zelbar(QApplication& app, const FrontendOptions& options) {
  SessionStore store(session_store_path(process_environment()));
  SessionSettings settings(store, default_session_config());
  ChosenSettings chosen = choose_settings(options, settings);
  QtPlatform platform;
  // Until the configuration dialog exists, a start without a host ends here
  // as if the dialog had been cancelled.
  if (chosen.needs_dialog && chosen.config.HostName.empty()) {
    platform.message_box("No host to connect to. Start zelbar with a session name, or with --host NAME --port N.",
                         "Tarno", MessageBoxIcon::Information, MessageBoxButtons::Ok);
    return 0;
  }
  MainWindow window(platform, store, settings, std::move(chosen.config));
  if (!window.session().choose_backend()) {
    platform.message_box(kUnsupportedProtocolText, "Tarno Internal Error", MessageBoxIcon::Error,
                         MessageBoxButtons::Ok);
    return 1;
  }
  window.create_terminal();
  if (!chosen.screen_text.empty()) window.session().engine().screen_write(chosen.screen_text);
  if (auto error = window.open_connection()) {
    platform.message_box("Unable to open connection:\n" + *error, "Tarno Error", MessageBoxIcon::Error,
                         MessageBoxButtons::Ok);
    return 0;
  }
  window.set_quit([&app](int status) { app.exit(status); });
  window.show_and_start();
  if (window.finished()) return window.exit_status();
  int status = app.exec();
  return window.finished() ? window.exit_status() : status;
}

}  // namespace zelbar
