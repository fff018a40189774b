// Sections and the section array; what both item arrays of the rule set do when they are read
// and written.
#include <algorithm>

#include "platform/Error.h"
#include "rules/UnitFile.h"

// Item arrays of the rule set ---------------------------------------------------------------------

tBeautifierItemArray::tBeautifierItemArray(StringView name, tZolItemClass itemClass, tZolCompoundProperty* owner)
    : tZolObjectArray(name, std::move(itemClass), owner) {
  SetWriteActiveChild(false);
}

// A line that names no item would become a child of some other class; the reader makes it right
// after this answer, so the line it came from is the one the reader has just taken.
tZolBaseProperty* tBeautifierItemArray::CreateNamedChild(const String& name, const String& index,
                                                         const String& value, const String& comment,
                                                         tErrorList* errors) {
  tZolBaseProperty* item = tZolObjectArray::CreateNamedChild(name, index, value, comment, errors);
  // A stray is recorded only while Read is running, since only then does readingLine_ point at the
  // reader's line index. Outside Read, a null answer passes through with nothing recorded.
  if (!item && readingLine_) {
    String quoted = name;
    if (!index.empty()) quoted += u"( " + index + u" )";
    // Like the reader's own "Unexpected" records: the line number is that of the next line.
    strays_.push_back({*readingLine_, 0, u"Unexpected \"" + quoted + u"\""});
  }
  return item;
}

bool tBeautifierItemArray::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  // CreateNamedChild sees lineIndex through this pointer as the base reader advances it. The
  // pointer is cleared on both the normal and the throwing path, so it never outlives the caller's
  // variable. Strays from an earlier read are dropped here.
  readingLine_ = &lineIndex;
  strays_.clear();
  bool ok = false;
  try {
    ok = tZolObjectArray::Read(lines, lineIndex, errors);
  } catch (...) {
    readingLine_ = nullptr;
    Settle(nullptr);
    throw;
  }
  readingLine_ = nullptr;
  // Any stray line makes the read fail, even when the base reader itself succeeded.
  if (!strays_.empty()) ok = false;
  Settle(errors);
  return ok;
}

void tBeautifierItemArray::Settle(tErrorList* errors) {
  // Strays are reported first, in the order they were met, before any warning about Max.
  for (const tError& stray : strays_) AddLineError(errors, stray.LineIndex, stray.Message);
  strays_.clear();
  // This walks backwards so that each deletion only shifts children already visited.
  for (int i = ChildCount() - 1; i >= 0; --i)
    if (!IsItem(*Child(i))) Children().Delete(i);
  const int last = ChildCount() - 1;
  if (MaxIndex() < last) {
    // A "Max" line that counts fewer items than the lines that follow it: the items read stay.
    const int line = ItemSourceLine(*Child(MaxIndex() + 1));
    AddLineError(errors, line < 0 ? 0 : line, u"Warning - items beyond Max. Will be counted");
  }
  SetMaxIndexField(last);
}

void tBeautifierItemArray::Write(StringList& lines, bool shortFormat, int indent) {
  Renumber();  // items read with other index texts are written by position
  tZolObjectArray::Write(lines, shortFormat, indent);
}

// A section ---------------------------------------------------------------------------------------

tBeautifierRuleBlock::tBeautifierRuleBlock(StringView name, tZolCompoundProperty* owner)
    : tZolCompoundProperty(name, owner), sections_(dynamic_cast<tBeautifierRuleBlockArray*>(owner)) {
  // The two pointers choose among the sibling sections in the owning array. When the owner is not
  // a section array, they are given no list.
  SectionName = Make<tZolTextProperty>(u"Name", this);
  UnitIndent = Make<tZolIntegerProperty>(u"Unit Indent", this);
  IncludeSection =
      Make<tBeautifierRuleBlockPointer>(u"Include Section", sections_ ? &sections_->Children() : nullptr, this);
  ThenSection =
      Make<tBeautifierRuleBlockPointer>(u"Then Section", sections_ ? &sections_->Children() : nullptr, this);
  Rules = Make<tBeautifierRuleList>(u"Rules", this);
}

void tBeautifierRuleBlock::Changed(tZolBaseProperty* changedBy) {
  // name_ is a cached copy of the Name field. It is refreshed when that field changes or when the
  // section itself reports a change.
  if (SectionName && (changedBy == SectionName || changedBy == this)) name_ = SectionName->GetValue();
  tZolCompoundProperty::Changed(changedBy);
}

void tBeautifierRuleBlock::Clear() {
  tZolCompoundProperty::Clear();
  // sourceLine_ of -1 marks a section that was not read from a file.
  name_ = SectionName->GetValue();
  sourceLine_ = -1;
}

bool tBeautifierRuleBlock::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  sourceLine_ = lineIndex - 1;  // the header line the reader has just taken
  return tZolCompoundProperty::Read(lines, lineIndex, errors);
}

void tBeautifierRuleBlock::SetName(const String& name) { SectionName->SetValue(name); }

void tBeautifierRuleBlock::SetUnitIndent(int indent) { UnitIndent->SetAsInteger(indent); }

