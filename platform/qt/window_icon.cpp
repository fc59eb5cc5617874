/*
 * Serves the window icon through an icon engine that prefers pixels embedded in the program. A
 * normal, off pixmap in a prerendered size is copied from them; other requests go to an SVG icon
 * loaded on first need and then kept.
 */
#include "platform/qt/window_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <cstring>
#include <optional>

namespace {

class PrerenderedIconEngine : public QIconEngine {
 public:
  // The copy starts without the SVG and loads its own if it needs one.
  QIconEngine* clone() const override { return new PrerenderedIconEngine; }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Svg().paint(painter, rect, Qt::AlignCenter, mode, state);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (mode == QIcon::Normal && state == QIcon::Off) {
      const uint8_t* at = kWindowIconPixels;
      for (const int side : kPrerenderedIconSizes) {
        if (size == QSize(side, side)) {
          QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
          for (int y = 0; y < side; ++y) std::memcpy(img.scanLine(y), at + y * side * 4, side * 4);
          return QPixmap::fromImage(img);
        }
        // The pictures lie back to back at four bytes a pixel: 32 starts at byte 1024 (16 * 16 *
        // 4), 64 at 5120.
        at += side * side * 4;
      }
    }
    return Svg().pixmap(size, mode, state);
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Svg().actualSize(size, mode, state);
  }

 private:
  // Read, with the SVG plugins, only when another picture is asked for.
  QIcon& Svg() {
    if (!svg_) svg_.emplace(QStringLiteral(":/tidybas.svg"));
    return *svg_;
  }
  std::optional<QIcon> svg_;
};

}  // namespace

QIcon WindowIcon() {
  // The QIcon takes ownership of the engine.
  return QIcon(new PrerenderedIconEngine);
}
