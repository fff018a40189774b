// Enumeration properties: identifiers, allowed members and the offered item list.
#include "persistence/ZolFile.h"
#include "platform/Error.h"

tZolEnumType::tZolEnumType(int low, std::vector<String> identifiers)
    : low_(low), identifiers_(std::move(identifiers)) {
  // A pair of identifiers equal except for case clears caseDistinct_; each pair is compared once,
  // so n identifiers cost n(n-1)/2 comparisons.
  for (size_t i = 0; i < identifiers_.size(); ++i)
    for (size_t j = i + 1; j < identifiers_.size(); ++j)
      if (SameText(identifiers_[i], identifiers_[j])) caseDistinct_ = false;
}

String tZolEnumType::Identifier(int ordinal) const {
  // Ordinals outside low_ to High() give an empty identifier rather than throwing; with low_ 1 and
  // identifiers A, B, C, ordinal 2 reads identifiers_[1], which is B.
  if (ordinal < low_ || ordinal > High()) return String();
  return identifiers_[static_cast<size_t>(ordinal - low_)];
}

int tZolEnumType::Find(StringView identifier) const {
  // Values are mostly written as declared. An exact match is the first match ignoring case too,
  // unless two identifiers differ in case only.
  if (caseDistinct_)
    for (size_t i = 0; i < identifiers_.size(); ++i)
      if (identifiers_[i] == identifier) return low_ + static_cast<int>(i);
  for (size_t i = 0; i < identifiers_.size(); ++i)
    if (SameText(identifiers_[i], identifier)) return low_ + static_cast<int>(i);
  // -1 when no identifier matches; GetAsInteger caches this like any other result.
  return -1;
}

tZolBaseEnumProperty::tZolBaseEnumProperty(StringView name, tZolCompoundProperty* owner)
    : tZolBaseIntegerProperty(name, owner) {
  // The selector's change event turns a chosen list position back into an ordinal; the destructor
  // replaces this handler because it captures this.
  selector_.OnChange = [this] { ItemChosen(); };
}

tZolBaseEnumProperty::~tZolBaseEnumProperty() { selector_.OnChange = ChainedOnChange.Function(); }

int tZolBaseEnumProperty::GetAsInteger() const {
  // The ordinal is looked up from the stored identifier text once and reused while ordinalKnown_
  // stays set; both fields must be mutable for this const method to assign them.
  if (!ordinalKnown_) {
    ordinal_ = EnumType().Find(StoredValue());
    ordinalKnown_ = true;
  }
  return ordinal_;
}

// An ordinal outside the type's range maps to an empty identifier, so the stored value becomes
// empty text.
void tZolBaseEnumProperty::SetAsInteger(int value) { SetValue(EnumType().Identifier(value)); }

String tZolBaseEnumProperty::IntToDisplayText(int value) const {
  String text = EnumType().Identifier(value);
  // Everything up to and including the first underscore is dropped and later underscores become
  // blanks, so "ab_Very_Fast" shows as "Very Fast"; an identifier without an underscore is shown
  // whole.
  const size_t underscore = text.find(u'_');
  if (underscore != String::npos) {
    text.erase(0, underscore + 1);
    for (char16_t& c : text)
      if (c == u'_') c = u' ';
  }
  return TranslateText(text);
}

// Inside an update bracket the list is rebuilt once, when the bracket closes.
void tZolBaseEnumProperty::RebuildOrDefer() {
  if (IsUpdating())
    SetRefreshPending(true);
  else
    RebuildItems();
}

void tZolBaseEnumProperty::SetMaxValue(int value) {
  tZolBaseIntegerProperty::SetMaxValue(value);
  RebuildOrDefer();
}

void tZolBaseEnumProperty::SetMinValue(int value) {
  tZolBaseIntegerProperty::SetMinValue(value);
  RebuildOrDefer();
}

void tZolBaseEnumProperty::SetAllowedMask(uint32_t mask) {
  allowedMask_ = mask;
  RebuildOrDefer();
}

bool tZolBaseEnumProperty::IsAllowed(int ordinal) const {
  // The mask has 32 bits, so only ordinals 0 to 31 can be offered; a mask of 5 (binary 101) allows
  // 0 and 2.
  return ordinal >= 0 && ordinal <= 31 && (allowedMask_ >> ordinal & 1u) != 0;
}

void tZolBaseEnumProperty::RebuildItems() {
  tZolListControl* items = selector_.Items();
  if (!items) return;
  items->ClearItems();
  // List positions follow the allowed ordinals from min to max in order; ItemIndexToValue and
  // ValueToItemIndex walk the same way and must stay in step with this loop.
  for (int ordinal = GetMinValue(); ordinal <= GetMaxValue(); ++ordinal)
    if (IsAllowed(ordinal)) items->AddItem(IntToDisplayText(ordinal));
  // With nothing offered, the selector is disabled, the companion is hidden and no item index is
  // set.
  const bool any = items->ItemCount() > 0;
  selector_.SetEnabled(any);
  if (CompanionControl()) CompanionControl()->SetVisible(any);
  if (any) selector_.SetItemIndex(ValueToItemIndex(GetAsInteger()));
}

int tZolBaseEnumProperty::ItemIndexToValue(int itemIndex) const {
  int count = 0;
  for (int ordinal = GetMinValue(); ordinal <= GetMaxValue(); ++ordinal) {
    if (!IsAllowed(ordinal)) continue;
    // With min 0, max 3 and mask 13 (allowed 0, 2 and 3), item index 1 gives ordinal 2.
    if (count == itemIndex) return ordinal;
    ++count;
  }
  // Reached for any index past the last item, and for -1, which no count equals.
  throw TalvexError(u"Index out of bounds for " + Name());
}

int tZolBaseEnumProperty::ValueToItemIndex(int value) const {
  if (value < GetMinValue()) return -1;
  int count = 0;
  for (int ordinal = GetMinValue(); ordinal <= value; ++ordinal)
    if (IsAllowed(ordinal)) ++count;
  // The count of allowed ordinals up to value, less one: in the example above, value 2 gives 1; a
  // value that is not allowed gives the position of the nearest allowed one below it, or -1 if
  // there is none.
  return count - 1;
}

void tZolBaseEnumProperty::Clear() {
  // The value is reset while the old mask and range still apply; the range then returns to the
  // whole type.
  SetAsInteger(0);
  allowedMask_ = 0xFFFFFFFFu;
  RebuildOrDefer();
  SetMinValue(EnumType().Low());
  SetMaxValue(EnumType().High());
}

void tZolBaseEnumProperty::SetEnabled(bool enabled) {
  tZolBaseIntegerProperty::SetEnabled(enabled);
  selector_.SetEnabled(enabled);
}

void tZolBaseEnumProperty::Changed(tZolBaseProperty* changedBy) {
  tZolBaseIntegerProperty::Changed(changedBy);  // rebuilds the items, or marks them pending
  const int itemIndex = ValueToItemIndex(GetAsInteger());
  if (selector_.ItemIndex() != itemIndex) selector_.SetItemIndex(itemIndex);
}

void tZolBaseEnumProperty::RefreshControl(bool) { RebuildItems(); }

void tZolBaseEnumProperty::ItemChosen() {
  // The position is mapped back through the allowed ordinals before the chained handler runs.
  SetAsInteger(ItemIndexToValue(selector_.ItemIndex()));
  CallChainedOnChange();
}
