/*
 * Shows text read-only and marks the lines flagged in changed_ twice: as a full-width tint and as
 * a bar in a narrow strip on the left. The strip is a child widget that hands its painting back to
 * the memo. It sits over the left viewport margin and follows updateRequest. ShowResult stores the
 * flags and replaces the text only when it differs.
 */
#include "editor/PreviewMemo.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace {

const QColor kChangedTint(255, 244, 200);
const QColor kChangedMark(230, 150, 20);

}  // namespace

class TPreviewMemo::tGutter : public QWidget {
 public:
  explicit tGutter(TPreviewMemo* memo) : QWidget(memo), memo_(memo) {}
  QSize sizeHint() const override { return {memo_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { memo_->PaintGutter(event); }

 private:
  TPreviewMemo* memo_;
};

TPreviewMemo::TPreviewMemo(QWidget* parent) : QPlainTextEdit(parent), gutter_(new tGutter(this)) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Reserves the left margin that the gutter covers.
  setViewportMargins(GutterWidth(), 0, 0, 0);
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    // On a scroll the gutter moves by the same dy; otherwise only its strip beside the updated
    // rect is repainted.
    if (dy != 0)
      gutter_->scroll(0, dy);
    else
      gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  });
}

int TPreviewMemo::GutterWidth() const { return 8; }

void TPreviewMemo::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void TPreviewMemo::ShowResult(const QString& text, const std::vector<bool>& changed) {
  const int vertical = verticalScrollBar()->value();
  const int horizontal = horizontalScrollBar()->value();
  const int line = textCursor().blockNumber();
  const int column = textCursor().positionInBlock();
  changed_ = changed;
  // Replacing the text resets the cursor and the scroll position, so the view is restored only
  // when setPlainText actually ran.
  if (text != toPlainText()) {
    setPlainText(text);
    const QTextBlock block = document()->findBlockByNumber(std::min(line, document()->blockCount() - 1));
    QTextCursor cursor(block);
    // length() counts the block separator, so length-1 is the last column: column 7 on a new line
    // "ab" lands at 2.
    cursor.setPosition(block.position() + std::min(column, std::max(block.length() - 1, 0)));
    setTextCursor(cursor);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
  }
  MarkChangedLines();
  gutter_->update();
}

void TPreviewMemo::MarkChangedLines() {
  QList<QTextEdit::ExtraSelection> marks;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const size_t line = size_t(block.blockNumber());
    // Lines past the end of changed_ count as unchanged.
    if (line >= changed_.size() || !changed_[line]) continue;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(kChangedTint);
    // Tints the whole width of the line, not only its text.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << mark;
  }
  setExtraSelections(marks);
}

void TPreviewMemo::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  // Begins at the first visible block's top in viewport coordinates and stops once below the area
  // being repainted.
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    const size_t line = size_t(block.blockNumber());
    // Inset 2 pixels on each side: a 4-pixel bar in the 8-pixel gutter.
    if (line < changed_.size() && changed_[line]) painter.fillRect(2, top, GutterWidth() - 4, height, kChangedMark);
    top += height;
    block = block.next();
  }
}
