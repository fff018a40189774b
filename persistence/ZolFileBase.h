// The property framework, part one: tZolBaseProperty, the named node every property is, with its
// change protocol, events and the Make functions that create properties (defined at the end of
// ZolFileCompound.h). Read persistence/ZolFile.h first; code includes ZolFile.h, not this part.
// Implemented in ZolFileBase.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "persistence/ErrorList.h"
#include "persistence/SelectableEdit.h"
#include "persistence/ZolControls.h"
#include "platform/Strings.h"

class tZolCompoundProperty;
class tZolFileProperty;
class tZolPointer;
class tZolPropertyList;

/// The codes of change records: what a notification or an undo record is about.
enum tZolChangeCode : int {
  zc_HistoryReset = 0,   // a load or a new tree starts a fresh history
  zc_Value = 1,          // value text (memo: the whole text); text = old or new value
  zc_ArraySize = 2,      // object array size; text = last index
  zc_ItemAppended = 3,   // text = item count before the append
  zc_ItemInserted = 4,   // text = insert position
  zc_ItemDeleted = 5,    // text = index
  zc_SelStart = 6,       // memo selection start
  zc_SelLength = 7,      // memo selection length
  zc_ActiveChild = 8,    // text = child index
  zc_MoveTo = 9,         // a move's destination
  zc_MoveFrom = 10,      // a move's origin
};

/// An event of a property: empty, or one handler, which is assigned like a std::function of
/// the same signature (nullptr empties it) and called only when set. The handler is kept out of
/// line, so that an empty event, the usual case in a tree of thousands of properties, costs
/// one pointer. Events are not copied.
template <class Function>
class tZolEvent;

template <class R, class... A>
class tZolEvent<std::function<R(A...)>> {
 public:
  using tFunction = std::function<R(A...)>;

  tZolEvent() = default;
  tZolEvent(const tZolEvent&) = delete;
  tZolEvent& operator=(const tZolEvent&) = delete;

  template <class F>
    requires std::is_constructible_v<tFunction, F&&>
  tZolEvent& operator=(F&& handler) {
    tFunction function(std::forward<F>(handler));
    handler_ = function ? std::make_unique<tFunction>(std::move(function)) : nullptr;
    return *this;
  }
  explicit operator bool() const noexcept { return handler_ != nullptr; }
  /// Throws std::bad_function_call when the event is empty.
  R operator()(A... args) const {
    if (!handler_) throw std::bad_function_call();
    return (*handler_)(std::forward<A>(args)...);
  }
  /// A copy of the handler; empty when there is none.
  tFunction Function() const { return handler_ ? *handler_ : tFunction(); }

 private:
  std::unique_ptr<tFunction> handler_;
};

namespace zol_detail {
/// A text that is nearly always empty (a default value, a comment), kept out of line: an empty
/// one costs one pointer.
class tRareText {
 public:
  static const String& Empty() {
    static const String empty;
    return empty;
  }
  const String& Get() const { return text_ ? *text_ : Empty(); }
  void Set(const String& text) {
    if (text.empty())
      text_.reset();
    else if (text_)
      *text_ = text;
    else
      text_ = std::make_unique<String>(text);
  }

 private:
  std::unique_ptr<String> text_;
};

/// The names of the properties of one tree, each held once: a tree holds thousands of
/// properties under a few dozen names. The root owns it; a name lives as long as the tree.
class tNamePool {
 public:
  /// The pooled text equal to name.
  const String& Share(StringView name);

 private:
  struct tHash {
    using is_transparent = void;
    size_t operator()(StringView text) const noexcept { return std::hash<StringView>()(text); }
  };
  std::unordered_set<String, tHash, std::equal_to<>> names_;
  // The names asked for last: the children of one class come with the same few names in turn.
  std::array<const String*, 8> recent_{};
  size_t nextRecent_ = 0;
};

/// What few properties use, kept out of line: the others pay one pointer for all of it.
struct tRareParts {
  tZolControl* Companion = nullptr;
  std::shared_ptr<const char> LifeToken;  // made when first asked for
  std::unique_ptr<tNamePool> Names;       // at a root: the names of its tree
  int Tag = 0;
};

/// SameText with the cheap tests first, for lookups that mostly meet other names or the very
/// same text.
inline bool SameName(StringView a, StringView b) {
  return a.size() == b.size() && (a == b || SameText(a, b));
}

// The class a property is actually made as: it lets Make reach the protected constructors.
template <class T>
class tMade final : public T {
 public:
  template <class... A>
  explicit tMade(A&&... args) : T(std::forward<A>(args)...) {}
};
}  // namespace zol_detail

