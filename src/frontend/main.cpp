// zelbar: the window front end.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "frontend/command_line.h"
#include "frontend/startup.h"
#include "platform/version.h"

namespace {

// Allocation failure outside the engine ends the program.
void out_of_memory() {
  std::set_new_handler(nullptr);
  QMessageBox::critical(nullptr, QStringLiteral("Tarno Fatal Error"), QStringLiteral("Out of memory!"));
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(out_of_memory);
  // Before the application object, so that it answers without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("zelbar %.*s\n", static_cast<int>(zelbar::program_version().size()), zelbar::program_version().data());
    return 0;
  }
  // Before QApplication starts any thread, so that every thread blocks them.
  zelbar::TerminationSignals termination;
  QApplication app(argc, argv);
  // Desktops find the installed entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zelbar.Zelbar"));
  QStringList arguments = QApplication::arguments();
  std::vector<std::string> args;
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  std::string error;
  auto options = zelbar::parse_frontend_options(args, error);
  if (!options) {
    std::fprintf(stderr, "zelbar: %s\nusage: zelbar [--host NAME [--port N] [--raw]] [@SESSION | SESSION | &FD]\n",
                 error.c_str());
    return 2;
  }
  return zelbar::run_zelbar(app, *options, termination);
}
