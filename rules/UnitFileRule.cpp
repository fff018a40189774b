// Rules: the six fields and the second edition's, the values the driver reads kept up to date,
// copying, and the token types each section records.
#include "platform/Error.h"
#include "rules/UnitFile.h"

// Token types recorded by the section ------------------------------------------------------------

void tRuleType::Changed(tZolBaseProperty* changedBy) {
  tZolEnum<tExpressionType>::Changed(changedBy);
  if (changedBy != this) return;
  const int type = GetAsInteger();
  if (static_cast<uint8_t>(type) == et_None) return;  // never recorded
  if (tBeautifierRuleBlock* section = Section()) section->AddRuleType(type);
}

tBeautifierRuleBlock* tRuleType::Section() {
  if (section_) return section_;
  for (tZolCompoundProperty* p = Owner(); p; p = p->Owner())
    if ((section_ = dynamic_cast<tBeautifierRuleBlock*>(p))) break;
  return section_;
}

// The rule ----------------------------------------------------------------------------------------

// The children are assigned one by one: each one's first value already reaches Changed, which
// must see the children made so far and no others.
tBeautifierRule::tBeautifierRule(StringView name, tZolCompoundProperty* owner) : tZolCompoundProperty(name, owner) {
  auto* list = dynamic_cast<tBeautifierRuleList*>(owner);
  if (list) sections_ = list->Sections();
  for (tZolCompoundProperty* p = owner; p && !sections_; p = p->Owner())
    sections_ = dynamic_cast<tBeautifierRuleBlockArray*>(p);
  RuleType = Make<tRuleType>(u"Rule Type", this, list ? list->Section() : nullptr);
  RuleValue = Make<tZolTextProperty>(u"Rule Value", this);
  RuleAction = Make<tRuleAction>(u"Rule Action", this);
  RuleActionParm = Make<tZolIntegerProperty>(u"Rule Action Parm", this);
  StopIfSuccessful = Make<tZolBooleanProperty>(u"Stop if successful", this);
  RuleBlock = Make<tBeautifierRuleBlockPointer>(u"Rule Block", sections_ ? &sections_->Children() : nullptr, this);
  PreviousType = Make<tOptionalTokenType>(u"Previous Type", this);
  PreviousValue = Make<tOptionalText>(u"Previous Value", this);
  NextType = Make<tOptionalTokenType>(u"Next Type", this);
  NextValue = Make<tOptionalText>(u"Next Value", this);
  LinePosition = Make<tOptionalLinePosition>(u"Line Position", this);
  SameLine = Make<tOptionalSameLine>(u"Same Line", this);
  DispatchAgain = Make<tOptionalFlag>(u"Dispatch Again", this);
  BeforeComments = Make<tOptionalFlag>(u"Before Comments", this);
  Refresh(this);
}

namespace {

// An optional enumeration's ordinal: 0 for an empty text (never set), -1 for one that names no
// enumerator.
int OptionalOrdinal(const tZolBaseEnumProperty& property) {
  return property.GetValue().empty() ? 0 : property.GetAsInteger();
}

}  // namespace

void tBeautifierRule::Refresh(const tZolBaseProperty* changedBy) {
  const bool secondEdition = IsSecondEditionField(changedBy);
  const bool all = !secondEdition && changedBy != RuleType && changedBy != RuleValue && changedBy != RuleAction &&
                   changedBy != RuleActionParm && changedBy != StopIfSuccessful;
  if (RuleType && (all || changedBy == RuleType)) type_ = RuleType->GetAsInteger();
  if (RuleValue && (all || changedBy == RuleValue)) {
    // The pattern is compiled again only for a new text (a rule under construction hears of
    // every child that is made, with the value still the same).
    String value = RuleValue->GetValue();
    if (value != value_) {
      pattern_ = tCompiledPattern(value);
      value_ = std::move(value);
    }
  }
  if (RuleAction && (all || changedBy == RuleAction)) action_ = RuleAction->GetAsInteger();
  if (RuleActionParm && (all || changedBy == RuleActionParm)) {
    const String text = RuleActionParm->GetValue();
    parm_ = 0;
    parmValid_ = text.empty() || TryStrToInt(text, parm_);
  }
  if (StopIfSuccessful && (all || changedBy == StopIfSuccessful)) stop_ = StopIfSuccessful->GetAsBoolean();
  if (all || secondEdition) RefreshSecondEdition(all ? nullptr : changedBy);
}

bool tBeautifierRule::IsSecondEditionField(const tZolBaseProperty* property) const {
  return property != nullptr &&
         (property == PreviousType || property == PreviousValue || property == NextType || property == NextValue ||
          property == LinePosition || property == SameLine || property == DispatchAgain || property == BeforeComments);
}

