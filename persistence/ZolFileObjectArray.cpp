// tZolObjectArray (items of one item class) and tZolArrayProperty (items without a class).
#include "persistence/ZolFile.h"
#include "platform/Error.h"

// Object array --------------------------------------------------------------------------------

tZolObjectArray::tZolObjectArray(StringView name, tZolItemClass itemClass, tZolCompoundProperty* owner)
    : tZolItemArray(name, owner), itemClass_(std::move(itemClass)) {}

tZolBaseProperty* tZolObjectArray::NewItem(const String& index) {
  // Without a CreateIndexed factory, no item is made and nullptr is returned.
  return itemClass_.CreateIndexed ? itemClass_.CreateIndexed(u"Item", this, index) : nullptr;
}

void tZolObjectArray::SetMaxIndex(int n) {
  // n is the last index, so the array holds n + 1 items; the call is skipped only when both the
  // maximum and the item count already agree.
  if (n == MaxIndex() && ChildCount() == n + 1) return;
  NotifyBeforeChange(this, zc_ArraySize, IntToStr(MaxIndex()));
  ResizeTo(n);
  NotifyAfterChange(this, zc_ArraySize, IntToStr(MaxIndex()));
}

void tZolObjectArray::CountChanged() {
  SyncSpinEdits();
  try {
    // Each handler's exceptions are swallowed separately, so a failing OnMaxChanged still lets
    // OnCountChanged run.
    if (OnMaxChanged) OnMaxChanged(MaxIndex());
  } catch (...) {
  }
  try {
    if (OnCountChanged) OnCountChanged(ChildCount());
  } catch (...) {
  }
}

void tZolObjectArray::RefreshControl(bool) { SyncSpinEdits(); }

tZolBaseProperty* tZolObjectArray::CreateNamedChild(const String& name, const String& index, const String& value,
                                                    const String&, tErrorList*) {
  // Only "Item" and "<type word> Item" lines make items here; other names give nullptr, so the
  // list's own creation rules apply.
  if (!SameText(name, u"Item") && !SameText(name, itemClass_.TypeWord + u" Item")) return nullptr;
  // A line without index gets the next free position.
  tZolBaseProperty* item = NewItem(index.empty() ? IntToStr(ChildCount()) : index);
  if (item) item->SetValue(value);
  return item;
}

bool tZolObjectArray::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  bool refused = false;  // a "Max" line asked for more items than the file can back
  const tLeadingLines leading = ReadLeadingLines(lines, lineIndex, [&](int max, int line) {
    // The number of items still to be made; 64 bits keep max + 1 from overflowing when max is the
    // largest int. With Max = 9 and 3 items, 7 are asked of the file.
    const int64_t ahead = int64_t{max} + 1 - ChildCount();
    tZolFileProperty* file = nullptr;
    // The first of this array and its owners that is a file holds the budget that limits how many
    // items are made ahead of their lines.
    for (tZolBaseProperty* p = this; p && !file; p = p->Owner()) file = p->AsFile();
    if (ahead > 0 && file && !file->TakeItemsAhead(ahead)) {
      refused = true;
      AddLineError(errors, line, u"\"Max = " + IntToStr(max) + u"\" asks for more items than the file has");
      // A refused size may still shrink the array, but it never grows it.
      if (max < ChildCount() - 1) SetMaxIndex(max);
      return;
    }
    SetMaxIndex(max);
  });
  const bool ok = tZolCompoundProperty::Read(lines, lineIndex, errors);
  if (!leading.SawMax) {
    AddError(errors, lineIndex, 0, u"Warning - array size not specified. Will be calculated");
    // Without a Max line the size follows the items read: 4 items give a maximum index of 3.
    SetMaxIndex(ChildCount() - 1);
  } else if (refused) {
    // After a refusal, the maximum is set to match the items read, without resizing again.
    SetMaxIndexField(ChildCount() - 1);
  }
  if (leading.SawActive) SetActiveChild(leading.Active);
  return ok && !refused;
}

void tZolObjectArray::Undo(int code, const String& text) {
  // Item append, insert and delete records are handed to OnRedoRecord before they are undone.
  if (OnRedoRecord && (code == zc_ItemAppended || code == zc_ItemInserted || code == zc_ItemDeleted))
    OnRedoRecord(*this, code, text);
  tZolItemArray::Undo(code, text);
}

// Plain array ---------------------------------------------------------------------------------

tZolArrayProperty::tZolArrayProperty(StringView name, tZolCompoundProperty* owner)
    : tZolItemArray(name, owner) {
  // A plain array writes no active child line.
  SetWriteActiveChild(false);
}

tZolBaseProperty* tZolArrayProperty::NewItem(const String& index) {
  return CreateNamedChild(u"Item", index, String(), String(), nullptr);
}

void tZolArrayProperty::SetMaxIndex(int n) {
  if (n == MaxIndex() && ChildCount() == n + 1) return;
  // Unlike the object array, this array changes its size without change notifications.
  ResizeTo(n);
}

void tZolArrayProperty::Clear() {
  // Clearing is skipped while the array is being constructed.
  if (IsConstructing()) return;
  tZolItemArray::Clear();
}

bool tZolArrayProperty::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  // Without an item factory the array cannot make items ahead of their lines: a "Max" line
  // only removes surplus items, and the item lines bring the rest.
  const tLeadingLines leading = ReadLeadingLines(lines, lineIndex, [this](int max, int) {
    while (ChildCount() > 0 && ChildCount() - 1 > max) DeleteItem(ChildCount() - 1);
  });
  const bool ok = tZolCompoundProperty::Read(lines, lineIndex, errors);
  // The maximum always follows the items actually read, and the active child is -1 without an
  // Active line.
  SetMaxIndexField(ChildCount() - 1);
  SetActiveChild(leading.SawActive ? leading.Active : -1);
  return ok;
}

bool tZolArrayProperty::ApplyMoveRecord(int code, const String& text) {
  if (code == zc_MoveTo) {
    // A move comes as two records: zc_MoveTo keeps the position for the zc_MoveFrom that follows,
    // which does the move.
    moveFrom_ = StrToInt(text);
    return true;
  }
  if (code == zc_MoveFrom) {
    MoveItem(moveFrom_, StrToInt(text));
    return true;
  }
  // Other codes go on to the item array's own undo and redo.
  return false;
}

void tZolArrayProperty::Undo(int code, const String& text) {
  tUndoingScope undoing(*this);
  if (!ApplyMoveRecord(code, text)) tZolItemArray::Undo(code, text);
}

void tZolArrayProperty::Redo(int code, const String& text) {
  if (!ApplyMoveRecord(code, text)) tZolItemArray::Redo(code, text);
}