int tBeautifierRuleBlock::EffectiveUnitIndent() const {
  const int own = GetUnitIndent();
  // A unit indent of 0 means the section inherits from section 0, which Clear names Global and
  // gives 2. For example, an own value of 0 yields 2, while an own value of 4 stays 4.
  if (own != 0 || !sections_) return own;
  return sections_->GetSection(0).GetUnitIndent();
}

tBeautifierRuleBlock* tBeautifierRuleBlock::IncludedSection() const {
  return dynamic_cast<tBeautifierRuleBlock*>(IncludeSection->Target());
}

void tBeautifierRuleBlock::SetIncludedSection(tBeautifierRuleBlock* section) { IncludeSection->SetTarget(section); }

// Only Include links are followed. The walk stops on a link back to this section, which sets
// cycle, or on one already in the chain. For example, A→B→C→B gives [B, C] with cycle false.
std::vector<const tBeautifierRuleBlock*> tBeautifierRuleBlock::IncludeChain(bool* cycle) const {
  std::vector<const tBeautifierRuleBlock*> chain;
  if (cycle) *cycle = false;
  for (const tBeautifierRuleBlock* next = IncludedSection(); next; next = next->IncludedSection()) {
    if (next == this) {
      if (cycle) *cycle = true;
      break;
    }
    if (std::find(chain.begin(), chain.end(), next) != chain.end()) break;
    chain.push_back(next);
  }
  return chain;
}

tBeautifierRuleBlock* tBeautifierRuleBlock::ThenSectionTarget() const {
  return dynamic_cast<tBeautifierRuleBlock*>(ThenSection->Target());
}

void tBeautifierRuleBlock::SetThenSection(tBeautifierRuleBlock* section) { ThenSection->SetTarget(section); }

// This is a depth-first walk over both Include and Then links, collecting each reachable section
// once and never this one. back is set when any link leads back here. way receives the path of the
// first such link. For example, if A includes B and B's Then is A, the result is [B] with cycle
// true and way [B].
std::vector<const tBeautifierRuleBlock*> tBeautifierRuleBlock::TakenIn(
    bool* cycle, std::vector<const tBeautifierRuleBlock*>* way) const {
  std::vector<const tBeautifierRuleBlock*> found;
  std::vector<const tBeautifierRuleBlock*> path;
  bool back = false;
  auto visit = [&](auto& self, const tBeautifierRuleBlock* from) -> void {
    for (const tBeautifierRuleBlock* next : {from->IncludedSection(), from->ThenSectionTarget()}) {
      if (!next) continue;
      if (next == this) {
        if (!back && way) *way = path;
        back = true;
        continue;
      }
      if (std::find(found.begin(), found.end(), next) != found.end()) continue;
      found.push_back(next);
      path.push_back(next);
      self(self, next);
      path.pop_back();
    }
  };
  visit(visit, this);
  if (cycle) *cycle = back;
  return found;
}

tBeautifierFile* tBeautifierRuleBlock::RuleSet() const { return dynamic_cast<tBeautifierFile*>(OwningFile()); }

void tBeautifierRuleBlock::AddRuleType(int type) {
  // Types outside 0 to kExpressionTypeSlots - 1 are ignored. The result is kept as 16 bits.
  if (type >= 0 && type < kExpressionTypeSlots) ruleTypes_ = static_cast<uint16_t>(ruleTypes_ | 1u << type);
}

// The section array -------------------------------------------------------------------------------

tBeautifierRuleBlockArray::tBeautifierRuleBlockArray(StringView name, tZolCompoundProperty* owner)
    : tBeautifierItemArray(name, tZolItemClass::Of<tBeautifierRuleBlock>(), owner) {}

bool tBeautifierRuleBlockArray::IsItem(const tZolBaseProperty& child) const {
  return dynamic_cast<const tBeautifierRuleBlock*>(&child) != nullptr;
}

int tBeautifierRuleBlockArray::ItemSourceLine(const tZolBaseProperty& item) const {
  return static_cast<const tBeautifierRuleBlock&>(item).SourceLine();
}

void tBeautifierRuleBlockArray::Clear() {
  tBeautifierItemArray::Clear();
  // After clearing, section 0 is set up as Global with unit indent 2, which is the value
  // EffectiveUnitIndent falls back on.
  SetMaxIndex(0);
  tBeautifierRuleBlock& global = GetSection(0);
  global.SetName(u"Global");
  global.SetUnitIndent(2);
}

tBeautifierRuleBlock* tBeautifierRuleBlockArray::FindSection(StringView name) const {
  // The sections are searched in order from 0, and the first match wins among duplicate names.
  for (int i = 0; i < SectionCount(); ++i) {
    tBeautifierRuleBlock& section = GetSection(i);
    if (SameText(section.GetName(), name)) return &section;
  }
  return nullptr;
}

void tBeautifierRuleBlockArray::GetSectionNames(StringList& list, bool withNew) const {
  list.clear();
  if (withNew) list.emplace_back(u"<New>");
  // Section 0 is left out, and "<New>", when asked for, comes first.
  for (int i = 1; i < SectionCount(); ++i) list.push_back(GetSection(i).GetName());
}
