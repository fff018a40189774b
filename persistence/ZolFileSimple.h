// The property framework, part two: the one-line properties (text, boolean, integer) and the
// enumerations. Code includes persistence/ZolFile.h, not this part.
// Implemented in ZolFileSimple.cpp and ZolFileEnum.cpp; their bindings in ZolFileBindings.cpp.
#pragma once

#include "persistence/ZolFileBase.h"

// ---------------------------------------------------------------------------------------------
/// A one-line property: name, " = ", value, and a comment behind "//" when there is one.
class tZolSimpleProperty : public tZolBaseProperty {
 public:
  static String ClassTypeWord() { return String(); }
  String TypeWord() const override { return ClassTypeWord(); }
  String EndText() const override { return String(); }
  String HeaderText() const override { return Name(); }

  const String& Comment() const { return comment_.Get(); }
  void SetComment(const String& comment) { comment_.Set(comment); }
  /// The comment written behind the value.
  virtual String GetComment() const { return comment_.Get(); }

  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Write(StringList& lines, bool shortFormat, int indent) override;

 protected:
  using tZolBaseProperty::tZolBaseProperty;

 private:
  zol_detail::tRareText comment_;
};

/// Free text; can be bound to an edit (or a masked edit), which then shows the value and
/// writes every change of its text straight into the property.
class tZolTextProperty : public tZolSimpleProperty {
 public:
  /// Gives a bound edit its former change handler back.
  ~tZolTextProperty() override;

  tZolEditControl* Edit() const { return edit_; }
  /// Binds control (none: unbinds). The edit's change handler is kept and called after the
  /// property's own; the edit takes Enabled, the settings below and the translated value.
  /// Throws "Editor type not recognised for <Name>" for a control that is no edit, and then
  /// leaves the binding as it was.
  void BindEdit(tZolControl* control);
  /// The bound edit's change handler: its text becomes the value.
  void EditChanged();
  /// Also enables or disables a bound edit.
  void SetEnabled(bool enabled) override;

  /// Settings for a bound edit (pushed into it when bound, and at once while bound): 0 = no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);
  bool Password() const { return password_; }
  void SetPassword(bool hidden);
  bool NumbersOnly() const { return numbersOnly_; }
  void SetNumbersOnly(bool digitsOnly);

 protected:
  using tZolSimpleProperty::tZolSimpleProperty;
  bool HasBoundControl() const override { return edit_ != nullptr; }
  /// Shows the value (and calls the former handler) when the edit shows something else.
  void RefreshControl(bool flushed) override;

  tZolEditControl* edit_ = nullptr;

 private:
  bool filling_ = false;  // the edit's change is the property's own doing

 private:
  int maxLength_ = 0;
  bool password_ = false;
  bool numbersOnly_ = false;
};

/// "TRUE" or "FALSE"; initially "FALSE". Can be bound to a check box.
class tZolBooleanProperty : public tZolSimpleProperty {
 public:
  /// Gives a bound check box its former change handler back.
  ~tZolBooleanProperty() override;

  /// The value is "TRUE" exactly (case matters).
  bool GetAsBoolean() const;
  /// Also ticks or clears a bound check box at once (even inside an update bracket).
  void SetAsBoolean(bool value);
  void Clear() override;
  tZolCheckBoxControl* CheckBox() const { return checkBox_; }
  /// Binds box (none: unbinds), keeping its change handler to call after the property's own.
  void BindCheckBox(tZolCheckBoxControl* box);
  /// The bound box's change handler: its tick becomes the value.
  void CheckBoxChanged();
  /// Also enables or disables a bound check box.
  void SetEnabled(bool enabled) override;

 protected:
  using tZolSimpleProperty::tZolSimpleProperty;
  bool HasBoundControl() const override { return checkBox_ != nullptr; }
  void RefreshControl(bool flushed) override;

  tZolCheckBoxControl* checkBox_ = nullptr;
};

/// A value text that is a decimal integer; initially "0".
class tZolBaseIntegerProperty : public tZolSimpleProperty {
 public:
  /// 0 for an empty text; throws the platform's conversion error for a text that is no integer.
  virtual int GetAsInteger() const;
  virtual void SetAsInteger(int value);
  /// The text shown for value.
  virtual String IntToDisplayText(int value) const;
  String DisplayValue() const { return IntToDisplayText(GetAsInteger()); }
  virtual void SetMaxValue(int value) { maxValue_ = value; }
  virtual void SetMinValue(int value) { minValue_ = value; }
  virtual int GetMinValue() const { return minValue_; }
  virtual int GetMaxValue() const { return maxValue_; }
  void Clear() override;

 protected:
  using tZolSimpleProperty::tZolSimpleProperty;

 private:
  int maxValue_ = 0;
  int minValue_ = 0;
};

/// A plain integer; can be bound to a spin edit. A value text that is not in canonical form
/// ("007", "") is written with the canonical form as comment.
class tZolIntegerProperty : public tZolBaseIntegerProperty {
 public:
  /// Gives a bound spin edit its former change handler back.
  ~tZolIntegerProperty() override;

  String GetComment() const override;
  tZolSpinEditControl* SpinEdit() const { return spinEdit_; }
  /// Binds spin (none: unbinds), keeping its change handler to call after the property's own;
  /// the spin edit takes Enabled, the bounds and the value.
  void BindSpinEdit(tZolSpinEditControl* spin);
  /// The bound spin edit's change handler: a valid number becomes the value.
  void SpinEditChanged();

  // These pass the value and the bounds on to a bound spin edit.
  void SetAsInteger(int value) override;
  void SetMinValue(int value) override;
  void SetMaxValue(int value) override;
  /// A bound spin edit follows: enabled, editable and buttons shown, and the bounds again.
  void SetEnabled(bool enabled) override;

