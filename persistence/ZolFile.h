// The property framework: everything the program keeps on disk is a tree of named, typed
// properties, and a file property at its root stores the tree as one text file (the format is
// described in docs/rule-file-format.md; the line parser is Zolparse.h).
//
// Every property keeps its value as text; typed classes interpret it (integer, boolean,
// enumeration identifier). A compound owns its children, in creation order, which is also the
// order in which they are written and matched when read. A root belongs to whoever made it.
//
// Properties are made, never constructed directly: Make<T>(args...) for a property with an
// owner (the owner's children own it), MakeRoot<T>(args...) for a root. Both run the class's
// constructor and then the after-construction step: Clear inside an update bracket, end of
// construction, Modified false. So every new property starts with its class's initial value.
//
//   class tSection : public tZolCompoundProperty {
//    protected:
//     tSection(const String& name, tZolCompoundProperty* owner)
//         : tZolCompoundProperty(name, owner),
//           Title(Make<tZolTextProperty>(u"Title", this)),
//           Rules(Make<tRuleList>(u"Rules", this)) {}
//    public:
//     tZolTextProperty* Title;
//     tRuleList* Rules;
//   };
//
// Constructors are protected; subclasses keep them protected too.
// Implemented in ZolFileBase.cpp, ZolFileList.cpp, ZolFileSimple.cpp, ZolFileEnum.cpp,
// ZolFilePointer.cpp, ZolFileMemo.cpp, ZolFileCompound.cpp, ZolFileArrays.cpp,
// ZolFileObjectArray.cpp, ZolFileReader.cpp, ZolFileWriter.cpp and ZolFileBindings.cpp.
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

/// How deep blocks may nest in a file that is read: the rule file needs five levels. A deeper
/// block ends the load with a tZolReadError.
inline constexpr int kZolMaxNesting = 256;
/// How many items the "Max" lines of one file may make beyond the file's item lines.
inline constexpr int kZolSpareItemsAhead = 1024;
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
  tRareText DefaultValue;
  tZolControl* Companion = nullptr;
  std::shared_ptr<const char> LifeToken;  // made when first asked for
  std::unique_ptr<tNamePool> Names;       // at a root: the names of its tree
  int Tag = 0;
  int EditMode = 0;
  int DefaultMode = 0;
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

  // Defaults and edit modes (no part of the program sets these; kept for completeness).
  const String& DefaultValue() const {
    return rare_ ? rare_->DefaultValue.Get() : zol_detail::tRareText::Empty();
  }
  void SetDefaultValue(const String& text) { Rare().DefaultValue.Set(text); }
  /// Read at the root: 0 or 1 = SetValue changes the value; 2 = it changes DefaultValue;
  /// anything else = SetValue does nothing.
  int EditMode() const { return rare_ ? rare_->EditMode : 0; }
  void SetEditMode(int mode) { Rare().EditMode = mode; }
  /// 0: default when disabled or value equals default; 1: always; else: value equals default.
  int DefaultMode() const { return rare_ ? rare_->DefaultMode : 0; }
  void SetDefaultMode(int mode) { Rare().DefaultMode = mode; }
  virtual bool IsDefault() const;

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

// ---------------------------------------------------------------------------------------------
/// The owning list of the children of one compound, in creation order.
class tZolPropertyList {
 public:
  explicit tZolPropertyList(tZolCompoundProperty& owner) : owner_(&owner) {}
  ~tZolPropertyList();
  tZolPropertyList(const tZolPropertyList&) = delete;
  tZolPropertyList& operator=(const tZolPropertyList&) = delete;

  tZolCompoundProperty* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  /// The i-th child. Throws "List index out of bounds (i)".
  tZolBaseProperty* Item(int i) const;
  /// The first child whose name and index equal name and index (case ignored); with recursive,
  /// a compound child that does not match is searched depth first before the next child.
  tZolBaseProperty* FindProperty(const String& name, const String& index, bool recursive) const;
  void WriteAll(StringList& lines, bool shortFormat, int indent) const;
  /// false: SetModified(false) on every child; true: nothing.
  void ClearModified(bool flag);
  void PropagateRefresh(bool flag);

