// Properties bound to controls: the edit of a text property, the memo of a memo property, the
// check box of a boolean, the spin edit of an integer and the two spin edits of an object array.
// Binding takes over the control's change handler and keeps the former one, which is called
// after the property's own handling and given back on unbinding and on destruction. Changed
// refreshes a bound control at once, or once when the tree's update bracket closes.
#include "persistence/ZolFile.h"
#include "platform/Error.h"

namespace {

using tKeptHandler = tZolEvent<tChangeHandler>;

// The control's change handler goes to chained, handler takes its place.
void TakeOver(tZolChangingControl& control, tKeptHandler& chained, tChangeHandler handler) {
  chained = control.OnChange();
  control.SetOnChange(std::move(handler));
}

// The control (when there is one) gets the handler it had before binding back.
void GiveBack(tZolChangingControl* control, tKeptHandler& chained) {
  if (control) control->SetOnChange(chained.Function());
  chained = nullptr;
}

// Runs fill with flag set: the control's change notifications meanwhile are the property's own
// echo (a spin edit that holds the value within its limits must not write that back).
template <class F>
void Filling(bool& flag, F&& fill) {
  const bool was = flag;
  flag = true;
  try {
    fill();
  } catch (...) {
    flag = was;
    throw;
  }
  flag = was;
}

void FollowEnabled(tZolSpinEditControl& spin, bool enabled) {
  spin.SetEnabled(enabled);
  spin.SetEditable(enabled);
}

// The value of an integer property as a number: false for a text that is none.
bool StoredInteger(const tZolBaseProperty& property, int& value) {
  const String text = property.GetValue();
  if (text.empty()) {
    value = 0;
    return true;
  }
  return TryStrToInt(text, value);
}

}  // namespace

// Text property and edit --------------------------------------------------------------------

tZolTextProperty::~tZolTextProperty() { GiveBack(edit_, ChainedOnChange); }

void tZolTextProperty::BindEdit(tZolControl* control) {
  if (control == edit_) return;
  auto* edit = dynamic_cast<tZolEditControl*>(control);
  if (control && !edit) throw TalvexError(u"Editor type not recognised for " + Name());
  GiveBack(edit_, ChainedOnChange);
  edit_ = edit;
  if (!edit_) return;
  edit_->SetEnabled(Enabled());
  TakeOver(*edit_, ChainedOnChange, [this] { EditChanged(); });
  edit_->SetMaxLength(maxLength_);
  edit_->SetPassword(password_);
  edit_->SetNumbersOnly(numbersOnly_);
  Filling(filling_, [this] { edit_->SetText(TranslateText(GetValue())); });
}

void tZolTextProperty::EditChanged() {
  if (!edit_ || filling_) return;
  const String text = edit_->Text();
  if (text == GetValue()) return;
  SetValue(text);
  CallChainedOnChange();
}

void tZolTextProperty::RefreshControl(bool flushed) {
  if (!flushed && edit_->Text() == GetValue()) return;
  Filling(filling_, [this] { edit_->SetText(GetValue()); });
  CallChainedOnChange();
}

void tZolTextProperty::SetEnabled(bool enabled) {
  tZolSimpleProperty::SetEnabled(enabled);
  if (edit_) edit_->SetEnabled(enabled);
}

void tZolTextProperty::SetMaxLength(int length) {
  maxLength_ = length;
  if (edit_) edit_->SetMaxLength(length);
}

void tZolTextProperty::SetPassword(bool hidden) {
  password_ = hidden;
  if (edit_) edit_->SetPassword(hidden);
}

void tZolTextProperty::SetNumbersOnly(bool digitsOnly) {
  numbersOnly_ = digitsOnly;
  if (edit_) edit_->SetNumbersOnly(digitsOnly);
}

// Memo property and memo --------------------------------------------------------------------

tMemoProperty::~tMemoProperty() {
  if (!memo_) return;
  memo_->SetEnabled(false);
  GiveBack(memo_, ChainedOnChange);
}

void tMemoProperty::BindMemo(tZolMemoControl* memo) {
  if (memo_) {
    memo_->SetEnabled(false);
    GiveBack(memo_, ChainedOnChange);
    memo_ = nullptr;
  }
  if (!memo) return;
  LoadInto(*memo);
  memo_ = memo;
  TakeOver(*memo_, ChainedOnChange, [this] { MemoChanged(); });
  memo_->SetEnabled(true);
}

void tMemoProperty::MemoChanged() {
  if (suppressFeedback_ || !memo_) return;
  SetLines(memo_->Lines());
  SetModified(true);
  CallChainedOnChange();
}

void tMemoProperty::RefreshControl(bool flushed) {
  // Lines typed into the memo come back here through MemoChanged and are shown already.
  if (!flushed && memo_->Lines() == lines_) return;
  LoadInto(*memo_);
  CallChainedOnChange();
}

// Boolean property and check box --------------------------------------------------------------

tZolBooleanProperty::~tZolBooleanProperty() { GiveBack(checkBox_, ChainedOnChange); }

void tZolBooleanProperty::BindCheckBox(tZolCheckBoxControl* box) {
  if (box == checkBox_) return;
  GiveBack(checkBox_, ChainedOnChange);
  checkBox_ = box;
  if (!checkBox_) return;
  checkBox_->SetEnabled(Enabled());
  TakeOver(*checkBox_, ChainedOnChange, [this] { CheckBoxChanged(); });
  checkBox_->SetChecked(GetAsBoolean());
}

