/*
 * Keeps pictures at one size. Add scales any picture of another size to width by height, ignoring
 * its aspect ratio. Draw paints by index, skips indices out of range, and greys a picture through
 * QIcon's Disabled mode when it is not enabled.
 */
#include "controls/ZolImageList.h"

#include <QIcon>
#include <QPainter>

tZolImageList::tZolImageList(int width, int height, QObject* owner)
    : QObject(owner), width_(width), height_(height) {}

void tZolImageList::Add(const QPixmap& picture) {
  pictures_.append(picture.size() == QSize(width_, height_)
                       ? picture
                       : picture.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void tZolImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  if (enabled) {
    painter.drawPixmap(x, y, pictures_[index]);
  } else {
    painter.drawPixmap(x, y, QIcon(pictures_[index]).pixmap(pictures_[index].size(), QIcon::Disabled));
  }
}
