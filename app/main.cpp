// The editor program: one window, the editor inside it.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "platform/qt/main_window.h"

namespace {

// --help and --version print and exit before any window system is needed, so
// the options are read under a plain core application first. The FILE to
// edit; empty without one.
QString ReadOptions(int argc, char** argv) {
  QCoreApplication probe(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tidybas"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TIDYBAS_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("An editor for BASIC programs."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("The BASIC program to edit; a new one when there is no such file yet."),
      QStringLiteral("[FILE]"));
  parser.process(probe);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    fputs("tidybas: edits one FILE at a time\n\n", stderr);
    parser.showHelp(1);
  }
  return files.value(0);
}

}  // namespace

int main(int argc, char** argv) {
  const QString file = ReadOptions(argc, argv);
  QApplication app(argc, argv);
  // Desktops match the window to tidybas.desktop by this name (the Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("tidybas"));
  MainWindow window;
  window.show();
  if (!file.isEmpty()) window.OpenArgument(file);
  return app.exec();
}
