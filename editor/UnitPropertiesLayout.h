// Small pieces the window's pages are built from: the window font, bars of a fixed height,
// speed buttons, and read-only memos that take their page's colour.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStyle>

class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace layout {

/// "Tahoma", 11 pixels high (the platform's nearest face where Tahoma is missing).
QFont WindowFont();
/// "Courier New", 11 pixels high, or the platform's fixed-pitch face.
QFont SampleFont();
/// A strip of the given height with a row layout, for buttons and captions.
QWidget* Bar(QWidget* parent, int height);
/// A flat button with the style's picture (none: QStyle::SP_CustomBase), a caption and a hint.
QToolButton* SpeedButton(QWidget* parent, QStyle::StandardPixmap glyph, const QString& caption,
                         const QString& hint);
/// A memo with fixed lines that the user cannot change, in its parent's colour.
QPlainTextEdit* NoteMemo(QWidget* parent, const QStringList& lines);
/// A control drawn in its parent's background colour instead of the edit colour.
void TakeParentColour(QWidget& control);

}  // namespace layout