// `only` names the field that changed; none: every field.
void tBeautifierRule::RefreshSecondEdition(const tZolBaseProperty* only) {
  const bool all = only == nullptr;
  if (PreviousType && (all || only == PreviousType)) previousType_ = OptionalOrdinal(*PreviousType);
  if (PreviousValue && (all || only == PreviousValue)) previousValues_ = tPatternList(PreviousValue->GetValue());
  if (NextType && (all || only == NextType)) nextType_ = OptionalOrdinal(*NextType);
  if (NextValue && (all || only == NextValue)) nextValues_ = tPatternList(NextValue->GetValue());
  if (LinePosition && (all || only == LinePosition)) linePosition_ = OptionalOrdinal(*LinePosition);
  if (SameLine && (all || only == SameLine)) sameLine_ = OptionalOrdinal(*SameLine);
  if (DispatchAgain && (all || only == DispatchAgain)) dispatchAgain_ = DispatchAgain->GetAsBoolean();
  if (BeforeComments && (all || only == BeforeComments)) beforeComments_ = BeforeComments->GetAsBoolean();
  hasConditions_ = previousType_ != 0 || nextType_ != 0 || !previousValues_.Empty() || !nextValues_.Empty() ||
                   linePosition_ != lp_Any || sameLine_ != sl_Any;
}

int tBeautifierRule::ParmFromText() const { return RuleActionParm->GetAsInteger(); }

void tBeautifierRule::Changed(tZolBaseProperty* changedBy) {
  Refresh(changedBy);
  tZolCompoundProperty::Changed(changedBy);
}

void tBeautifierRule::Clear() {
  tZolCompoundProperty::Clear();
  StopIfSuccessful->SetAsBoolean(true);
  sourceLine_ = -1;
}

bool tBeautifierRule::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  sourceLine_ = lineIndex - 1;  // the header line the reader has just taken
  return tZolCompoundProperty::Read(lines, lineIndex, errors);
}

void tBeautifierRule::SetRuleType(int ordinal) { RuleType->SetAsInteger(ordinal & kRuleOrdinalMask); }

String tBeautifierRule::GetRuleTypeText() const { return RuleType->IntToDisplayText(type_); }

void tBeautifierRule::SetRuleValue(const String& text) { RuleValue->SetValue(text); }

void tBeautifierRule::SetAction(int ordinal) { RuleAction->SetAsInteger(ordinal & kRuleOrdinalMask); }

String tBeautifierRule::GetActionText() const { return RuleAction->IntToDisplayText(action_); }

void tBeautifierRule::SetParm(int parm) { RuleActionParm->SetAsInteger(parm); }

void tBeautifierRule::SetStop(bool stop) { StopIfSuccessful->SetAsBoolean(stop); }

String tBeautifierRule::GetSectionName() const {
  const auto* section = dynamic_cast<const tBeautifierRuleBlock*>(RuleBlock->Target());
  return section ? section->GetName() : String();
}

void tBeautifierRule::SetSectionByName(const String& name) {
  tBeautifierRuleBlock* section = nullptr;
  if (!name.empty() && sections_) section = sections_->FindSection(name);
  RuleBlock->SetTarget(section);
}

// The parm travels as its text, so copying a rule whose parm is no integer copies it as it is
// instead of failing half-way.
void tBeautifierRule::CopyRule(const tBeautifierRule& source) {
  SetRuleType(source.GetRuleType());
  SetRuleValue(source.GetRuleValue());
  SetAction(source.GetAction());
  RuleActionParm->SetValue(source.RuleActionParm->GetValue());
  SetSectionByName(source.GetSectionName());
  SetStop(source.GetStop());
  RuleBlock->SetTarget(source.RuleBlock->Target());
  PreviousType->SetValue(source.PreviousType->GetValue());
  PreviousValue->SetValue(source.PreviousValue->GetValue());
  NextType->SetValue(source.NextType->GetValue());
  NextValue->SetValue(source.NextValue->GetValue());
  LinePosition->SetValue(source.LinePosition->GetValue());
  SameLine->SetValue(source.SameLine->GetValue());
  DispatchAgain->SetValue(source.DispatchAgain->GetValue());
  BeforeComments->SetValue(source.BeforeComments->GetValue());
}

tBeautifierFile* tBeautifierRule::RuleSet() const { return dynamic_cast<tBeautifierFile*>(OwningFile()); }

// The rule list -----------------------------------------------------------------------------------

// A rule list learns its section and its section array once, so that each of its rules need
// not look for them.
tBeautifierRuleList::tBeautifierRuleList(StringView name, tZolCompoundProperty* owner)
    : tBeautifierItemArray(name, tZolItemClass::Of<tBeautifierRule>(), owner) {
  for (tZolCompoundProperty* p = owner; p && !section_; p = p->Owner())
    section_ = dynamic_cast<tBeautifierRuleBlock*>(p);
  for (tZolCompoundProperty* p = owner; p && !sections_; p = p->Owner())
    sections_ = dynamic_cast<tBeautifierRuleBlockArray*>(p);
}

bool tBeautifierRuleList::IsItem(const tZolBaseProperty& child) const {
  return dynamic_cast<const tBeautifierRule*>(&child) != nullptr;
}

int tBeautifierRuleList::ItemSourceLine(const tZolBaseProperty& item) const {
  return static_cast<const tBeautifierRule&>(item).SourceLine();
}

tBeautifierRule& tBeautifierRuleList::InsertCopy(const tBeautifierRule& rule, int index) {
  tZolBaseProperty* item = index == -1 ? AddItem() : InsertItem(index);
  auto& copy = static_cast<tBeautifierRule&>(*item);
  copy.CopyRule(rule);
  return copy;
}