  /// The first child, in child order, that MatchesName(name, index); none when none does.
  tZolBaseProperty* FindMatch(const String& name, const String& index) const;
  /// Reads child lines until the owner's end line: each line goes to the first child it
  /// matches, or to a child made for it by CreateChild.
  bool ReadChildren(const StringList& lines, int& lineIndex, tErrorList* errors);
  /// Makes a child for a line that matched none: the owner's CreateNamedChild, or else a
  /// property chosen by the type word that starts the name ("Object ", "Memo ", "Array ",
  /// "File "), or else a simple property.
  tZolBaseProperty* CreateChild(const String& name, const String& index, const String& value,
                                const String& comment, tErrorList* errors);

  /// Deletes (destroys) the i-th child.
  void Delete(int i);
  /// Moves the child at from to position to; the children between shift by one.
  void Move(int from, int to);

 private:
  friend class tZolBaseProperty;
  void Append(tZolBaseProperty* property);
  void Detach(tZolBaseProperty* property);
  void CheckIndex(int i) const;
  /// Any change of the children or of their index texts.
  void ChildrenChanged() { lookupValid_ = false; }
  void BuildLookup() const;

  tZolCompoundProperty* owner_;
  std::vector<std::unique_ptr<tZolBaseProperty>> items_;
  bool refresh_ = false;
  // For a long list (the items of an array), FindMatch compares only the children whose index
  // text has the hash of the line's (case of A to Z ignored): (hash, position) in that order.
  // Made when first needed after a change.
  mutable bool lookupValid_ = false;
  mutable std::vector<std::pair<uint32_t, int>> lookup_;
};

// ---------------------------------------------------------------------------------------------
/// A one-line property: name, " = ", value, and a comment behind "//" when there is one.
class tZolSimpleProperty : public tZolBaseProperty {
 public:
  static String ClassTypeWord() { return String(); }
  String TypeWord() const override { return ClassTypeWord(); }
  String EndText() const override { return String(); }
  String HeaderText() const override { return Name(); }

  const String& Comment() const { return comment_.Get(); }
  void SetComment(const String& comment) { comment_.Set(comment); }
  /// The comment written behind the value.
  virtual String GetComment() const { return comment_.Get(); }

  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Write(StringList& lines, bool shortFormat, int indent) override;

 protected:
  using tZolBaseProperty::tZolBaseProperty;

 private:
  zol_detail::tRareText comment_;
};

/// Free text; can be bound to an edit (or a masked edit), which then shows the value and
/// writes every change of its text straight into the property.
class tZolTextProperty : public tZolSimpleProperty {
 public:
  /// Gives a bound edit its former change handler back.
  ~tZolTextProperty() override;

  tZolEditControl* Edit() const { return edit_; }
  /// Binds control (none: unbinds). The edit's change handler is kept and called after the
  /// property's own; the edit takes Enabled, the settings below and the translated value.
  /// Throws "Editor type not recognised for <Name>" for a control that is no edit, and then
  /// leaves the binding as it was.
  void BindEdit(tZolControl* control);
  /// The bound edit's change handler: its text becomes the value.
  void EditChanged();
  /// Also enables or disables a bound edit.
  void SetEnabled(bool enabled) override;

  /// Settings for a bound edit (pushed into it when bound, and at once while bound): 0 = no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);
  bool Password() const { return password_; }
  void SetPassword(bool hidden);
  bool NumbersOnly() const { return numbersOnly_; }
  void SetNumbersOnly(bool digitsOnly);

 protected:
  using tZolSimpleProperty::tZolSimpleProperty;
  bool HasBoundControl() const override { return edit_ != nullptr; }
  /// Shows the value (and calls the former handler) when the edit shows something else.
  void RefreshControl(bool flushed) override;

  tZolEditControl* edit_ = nullptr;

 private:
  bool filling_ = false;  // the edit's change is the property's own doing

 private:
  int maxLength_ = 0;
  bool password_ = false;
  bool numbersOnly_ = false;
};

/// "TRUE" or "FALSE"; initially "FALSE". Can be bound to a check box.
class tZolBooleanProperty : public tZolSimpleProperty {
 public:
  /// Gives a bound check box its former change handler back.
  ~tZolBooleanProperty() override;

  /// The value is "TRUE" exactly (case matters).
  bool GetAsBoolean() const;
  /// Also ticks or clears a bound check box at once (even inside an update bracket).
  void SetAsBoolean(bool value);
  void Clear() override;
  tZolCheckBoxControl* CheckBox() const { return checkBox_; }
  /// Binds box (none: unbinds), keeping its change handler to call after the property's own.
  void BindCheckBox(tZolCheckBoxControl* box);
  /// The bound box's change handler: its tick becomes the value.
  void CheckBoxChanged();
  /// Also enables or disables a bound check box.
  void SetEnabled(bool enabled) override;

