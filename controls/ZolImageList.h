// tZolImageList: a list of pictures of one size, drawn by index: the pictures of the grid's
// picture columns (check boxes in the rule grid) and of its image combo box.
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

class QPainter;

class tZolImageList : public QObject {
 public:
  tZolImageList(int width, int height, QObject* owner = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return int(pictures_.size()); }

  /// Appends a picture, scaled to the list's size when it has another.
  void Add(const QPixmap& picture);
  /// Draws picture index with its top left corner at (x, y); a disabled picture is greyed.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled = true) const;
  const QPixmap& Picture(int index) const { return pictures_[index]; }

 private:
  int width_, height_;
  QList<QPixmap> pictures_;
};
