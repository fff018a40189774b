// tZolPropertyList: the owning list of a compound's children.
#include "persistence/ZolFile.h"
#include "platform/Error.h"

tZolPropertyList::~tZolPropertyList() {
  // Children are destroyed with the list emptied first, so none of them finds itself listed.
  std::vector<std::unique_ptr<tZolBaseProperty>> items;
  items.swap(items_);
  items.clear();
}

void tZolPropertyList::CheckIndex(int i) const {
  if (i < 0 || i >= Count()) throw TalvexError(u"List index out of bounds (" + IntToStr(i) + u")");
}

tZolBaseProperty* tZolPropertyList::Item(int i) const {
  CheckIndex(i);
  return items_[static_cast<size_t>(i)].get();
}

tZolBaseProperty* tZolPropertyList::FindProperty(const String& name, const String& index, bool recursive) const {
  for (const auto& child : items_) {
    if (SameText(child->Name(), name) && SameText(child->Index(), index)) return child.get();
    if (!recursive) continue;
    if (auto* compound = dynamic_cast<tZolCompoundProperty*>(child.get()))
      if (auto* found = compound->Children().FindProperty(name, index, true)) return found;
  }
  return nullptr;
}

void tZolPropertyList::WriteAll(StringList& lines, bool shortFormat, int indent) const {
  for (const auto& child : items_) child->Write(lines, shortFormat, indent);
}

void tZolPropertyList::ClearModified(bool flag) {
  if (flag) return;
  for (const auto& child : items_) child->SetModified(false);
}

void tZolPropertyList::PropagateRefresh(bool flag) {
  refresh_ = flag;
  if (flag) return;
  for (const auto& child : items_) child->SetRefreshPending(false);
}

void tZolPropertyList::Append(tZolBaseProperty* property) { items_.emplace_back(property); }

void tZolPropertyList::Detach(tZolBaseProperty* property) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->get() == property) {
      (void)it->release();
      items_.erase(it);
      return;
    }
  }
}

void tZolPropertyList::Delete(int i) {
  CheckIndex(i);
  std::unique_ptr<tZolBaseProperty> doomed = std::move(items_[static_cast<size_t>(i)]);
  items_.erase(items_.begin() + i);
}

void tZolPropertyList::Move(int from, int to) {
  CheckIndex(from);
  CheckIndex(to);
  std::unique_ptr<tZolBaseProperty> taken = std::move(items_[static_cast<size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(taken));
}
