/*
 * Brings the program from its options to a running session and returns the exit status.
 * choose_settings settles the configuration, the startup dialog may change it, and the window then
 * takes it over. Backend, terminal and connection follow in that order before the event loop
 * starts. An early failure shows a message box and ends with 1.
 */
#include "frontend/startup.h"

#include <QAccessible>
#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>
#include <unistd.h>

#include <memory>

#include "dialog/dialog_services.h"
#include "dialog/settings_dialogs.h"
#include "frontend/main_window.h"
#include "frontend/qt_platform.h"
#include "frontend/window_accessibility.h"
#include "net/backend_table.h"
#include "settings/settings_image.h"
#include "settings/settings_locations.h"

namespace zelbar {

// Later sources override earlier ones: the defaults, the stored startup settings, the image or
// named session, then a host given in the options.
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
      // The descriptor is closed here whether or not an image was read; without one the startup
      // settings stand.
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
  // Only host, port and protocol are replaced, so the other settings of a loaded session still
  // apply.
  if (options.host) {
    chosen.config.HostName = *options.host;
    chosen.config.PortNumber = options.port;
    chosen.config.Protocol = options.raw ? kProtocolRaw : kProtocolTelnet;
  }
  // An empty startup line asks for the dialog even if the stored settings name a host.
  chosen.needs_dialog =
      chosen.config.HostName.empty() || (line.kind == StartupKind::Empty && !options.host);
  return chosen;
}

int run_zelbar(QApplication& app, const FrontendOptions& options, TerminationSignals& termination) {
  QAccessible::installFactory(window_accessible_factory);
  app.setWindowIcon(QIcon(QStringLiteral(":/zelbar/org.zelbar.Zelbar.svg")));
  // What the store says before the window exists is shown in it as well:
  // standard error is rarely seen from a desktop.
  std::string store_messages;
  // The callback writes to store_messages, which is declared before the store so that it outlives
  // it.
  SessionStore store(session_store_path(process_environment()), [&store_messages](const std::string& message) {
    report_to_standard_error(message);
    store_messages += message + "\r\n";
  });
  SessionSettings settings(store, default_session_config());
  ChosenSettings chosen = choose_settings(options, settings);
  QtPlatform platform;
  QtDialogServices dialog_services;
  // Cancelling the dialog is a normal end, with status 0 and no window created.
  if (chosen.needs_dialog &&
      !run_startup_dialog(nullptr, chosen.config, store, settings, dialog_services))
    return 0;
  // The configuration is moved out here; from now on the window's session holds the current one.
  MainWindow window(platform, store, settings, std::move(chosen.config));
  window.set_dialog_services(&dialog_services);
  if (!window.session().choose_backend()) {
    platform.message_box(kUnsupportedProtocolText, "Tarno Internal Error", MessageBoxIcon::Error,
                         MessageBoxButtons::Ok);
    return 1;
  }
  window.create_terminal();
  // Possible only now, as the text goes to the screen made by create_terminal. Store messages come
  // before the profile message.
  if (!store_messages.empty()) window.session().engine().screen_write(store_messages);
  if (!chosen.screen_text.empty()) window.session().engine().screen_write(chosen.screen_text);
  // A refused connection shows why, then the configuration dialog again.
  bool unsupported = false;
  // Returns true only when the new connection opened, since open_connection returns an error text
  // or nothing. An unsupported protocol is just noted, and the message is shown after the event
  // loop has ended.
  window.set_retry_after_refusal([&] {
    if (!run_startup_dialog(&window, window.session().config(), store, settings, dialog_services)) return false;
    window.set_session_name(settings.current_session_name());
    if (!window.session().choose_backend()) {
      unsupported = true;
      return false;
    }
    window.apply_new_settings();
    return !window.open_connection();
  });
  if (auto error = window.open_connection()) {
    platform.message_box("Unable to open connection:\n" + *error, "Tarno Error", MessageBoxIcon::Error,
                         MessageBoxButtons::Ok);
    return 1;
  }
  window.set_quit([&app](int status) { app.exit(status); });
  window.show_and_start();
  // The session can end before the loop runs, and an exit request made then would not stop a loop
  // started later.
  if (window.finished()) return window.exit_status();
  // Only now: ended before the definitions were read, "#quit" would save none.
  std::unique_ptr<QSocketNotifier> signal_notifier;
  if (termination.fd() >= 0) {
    // Declared after the window, so the notifier is destroyed first and its slot can't reach a
    // window that is gone.
    signal_notifier = std::make_unique<QSocketNotifier>(termination.fd(), QSocketNotifier::Read);
    QObject::connect(signal_notifier.get(), &QSocketNotifier::activated, [&termination, &window] {
      if (termination.take() && !window.finished()) window.session().engine().engine_shutdown();
    });
  }
  int status = app.exec();
  if (unsupported) {
    platform.message_box(kUnsupportedProtocolText, "Tarno Internal Error", MessageBoxIcon::Error,
                         MessageBoxButtons::Ok);
    return 1;
  }
  // A finished session's own status takes precedence over the one the event loop returned.
  return window.finished() ? window.exit_status() : status;
}

}  // namespace zelbar
