/*
 * Cuts a widget to the shape of its own picture: the panel is drawn into an image, the pixel at
 * the given point sets the transparent colour, and the pixels of that colour are left out of the
 * widget's mask.
 */
#include "app_shell/region_creator.h"

#include <QWidget>

namespace app_shell {

QRegion TRegionCreator::Region_Of(const QImage& image) {
  QRegion region(0, 0, image.width(), image.height());
  const QRgb transparent = Transparent_Color & 0x00FFFFFF;
  for (int32_t y = 0; y < image.height(); ++y) {
    int32_t x = 0;
    while (x < image.width()) {
      if ((image.pixel(x, y) & 0x00FFFFFF) != transparent) {
        ++x;
        continue;
      }
      // A run goes as one rectangle: transparent pixels at x = 3, 4 and 5 leave first = 3, x = 6
      // and a width of 3.
      const int32_t first = x;
      while (x < image.width() && (image.pixel(x, y) & 0x00FFFFFF) == transparent) ++x;
      region -= QRegion(first, y, x - first, 1);
    }
  }
  return region;
}

void TRegionCreator::Apply(QWidget& panel, int32_t x, int32_t y) {
  const QSize size = panel.size();
  // A point outside the panel has no pixel to read, so the mask stays as it was.
  if (size.isEmpty() || x < 0 || y < 0 || x >= size.width() || y >= size.height()) return;
  Image = QImage(size, QImage::Format_RGB32);
  Image.fill(Qt::white);
  panel.render(&Image, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
  Transparent_Color = Image.pixel(x, y);
  panel.setMask(Region_Of(Image));
  panel.update();
  Image = QImage();
}

void Apply_Bitmap_Region(QWidget& panel, int32_t x, int32_t y) {
  TRegionCreator creator;
  creator.Apply(panel, x, y);
}

}  // namespace app_shell
