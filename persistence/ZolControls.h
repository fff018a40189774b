// What the property framework needs of the user interface: small abstract control interfaces
// that a property can be bound to, and the save-dialog hook of a property file. The framework
// never owns a control; the adapters that implement these interfaces for a real toolkit live
// above the engine (controls/), so the engine never includes a toolkit.
//
// A control's change handler is a plain callback. While a property is bound, the control's
// handler is the property's own one; the handler the control had before is kept by the property
// and called after the property's own handling, and given back when the property is unbound or
// destroyed. So a bound control must outlive the binding: unbind before the control goes.
#pragma once

#include <functional>

#include "platform/Strings.h"

/// The change notification of a control.
using tChangeHandler = std::function<void()>;

/// Any control: enabled state and visibility.
class tZolControl {
 public:
  virtual ~tZolControl() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetVisible(bool visible) = 0;
};

/// A control that reports its changes.
class tZolChangingControl : public tZolControl {
 public:
  virtual tChangeHandler OnChange() const = 0;
  virtual void SetOnChange(tChangeHandler handler) = 0;
};

/// A one-line edit (or masked edit) for a text property.
class tZolEditControl : public tZolChangingControl {
 public:
  virtual String Text() const = 0;
  virtual void SetText(const String& text) = 0;
  /// Plain edits take these settings; a masked edit ignores them.
  virtual void SetMaxLength(int /*length*/) {}
  virtual void SetPassword(bool /*hidden*/) {}
  virtual void SetNumbersOnly(bool /*digitsOnly*/) {}
};

/// A multi-line memo for a memo property.
class tZolMemoControl : public tZolChangingControl {
 public:
  virtual StringList Lines() const = 0;
  virtual void SetLines(const StringList& lines) = 0;
  /// The whole text, lines joined by line breaks.
  virtual void SetText(const String& text) = 0;
  virtual int SelStart() const = 0;
  virtual void SetSelStart(int start) = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelLength(int length) = 0;
};

/// A check box for a boolean property.
class tZolCheckBoxControl : public tZolChangingControl {
 public:
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

/// A spin edit for an integer property or for the size of an object array.
class tZolSpinEditControl : public tZolChangingControl {
 public:
  virtual int Value() const = 0;
  virtual void SetValue(int value) = 0;
  virtual void SetMinValue(int value) = 0;
  virtual void SetMaxValue(int value) = 0;
  /// Whether the text typed into it is a valid number.
  virtual bool IsValid() const { return true; }
  /// Whether the user may type into it and use its buttons; a spin edit that is not editable
  /// also takes its parent's background.
  virtual void SetEditable(bool /*editable*/) {}
};

/// A combo box or a radio group: a list of items with one selected.
class tZolListControl : public tZolControl {
 public:
  virtual void ClearItems() = 0;
  virtual void AddItem(const String& text) = 0;
  virtual int ItemCount() const = 0;
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
};

/// A control with a caption (a window title) that shows a file property's name.
class tZolCaptionControl {
 public:
  virtual ~tZolCaptionControl() = default;
  virtual void SetCaption(const String& caption) = 0;
};

/// A save dialog that a property file can hand its saving and opening over to. It is expected
/// to call the file's WriteFile and LoadFromFile for the actual work.
class tZolSaveDialogHook {
 public:
  virtual ~tZolSaveDialogHook() = default;
  /// Saves under name; an empty name asks the user for one.
  virtual bool SaveFile(const String& name) = 0;
  /// Asks the user for a name, offering name.
  virtual bool SaveAs(const String& name) = 0;
  /// The not-saved prompt: false when the user cancels.
  virtual bool QuerySave() = 0;
  /// Opens the named file.
  virtual bool OpenFile(const String& name) = 0;
  /// Asks whether to save, then lets the user choose a file and opens it.
  virtual bool Open() = 0;
  /// Follows the file's modified flag.
  virtual void SetModified(bool modified) = 0;
};