 protected:
  using tZolSimpleProperty::tZolSimpleProperty;
  bool HasBoundControl() const override { return checkBox_ != nullptr; }
  void RefreshControl(bool flushed) override;

  tZolCheckBoxControl* checkBox_ = nullptr;
};

/// A value text that is a decimal integer; initially "0".
class tZolBaseIntegerProperty : public tZolSimpleProperty {
 public:
  /// 0 for an empty text; throws the platform's conversion error for a text that is no integer.
  virtual int GetAsInteger() const;
  virtual void SetAsInteger(int value);
  /// The text shown for value.
  virtual String IntToDisplayText(int value) const;
  String DisplayValue() const { return IntToDisplayText(GetAsInteger()); }
  virtual void SetMaxValue(int value) { maxValue_ = value; }
  virtual void SetMinValue(int value) { minValue_ = value; }
  virtual int GetMinValue() const { return minValue_; }
  virtual int GetMaxValue() const { return maxValue_; }
  void Clear() override;

 protected:
  using tZolSimpleProperty::tZolSimpleProperty;

 private:
  int maxValue_ = 0;
  int minValue_ = 0;
};

/// A plain integer; can be bound to a spin edit. A value text that is not in canonical form
/// ("007", "") is written with the canonical form as comment.
class tZolIntegerProperty : public tZolBaseIntegerProperty {
 public:
  /// Gives a bound spin edit its former change handler back.
  ~tZolIntegerProperty() override;

  String GetComment() const override;
  bool IsDefault() const override;
  tZolSpinEditControl* SpinEdit() const { return spinEdit_; }
  /// Binds spin (none: unbinds), keeping its change handler to call after the property's own;
  /// the spin edit takes Enabled, the bounds and the value.
  void BindSpinEdit(tZolSpinEditControl* spin);
  /// The bound spin edit's change handler: a valid number becomes the value.
  void SpinEditChanged();

  // These pass the value and the bounds on to a bound spin edit.
  void SetAsInteger(int value) override;
  void SetMinValue(int value) override;
  void SetMaxValue(int value) override;
  /// A bound spin edit follows: enabled, editable and buttons shown, and the bounds again.
  void SetEnabled(bool enabled) override;

 protected:
  using tZolBaseIntegerProperty::tZolBaseIntegerProperty;
  bool HasBoundControl() const override { return spinEdit_ != nullptr; }
  void RefreshControl(bool flushed) override;

  tZolSpinEditControl* spinEdit_ = nullptr;

 private:
  /// Shows the value when the spin edit shows another (and the value is a number).
  void SyncSpinEdit();
  bool filling_ = false;  // the spin edit's change is the property's own doing
};

// ---------------------------------------------------------------------------------------------
// Enumerations. An enumeration type is declared once, with its identifiers, by specialising
// tZolEnumInfo for it; the members must be listed in ordinal order without gaps:
//
//   enum class tColour { co_Red, co_Light_Green };
//   template <> struct tZolEnumInfo<tColour> {
//     static constexpr tZolEnumMember<tColour> Members[] = {
//         {tColour::co_Red, u"co_Red"}, {tColour::co_Light_Green, u"co_Light_Green"}};
//   };
//   ... Make<tZolEnum<tColour>>(u"Colour", this)

template <class T>
struct tZolEnumMember {
  T Value;
  std::u16string_view Identifier;
};

/// Specialise with `static constexpr tZolEnumMember<T> Members[] = {...};`.
template <class T>
struct tZolEnumInfo;

/// The identifiers of an enumeration type, by ordinal.
class tZolEnumType {
 public:
  tZolEnumType(int low, std::vector<String> identifiers);
  int Low() const { return low_; }
  int High() const { return low_ + static_cast<int>(identifiers_.size()) - 1; }
  /// The identifier of ordinal, as declared; empty outside the range.
  String Identifier(int ordinal) const;
  /// The ordinal whose identifier equals identifier ignoring case; -1 when none does.
  int Find(StringView identifier) const;

  /// The type described by tZolEnumInfo<T>.
  template <class T>
  static const tZolEnumType& Of();

 private:
  int low_;
  std::vector<String> identifiers_;
  bool caseDistinct_ = true;  // no two identifiers differ in case only
};

