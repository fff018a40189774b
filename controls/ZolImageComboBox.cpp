/*
 * Draws a combo box's items as pictures. A delegate sizes each popup row to the image list and
 * paints picture i for row i over a highlight or base fill. paintEvent draws the closed box's
 * frame and arrow with no text, then the current item's picture clipped into the edit field.
 * SetImages swaps the list and asks for new geometry. The list is held through a QPointer, so a
 * list that has been destroyed reads as none.
 */
#include "controls/ZolImageComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "controls/ZolImageList.h"

namespace {

// Items of fixed height, each filled and drawn as its picture.
class tImageItemDelegate : public QStyledItemDelegate {
 public:
  explicit tImageItemDelegate(tZolImageComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    combo_->DrawItem(*painter, option.rect, index.row());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const tZolImageList* images = combo_->Images();
    // Without a list the rows keep the default text height.
    return images ? QSize(images->Width(), images->Height()) : QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  tZolImageComboBox* combo_;
};

}  // namespace

tZolImageComboBox::tZolImageComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new tImageItemDelegate(this));
}

void tZolImageComboBox::SetImages(tZolImageList* images) {
  images_ = images;
  updateGeometry();
  update();
}

void tZolImageComboBox::DrawItem(QPainter& painter, const QRect& rect, int index) const {
  // An index of -1, meaning nothing is chosen, draws nothing, as does an index past the last item.
  if (images_ && index >= 0 && index < count()) images_->Draw(painter, rect.left(), rect.top(), index);
}

QSize tZolImageComboBox::sizeHint() const {
  QSize size = QComboBox::sizeHint();
  if (images_) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The box is sized as the style's frame around one picture, in place of the text width.
    size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(images_->Width(), images_->Height()), this);
  }
  return size;
}

void tZolImageComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Text and icon are cleared so the style draws only the frame and the arrow, and the picture is
  // drawn over them.
  option.currentText.clear();
  option.currentIcon = {};
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.save();
  painter.setClipRect(field);
  DrawItem(painter, field, currentIndex());
  painter.restore();
}
