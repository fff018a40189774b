// The Qt faces of the controls that properties bind to: adapters that present a QLineEdit (an
// edit, or a masked edit when it has an input mask), a QPlainTextEdit (a memo of lines), a
// QCheckBox, a TZolSpinEdit and a QComboBox (an enumeration's selector) through the property
// framework's control interfaces, and any widget as a plain control (a companion control).
//
// An adapter belongs to whoever made it, normally the window, beside its widget; it never owns
// the widget, and does nothing once the widget is gone. It holds the control's one change
// handler, raised on every change of the content (by the user or by the program) inside the
// handler guard, so that a failure shows as an error box and never crosses Qt's event loop.
// Unbind a property (or destroy it) before its adapter goes.
//
//   tZolQtEdit ruleFile(*EditTVXfile);
//   cfg.RuleFile->BindEdit(&ruleFile);
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

#include "controls/ZolGuard.h"
#include "controls/ZolSpinEdit.h"
#include "persistence/SelectableEdit.h"
#include "persistence/ZolControls.h"

/// Enabled state and visibility of a widget W; the base of every adapter.
template <class Interface, class W>
class tZolQtWidgetBase : public Interface {
 public:
  tZolQtWidgetBase(const tZolQtWidgetBase&) = delete;
  tZolQtWidgetBase& operator=(const tZolQtWidgetBase&) = delete;
  ~tZolQtWidgetBase() override { QObject::disconnect(connection_); }

  W* Widget() const { return widget_; }
  /// The widget's own enabled flag (whatever its parents' are).
  bool Enabled() const override { return widget_ && widget_->isEnabledTo(widget_->parentWidget()); }
  void SetEnabled(bool enabled) override {
    if (widget_) widget_->setEnabled(enabled);
  }
  void SetVisible(bool visible) override {
    if (widget_) widget_->setVisible(visible);
  }

 protected:
  explicit tZolQtWidgetBase(W& widget) : widget_(&widget) {}

  QPointer<W> widget_;
  QMetaObject::Connection connection_;  // the widget's signal that raises the change handler
};

/// Any widget as a plain control, for a companion control that follows a property's state.
class tZolQtWidget : public tZolQtWidgetBase<tZolControl, QWidget> {
 public:
  explicit tZolQtWidget(QWidget& widget) : tZolQtWidgetBase(widget) {}
};

/// The change handler of an adapter whose widget reports its changes by a Qt signal.
template <class Interface, class W>
class tZolQtChangingBase : public tZolQtWidgetBase<Interface, W> {
 public:
  tChangeHandler OnChange() const override { return handler_; }
  void SetOnChange(tChangeHandler handler) override { handler_ = std::move(handler); }

 protected:
  using tZolQtWidgetBase<Interface, W>::tZolQtWidgetBase;
  /// Calls the handler inside the guard (through a copy: it may replace itself).
  void Raise() {
    if (const tChangeHandler handler = handler_) Guarded(this->widget_, handler);
  }

 private:
  tChangeHandler handler_;
};

/// A QLineEdit as an edit, raising its change handler on every change of the text. With an
/// input mask it is a masked edit, which keeps its own length and ignores the three settings.
class tZolQtEdit : public tZolQtChangingBase<tZolEditControl, QLineEdit> {
 public:
  explicit tZolQtEdit(QLineEdit& edit);
  String Text() const override;
  void SetText(const String& text) override;
  /// 0: no limit.
  void SetMaxLength(int length) override;
  /// The text is shown as bullets.
  void SetPassword(bool hidden) override;
  /// Only the digits 0 to 9 can be typed.
  void SetNumbersOnly(bool digitsOnly) override;
  bool IsMasked() const { return widget_ && !widget_->inputMask().isEmpty(); }

 private:
  QPointer<QValidator> digits_;  // made on demand, owned by the edit
};

/// A QPlainTextEdit as a memo: its text is a list of lines (an empty text has none, and a line
/// break at the end starts an empty last line). Raises its change handler on every change.
class tZolQtMemo : public tZolQtChangingBase<tZolMemoControl, QPlainTextEdit> {
 public:
  explicit tZolQtMemo(QPlainTextEdit& memo);
  StringList Lines() const override;
  void SetLines(const StringList& lines) override;
  /// A text whose lines end in CR LF, CR or LF.
  void SetText(const String& text) override;
  int SelStart() const override;
  void SetSelStart(int start) override;
  int SelLength() const override;
  void SetSelLength(int length) override;
};

/// A QCheckBox, raising its change handler whenever its tick changes.
class tZolQtCheckBox : public tZolQtChangingBase<tZolCheckBoxControl, QCheckBox> {
 public:
  explicit tZolQtCheckBox(QCheckBox& box);
  bool Checked() const override;
  void SetChecked(bool checked) override;
};

/// The in-house spin edit. Its change handler is the spin edit's own OnChange (already raised
/// inside the guard), so a handler given to the spin edit before binding is the one that the
/// property keeps and calls.
class tZolQtSpinEdit : public tZolQtWidgetBase<tZolSpinEditControl, TZolSpinEdit> {
 public:
  explicit tZolQtSpinEdit(TZolSpinEdit& spin);
  tChangeHandler OnChange() const override;
  void SetOnChange(tChangeHandler handler) override;
  /// The number typed; the minimum when the text is none.
  int Value() const override;
  /// Held within the limits when there are limits.
  void SetValue(int value) override;
  void SetMinValue(int value) override;
  void SetMaxValue(int value) override;
  bool IsValid() const override;
  /// Not editable: read-only, without buttons, in its parent's background; editable: the
  /// opposite, in the background it had when the adapter was made.
  void SetEditable(bool editable) override;

 private:
  QColor editableBase_;
};

/// A QComboBox as the item list of an enumeration's selector: LinkTo makes it the selector's
/// combo box, and an item the user chooses goes to the selector (and so to the property).
class tZolQtComboBox : public tZolQtWidgetBase<tZolListControl, QComboBox> {
 public:
  explicit tZolQtComboBox(QComboBox& combo);
  /// The selector must outlive the link, or be linked to another list first. The items come
  /// with the property's next RebuildItems (or its next change).
  void LinkTo(tSelectableEdit& selector);
  void ClearItems() override;
  void AddItem(const String& text) override;
  int ItemCount() const override;
  int ItemIndex() const override;
  void SetItemIndex(int index) override;

 private:
  tSelectableEdit* selector_ = nullptr;
};
