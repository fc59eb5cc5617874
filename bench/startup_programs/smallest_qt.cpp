// The smallest Qt Widgets program: what any Qt program pays to show a window,
// the yardstick of the editor's start.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(817, 432);  // the editor's own first size
  window.show();
  return app.exec();
}