// ---------------------------------------------------------------------------------------------
/// A named node of a property tree: name, index, value text, owner, flags, events and the
/// change protocol.
class tZolBaseProperty {
 public:
  using tChangeEvent = std::function<void(tZolBaseProperty& property, tZolBaseProperty* changedBy)>;
  using tModifiedEvent = std::function<void(tZolBaseProperty& property, bool modified)>;
  using tRecordEvent = std::function<void(tZolBaseProperty& property, int code, const String& text)>;
  using tTranslateEvent = std::function<String(const String& text)>;

  /// Makes a property with an owner, which owns it. Throws when it has no owner.
  template <class T, class... A>
  static T* Make(A&&... args);
  /// Make, with the index text set before the after-construction step (HasIndex also for "").
  template <class T, class... A>
  static T* MakeIndexed(const String& index, A&&... args);
  /// Makes a root (a property without owner); the caller owns it.
  template <class T, class... A>
  static std::unique_ptr<T> MakeRoot(A&&... args);

  virtual ~tZolBaseProperty();
  tZolBaseProperty(const tZolBaseProperty&) = delete;
  tZolBaseProperty& operator=(const tZolBaseProperty&) = delete;

  // Identity --------------------------------------------------------------------------------
  const String& Name() const { return *name_; }
  bool HasIndex() const { return hasIndex_; }
  const String& Index() const { return index_; }
  /// Index := text; HasIndex := text is not empty.
  void SetIndex(const String& text);
  tZolCompoundProperty* Owner() const { return owner_; }
  /// The nearest owner (not the property itself) that is a file property.
  tZolFileProperty* OwningFile() const;
  /// The property itself when it is a file property; none otherwise.
  virtual tZolFileProperty* AsFile() { return nullptr; }
  /// Whether a line's name and index denote this property: the index must equal Index (or be
  /// empty without one); the name must be Name or TypeWord, a blank and Name. Case is ignored.
  bool MatchesName(const String& name, const String& index) const;
  /// The class's word that heads its block in a file; empty for one-line properties.
  virtual String TypeWord() const = 0;
  /// The end line of a block: "End " and the type word; empty for one-line properties.
  virtual String EndText() const;
  /// Name for one-line properties; type word, a blank and Name for blocks.
  virtual String HeaderText() const = 0;

  // Value and change protocol --------------------------------------------------------------
  /// Stores the value text: unchanged text does nothing; otherwise records the change, marks
  /// the property and its owners modified and reports Changed.
  virtual void SetValue(const String& text);
  virtual String GetValue() const { return value_; }
  /// The class's initial value (run once after construction, and by New of a file).
  virtual void Clear();
  /// Reports a change to OnChange and then to every owner up to the root.
  virtual void Changed(tZolBaseProperty* changedBy);
  bool Modified() const { return modified_; }
  /// Setting marks every owner too; clearing leaves the owners alone.
  virtual void SetModified(bool modified);
  /// A property that is not stored is never written and never becomes modified.
  bool Stored() const { return stored_; }
  void SetStored(bool stored) { stored_ = stored; }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  /// A control whose enabled state (and, for enumerations, visibility) follows the property.
  tZolControl* CompanionControl() const { return rare_ ? rare_->Companion : nullptr; }
  void SetCompanionControl(tZolControl* control) { Rare().Companion = control; }
  int Tag() const { return rare_ ? rare_->Tag : 0; }
  virtual void SetTag(int tag) { Rare().Tag = tag; }
  /// Text shown to the user, through OnTranslate when set.
  String TranslateText(const String& text) const;
  /// Constructing, of this property or of any owner.
  bool IsConstructing() const;
  /// Set while an undo record is applied.
  bool Undoing() const { return undoing_; }


