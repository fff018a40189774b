// tZolPropertyList: the owning list of a compound's children.
#include <algorithm>

#include "persistence/ZolFile.h"
#include "platform/Error.h"

tZolPropertyList::~tZolPropertyList() {
  // Children are destroyed with the list emptied first, so none of them finds itself listed.
  std::vector<std::unique_ptr<tZolBaseProperty>> items;
  items.swap(items_);
  items.clear();
}

void tZolPropertyList::CheckIndex(int i) const {
  // Valid indexes run from 0 to Count()-1; the message carries the index that was asked for.
  if (i < 0 || i >= Count()) throw TalvexError(u"List index out of bounds (" + IntToStr(i) + u")");
}

tZolBaseProperty* tZolPropertyList::Item(int i) const {
  CheckIndex(i);
  return items_[static_cast<size_t>(i)].get();
}

tZolBaseProperty* tZolPropertyList::FindProperty(const String& name, const String& index, bool recursive) const {
  // Depth-first in list order: a child is checked before its own descendants, and the first match
  // wins; nullptr when nothing matches at any depth.
  for (const auto& child : items_) {
    if (zol_detail::SameName(child->Name(), name) && zol_detail::SameName(child->Index(), index))
      return child.get();
    if (!recursive) continue;
    if (auto* compound = dynamic_cast<tZolCompoundProperty*>(child.get()))
      if (auto* found = compound->Children().FindProperty(name, index, true)) return found;
  }
  return nullptr;
}

namespace {

// Below this many children a plain walk is as quick as the lookup.
constexpr size_t kLookupFrom = 16;

uint32_t IndexHash(StringView index) {
  uint32_t hash = 2166136261u;
  // An FNV-1a style hash over upper-cased characters, so indexes that differ only in ASCII letter
  // case hash alike, as the case-insensitive match needs.
  for (const char16_t c : index) hash = (hash ^ AsciiUpper(c)) * 16777619u;
  return hash;
}

}  // namespace

void tZolPropertyList::BuildLookup() const {
  lookup_.clear();
  lookup_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const tZolBaseProperty& child = *items_[i];
    // A child without an index is hashed as empty text, the same as a search for an empty index.
    const StringView index = child.HasIndex() ? StringView(child.Index()) : StringView();
    lookup_.emplace_back(IndexHash(index), static_cast<int>(i));
  }
  // Sorting by hash, then by position, keeps children with equal hashes in list order.
  std::sort(lookup_.begin(), lookup_.end());
  lookupValid_ = true;
}

tZolBaseProperty* tZolPropertyList::FindMatch(const String& name, const String& index) const {
  // Short lists skip the lookup and its upkeep; both ways return the first matching child in list
  // order.
  if (items_.size() < kLookupFrom) {
    for (const auto& child : items_)
      if (child->MatchesName(name, index)) return child.get();
    return nullptr;
  }
  // A child whose index text hashes otherwise has another index text, so it cannot match.
  if (!lookupValid_) BuildLookup();
  const uint32_t hash = IndexHash(index);
  // Positions are never negative, so (hash, 0) finds the first entry with that hash.
  auto it = std::lower_bound(lookup_.begin(), lookup_.end(), std::make_pair(hash, 0));
  for (; it != lookup_.end() && it->first == hash; ++it) {
    tZolBaseProperty* child = items_[static_cast<size_t>(it->second)].get();
    if (child->MatchesName(name, index)) return child;
  }
  return nullptr;
}

void tZolPropertyList::WriteAll(StringList& lines, bool shortFormat, int indent) const {
  for (const auto& child : items_) child->Write(lines, shortFormat, indent);
}

void tZolPropertyList::ClearModified(bool flag) {
  // Only clearing is passed down; true leaves the children as they are.
  if (flag) return;
  for (const auto& child : items_) child->SetModified(false);
}

void tZolPropertyList::PropagateRefresh(bool flag) {
  refresh_ = flag;
  // A pending refresh is set on the list alone; clearing it clears every child's flag too.
  if (flag) return;
  for (const auto& child : items_) child->SetRefreshPending(false);
}

void tZolPropertyList::Append(tZolBaseProperty* property) {
  // Room for the children of a typical compound at once, instead of growing one by one.
  if (items_.capacity() == 0) items_.reserve(8);
  // The list takes ownership and deletes the property when it is removed with Delete or when the
  // list is destroyed.
  items_.emplace_back(property);
  ChildrenChanged();
}

void tZolPropertyList::Detach(tZolBaseProperty* property) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->get() == property) {
      (void)it->release();
      items_.erase(it);
      ChildrenChanged();
      return;
    }
  }
}

void tZolPropertyList::Delete(int i) {
  CheckIndex(i);
  // The child is held here until the method ends, so it is destroyed only after it is out of the
  // list and ChildrenChanged has run.
  std::unique_ptr<tZolBaseProperty> doomed = std::move(items_[static_cast<size_t>(i)]);
  items_.erase(items_.begin() + i);
  ChildrenChanged();
}

void tZolPropertyList::Move(int from, int to) {
  CheckIndex(from);
  CheckIndex(to);
  std::unique_ptr<tZolBaseProperty> taken = std::move(items_[static_cast<size_t>(from)]);
  items_.erase(items_.begin() + from);
  // to counts positions in the list with the item taken out: of five items, Move(1, 3) puts item 1
  // at position 3 and moves items 2 and 3 down by one.
  items_.insert(items_.begin() + to, std::move(taken));
  ChildrenChanged();
}
