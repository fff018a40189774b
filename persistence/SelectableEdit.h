// The selection adaptor of an enumeration property: it keeps the enabled state, the selected
// item and the visibility itself and passes every change on to the list control linked to it,
// a combo box or else a radio group. It never owns the linked controls.
#pragma once

#include "persistence/ZolControls.h"

class tSelectableEdit {
 public:
  /// Set by the owning enumeration property to its own item-chosen handler.
  tChangeHandler OnChange;

  tZolListControl* LinkedComboBox() const { return comboBox_; }
  tZolListControl* LinkedRadioGroup() const { return radioGroup_; }
  void SetLinkedComboBox(tZolListControl* control) { comboBox_ = control; }
  void SetLinkedRadioGroup(tZolListControl* control) { radioGroup_ = control; }

  /// The item list: the linked combo box, else the linked radio group, else none.
  tZolListControl* Items() const { return comboBox_ ? comboBox_ : radioGroup_; }

  bool Enabled() const { return enabled_; }
  int ItemIndex() const { return itemIndex_; }
  bool Visible() const { return visible_; }
  void SetEnabled(bool enabled);
  void SetItemIndex(int index);
  void SetVisible(bool visible);

  /// The user chose item index in the linked control: stores it and calls OnChange.
  void Choose(int index);

 private:
  tZolListControl* comboBox_ = nullptr;
  tZolListControl* radioGroup_ = nullptr;
  bool enabled_ = true;
  int itemIndex_ = 0;
  bool visible_ = false;
};
