/*
 * Implements a spin edit that keeps any typed text and judges it instead of correcting it. Each
 * text change runs OnChange and then picks the normal or error font by IsValid. Value, IsValid and
 * stepping all read the text through ZolReadInteger. Limits apply only when the minimum or the
 * maximum is nonzero.
 */
#include "controls/ZolSpinEdit.h"

#include <algorithm>
#include <cstdint>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "controls/ZolGuard.h"

bool ZolReadInteger(const QString& text, int& value) {
  qsizetype i = 0;
  const bool negative = !text.isEmpty() && text[0] == u'-';
  if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) i = 1;
  // Empty text, or a sign with no digits after it, is rejected.
  if (i == text.size()) return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    magnitude = magnitude * 10 + (text[i].unicode() - u'0');
    // The bound 2147483648 lets "-2147483648" through; checking after each digit keeps the int64
    // far from overflow.
    if (magnitude > int64_t(INT32_MAX) + 1) return false;
  }
  const int64_t v = negative ? -magnitude : magnitude;
  // Rejects "2147483648" and "+2147483648", which passed the loop.
  if (v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

TZolSpinEdit::TZolSpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent), normalFont_(QFont()), errorFont_(QFont()) {
  lineEdit()->setText("0");
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { Guarded(this, [this] { Change(); }); });
}

int TZolSpinEdit::Value() const {
  int value = 0;
  return ZolReadInteger(Text(), value) ? value : minValue_;
}

void TZolSpinEdit::SetValue(int value) {
  // The lower bound is the smaller limit, which keeps std::clamp's precondition; with minimum 10
  // and maximum 5 every value becomes 5.
  if (HasLimits()) value = std::clamp(value, std::min(minValue_, maxValue_), maxValue_);
  SetText(QString::number(value));
}

QString TZolSpinEdit::Text() const { return lineEdit()->text(); }
void TZolSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

void TZolSpinEdit::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  setButtonSymbols(readOnly ? NoButtons : UpDownArrows);
}

bool TZolSpinEdit::IsValid() const {
  int value = 0;
  if (!ZolReadInteger(Text(), value)) return false;
  return !HasLimits() || (minValue_ <= value && value <= maxValue_);
}

void TZolSpinEdit::Change() {
  if (OnChange) OnChange(*this);
  setFont(IsValid() ? normalFont_ : errorFont_);
}

void TZolSpinEdit::stepBy(int steps) {
  // Computed in 64 bits: at Value 2147483647 with one step of 1 the sum is 2147483648, which is
  // clamped to INT32_MAX before SetValue.
  const int64_t wanted = int64_t(Value()) + int64_t(steps) * increment_;
  SetValue(static_cast<int>(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX)));
}

QAbstractSpinBox::StepEnabled TZolSpinEdit::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  if (!HasLimits()) return StepUpEnabled | StepDownEnabled;
  StepEnabled enabled = StepNone;
  if (Value() < maxValue_) enabled |= StepUpEnabled;
  if (Value() > minValue_) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State TZolSpinEdit::validate(QString& input, int&) const {
  // What the user may type: digits and signs. The text is never "acceptable" to the spin box
  // itself, so it never corrects or replaces what was typed.
  for (QChar c : input)
    if ((c < u'0' || c > u'9') && c != u'-' && c != u'+') return QValidator::Invalid;
  return QValidator::Intermediate;
}

QSize TZolSpinEdit::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  // Wide enough for the widest 32-bit value plus 4 pixels; the style then adds the buttons and the
  // frame.
  const int width = metrics.horizontalAdvance(QStringLiteral("-2147483648")) + 4;
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize text(width, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize TZolSpinEdit::minimumSizeHint() const {
  QSize size = sizeHint();
  size.setWidth(size.width() / 2);
  return size;
}
