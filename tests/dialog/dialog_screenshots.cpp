// Writes a picture of every panel of both forms, the about box and the
// licence box into the directory named on the command line, for a person to
// look at (labels readable, nothing clipped or overlapping). Not a test.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "dialog/about_box.h"
#include "dialog/configuration_dialog.h"
#include "dialog/dialog_services.h"
#include "dialog/panel_table.h"
#include "dialog/stored_sessions.h"
#include "settings/settings_locations.h"

namespace {

using namespace zelbar;

void save(QWidget& widget, const QDir& dir, const QString& name) {
  widget.show();
  // Showing a widget only queues some of its layout and paint work. Handling those events first
  // lets the picture show the finished panel.
  QApplication::processEvents();
  QString path = dir.filePath(name + QStringLiteral(".png"));
  // Qt takes the image format from the .png suffix. A failed write is reported, and the run goes
  // on with the next picture.
  if (!widget.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void save_panels(DialogForm form, SessionConfig& config, StoredSessions* sessions, const QDir& dir,
                 const QString& prefix) {
  QtDialogServices services;
  ConfigurationDialog dialog(form, config, services, sessions);
  dialog.show();
  int number = 0;
  for (const PanelInfo& info : all_panels()) {
    QString name = QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size()));
    QList<QTreeWidgetItem*> items = dialog.tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // The table holds the panels of both forms, and one that this form's tree lacks is passed
    // over. The number goes up only for panels shown, so the files have no gaps: the third one
    // gets a name like startup-03-NAME.png.
    if (items.isEmpty()) continue;
    dialog.tree()->setCurrentItem(items.front());
    save(dialog, dir, QStringLiteral("%1-%2-%3").arg(prefix).arg(++number, 2, 10, QLatin1Char('0')).arg(name));
  }
}

// The desktop's choosers, as the panels open them: pictured, then cancelled.
void save_choosers(const SessionConfig& config, const QDir& dir) {
  QtDialogServices services;
  auto picture_next_modal = [&dir](const QString& name) {
    // The chooser blocks its caller until it is closed, so the picture has to be arranged
    // beforehand. The timer fires inside the chooser's own event loop, and closing the box there
    // lets the call return. The name is copied because it may be gone by then.
    QTimer::singleShot(200, [&dir, name] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        box->grab().save(dir.filePath(name + QStringLiteral(".png")));
        box->close();
      }
    });
  };
  picture_next_modal(QStringLiteral("font-chooser"));
  services.choose_font(nullptr, font_request(config));
  picture_next_modal(QStringLiteral("colour-chooser"));
  services.choose_colour(nullptr, config.Colour[5]);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt takes its own options out of argc and argv here, so the count below sees only what is left.
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  // This also creates missing parent directories, and must come before the session store and the
  // pictures are written there.
  dir.mkpath(QStringLiteral("."));

  SessionConfig config = default_session_config();
  config.HostName = "mume.org";
  config.PortNumber = 4242;
  config.Environment = {"LANG\ten_GB.UTF-8", "EDITOR\tvi"};
  SessionStore store(dir.filePath(QStringLiteral("sessions.sqlite3")).toStdString());
  SessionSettings settings(store, default_session_config());
  StoredSessions sessions(store, settings);
  save_panels(DialogForm::kStartup, config, &sessions, dir, QStringLiteral("startup"));
  // This form is opened without stored sessions, on the same settings as the first.
  save_panels(DialogForm::kReconfiguration, config, nullptr, dir, QStringLiteral("reconfiguration"));

  save_choosers(config, dir);

  AboutBox about(nullptr);
  save(about, dir, QStringLiteral("about"));
  LicenceBox licence(nullptr);
  save(licence, dir, QStringLiteral("licence"));
  return 0;
}
