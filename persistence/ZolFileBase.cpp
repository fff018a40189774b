// tZolBaseProperty: construction, the change protocol, change records and the update bracket.
#include "persistence/ZolFile.h"
#include "platform/Error.h"

namespace {

// The text less every leading and trailing character of code 32 or less, as Trim cuts it.
StringView Trimmed(StringView text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= 32) ++begin;
  while (end > begin && text[end - 1] <= 32) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

// The eight names asked for last are checked first, then the set; a reference into an
// unordered_set stays valid when it rehashes, so the pooled text lives with the pool.
const String& zol_detail::tNamePool::Share(StringView name) {
  for (const String* recent : recent_)
    if (recent && *recent == name) return *recent;
  auto found = names_.find(name);
  if (found == names_.end()) found = names_.emplace(name).first;
  // The ring of recent names overwrites its oldest entry: after entry 7, nextRecent_ wraps to 0.
  recent_[nextRecent_] = &*found;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
  return *found;
}

// The pool sits at the root, found by walking up the owners; a root makes it for its first name.
tZolBaseProperty::tZolBaseProperty(StringView name, tZolCompoundProperty* owner) : owner_(owner) {
  tZolBaseProperty* root = this;
  while (root->owner_) root = root->owner_;
  auto& names = root->Rare().Names;
  if (!names) names = std::make_unique<zol_detail::tNamePool>();
  // The name is trimmed first, so " Title " and "Title" share one pooled text.
  name_ = &names->Share(Trimmed(name));
  // Appending here makes creation order the children's order for writing and reading.
  if (owner_) owner_->Children().Append(this);
}

tZolBaseProperty::~tZolBaseProperty() {
  // The entry is still listed only when a constructor failed: the list then lets go of it. While
  // the owner destroys its children, its list is already gone.
  if (owner_ && owner_->children_) owner_->children_->Detach(this);
}

void tZolBaseProperty::ThrowMadeWrongly(bool ownerWanted) {
  throw TalvexError(ownerWanted ? "A property without owner must be made with MakeRoot"
                                : "A property with an owner must be made with Make");
}

// Clear runs inside an update bracket so bound controls refresh once, unless an owner's bracket is
// already open, since brackets do not nest; on a throw the bracket is closed before passing the
// error on.
void tZolBaseProperty::AfterConstruction() {
  if (IsUpdating()) {
    Clear();
  } else {
    SetUpdating(true);
    try {
      Clear();
    } catch (...) {
      SetUpdating(false);
      throw;
    }
    SetUpdating(false);
  }
  // Clear runs while still constructing, so its SetValue records no undo and sends no
  // notifications; SetModified(false) then drops the mark it set.
  constructing_ = false;
  SetModified(false);
}

// rare_ is mutable, so even a const accessor makes the parts on first use.
zol_detail::tRareParts& tZolBaseProperty::Rare() const {
  if (!rare_) rare_ = std::make_unique<zol_detail::tRareParts>();
  return *rare_;
}

const tZolBaseProperty& tZolBaseProperty::Root() const {
  const tZolBaseProperty* p = this;
  while (p->owner_) p = p->owner_;
  return *p;
}

// The owner's child list is told unless the owner is being destroyed and its list is gone.
void tZolBaseProperty::SetIndex(const String& text) {
  index_ = text;
  hasIndex_ = !text.empty();
  if (owner_ && owner_->children_) owner_->children_->ChildrenChanged();
}

// The search starts at the owner, so a file property never finds itself.
tZolFileProperty* tZolBaseProperty::OwningFile() const {
  for (tZolBaseProperty* p = owner_; p; p = p->owner_)
    if (tZolFileProperty* file = p->AsFile()) return file;
  return nullptr;
}

bool tZolBaseProperty::MatchesName(const String& name, const String& index) const {
  using zol_detail::SameName;
  // With an index, the asked index must match it; without one, the asked index must be empty.
  if (hasIndex_ ? !SameName(index, index_) : !index.empty()) return false;
  const String& own = *name_;
  if (SameName(name, own)) return true;
  // "<type word> <name>", compared in pieces: the type word is asked for only when the rest fits.
  const StringView line = name;
  // Example: Name "Rules", type word "List": "list rules" has a blank at position 4, the tail
  // matches, and the four-letter type word fills positions 0 to 3, so it matches.
  if (line.size() <= own.size() || line[line.size() - own.size() - 1] != u' ') return false;
  if (!SameText(line.substr(line.size() - own.size()), own)) return false;
  // TypeWord is virtual and builds a String, so it is asked for only after the cheap tests pass.
  const String typeWord = TypeWord();
  return typeWord.size() == line.size() - own.size() - 1 &&
         SameText(line.substr(0, typeWord.size()), typeWord);
}

String tZolBaseProperty::EndText() const { return u"End " + TypeWord(); }

// Properties made in an owner's constructor count as constructing until the owner is done.
bool tZolBaseProperty::IsConstructing() const {
  for (const tZolBaseProperty* p = this; p; p = p->owner_)
    if (p->constructing_) return true;
  return false;
}

String tZolBaseProperty::TranslateText(const String& text) const { return OnTranslate ? OnTranslate(text) : text; }

// The shared token dies with rare_, so every weak pointer handed out expires with the property.
std::weak_ptr<const void> tZolBaseProperty::LifeToken() const {
  auto& token = Rare().LifeToken;
  if (!token) token = std::make_shared<const char>('\0');
  return token;
}

// The change protocol ---------------------------------------------------------------------------

void tZolBaseProperty::SetValue(const String& text) {
  // Equal text records nothing and leaves Modified alone.
  if (value_ == text) return;
  const String old = value_;
  // While undoing, the old value becomes a redo record; otherwise it is announced and recorded for
  // undo, unless constructing.
  if (undoing_) {
    RecordRedo(this, zc_Value, old);
  } else if (!IsConstructing()) {
    NotifyBeforeChange(this, zc_Value, old);
    RecordUndo(this, zc_Value, old);
  }
  value_ = text;
  // ValueStored runs before any handler, so derived state is current when they look.
  ValueStored();
  SetModified(true);
  Changed(this);
  if (!undoing_ && !IsConstructing()) NotifyAfterChange(this, zc_Value, value_);
}

void tZolBaseProperty::Clear() { SetValue(String()); }

// changedBy is passed up unchanged, so the root learns which property changed first.
void tZolBaseProperty::Changed(tZolBaseProperty* changedBy) {
  if (OnChange) OnChange(*this, changedBy);
  if (owner_) owner_->Changed(changedBy);
  if (HasBoundControl()) {
    // While updating, the refresh waits until the bracket's end.
    if (IsUpdating())
      SetRefreshPending(true);
    else
      RefreshControl(false);
  }
}

void tZolBaseProperty::SetModified(bool modified) {
  if (modified == modified_) return;
  // A property that is not stored can lose the flag but never gain it.
  if (modified && !stored_) return;
  modified_ = modified;
  // Setting walks up, stopping at the first owner already modified; clearing a child leaves its
  // owners modified.
  if (modified && owner_) owner_->SetModified(true);
  if (OnModifiedChange) OnModifiedChange(*this, modified);
}

void tZolBaseProperty::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (tZolControl* companion = CompanionControl()) companion->SetEnabled(enabled);
}