template <class M>
constexpr bool ZolEnumIsContiguous(const M& members) {
  int i = 0;
  for (const auto& m : members) {
    if (static_cast<int>(m.Value) != static_cast<int>(std::begin(members)->Value) + i) return false;
    ++i;
  }
  return i > 0;
}

template <class T>
const tZolEnumType& tZolEnumType::Of() {
  static_assert(ZolEnumIsContiguous(tZolEnumInfo<T>::Members),
                "tZolEnumInfo members must be listed in ordinal order without gaps");
  static const tZolEnumType type = [] {
    std::vector<String> identifiers;
    for (const auto& m : tZolEnumInfo<T>::Members) identifiers.emplace_back(m.Identifier);
    return tZolEnumType(static_cast<int>(std::begin(tZolEnumInfo<T>::Members)->Value),
                        std::move(identifiers));
  }();
  return type;
}

/// An enumeration property: the value text is a member identifier. Allowed members, the
/// range GetMinValue..GetMaxValue and the item index of an offered list map onto ordinals;
/// the Selector passes the offered list to a linked combo box or radio group.
class tZolBaseEnumProperty : public tZolBaseIntegerProperty {
 public:
  virtual const tZolEnumType& EnumType() const = 0;

  /// The ordinal of the value text (case ignored); -1 when it names no member.
  int GetAsInteger() const override;
  /// Stores the identifier of value (an empty text outside the type).
  void SetAsInteger(int value) override;
  /// The identifier without everything up to its first "_", further "_" as blanks,
  /// translated: "ra_Space_Before" shows as "Space Before".
  String IntToDisplayText(int value) const override;
  void SetMaxValue(int value) override;
  void SetMinValue(int value) override;

  /// Bit n allows ordinal n (ordinals 0 to 31); all bits = every ordinal.
  uint32_t AllowedMask() const { return allowedMask_; }
  void SetAllowedMask(uint32_t mask);
  bool IsAllowed(int ordinal) const;
  /// Refills the Selector's list with the allowed members from minimum to maximum.
  virtual void RebuildItems();
  /// The ordinal of the (i+1)-th allowed member; throws "Index out of bounds for <Name>".
  virtual int ItemIndexToValue(int itemIndex) const;
  /// The item index of ordinal value; -1 below the minimum.
  virtual int ValueToItemIndex(int value) const;
  tSelectableEdit& Selector() { return selector_; }

  /// The whole type allowed, value ordinal 0 (the lowest member).
  void Clear() override;
  void SetEnabled(bool enabled) override;
  void Changed(tZolBaseProperty* changedBy) override;

 protected:
  tZolBaseEnumProperty(StringView name, tZolCompoundProperty* owner);
  ~tZolBaseEnumProperty() override;
  bool HasBoundControl() const override { return true; }
  void RefreshControl(bool flushed) override;
  void ValueStored() override { ordinalKnown_ = false; }
  /// The Selector's change handler: the user chose an item.
  void ItemChosen();
  void RebuildOrDefer();

 private:
  // The ordinal of the value text, worked out when first asked for after the text changed.
  mutable int ordinal_ = -1;
  mutable bool ordinalKnown_ = false;
  uint32_t allowedMask_ = 0xFFFFFFFFu;
  tSelectableEdit selector_;
};

/// An enumeration property over the enumeration type T (declared with tZolEnumInfo<T>).
template <class T>
class tZolEnum : public tZolBaseEnumProperty {
 public:
  const tZolEnumType& EnumType() const override { return tZolEnumType::Of<T>(); }
  void SetAsEnum(T value) { SetAsInteger(static_cast<int>(value)); }

 protected:
  using tZolBaseEnumProperty::tZolBaseEnumProperty;
};

// ---------------------------------------------------------------------------------------------
/// A reference to another property of the same tree, looked up in TargetList. Written as the
/// target's name and index ("Item( 3 )"); resolved back to the object after a load.
class tZolPointer : public tZolBaseProperty {
 public:
  static String ClassTypeWord() { return String(); }
  String TypeWord() const override { return ClassTypeWord(); }
  String EndText() const override { return String(); }
  String HeaderText() const override { return Name(); }

  tZolPropertyList* TargetList() const { return targetList_; }
  void SetTargetList(tZolPropertyList* list) { targetList_ = list; }
  /// The referenced property; none when unset or when it has been destroyed since.
  tZolBaseProperty* Target() const;
  /// A different target marks the pointer modified (no Changed).
  void SetTarget(tZolBaseProperty* target);
  /// The target's name, and "( index )" when it has one.
  String TargetReference() const;