void tZolBooleanProperty::CheckBoxChanged() {
  if (!checkBox_) return;
  const bool ticked = checkBox_->Checked();
  if (ticked == GetAsBoolean()) return;
  SetAsBoolean(ticked);
  CallChainedOnChange();
}

void tZolBooleanProperty::RefreshControl(bool flushed) {
  if (!flushed && checkBox_->Checked() == GetAsBoolean()) return;
  checkBox_->SetChecked(GetAsBoolean());
  CallChainedOnChange();
}

void tZolBooleanProperty::SetEnabled(bool enabled) {
  tZolSimpleProperty::SetEnabled(enabled);
  if (checkBox_) checkBox_->SetEnabled(enabled);
}

// Integer property and spin edit ------------------------------------------------------------

tZolIntegerProperty::~tZolIntegerProperty() { GiveBack(spinEdit_, ChainedOnChange); }

void tZolIntegerProperty::BindSpinEdit(tZolSpinEditControl* spin) {
  if (spin == spinEdit_) return;
  GiveBack(spinEdit_, ChainedOnChange);
  spinEdit_ = spin;
  if (!spinEdit_) return;
  FollowEnabled(*spinEdit_, Enabled());
  spinEdit_->SetMinValue(GetMinValue());
  spinEdit_->SetMaxValue(GetMaxValue());
  TakeOver(*spinEdit_, ChainedOnChange, [this] { SpinEditChanged(); });
  SyncSpinEdit();
}

void tZolIntegerProperty::SpinEditChanged() {
  if (!spinEdit_ || filling_ || !spinEdit_->IsValid()) return;
  const int typed = spinEdit_->Value();
  int stored = 0;
  if (StoredInteger(*this, stored) && stored == typed) return;
  SetAsInteger(typed);
  CallChainedOnChange();
}

void tZolIntegerProperty::SyncSpinEdit() {
  int value = 0;
  if (!spinEdit_ || !StoredInteger(*this, value) || spinEdit_->Value() == value) return;
  Filling(filling_, [&] { spinEdit_->SetValue(value); });
}

void tZolIntegerProperty::RefreshControl(bool) { SyncSpinEdit(); }

void tZolIntegerProperty::SetAsInteger(int value) {
  tZolBaseIntegerProperty::SetAsInteger(value);
  SyncSpinEdit();
}

void tZolIntegerProperty::SetMinValue(int value) {
  tZolBaseIntegerProperty::SetMinValue(value);
  if (spinEdit_) spinEdit_->SetMinValue(GetMinValue());
}

void tZolIntegerProperty::SetMaxValue(int value) {
  tZolBaseIntegerProperty::SetMaxValue(value);
  if (spinEdit_) spinEdit_->SetMaxValue(GetMaxValue());
}

void tZolIntegerProperty::SetEnabled(bool enabled) {
  tZolBaseIntegerProperty::SetEnabled(enabled);
  if (!spinEdit_) return;
  FollowEnabled(*spinEdit_, enabled);
  spinEdit_->SetMinValue(GetMinValue());
  spinEdit_->SetMaxValue(GetMaxValue());
}

// Object array and its spin edits -------------------------------------------------------------

tZolObjectArray::~tZolObjectArray() {
  GiveBack(maxIndexEdit_, ChainedOnChange);
  GiveBack(countEdit_, ChainedCountOnChange);
}

void tZolObjectArray::BindMaxIndexEdit(tZolSpinEditControl* spin) {
  if (spin == maxIndexEdit_) return;
  GiveBack(maxIndexEdit_, ChainedOnChange);
  maxIndexEdit_ = spin;
  if (!maxIndexEdit_) return;
  FollowEnabled(*maxIndexEdit_, Enabled());
  TakeOver(*maxIndexEdit_, ChainedOnChange, [this] { MaxIndexEditChanged(); });
  SyncSpinEdits();
}

void tZolObjectArray::BindCountEdit(tZolSpinEditControl* spin) {
  if (spin == countEdit_) return;
  GiveBack(countEdit_, ChainedCountOnChange);
  countEdit_ = spin;
  if (!countEdit_) return;
  FollowEnabled(*countEdit_, Enabled());
  TakeOver(*countEdit_, ChainedCountOnChange, [this] { CountEditChanged(); });
  SyncSpinEdits();
}

// A text that is no valid number (an empty one, a lone minus while the user types a negative
// number) leaves the items alone: it would otherwise read as the minimum and delete them.
void tZolObjectArray::MaxIndexEditChanged() {
  if (!maxIndexEdit_ || filling_ || !maxIndexEdit_->IsValid()) return;
  const int last = maxIndexEdit_->Value();
  if (last == ChildCount() - 1) return;
  SetMaxIndex(last);
  CallChainedOnChange();
}

void tZolObjectArray::CountEditChanged() {
  if (!countEdit_ || filling_ || !countEdit_->IsValid()) return;
  const int count = countEdit_->Value();
  if (count == ChildCount()) return;
  SetMaxIndex(count - 1);
  if (const tChangeHandler chained = ChainedCountOnChange.Function()) chained();
}

void tZolObjectArray::SyncSpinEdits() {
  const int count = ChildCount();
  Filling(filling_, [&] {
    if (maxIndexEdit_ && maxIndexEdit_->Value() != count - 1) maxIndexEdit_->SetValue(count - 1);
    if (countEdit_ && countEdit_->Value() != count) countEdit_->SetValue(count);
  });
}

void tZolObjectArray::SetEnabled(bool enabled) {
  tZolItemArray::SetEnabled(enabled);
  if (maxIndexEdit_) FollowEnabled(*maxIndexEdit_, enabled);
  if (countEdit_) FollowEnabled(*countEdit_, enabled);
}
