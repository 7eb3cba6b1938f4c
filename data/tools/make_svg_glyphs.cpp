// make_svg_glyphs: draws the glyphs kept as SVG drawings in data/glyphs/*.svg into PNG files of
// the same name. A drawing is as wide as its images side by side (16 pixels each for a 16-pixel
// glyph: one, two or three images make a strip of 16, 32 or 48 pixels) and is drawn at its own
// size, without smoothing, so that each pixel of the drawing is one pixel of the glyph. The
// bottom-left pixel's colour is the glyph's transparent colour: every drawing starts with a
// background rectangle of it.
//
//   make_svg_glyphs <output folder> <drawing.svg>...
//
// The drawings use a small part of SVG: the elements rect, circle, ellipse, line, polyline,
// polygon and path (commands M, L, H, V and Z, absolute or relative), with the attributes
// fill, stroke and stroke-width (colours as #RRGGBB or "none"). Anything else is refused, with
// exit status 2 and the file's name.
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QXmlStreamReader>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void fail(const QString& file, const QString& what) {
  std::cerr << file.toStdString() << ": " << what.toStdString() << "\n";
  std::exit(2);
}

double number(const QXmlStreamAttributes& a, const char* name, const QString& file) {
  bool ok = false;
  const double value = a.value(name).toDouble(&ok);
  if (!ok) fail(file, QString("attribute %1 is no number").arg(name));
  return value;
}

QColor colour(const QString& text, const QString& file) {
  if (text.isEmpty() || text == "none") return QColor();
  const QColor c(text);
  if (!c.isValid() || !text.startsWith('#')) fail(file, "colour " + text + " is not #RRGGBB");
  return c;
}

QPolygonF points(const QString& text, const QString& file) {
  QPolygonF out;
  QString cleaned = text;
  cleaned.replace(',', ' ');
  const QStringList parts = cleaned.split(' ', Qt::SkipEmptyParts);
  if (parts.size() % 2 != 0) fail(file, "points come in pairs");
  for (qsizetype i = 0; i < parts.size(); i += 2) out << QPointF(parts[i].toDouble(), parts[i + 1].toDouble());
  return out;
}

// Path data with M, L, H, V and Z (lower case: relative).
QPainterPath path_of(const QString& d, const QString& file) {
  QPainterPath path;
  QString spaced;
  for (QChar c : d) {
    if (QString("MmLlHhVvZz").contains(c)) spaced += QString(" ") + c + " ";
    else spaced += (c == ',' ? QChar(' ') : c);
  }
  const QStringList tokens = spaced.split(' ', Qt::SkipEmptyParts);
  QChar command;
  QPointF at;
  QPointF start;
  for (qsizetype i = 0; i < tokens.size();) {
    const QString& t = tokens[i];
    if (t.size() == 1 && t[0].isLetter()) {
      command = t[0];
      ++i;
      if (command == 'Z' || command == 'z') {
        path.closeSubpath();
        at = start;
      }
      continue;
    }
    const bool relative = command.isLower();
    auto take = [&]() {
      if (i >= tokens.size()) fail(file, "path data ends early");
      bool ok = false;
      const double v = tokens[i++].toDouble(&ok);
      if (!ok) fail(file, "path data holds " + tokens[i - 1]);
      return v;
    };
    switch (command.toUpper().unicode()) {
      case 'M': {
        const double x = take(), y = take();
        at = relative ? at + QPointF(x, y) : QPointF(x, y);
        path.moveTo(at);
        start = at;
        command = relative ? 'l' : 'L';
        break;
      }
      case 'L': {
        const double x = take(), y = take();
        at = relative ? at + QPointF(x, y) : QPointF(x, y);
        path.lineTo(at);
        break;
      }
      case 'H': {
        const double x = take();
        at.setX(relative ? at.x() + x : x);
        path.lineTo(at);
        break;
      }
      case 'V': {
        const double y = take();
        at.setY(relative ? at.y() + y : y);
        path.lineTo(at);
        break;
      }
      default:
        fail(file, "path command " + QString(command) + " is not drawn");
    }
  }
  return path;
}

void draw(const QString& file, const QString& folder) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) fail(file, "cannot be read");
  QXmlStreamReader xml(&in);
  QImage image;
  QPainter painter;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    const QXmlStreamAttributes a = xml.attributes();
    if (name == "svg") {
      const int width = static_cast<int>(number(a, "width", file));
      const int height = static_cast<int>(number(a, "height", file));
      if (width < 1 || height < 1 || width > 1024 || height > 256) fail(file, "size out of range");
      image = QImage(width, height, QImage::Format_RGB32);
      image.fill(Qt::white);
      painter.begin(&image);
      painter.setRenderHint(QPainter::Antialiasing, false);
      continue;
    }
    if (!painter.isActive()) fail(file, "drawing before the svg element");
    if (name == "title" || name == "desc" || name == "g") continue;
    const QColor fill = colour(a.value("fill").toString(), file);
    const QColor stroke = colour(a.value("stroke").toString(), file);
    const double width = a.hasAttribute("stroke-width") ? number(a, "stroke-width", file) : 1.0;
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.setPen(stroke.isValid() ? QPen(stroke, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                    : QPen(Qt::NoPen));
    if (name == "rect") {
      const QRectF r(number(a, "x", file), number(a, "y", file), number(a, "width", file), number(a, "height", file));
      // A filled rectangle without outline covers exactly its pixels.
      if (!stroke.isValid()) painter.fillRect(r, fill.isValid() ? fill : QColor(Qt::transparent));
      else painter.drawRect(r);
    } else if (name == "circle") {
      const double r = number(a, "r", file);
      painter.drawEllipse(QPointF(number(a, "cx", file), number(a, "cy", file)), r, r);
    } else if (name == "ellipse") {
      painter.drawEllipse(QPointF(number(a, "cx", file), number(a, "cy", file)), number(a, "rx", file),
                          number(a, "ry", file));
    } else if (name == "line") {
      painter.drawLine(QPointF(number(a, "x1", file), number(a, "y1", file)),
                       QPointF(number(a, "x2", file), number(a, "y2", file)));
    } else if (name == "polyline") {
      painter.drawPolyline(points(a.value("points").toString(), file));
    } else if (name == "polygon") {
      painter.drawPolygon(points(a.value("points").toString(), file));
    } else if (name == "path") {
      painter.drawPath(path_of(a.value("d").toString(), file));
    } else {
      fail(file, "element " + name + " is not drawn");
    }
  }
  if (xml.hasError()) fail(file, xml.errorString());
  if (!painter.isActive()) fail(file, "no svg element");
  painter.end();
  const QString out = folder + "/" + QFileInfo(file).completeBaseName() + ".png";
  if (!image.save(out, "PNG")) fail(file, "cannot write " + out);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    std::cerr << "usage: make_svg_glyphs <output folder> <drawing.svg>...\n";
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) draw(QString::fromLocal8Bit(argv[i]), folder);
  return 0;
}