  // Change records: before/after notifications reach every owner's handler; undo and redo
  // records stop at the nearest property with a handler.
  virtual void NotifyBeforeChange(tZolBaseProperty* property, int code, const String& text);
  virtual void NotifyAfterChange(tZolBaseProperty* property, int code, const String& text);
  virtual void RecordUndo(tZolBaseProperty* property, int code, const String& text);
  virtual void RecordRedo(tZolBaseProperty* property, int code, const String& text);
  /// Applies a record with Undoing set (so the reverse change goes to RecordRedo).
  virtual void Undo(int code, const String& text);
  /// Applies a record without Undoing (so the reverse change goes to RecordUndo).
  virtual void Redo(int code, const String& text);

  // Update bracket: while a tree updates, bound controls are refreshed once at its end.
  virtual bool IsUpdating() const;
  /// Brackets do not nest: open one only where IsUpdating is false.
  virtual void SetUpdating(bool updating);
  bool RefreshPending() const { return refreshPending_; }
  virtual void SetRefreshPending(bool pending);

  // Reading and writing ---------------------------------------------------------------------
  /// Reads what follows the property's own line (a block body); advances lineIndex past it.
  virtual bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) = 0;
  /// Appends the property's lines at indent blanks, then clears Modified.
  virtual void Write(StringList& lines, bool shortFormat, int indent) = 0;
  /// After a load: finds a reference's target (pointers only).
  virtual void Resolve() {}

  /// Expires when the property is destroyed: lets a reference notice a vanished target.
  std::weak_ptr<const void> LifeToken() const;

  // Events; all may be empty.
  tZolEvent<tChangeEvent> OnChange;
  tZolEvent<tModifiedEvent> OnModifiedChange;
  tZolEvent<tRecordEvent> OnUndoRecord;  // when empty, undo records go to the owner
  tZolEvent<tRecordEvent> OnRedoRecord;  // when empty, redo records go to the owner
  tZolEvent<tRecordEvent> OnBeforeChange;
  tZolEvent<tRecordEvent> OnAfterChange;
  tZolEvent<tTranslateEvent> OnTranslate;

 protected:
  tZolBaseProperty(StringView name, tZolCompoundProperty* owner);

  /// Records a change for undo, or for redo while undoing.
  void RecordChange(int code, const String& text);
  /// Stores the value text without the change protocol.
  void StoreValue(const String& text) {
    value_ = text;
    ValueStored();
  }
  /// The stored value text, without a copy.
  const String& StoredValue() const { return value_; }
  /// Called right after the value text was replaced, before anything else is told: for classes
  /// that keep something worked out from it.
  virtual void ValueStored() {}

  /// Sets Undoing for its lifetime.
  class tUndoingScope {
   public:
    explicit tUndoingScope(tZolBaseProperty& property) : property_(property), was_(property.undoing_) {
      property_.undoing_ = true;
    }
    ~tUndoingScope() { property_.undoing_ = was_; }
    tUndoingScope(const tUndoingScope&) = delete;
    tUndoingScope& operator=(const tUndoingScope&) = delete;

   private:
    tZolBaseProperty& property_;
    bool was_;
  };

  // Hooks for bound controls. A class with a control answers HasBoundControl while one is bound
  // and refreshes it in RefreshControl; Changed and the end of an update bracket call it.
  virtual bool HasBoundControl() const { return false; }
  /// flushed: a pending refresh at the end of an update bracket (no comparison first).
  virtual void RefreshControl(bool /*flushed*/) {}
  /// The change handler a bound control had before binding; called after the property's own.
  tZolEvent<tChangeHandler> ChainedOnChange;
  /// Calls ChainedOnChange when set (through a copy: the handler may well rebind the control).
  void CallChainedOnChange() const {
    if (const tChangeHandler chained = ChainedOnChange.Function()) chained();
  }

 private:
  friend class tZolPropertyList;
  void AfterConstruction();
  const tZolBaseProperty& Root() const;
  [[noreturn]] static void ThrowMadeWrongly(bool ownerWanted);
  zol_detail::tRareParts& Rare() const;

  // Ordered by size, so that a property (of which a tree holds thousands) has no padding holes.
  const String* name_ = nullptr;  // in the name pool of the root
  mutable std::unique_ptr<zol_detail::tRareParts> rare_;
  String index_;
  String value_;
  tZolCompoundProperty* owner_ = nullptr;
  bool hasIndex_ = false;
  bool modified_ = false;
  bool enabled_ = true;
  bool undoing_ = false;
  bool stored_ = true;
  bool constructing_ = true;
  bool updating_ = false;
  bool refreshPending_ = false;
};
