// tZolImageComboBox: a select-only combo box whose items are drawn as pictures from an image
// list (item i as picture i), with no text: the input control of the esDropDownImageList style.
// The item texts are still its values.
#pragma once

#include <QComboBox>
#include <QPointer>

#include "controls/ZolImageList.h"

class tZolImageComboBox : public QComboBox {
 public:
  explicit tZolImageComboBox(QWidget* parent = nullptr);

  tZolImageList* Images() const { return images_; }
  void SetImages(tZolImageList* images);
  /// Draws item index as its picture (nothing without Images or beyond the list).
  void DrawItem(QPainter& painter, const QRect& rect, int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<tZolImageList> images_;
};
