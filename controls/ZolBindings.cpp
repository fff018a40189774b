/*
 * Implements the Qt adapters. Each getter and setter goes through the QPointer widget_ and, once
 * the widget is destroyed, does nothing or returns a neutral value (empty text, 0, -1 or false).
 * The edit, memo and check box connect a Qt signal to Raise in their constructors, keeping the
 * connection for the base destructor to drop. The spin edit instead hands its handler to
 * TZolSpinEdit's own OnChange, and the combo box passes the user's choices on to a linked
 * selector.
 */
#include "controls/ZolBindings.h"

#include <algorithm>

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextCursor>

#include "controls/ZolStrings.h"
#include "platform/TextFile.h"

// Edit ------------------------------------------------------------------------------------------

tZolQtEdit::tZolQtEdit(QLineEdit& edit) : tZolQtChangingBase(edit) {
  // The edit is the context object, so Qt drops the connection if the edit is destroyed first;
  // textChanged also fires for text set by the program, so SetText raises the handler too.
  connection_ = QObject::connect(&edit, &QLineEdit::textChanged, &edit, [this] { Raise(); });
}

String tZolQtEdit::Text() const { return widget_ ? widget_->text().toStdU16String() : String(); }

void tZolQtEdit::SetText(const String& text) {
  if (widget_) widget_->setText(Q(text));
}

void tZolQtEdit::SetMaxLength(int length) {
  if (!widget_ || IsMasked()) return;
  // A negative length is treated like 0.
  widget_->setMaxLength(length > 0 ? length : 32767);  // Qt's own "no limit"
}

void tZolQtEdit::SetPassword(bool hidden) {
  if (!widget_ || IsMasked()) return;
  widget_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

void tZolQtEdit::SetNumbersOnly(bool digitsOnly) {
  if (!widget_ || IsMasked()) return;
  if (digitsOnly) {
    // The validator is made once and parented to the edit, so Qt deletes it with the edit and the
    // QPointer then reads null.
    if (!digits_) digits_ = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), widget_);
    widget_->setValidator(digits_);
  } else if (digits_ && widget_->validator() == digits_) {
    widget_->setValidator(nullptr);
  }
}

// Memo ------------------------------------------------------------------------------------------

tZolQtMemo::tZolQtMemo(QPlainTextEdit& memo) : tZolQtChangingBase(memo) {
  connection_ = QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, [this] { Raise(); });
}

StringList tZolQtMemo::Lines() const {
  if (!widget_) return {};
  return textfile::SplitLines(widget_->toPlainText().toStdU16String());
}

void tZolQtMemo::SetLines(const StringList& lines) {
  if (!widget_) return;
  // Line breaks go between the lines; a last line that is empty needs one more to be seen.
  String text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u'\n';
    text += lines[i];
  }
  // For {"a", ""} the loop builds "a\n", and this step makes it "a\n\n".
  if (!lines.empty() && lines.back().empty()) text += u'\n';
  widget_->setPlainText(Q(text));
}

// The text goes through the same split as Lines, so CR LF and CR breaks are stored as LF.
void tZolQtMemo::SetText(const String& text) { SetLines(textfile::SplitLines(text)); }

int tZolQtMemo::SelStart() const { return widget_ ? widget_->textCursor().selectionStart() : 0; }

