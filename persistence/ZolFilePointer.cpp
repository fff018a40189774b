// tZolPointer: a reference to another property of the same tree.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "persistence/ZolParse.h"

tZolPointer::tZolPointer(StringView name, tZolPropertyList* targetList, tZolCompoundProperty* owner)
    : tZolBaseProperty(name, owner), targetList_(targetList) {}

// A pointer whose target has been destroyed reads as nullptr, since the target's life token has
// expired.
tZolBaseProperty* tZolPointer::Target() const { return targetAlive_.expired() ? nullptr : target_; }

void tZolPointer::SetTarget(tZolBaseProperty* target) {
  if (target == Target()) return;
  target_ = target;
  targetAlive_ = target ? target->LifeToken() : std::weak_ptr<const void>();
  SetModified(true);
}

String tZolPointer::TargetReference() const {
  const tZolBaseProperty* target = Target();
  // The reference text is the target's name with its index, for example "Item( 2 )".
  return target ? target->Name() + zol_lines::IndexPart(*target) : String();
}

void tZolPointer::Clear() {
  SetValue(String());
  target_ = nullptr;
  targetAlive_.reset();
}

bool tZolPointer::Read(const StringList&, int&, tErrorList*) {
  SetModified(false);
  // The value was set from the line before Read ran; the target is looked up only once the whole
  // file is read and ResolvePointers runs.
  if (tZolFileProperty* file = OwningFile()) file->RegisterPointer(this);
  return true;
}

void tZolPointer::Write(StringList& lines, bool, int indent) {
  if (!Stored()) return;
  // Without a live target no line is written, but the property still counts as saved.
  if (Target()) {
    // The reference is taken from the target as it is now (items may have been renumbered).
    StoreValue(TargetReference());
    lines.push_back(zol_lines::Indent(indent) + Name() + zol_lines::IndexPart(*this) + u" = " + GetValue());
  }
  SetModified(false);
}

void tZolPointer::Resolve() {
  tParsedLine reference;
  tZolBaseProperty* found = nullptr;
  if (targetList_ && ParseLine(GetValue(), reference))
    found = targetList_->FindProperty(reference.Name, reference.Index, false);
  target_ = found;
  targetAlive_ = found ? found->LifeToken() : std::weak_ptr<const void>();
}