  void Clear() override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Write(StringList& lines, bool shortFormat, int indent) override;
  void Resolve() override;

 protected:
  tZolPointer(StringView name, tZolPropertyList* targetList, tZolCompoundProperty* owner);

 private:
  tZolPropertyList* targetList_;
  tZolBaseProperty* target_ = nullptr;
  std::weak_ptr<const void> targetAlive_;
};

// ---------------------------------------------------------------------------------------------
/// Multi-line text, written as a block of "// " lines; can be bound to a memo.
class tMemoProperty : public tZolBaseProperty {
 public:
  static String ClassTypeWord() { return u"Memo"; }
  String TypeWord() const override { return ClassTypeWord(); }
  String HeaderText() const override;

  const StringList& GetLines() const { return lines_; }
  const String& TextLine(int i) const;
  /// The lines joined, each followed by CR LF.
  String Text() const { return JoinLines(lines_); }
  /// Replaces the lines (nothing when the text is the same), with the change protocol.
  void SetLines(const StringList& lines);
  /// Shows the lines in memo without the memo's change reaching the property.
  void LoadInto(tZolMemoControl& memo);
  tZolMemoControl* Memo() const { return memo_; }
  /// Binds memo (none: unbinds). A memo that was bound is disabled and gets its former change
  /// handler back, keeping what it shows; a newly bound memo shows the lines (without marking
  /// anything modified), is enabled, and writes every change back into the property.
  void BindMemo(tZolMemoControl* memo);
  /// The bound memo's change handler: its lines become the property's.
  void MemoChanged();

  void Clear() override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Write(StringList& lines, bool shortFormat, int indent) override;
  void Undo(int code, const String& text) override;
  void Redo(int code, const String& text) override;

 protected:
  using tZolBaseProperty::tZolBaseProperty;
  /// Disables a bound memo and gives it its former change handler back.
  ~tMemoProperty() override;
  bool HasBoundControl() const override { return memo_ != nullptr; }
  /// Shows the lines when the memo shows others (lines set by the program, not typed).
  void RefreshControl(bool flushed) override;
  /// Set while the property fills its memo: the memo's changes are then ignored.
  bool SuppressFeedback() const { return suppressFeedback_; }

  tZolMemoControl* memo_ = nullptr;

 private:
  void ApplyText(int code, const String& text);

  StringList lines_;
  bool suppressFeedback_ = false;
};

// ---------------------------------------------------------------------------------------------
/// A property that owns named children and is written as a block.
class tZolCompoundProperty : public tZolBaseProperty {
 public:
  static String ClassTypeWord() { return u"Object"; }
  String TypeWord() const override { return ClassTypeWord(); }
  String HeaderText() const override;

  tZolPropertyList& Children() const { return *children_; }
  int ChildCount() const { return children_->Count(); }
  tZolBaseProperty* Child(int i) const { return children_->Item(i); }
  /// Children.FindProperty.
  tZolBaseProperty* FindProperty(const String& name, const String& index = String(),
                                 bool recursive = false) const;

  /// -1 = none. Maintained and written by the framework, consulted by nothing else.
  virtual int GetActiveChild() const { return activeChild_; }
  virtual void SetActiveChild(int index) { activeChild_ = index; }
  /// Whether an "Active Child" line is written; initially true.
  bool WriteActiveChild() const { return writeActiveChild_; }
  void SetWriteActiveChild(bool write) { writeActiveChild_ = write; }
  /// The property whose change is being reported, while Changed runs.
  tZolBaseProperty* ChangingChild() const { return changingChild_; }

  /// Reading hook: a child for a line that matched none (none here).
  virtual tZolBaseProperty* CreateNamedChild(const String& name, const String& index, const String& value,
                                             const String& comment, tErrorList* errors);
  /// The lines right after the header ("Active Child").
  virtual void WriteHeaderLines(StringList& lines, int indent);
  /// Whether a line that matches no child is an error.
  virtual bool RejectsUnmatched() const { return true; }

  void SetModified(bool modified) override;
  void SetEnabled(bool enabled) override;
  void Changed(tZolBaseProperty* changedBy) override;
  void SetRefreshPending(bool pending) override;
  /// Clears every child (children are never removed), ActiveChild -1, value empty.
  void Clear() override;
  bool IsDefault() const override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Write(StringList& lines, bool shortFormat, int indent) override;
  void Undo(int code, const String& text) override;
  void Redo(int code, const String& text) override;

