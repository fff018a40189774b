// The Rules page's pictures: the check boxes of the Stop column and the waste bin.
#include <QPainter>
#include <QPainterPath>

#include "editor/UnitPropertiesRules.h"

// Draws the Rules page's pictures, each on a fresh pixmap of fixed size: a grey 40×24 cell with a
// white box, crossed when asked, and a 144×144 transparent waste bin built from a tapering
// outline, a gradient, ribs, a lid and a handle.
QPixmap TRulesPage::CheckboxPicture(bool crossed) {
  QPixmap picture(40, 24);
  picture.fill(QColor(192, 192, 192));
  QPainter painter(&picture);
  painter.fillRect(12, 4, 16, 16, Qt::white);
  painter.setPen(QColor(64, 64, 64));
  // With a one-pixel pen, a 15×15 outline covers pixels 12 to 27, the same 16 pixels as the white
  // fill.
  painter.drawRect(12, 4, 15, 15);
  if (crossed) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(16, 8, 23, 15);
    painter.drawLine(23, 8, 16, 15);
  }
  return picture;
}

QPixmap TRulesPage::WasteBinPicture() {
  QPixmap picture(144, 144);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor outline(70, 74, 80);
  const QColor body(150, 156, 164);
  const QColor shade(118, 124, 132);

  // The bin: narrower at the foot, with ribs.
  QPainterPath bin;
  bin.moveTo(34, 42);
  bin.lineTo(110, 42);
  bin.lineTo(101, 132);
  bin.lineTo(43, 132);
  bin.closeSubpath();
  // The gradient spans the bin's top, x 34 to 110, and is lightest at 40% across, left of centre.
  QLinearGradient light(34, 0, 110, 0);
  light.setColorAt(0, shade);
  light.setColorAt(0.4, body.lighter(115));
  light.setColorAt(1, shade);
  painter.setPen(QPen(outline, 2.5));
  painter.setBrush(light);
  painter.drawPath(bin);
  painter.setPen(QPen(outline, 3, Qt::SolidLine, Qt::RoundCap));
  // Each rib leans toward the middle, x 72, by 12% of its offset, following the sides: 55 ends at
  // 57.04, 89 at 86.96, 72 stays upright.
  for (const int x : {55, 72, 89}) painter.drawLine(QPointF(x, 54), QPointF(x + (72 - x) * 0.12, 120));

  // The lid with its handle.
  painter.setPen(QPen(outline, 2.5));
  painter.setBrush(body);
  painter.drawRoundedRect(QRectF(26, 28, 92, 12), 3, 3);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath handle;
  handle.moveTo(58, 28);
  handle.lineTo(60, 16);
  handle.lineTo(84, 16);
  handle.lineTo(86, 28);
  painter.drawPath(handle);
  return picture;
}