int tZolQtMemo::SelLength() const {
  if (!widget_) return 0;
  const QTextCursor cursor = widget_->textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void tZolQtMemo::SetSelStart(int start) {
  if (!widget_) return;
  QTextCursor cursor = widget_->textCursor();
  // characterCount includes the document's closing paragraph separator, so the highest cursor
  // position is one less; a negative start becomes 0.
  cursor.setPosition(std::clamp(start, 0, widget_->document()->characterCount() - 1));
  widget_->setTextCursor(cursor);
}

void tZolQtMemo::SetSelLength(int length) {
  if (!widget_) return;
  QTextCursor cursor = widget_->textCursor();
  // The anchor goes back to the selection start, then the position moves length characters on with
  // the anchor kept; a negative length selects backwards from the start.
  const int start = cursor.selectionStart();
  cursor.setPosition(start);
  cursor.setPosition(std::clamp(start + length, 0, widget_->document()->characterCount() - 1),
                     QTextCursor::KeepAnchor);
  widget_->setTextCursor(cursor);
}

// Check box -------------------------------------------------------------------------------------

tZolQtCheckBox::tZolQtCheckBox(QCheckBox& box) : tZolQtChangingBase(box) {
  connection_ = QObject::connect(&box, &QCheckBox::toggled, &box, [this] { Raise(); });
}

bool tZolQtCheckBox::Checked() const { return widget_ && widget_->isChecked(); }

void tZolQtCheckBox::SetChecked(bool checked) {
  if (widget_) widget_->setChecked(checked);
}

// Spin edit -------------------------------------------------------------------------------------

tZolQtSpinEdit::tZolQtSpinEdit(TZolSpinEdit& spin)
    : tZolQtWidgetBase(spin), editableBase_(spin.palette().color(QPalette::Base)) {}

tChangeHandler tZolQtSpinEdit::OnChange() const {
  if (!widget_ || !widget_->OnChange) return nullptr;
  // The wrapper holds a copy of the spin edit's handler and a QPointer to the spin edit, so
  // calling it after the spin edit is destroyed does nothing.
  return [handler = widget_->OnChange, spin = widget_] {
    if (spin) handler(*spin);
  };
}

void tZolQtSpinEdit::SetOnChange(tChangeHandler handler) {
  if (!widget_) return;
  // The handler is wrapped to drop the spin edit argument; a null handler clears OnChange instead
  // of wrapping nothing.
  if (handler)
    widget_->OnChange = [handler = std::move(handler)](TZolSpinEdit&) { handler(); };
  else
    widget_->OnChange = nullptr;
}

int tZolQtSpinEdit::Value() const { return widget_ ? widget_->Value() : 0; }

void tZolQtSpinEdit::SetValue(int value) {
  if (widget_) widget_->SetValue(value);
}

void tZolQtSpinEdit::SetMinValue(int value) {
  if (widget_) widget_->SetMinValue(value);
}

void tZolQtSpinEdit::SetMaxValue(int value) {
  if (widget_) widget_->SetMaxValue(value);
}

bool tZolQtSpinEdit::IsValid() const { return widget_ && widget_->IsValid(); }

void tZolQtSpinEdit::SetEditable(bool editable) {
  if (!widget_) return;
  widget_->SetReadOnly(!editable);
  QPalette palette = widget_->palette();
  const QWidget* parent = widget_->parentWidget();
  // Read-only takes the parent's window colour, or the spin edit's own when it has no parent;
  // editable restores the base colour captured in the constructor.
  const QColor background = editable ? editableBase_ : (parent ? parent : widget_.data())->palette().color(QPalette::Window);
  palette.setColor(QPalette::Base, background);
  widget_->setPalette(palette);
}

// Combo box -------------------------------------------------------------------------------------

tZolQtComboBox::tZolQtComboBox(QComboBox& combo) : tZolQtWidgetBase(combo) {
  // Only the user's choice: a selection set by the program is the selector's own already.
  connection_ = QObject::connect(&combo, &QComboBox::activated, &combo, [this](int index) {
    // The choice runs inside the handler guard with the combo box as the widget; with no linked
    // selector it is dropped.
    if (tSelectableEdit* selector = selector_) Guarded(widget_, [selector, index] { selector->Choose(index); });
  });
}

void tZolQtComboBox::LinkTo(tSelectableEdit& selector) {
  selector_ = &selector;
  // The link is recorded on both sides; linking again only replaces selector_ here.
  selector.SetLinkedComboBox(this);
}

void tZolQtComboBox::ClearItems() {
  if (widget_) widget_->clear();
}

void tZolQtComboBox::AddItem(const String& text) {
  if (widget_) widget_->addItem(Q(text));
}

int tZolQtComboBox::ItemCount() const { return widget_ ? widget_->count() : 0; }

int tZolQtComboBox::ItemIndex() const { return widget_ ? widget_->currentIndex() : -1; }

void tZolQtComboBox::SetItemIndex(int index) {
  if (widget_) widget_->setCurrentIndex(index);
}