 protected:
  tZolCompoundProperty(StringView name, tZolCompoundProperty* owner);
  ~tZolCompoundProperty() override;
  /// The block body: every child at indent.
  virtual void WriteBody(StringList& lines, bool shortFormat, int indent);

 private:
  friend class tZolBaseProperty;
  std::unique_ptr<tZolPropertyList> children_;
  int activeChild_ = -1;
  tZolBaseProperty* changingChild_ = nullptr;
  bool writeActiveChild_ = true;
};

// ---------------------------------------------------------------------------------------------
/// The item class of an object array: its type word and a factory that makes an item with a
/// name and an index under an owner.
struct tZolItemClass {
  using tFactory =
      std::function<tZolBaseProperty*(const String& name, tZolCompoundProperty* owner, const String& index)>;
  String TypeWord;
  tFactory CreateIndexed;

  /// The item class of T (a property class constructed from name and owner).
  template <class T>
  static tZolItemClass Of() {
    return {T::ClassTypeWord(), [](const String& name, tZolCompoundProperty* owner, const String& index) {
              return static_cast<tZolBaseProperty*>(tZolBaseProperty::MakeIndexed<T>(index, name, owner));
            }};
  }
};

/// What both item arrays share: numbered children named "Item" with their position as index,
/// MaxIndex (the last index, -1 when empty) written as the "Max" line.
class tZolItemArray : public tZolCompoundProperty {
 public:
  using tItemEvent = std::function<void(tZolBaseProperty& item)>;
  using tMoveEvent = std::function<void(int from, int to)>;

  int MaxIndex() const { return maxIndex_; }
  tZolBaseProperty* Item(int i) const { return Child(i); }
  template <class T>
  T& ItemAs(int i) const {
    return dynamic_cast<T&>(*Item(i));
  }
  /// When set, Clear deletes every item; initially false.
  bool ClearEmpties() const { return clearEmpties_; }
  void SetClearEmpties(bool empties) { clearEmpties_ = empties; }

  /// Deletes or adds items at the end until MaxIndex is n.
  virtual void SetMaxIndex(int n) = 0;
  /// Appends an item.
  virtual tZolBaseProperty* AddItem();
  /// Inserts an item at position at (its items move up one place).
  virtual tZolBaseProperty* InsertItem(int at);
  void DeleteItem(int index);
  void MoveItem(int from, int to);
  /// Index texts := positions.
  void Renumber();

  void WriteHeaderLines(StringList& lines, int indent) override;
  bool RejectsUnmatched() const override { return false; }
  /// Clears the items, which stay (with ClearEmpties: deletes them).
  void Clear() override;
  void Undo(int code, const String& text) override;
  void Redo(int code, const String& text) override;

  tZolEvent<tItemEvent> OnAdd;     // after an item was added or inserted
  tZolEvent<tItemEvent> OnDelete;  // before an item is deleted
  tZolEvent<tMoveEvent> OnMove;    // before an item is moved

 protected:
  using tZolCompoundProperty::tZolCompoundProperty;
  /// A new item with index text index, as the last child; none when none can be made.
  virtual tZolBaseProperty* NewItem(const String& index) = 0;
  /// After the item count changed by an append or a delete.
  virtual void CountChanged() {}
  /// Deletes from the end, then adds, until the count is n + 1; MaxIndex follows.
  void ResizeTo(int n);
  void SetMaxIndexField(int n) { maxIndex_ = n; }
  /// The "Max" and "Active Child" lines that may lead a block.
  struct tLeadingLines {
    bool SawMax = false;
    int Max = -1;
    bool SawActive = false;
    int Active = -1;
  };
  /// Takes the leading lines; onMax runs for a "Max" line (its value and its line index) as soon
  /// as it is taken. A value that is no integer ends the load with a tZolReadError.
  tLeadingLines ReadLeadingLines(const StringList& lines, int& lineIndex,
                                 const std::function<void(int max, int line)>& onMax);
  void WriteBody(StringList& lines, bool shortFormat, int indent) override;
  void ApplyRecord(int code, const String& text);

 private:
  int maxIndex_ = -1;
  bool clearEmpties_ = false;
};

/// Numbered items of one item class.
class tZolObjectArray : public tZolItemArray {
 public:
  using tIndexEvent = std::function<void(int value)>;
  static String ClassTypeWord() { return u"ObjectArray"; }
  String TypeWord() const override { return ClassTypeWord(); }

