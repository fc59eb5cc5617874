// The editor program: one window, the editor inside it.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <memory>

#include "platform/qt/main_window.h"

namespace {

// --help and --version print and exit before any window system is needed, so
// the options are read under a plain core application first.
void ReadOptions(int argc, char** argv) {
  QCoreApplication probe(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tidybas"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TIDYBAS_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("An editor for BASIC programs."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(probe);
}

}  // namespace

int main(int argc, char** argv) {
  ReadOptions(argc, argv);
  QApplication app(argc, argv);
  // Desktops match the window to tidybas.desktop by this name (the Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("tidybas"));
  MainWindow window;
  window.show();
  return app.exec();
}
