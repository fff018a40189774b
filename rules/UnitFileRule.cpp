// Rules: the six fields, the values the driver reads kept up to date, copying, and the token
// types each section records.
#include "platform/Error.h"
#include "rules/UnitFile.h"

// Token types recorded by the section ------------------------------------------------------------

void tRuleType::Changed(tZolBaseProperty* changedBy) {
  tZolEnum<tExpressionType>::Changed(changedBy);
  if (changedBy != this) return;
  const int type = GetAsInteger();
  if ((type & 0xFF) == 0) return;  // et_None is never recorded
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
  Refresh(this);
}

void tBeautifierRule::Refresh(const tZolBaseProperty* changedBy) {
  const bool all = changedBy != RuleType && changedBy != RuleValue && changedBy != RuleAction &&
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

void tBeautifierRule::SetRuleType(int ordinal) { RuleType->SetAsInteger(ordinal & 0x7F); }

String tBeautifierRule::GetRuleTypeText() const { return RuleType->IntToDisplayText(type_); }

void tBeautifierRule::SetRuleValue(const String& text) { RuleValue->SetValue(text); }

void tBeautifierRule::SetAction(int ordinal) { RuleAction->SetAsInteger(ordinal & 0x7F); }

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