  const tZolItemClass& ItemClass() const { return itemClass_; }
  void SetMaxIndex(int n) override;
  /// Makes items for item lines ("Item" or "<item type word> Item").
  tZolBaseProperty* CreateNamedChild(const String& name, const String& index, const String& value,
                                     const String& comment, tErrorList* errors) override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Undo(int code, const String& text) override;

  /// Gives bound spin edits their former change handlers back.
  ~tZolObjectArray() override;

  // Spin edits that show, and set, the last index and the item count. Binding keeps the spin
  // edit's change handler to call after the array's own (none: unbinds).
  tZolSpinEditControl* MaxIndexEdit() const { return maxIndexEdit_; }
  tZolSpinEditControl* CountEdit() const { return countEdit_; }
  void BindMaxIndexEdit(tZolSpinEditControl* spin);
  void BindCountEdit(tZolSpinEditControl* spin);
  /// A valid number that differs from MaxIndex resizes the array to it.
  virtual void MaxIndexEditChanged();
  /// A valid number that differs from the item count resizes the array to it.
  virtual void CountEditChanged();
  /// Also enables or disables the spin edits (editing and buttons included).
  void SetEnabled(bool enabled) override;

  // After an append or a delete; exceptions raised by these handlers are ignored.
  tZolEvent<tIndexEvent> OnMaxChanged;
  tZolEvent<tIndexEvent> OnCountChanged;

 protected:
  tZolObjectArray(StringView name, tZolItemClass itemClass, tZolCompoundProperty* owner);
  tZolBaseProperty* NewItem(const String& index) override;
  void CountChanged() override;
  bool HasBoundControl() const override { return maxIndexEdit_ || countEdit_; }
  void RefreshControl(bool flushed) override;

  tZolSpinEditControl* maxIndexEdit_ = nullptr;
  tZolSpinEditControl* countEdit_ = nullptr;
  tZolEvent<tChangeHandler> ChainedCountOnChange;

 private:
  void SyncSpinEdits();

  tZolItemClass itemClass_;
  bool filling_ = false;  // the spin edits' changes are the array's own doing
};

/// Numbered items without an item class: items come from CreateNamedChild (none here) or,
/// when read, from the type word of their lines.
class tZolArrayProperty : public tZolItemArray {
 public:
  static String ClassTypeWord() { return u"Array"; }
  String TypeWord() const override { return ClassTypeWord(); }

  void SetMaxIndex(int n) override;
  void Clear() override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Undo(int code, const String& text) override;
  void Redo(int code, const String& text) override;

 protected:
  tZolArrayProperty(StringView name, tZolCompoundProperty* owner);
  tZolBaseProperty* NewItem(const String& index) override;

 private:
  bool ApplyMoveRecord(int code, const String& text);

  int moveFrom_ = -1;
};

// ---------------------------------------------------------------------------------------------
/// The root of a tree stored as one text file.
class tZolFileProperty : public tZolCompoundProperty {
 public:
  using tFileEvent = std::function<void(tZolFileProperty& file, bool& success, const String& fileName)>;
  static String ClassTypeWord() { return u"File"; }
  String TypeWord() const override { return ClassTypeWord(); }

