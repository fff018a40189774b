// TZolSpinEdit: a one-line integer edit with up and down buttons, a minimum, a maximum (both 0:
// no limits) and an increment. Unlike a plain spin box it holds whatever text the user types,
// and shows a text that is no valid value in its ErrorFont instead of correcting it. ReadOnly
// hides the buttons.
#pragma once

#include <functional>

#include <QAbstractSpinBox>
#include <QFont>

class TZolSpinEdit : public QAbstractSpinBox {
 public:
  using tNotifyEvent = std::function<void(TZolSpinEdit& sender)>;

  explicit TZolSpinEdit(QWidget* parent = nullptr);

  int MinValue() const { return minValue_; }
  void SetMinValue(int value) { minValue_ = value; }
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value) { maxValue_ = value; }
  int Increment() const { return increment_; }
  void SetIncrement(int value) { increment_ = value; }

  /// The text read as a decimal integer; MinValue when it is not one.
  int Value() const;
  /// Shows value, held within the limits when there are limits.
  void SetValue(int value);
  QString Text() const;
  void SetText(const QString& text);

  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly);

  // Owned fonts, not following the control's own font; a null font copies the control's font.
  const QFont& NormalFont() const { return normalFont_; }
  void SetNormalFont(const QFont* font) { normalFont_ = font ? *font : this->font(); }
  const QFont& ErrorFont() const { return errorFont_; }
  void SetErrorFont(const QFont* font) { errorFont_ = font ? *font : this->font(); }

  /// The text is a decimal integer within MinValue..MaxValue, or any integer when both are 0.
  bool IsValid() const;

  /// Raised on every change of the text, before the font follows its validity.
  tNotifyEvent OnChange;

  /// Value plus steps times Increment, held within the limits (the buttons and arrow keys).
  void stepBy(int steps) override;
  /// Nothing while read-only; otherwise up below the maximum and down above the minimum.
  StepEnabled stepEnabled() const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;

 private:
  bool HasLimits() const { return minValue_ != 0 || maxValue_ != 0; }
  void Change();

  int minValue_ = 0;
  int maxValue_ = 0;
  int increment_ = 1;
  QFont normalFont_;
  QFont errorFont_;
};

/// Reads a decimal integer: an optional sign and digits, fitting 32 bits; nothing else.
bool ZolReadInteger(const QString& text, int& value);
