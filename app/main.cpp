// The editor program: one window, the editor inside it.
#include <QApplication>

#include "platform/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MainWindow window;
  window.show();
  return app.exec();
}
