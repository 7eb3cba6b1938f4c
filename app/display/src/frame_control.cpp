/*
 * Paints caption and scroll buttons with a QPainter in the colours of the application's palette,
 * taking categories and flags named as for the Win32 function DrawFrameControl. The background
 * comes first, then the border, then the symbol in the largest square that fits the middle of the
 * rectangle. Another category gets background and border without a symbol.
 */
#include "app_display/frame_control.h"

#include <QApplication>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>

namespace display {

namespace {

// The symbol of a caption button in a square at (x, y) of side s.
void caption_symbol(QPainter& p, int32_t type, int32_t x, int32_t y, int32_t s, const QColor& colour) {
  // A side of 16 gives margin 4, stroke 2 and a box of 8 by 8. The lower limits keep tiny buttons
  // drawable: a side of 3 gives margin 2 and a box of 1 instead of -1.
  const int32_t m = std::max(2, s / 4);        // margin
  const int32_t t = std::max(1, s / 8);        // stroke
  const QRect box(x + m, y + m, std::max(1, s - 2 * m), std::max(1, s - 2 * m));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  switch (type) {
    case DFCS_CAPTIONCLOSE: {
      QPen pen(colour, t + 1, Qt::SolidLine, Qt::FlatCap);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawLine(box.topLeft(), box.bottomRight());
      p.drawLine(box.topRight(), box.bottomLeft());
      break;
    }
    // QRect::bottom() is the last row inside the box, so a bar of height t + 1 starting at bottom
    // - t ends exactly on it: with bottom 11 and t 2 it fills rows 9 to 11.
    case DFCS_CAPTIONMIN: p.drawRect(box.left(), box.bottom() - t, box.width() * 2 / 3, t + 1); break;
    case DFCS_CAPTIONMAX:
      p.drawRect(box.left(), box.top(), box.width(), t + 1);
      p.setPen(QPen(colour, 1));
      p.setBrush(Qt::NoBrush);
      // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
      // height, hence the -1.
      p.drawRect(box.adjusted(0, 0, -1, -1));
      break;
    case DFCS_CAPTIONRESTORE: {
      const int32_t w = box.width() * 2 / 3, h = box.height() * 2 / 3;
      // right() is left + width - 1, so 1 is added back: in a box covering 0 to 7, a width of 5
      // starts at 3 and ends at 7.
      const QRect back(box.right() - w + 1, box.top(), w, h);
      const QRect front(box.left(), box.bottom() - h + 1, w, h);
      for (const QRect& r : {back, front}) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(r.left(), r.top(), r.width(), t + 1);
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
      break;
    }
    case DFCS_CAPTIONHELP: {
      QFont font = QApplication::font();
      font.setPixelSize(std::max(6, box.height() + 2));
      font.setBold(true);
      p.setFont(font);
      p.setPen(colour);
      p.drawText(box.adjusted(-2, -2, 2, 2), Qt::AlignCenter, "?");
      break;
    }
    default: break;
  }
}

// A filled arrow in a square at (x, y) of side s.
void arrow_symbol(QPainter& p, int32_t type, int32_t x, int32_t y, int32_t s, const QColor& colour) {
  // c is the centre and h a quarter of the side. For side 16 they are 8 and 4, so the up arrow has
  // its base from (0, 10) to (16, 10) and its tip at (8, 2); the other directions mirror or turn
  // this.
  const double c = s / 2.0, h = std::max(2.0, s / 4.0);
  QPainterPath path;
  switch (type) {
    case DFCS_SCROLLUP:
      path.moveTo(x + c - 2 * h, y + c + h / 2);
      path.lineTo(x + c + 2 * h, y + c + h / 2);
      path.lineTo(x + c, y + c - 1.5 * h);
      break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
      path.moveTo(x + c - 2 * h, y + c - h / 2);
      path.lineTo(x + c + 2 * h, y + c - h / 2);
      path.lineTo(x + c, y + c + 1.5 * h);
      break;
    case DFCS_SCROLLLEFT:
      path.moveTo(x + c + h / 2, y + c - 2 * h);
      path.lineTo(x + c + h / 2, y + c + 2 * h);
      path.lineTo(x + c - 1.5 * h, y + c);
      break;
    case DFCS_SCROLLRIGHT:
      path.moveTo(x + c - h / 2, y + c - 2 * h);
      path.lineTo(x + c - h / 2, y + c + 2 * h);
      path.lineTo(x + c + 1.5 * h, y + c);
      break;
    default: return;
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
}

}  // namespace

void Draw_Frame_Control(QPainter& painter, const QRect& rect, int32_t category, int32_t type_and_state) {
  const QPalette colours = QApplication::palette();
  // The low byte selects the symbol and the state flags are tested separately, so a pushed button
  // keeps its symbol.
  const int32_t type = type_and_state & 0xFF;
  const bool pushed = type_and_state & DFCS_PUSHED;
  const bool inactive = type_and_state & DFCS_INACTIVE;
  // Paired with restore() at the end, so the caller's pen, brush, font and hints survive the
  // changes made here and in the symbol functions.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (!(type_and_state & DFCS_TRANSPARENT)) painter.fillRect(rect, colours.color(QPalette::Button));
  const QRect frame = rect.adjusted(0, 0, -1, -1);
  if (type_and_state & DFCS_FLAT) {
    painter.setPen(colours.color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
  } else {
    // Light edges at the top and left make the button look raised; pushed swaps the two colours
    // and it looks sunken.
    painter.setPen(colours.color(pushed ? QPalette::Dark : QPalette::Light));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(colours.color(pushed ? QPalette::Light : QPalette::Dark));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
  }
  const int32_t side = std::min(rect.width(), rect.height());
  // A rectangle of 20 by 16 gives side 16 and moves the symbol 2 pixels right to centre it.
  int32_t x = rect.x() + (rect.width() - side) / 2;
  int32_t y = rect.y() + (rect.height() - side) / 2;
  // The symbol moves one pixel down and right with the pressed surface.
  if (pushed) {
    ++x;
    ++y;
  }
  const auto symbol = [&](int32_t sx, int32_t sy, const QColor& colour) {
    if (category == DFC_CAPTION) caption_symbol(painter, type, sx, sy, side, colour);
    else if (category == DFC_SCROLL) arrow_symbol(painter, type, sx, sy, side, colour);
  };
  if (inactive) {
    // The light copy, one pixel off, must be drawn first: the dark one then covers most of it and
    // leaves a light rim, the engraved look of a disabled button.
    symbol(x + 1, y + 1, colours.color(QPalette::Light));
    symbol(x, y, colours.color(QPalette::Dark));
  } else {
    symbol(x, y, colours.color(QPalette::WindowText));
  }
  painter.restore();
}

}  // namespace display
