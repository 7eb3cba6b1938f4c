#pragma once
// A window shape cut out of a panel's own painted image: every pixel of the transparent colour
// (the colour of the pixel given, the top-left one as the program uses it) is taken out of the
// panel's region, so that panels drawn with rounded or irregular edges have matching shapes.
#include <QColor>
#include <QImage>
#include <QRegion>
#include <cstdint>

class QWidget;

namespace app_shell {

class TRegionCreator {
 public:
  // The region of the image without its pixels of the transparent colour, built row by row from
  // one-pixel-high runs.
  QRegion Region_Of(const QImage& image);
  // Paints the panel into an image of its client size, takes the transparent colour from the
  // pixel (x, y) and sets the region as the panel's mask. Nothing for a panel of no size or a
  // pixel outside it.
  void Apply(QWidget& panel, int32_t x, int32_t y);

  QImage Image;
  QRgb Transparent_Color = 0;
};

// A region creator made for one panel and freed again.
void Apply_Bitmap_Region(QWidget& panel, int32_t x = 0, int32_t y = 0);

}  // namespace app_shell
