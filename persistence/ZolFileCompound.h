// The property framework, part three: the properties that hold others (the list of children,
// compounds, item arrays), references between properties and multi-line text. Code includes
// persistence/ZolFile.h, not this part.
// Implemented in ZolFileList.cpp, ZolFileCompound.cpp, ZolFileArrays.cpp, ZolFileObjectArray.cpp,
// ZolFilePointer.cpp and ZolFileMemo.cpp; reading in ZolFileReader.cpp, bindings in ZolFileBindings.cpp.
#pragma once

#include "persistence/ZolFileBase.h"
#include "persistence/ZolFileSimple.h"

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
