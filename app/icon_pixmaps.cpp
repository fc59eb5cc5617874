// Build step: draws the window icon from its SVG at the sizes the X11 window
// takes, as the SVG icon engine draws them, and writes their premultiplied
// pixels one size after the other, so that a start needs no SVG.
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "platform/qt/window_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: icon_pixmaps ICON.svg OUTPUT\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QIcon icon(QString::fromLocal8Bit(argv[1]));
  QByteArray pixels;
  for (const int size : kPrerenderedIconSizes) {
    const QImage img = icon.pixmap(QSize(size, size)).toImage();
    if (img.size() != QSize(size, size) || img.format() != QImage::Format_ARGB32_Premultiplied) {
      fprintf(stderr, "icon_pixmaps: %s cannot be drawn at %d pixels (no SVG plugin?)\n", argv[1],
              size);
      return 1;
    }
    for (int y = 0; y < size; ++y)
      pixels.append(reinterpret_cast<const char*>(img.constScanLine(y)), size * 4);
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(pixels) != pixels.size()) {
    fprintf(stderr, "icon_pixmaps: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