  /// Empty for a tree never loaded or saved.
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& name) { fileName_ = name; }
  /// The format flag of the last save: block headers without their type word.
  bool ShortFormat() const { return shortFormat_; }

  // Writing ----------------------------------------------------------------------------------
  /// Writes the tree to FileName (nothing reaches the disk when it is empty). Throws the
  /// platform's file error when the file cannot be written.
  bool Save(bool shortFormat = false);
  /// FileName := fileName (when not empty), then Save.
  bool SaveAs(const String& fileName, bool shortFormat = false);
  /// Builds the lines of the whole tree (clearing every Modified flag) and writes them to
  /// fileName (or FileName when empty).
  void WriteFile(bool& success, const String& fileName);
  /// A modified tree is saved without asking (or through the save dialog's prompt). False only
  /// when the dialog's user cancels.
  bool QuerySave(bool shortFormat = false);

  // Reading ----------------------------------------------------------------------------------
  /// New, then reads fileName. A missing or unreadable file leaves the cleared tree and sets
  /// success false; problems go to the attached error list.
  virtual void LoadFromFile(bool& success, const String& fileName);
  /// LoadFromFile inside an update bracket, then resolves the pointers read.
  virtual bool Open(const String& fileName);
  /// Saves a modified tree (QuerySave), then clears the tree and forgets FileName.
  bool New();
  /// Pointers read during the current load, resolved at its end by Open.
  void RegisterPointer(tZolPointer* pointer);
  /// Whether the current load lets an array make count items ahead of their lines (for its
  /// "Max" line), and if so counts them in: all arrays together may make no more than the file
  /// has item lines and kZolSpareItemsAhead, so a "Max" line cannot make memory run out.
  /// Outside a load, always.
  bool TakeItemsAhead(int64_t count);
  /// Why the last load could not read its file (the platform's message); empty when it could.
  const String& ReadFailure() const { return readFailure_; }

  /// Attached error list (not owned): the problems of every load go there.
  tErrorList* Errors() const { return errors_; }
  void SetErrors(tErrorList* errors) { errors_ = errors; }
  /// The lines of the file while it is loaded or saved; none otherwise.
  StringList* LineBuffer() const { return lineBuffer_.get(); }

  // The user interface ------------------------------------------------------------------------
  tZolSaveDialogHook* SaveDialog() const { return saveDialog_; }
  /// The dialog follows the file's modified flag from the moment it is attached.
  void SetSaveDialog(tZolSaveDialogHook* dialog);
  /// "<prefix> - <file name>" (or "<No Name>"), with " *" while modified.
  void UpdateTitle();
  tZolCaptionControl* TitleControl() const { return titleControl_; }
  void SetTitleControl(tZolCaptionControl* control) { titleControl_ = control; }
  const String& TitlePrefix() const { return titlePrefix_; }
  void SetTitlePrefix(const String& prefix) { titlePrefix_ = prefix; }

  void SetModified(bool modified) override;
  tZolFileProperty* AsFile() override { return this; }

  tZolEvent<tFileEvent> OnBeforeSave;  // before the lines are built
  tZolEvent<tFileEvent> OnAfterLoad;   // after a load whose header was accepted

 protected:
  tZolFileProperty(StringView name, tZolCompoundProperty* owner = nullptr);
  ~tZolFileProperty() override;

 private:
  class tBufferScope;
  bool ReadHeader(const StringList& lines, bool& success);
  void ResolvePointers();

  String fileName_;
  tZolSaveDialogHook* saveDialog_ = nullptr;
  std::unique_ptr<StringList> lineBuffer_;
  tErrorList* errors_ = nullptr;
  bool shortFormat_ = false;
  tZolCaptionControl* titleControl_ = nullptr;
  String titlePrefix_;
  std::vector<std::pair<tZolPointer*, std::weak_ptr<const void>>> pointers_;
  String readFailure_;
  int64_t itemsAhead_ = -1;  // what arrays may still make ahead during a load; -1: no load
};

/// The program's configuration: the file property "Cfg", stored beside the program.
class tZolCfgFile : public tZolFileProperty {
 public:
  /// The program's path with its extension replaced by ".cfg" (appended when it has none).
  static String DefaultLocation();
  /// With an empty name: opens DefaultLocation when that file exists, otherwise only takes it
  /// as FileName (and answers true).
  bool Open(const String& fileName) override;

 protected:
  tZolCfgFile();
};

// ---------------------------------------------------------------------------------------------

template <class T, class... A>
T* tZolBaseProperty::Make(A&&... args) {
  T* property = new zol_detail::tMade<T>(std::forward<A>(args)...);
  tZolBaseProperty* base = property;
  if (!base->Owner()) {
    delete base;
    ThrowMadeWrongly(true);
  }
  base->AfterConstruction();
  return property;
}

template <class T, class... A>
T* tZolBaseProperty::MakeIndexed(const String& index, A&&... args) {
  T* property = new zol_detail::tMade<T>(std::forward<A>(args)...);
  tZolBaseProperty* base = property;
  if (!base->Owner()) {
    delete base;
    ThrowMadeWrongly(true);
  }
  base->index_ = index;
  base->hasIndex_ = true;
  base->owner_->Children().ChildrenChanged();
  base->AfterConstruction();
  return property;
}

template <class T, class... A>
std::unique_ptr<T> tZolBaseProperty::MakeRoot(A&&... args) {
  std::unique_ptr<T> property(new zol_detail::tMade<T>(std::forward<A>(args)...));
  tZolBaseProperty* base = property.get();
  if (base->Owner()) {
    (void)property.release();  // its owner's children own it
    ThrowMadeWrongly(false);
  }
  base->AfterConstruction();
  return property;
}
