// tZolCompoundProperty: a property that owns named children and is written as a block.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "persistence/ZolParse.h"

tZolCompoundProperty::tZolCompoundProperty(StringView name, tZolCompoundProperty* owner)
    : tZolBaseProperty(name, owner), children_(std::make_unique<tZolPropertyList>(*this)) {}

tZolCompoundProperty::~tZolCompoundProperty() { children_.reset(); }

String tZolCompoundProperty::HeaderText() const { return TypeWord() + u" " + Name(); }

tZolBaseProperty* tZolCompoundProperty::FindProperty(const String& name, const String& index, bool recursive) const {
  return children_->FindProperty(name, index, recursive);
}

tZolBaseProperty* tZolCompoundProperty::CreateNamedChild(const String&, const String&, const String&, const String&,
                                                         tErrorList*) {
  return nullptr;
}

// A compound's modified flag reaches its children only when it is cleared: false clears every
// child, while true marks just the compound itself.
void tZolCompoundProperty::SetModified(bool modified) {
  tZolBaseProperty::SetModified(modified);
  children_->ClearModified(modified);
}

void tZolCompoundProperty::SetEnabled(bool enabled) {
  // Children follow only a real change, so enabling an already enabled compound leaves a disabled
  // child disabled.
  const bool changed = enabled != Enabled();
  tZolBaseProperty::SetEnabled(enabled);
  if (!changed) return;
  for (int i = 0; i < ChildCount(); ++i) Child(i)->SetEnabled(enabled);
}

void tZolCompoundProperty::Changed(tZolBaseProperty* changedBy) {
  // The previous value is restored even when Changed throws, so nested reports see the inner child
  // and then the outer one again.
  tZolBaseProperty* const previous = changingChild_;
  changingChild_ = changedBy;
  try {
    tZolBaseProperty::Changed(changedBy);
  } catch (...) {
    changingChild_ = previous;
    throw;
  }
  changingChild_ = previous;
}

void tZolCompoundProperty::SetRefreshPending(bool pending) {
  tZolBaseProperty::SetRefreshPending(pending);
  children_->PropagateRefresh(pending);
}

void tZolCompoundProperty::Clear() {
  for (int i = 0; i < ChildCount(); ++i) Child(i)->Clear();
  SetActiveChild(-1);
  SetValue(String());
}

void tZolCompoundProperty::Undo(int code, const String& text) {
  // Only zc_ActiveChild records are handled here, with text holding the index in decimal; the undo
  // step runs inside tUndoingScope, and Redo sets it directly.
  if (code != zc_ActiveChild) return tZolBaseProperty::Undo(code, text);
  tUndoingScope undoing(*this);
  SetActiveChild(StrToInt(text));
}

void tZolCompoundProperty::Redo(int code, const String& text) {
  if (code != zc_ActiveChild) return tZolBaseProperty::Redo(code, text);
  SetActiveChild(StrToInt(text));
}

// Reading and writing -------------------------------------------------------------------------

bool tZolCompoundProperty::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  // Starts from the current value, so a block without an "Active Child" line keeps it.
  int active = GetActiveChild();
  tParsedLine parts;
  while (lineIndex < static_cast<int>(lines.size())) {
    const String& line = lines[static_cast<size_t>(lineIndex)];
    // Leading lines end at the first line that cannot lead a block, fails to parse, or has a name
    // other than "Active Child" or "Max"; lineIndex is then left on the first child line.
    if (!zol_lines::MayLeadBlock(line) || !ParseLine(line, parts)) break;
    if (SameText(parts.Name, u"Active Child"))
      active = zol_lines::LineInteger(parts.Value, lineIndex);
    else if (!SameText(parts.Name, u"Max"))
      break;
    ++lineIndex;
  }
  SetModified(false);
  RecordUndo(this, zc_HistoryReset, String());
  const bool ok = children_->ReadChildren(lines, lineIndex, errors);
  // Applied only after the children are read, so the index can refer to them; it is applied even
  // when reading failed.
  SetActiveChild(active);
  // Cleared again so that changes made while loading do not count as edits.
  SetModified(false);
  return ok;
}

void tZolCompoundProperty::WriteHeaderLines(StringList& lines, int indent) {
  // Written at indent + 2, the children's indent, and never for -1.
  if (WriteActiveChild() && GetActiveChild() != -1)
    lines.push_back(zol_lines::Indent(indent + 2) + u"Active Child = " + IntToStr(GetActiveChild()));
}

void tZolCompoundProperty::WriteBody(StringList& lines, bool shortFormat, int indent) {
  children_->WriteAll(lines, shortFormat, indent);
}

void tZolCompoundProperty::Write(StringList& lines, bool shortFormat, int indent) {
  if (!Stored()) return;
  lines.push_back(zol_lines::BlockHeader(*this, shortFormat, indent));
  WriteHeaderLines(lines, indent);
  WriteBody(lines, shortFormat, indent + 2);
  lines.push_back(zol_lines::Indent(indent) + EndText());
  // Through the override, this also clears every child's modified flag.
  SetModified(false);
}