// Change records ------------------------------------------------------------------------------

void tZolBaseProperty::NotifyBeforeChange(tZolBaseProperty* property, int code, const String& text) {
  // Every handler up to the root hears of the change, nearest first.
  if (OnBeforeChange) OnBeforeChange(*property, code, text);
  if (owner_) owner_->NotifyBeforeChange(property, code, text);
}

void tZolBaseProperty::NotifyAfterChange(tZolBaseProperty* property, int code, const String& text) {
  if (OnAfterChange) OnAfterChange(*property, code, text);
  if (owner_) owner_->NotifyAfterChange(property, code, text);
}

// The first property up the chain with a handler takes the record; those above never see it.
void tZolBaseProperty::RecordUndo(tZolBaseProperty* property, int code, const String& text) {
  if (OnUndoRecord)
    OnUndoRecord(*property, code, text);
  else if (owner_)
    owner_->RecordUndo(property, code, text);
}

void tZolBaseProperty::RecordRedo(tZolBaseProperty* property, int code, const String& text) {
  if (OnRedoRecord)
    OnRedoRecord(*property, code, text);
  else if (owner_)
    owner_->RecordRedo(property, code, text);
}

// undoing_ decides the direction: during an undo, the reverse change is a redo record.
void tZolBaseProperty::RecordChange(int code, const String& text) {
  if (undoing_)
    RecordRedo(this, code, text);
  else
    RecordUndo(this, code, text);
}

// Only value records are handled here; the scope makes SetValue file the current value as a redo
// record.
void tZolBaseProperty::Undo(int code, const String& text) {
  if (code != zc_Value) return;
  tUndoingScope undoing(*this);
  SetValue(text);
}

void tZolBaseProperty::Redo(int code, const String& text) {
  if (code == zc_Value) SetValue(text);
}

// Update bracket ------------------------------------------------------------------------------

bool tZolBaseProperty::IsUpdating() const {
  for (const tZolBaseProperty* p = this; p; p = p->owner_)
    if (p->updating_) return true;
  return false;
}

// The flag is set on each node up to the root; clearing it from a child clears the owners' too,
// which is why brackets do not nest. Only the root flushes on close.
void tZolBaseProperty::SetUpdating(bool updating) {
  if (updating == updating_) return;
  updating_ = updating;
  if (owner_)
    owner_->SetUpdating(updating);
  else if (!updating)
    SetRefreshPending(false);
}

void tZolBaseProperty::SetRefreshPending(bool pending) {
  // Only a change from pending to not pending flushes, and it refreshes without comparing first.
  const bool flush = refreshPending_ && !pending;
  refreshPending_ = pending;
  if (flush && HasBoundControl()) RefreshControl(true);
}
