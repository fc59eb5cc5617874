// The window icon's pictures drawn at build time are the SVG's own.
#include "platform/qt/window_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {

QImage Picture(const QIcon& icon, int size) {
  return icon.pixmap(QSize(size, size))
      .toImage()
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(WindowIconTest, EverySizeIsTheSvgDrawnAtThatSize) {
  const QIcon icon = WindowIcon(), svg(QStringLiteral(":/tidybas.svg"));
  // The sizes drawn at build time and two that the SVG draws when asked.
  for (int size : {16, 32, 64, 128, 48, 256}) {
    const QImage got = Picture(icon, size), want = Picture(svg, size);
    ASSERT_EQ(got.size(), QSize(size, size));
    EXPECT_EQ(got, want) << size << " pixels";
  }
  EXPECT_EQ(icon.actualSize(QSize(64, 32)), svg.actualSize(QSize(64, 32)));
}

TEST(WindowIconTest, OtherModesAreTheSvgs) {
  const QIcon icon = WindowIcon(), svg(QStringLiteral(":/tidybas.svg"));
  for (QIcon::Mode mode : {QIcon::Disabled, QIcon::Active, QIcon::Selected})
    EXPECT_EQ(icon.pixmap(QSize(32, 32), mode).toImage(),
              svg.pixmap(QSize(32, 32), mode).toImage());
}

}  // namespace