 protected:
  using tZolBaseIntegerProperty::tZolBaseIntegerProperty;
  bool HasBoundControl() const override { return spinEdit_ != nullptr; }
  void RefreshControl(bool flushed) override;

  tZolSpinEditControl* spinEdit_ = nullptr;

 private:
  /// Shows the value when the spin edit shows another (and the value is a number).
  void SyncSpinEdit();
  bool filling_ = false;  // the spin edit's change is the property's own doing
};

// ---------------------------------------------------------------------------------------------
// Enumerations. An enumeration type is declared once, with its identifiers, by specialising
// tZolEnumInfo for it; the members must be listed in ordinal order without gaps:
//
//   enum class tColour { co_Red, co_Light_Green };
//   template <> struct tZolEnumInfo<tColour> {
//     static constexpr tZolEnumMember<tColour> Members[] = {
//         {tColour::co_Red, u"co_Red"}, {tColour::co_Light_Green, u"co_Light_Green"}};
//   };
//   ... Make<tZolEnum<tColour>>(u"Colour", this)

template <class T>
struct tZolEnumMember {
  T Value;
  std::u16string_view Identifier;
};

/// Specialise with `static constexpr tZolEnumMember<T> Members[] = {...};`.
template <class T>
struct tZolEnumInfo;

/// The identifiers of an enumeration type, by ordinal.
class tZolEnumType {
 public:
  tZolEnumType(int low, std::vector<String> identifiers);
  int Low() const { return low_; }
  int High() const { return low_ + static_cast<int>(identifiers_.size()) - 1; }
  /// The identifier of ordinal, as declared; empty outside the range.
  String Identifier(int ordinal) const;
  /// The ordinal whose identifier equals identifier ignoring case; -1 when none does.
  int Find(StringView identifier) const;

  /// The type described by tZolEnumInfo<T>.
  template <class T>
  static const tZolEnumType& Of();

 private:
  int low_;
  std::vector<String> identifiers_;
  bool caseDistinct_ = true;  // no two identifiers differ in case only
};

template <class M>
constexpr bool ZolEnumIsContiguous(const M& members) {
  int i = 0;
  for (const auto& m : members) {
    if (static_cast<int>(m.Value) != static_cast<int>(std::begin(members)->Value) + i) return false;
    ++i;
  }
  return i > 0;
}

template <class T>
const tZolEnumType& tZolEnumType::Of() {
  static_assert(ZolEnumIsContiguous(tZolEnumInfo<T>::Members),
                "tZolEnumInfo members must be listed in ordinal order without gaps");
  static const tZolEnumType type = [] {
    std::vector<String> identifiers;
    for (const auto& m : tZolEnumInfo<T>::Members) identifiers.emplace_back(m.Identifier);
    return tZolEnumType(static_cast<int>(std::begin(tZolEnumInfo<T>::Members)->Value),
                        std::move(identifiers));
  }();
  return type;
}

/// An enumeration property: the value text is a member identifier. Allowed members, the
/// range GetMinValue..GetMaxValue and the item index of an offered list map onto ordinals;
/// the Selector passes the offered list to a linked combo box or radio group.
class tZolBaseEnumProperty : public tZolBaseIntegerProperty {
 public:
  virtual const tZolEnumType& EnumType() const = 0;

  /// The ordinal of the value text (case ignored); -1 when it names no member.
  int GetAsInteger() const override;
  /// Stores the identifier of value (an empty text outside the type).
  void SetAsInteger(int value) override;
  /// The identifier without everything up to its first "_", further "_" as blanks,
  /// translated: "ra_Space_Before" shows as "Space Before".
  String IntToDisplayText(int value) const override;
  void SetMaxValue(int value) override;
  void SetMinValue(int value) override;

  /// Bit n allows ordinal n (ordinals 0 to 31); all bits = every ordinal.
  uint32_t AllowedMask() const { return allowedMask_; }
  void SetAllowedMask(uint32_t mask);
  bool IsAllowed(int ordinal) const;
  /// Refills the Selector's list with the allowed members from minimum to maximum.
  virtual void RebuildItems();
  /// The ordinal of the (i+1)-th allowed member; throws "Index out of bounds for <Name>".
  virtual int ItemIndexToValue(int itemIndex) const;
  /// The item index of ordinal value; -1 below the minimum.
  virtual int ValueToItemIndex(int value) const;
  tSelectableEdit& Selector() { return selector_; }

  /// The whole type allowed, value ordinal 0 (the lowest member).
  void Clear() override;
  void SetEnabled(bool enabled) override;
  void Changed(tZolBaseProperty* changedBy) override;

 protected:
  tZolBaseEnumProperty(StringView name, tZolCompoundProperty* owner);
  ~tZolBaseEnumProperty() override;
  bool HasBoundControl() const override { return true; }
  void RefreshControl(bool flushed) override;
  void ValueStored() override { ordinalKnown_ = false; }
  /// The Selector's change handler: the user chose an item.
  void ItemChosen();
  void RebuildOrDefer();

 private:
  // The ordinal of the value text, worked out when first asked for after the text changed.
  mutable int ordinal_ = -1;
  mutable bool ordinalKnown_ = false;
  uint32_t allowedMask_ = 0xFFFFFFFFu;
  tSelectableEdit selector_;
};

/// An enumeration property over the enumeration type T (declared with tZolEnumInfo<T>).
template <class T>
class tZolEnum : public tZolBaseEnumProperty {
 public:
  const tZolEnumType& EnumType() const override { return tZolEnumType::Of<T>(); }
  void SetAsEnum(T value) { SetAsInteger(static_cast<int>(value)); }

 protected:
  using tZolBaseEnumProperty::tZolBaseEnumProperty;
};
