/*
 * Builds the small widgets the window's pages share and returns each one fully set up and owned by
 * the parent it was given, so callers only place it in a layout. The functions keep no state
 * between calls; NoteMemo uses TakeParentColour for its background.
 */
#include "editor/UnitPropertiesLayout.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace layout {

QFont WindowFont() {
  QFont font("Tahoma");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

QFont SampleFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(11);
  return font;
}

QWidget* Bar(QWidget* parent, int height) {
  auto* bar = new QWidget(parent);
  bar->setFixedHeight(height);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  row->setSpacing(4);
  return bar;
}

QToolButton* SpeedButton(QWidget* parent, QStyle::StandardPixmap glyph, const QString& caption,
                         const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setToolTip(hint);
  button->setMinimumSize(25, 25);
  // SP_CustomBase stands for no picture: such a button shows its caption alone and is at least 75
  // pixels wide; with a picture and an empty caption, only the icon shows.
  if (glyph != QStyle::SP_CustomBase) {
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(75);
  }
  return button;
}

QPlainTextEdit* NoteMemo(QWidget* parent, const QStringList& lines) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setPlainText(lines.join(u'\n'));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  TakeParentColour(*memo);
  // As wide as its longest line, so that no line hides behind a scroll bar.
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, memo->fontMetrics().horizontalAdvance(line));
  // Example: a longest line of 300 pixels, a document margin of 4 and a frame of 1 give 300 + 8 +
  // 2 + 2 = 312 pixels.
  memo->setMinimumWidth(widest + 2 * int(memo->document()->documentMargin()) + 2 * memo->frameWidth() + 2);
  return memo;
}

void TakeParentColour(QWidget& control) {
  QPalette palette = control.palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  control.setPalette(palette);
}

}  // namespace layout
