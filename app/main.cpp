// The editor program: one window, the editor inside it.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "core/frm_main.h"
#include "platform/qt/main_window.h"

namespace {

void Describe(QCommandLineParser& parser) {
  // As Qt's own options are spelled: -reverse is one word, not -r -e -v...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral("An editor for BASIC programs."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(
      QCommandLineOption(QStringLiteral("run-with"),
                         QStringLiteral("F5 runs the program with CMD, %f standing for its file."),
                         QStringLiteral("CMD")));
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("The BASIC program to edit; a new one when there is no such file yet."),
      QStringLiteral("[FILE]"));
}

// --help and --version print and exit before any window system is needed, so
// they are looked for under a plain core application first. Qt's own window
// options (-platform, -display...) are unknown there: only the GUI
// application, which takes them out, checks what is left.
void AnswerQuestions(int argc, char** argv, QCommandLineParser& parser) {
  QCoreApplication probe(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tidybas"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TIDYBAS_VERSION));
  parser.parse(probe.arguments());
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("help-all"))) parser.process(probe);
}

}  // namespace

int main(int argc, char** argv) {
  QCommandLineParser parser;
  Describe(parser);
  AnswerQuestions(argc, argv, parser);
  QApplication app(argc, argv);
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    fputs("tidybas: edits one FILE at a time\n\n", stderr);
    parser.showHelp(1);
  }
  // Desktops match the window to tidybas.desktop by this name (the Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("tidybas"));
  MainWindow window;
  window.Form().RunWith = parser.value(QStringLiteral("run-with")).toStdString();
  window.show();
  if (!files.isEmpty())
    window.OpenArgument(files.first());
  else
    window.Form().OfferRecovery();  // what an editor without a file left, if anything
  return app.exec();
}
