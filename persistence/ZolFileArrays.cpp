// What both item arrays share: item operations, the "Max" line, clearing and change records.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "persistence/ZolParse.h"
#include "platform/Error.h"

// The child count before the append is the new item's index and its record text: with three items
// the record is "3", and undoing it deletes item 3.
tZolBaseProperty* tZolItemArray::AddItem() {
  const int count = ChildCount();
  RecordChange(zc_ItemAppended, IntToStr(count));
  tZolBaseProperty* item = NewItem(IntToStr(count));
  if (!item) throw TalvexError("Unable to create child");
  // maxIndex_ follows the real child count, so WriteBody and Clear reach the new item.
  maxIndex_ = ChildCount() - 1;
  SetActiveChild(maxIndex_);
  if (OnAdd) OnAdd(*item);
  CountChanged();
  SetModified(true);
  return item;
}

// The new item is made at the end and then moved to at, so MoveItem also records and reports the
// move; Renumber then gives every item its position as index.
tZolBaseProperty* tZolItemArray::InsertItem(int at) {
  RecordChange(zc_ItemInserted, IntToStr(at));
  tZolBaseProperty* item = NewItem(IntToStr(at));
  if (!item) throw TalvexError("Unable to create child");
  maxIndex_ = ChildCount() - 1;
  MoveItem(ChildCount() - 1, at);
  SetActiveChild(at);
  Renumber();
  if (OnAdd) OnAdd(*item);
  SetModified(true);
  return item;
}

// OnDelete runs while the item is still listed and can still be read.
void tZolItemArray::DeleteItem(int index) {
  if (OnDelete) OnDelete(*Item(index));
  RecordChange(zc_ItemDeleted, IntToStr(index));
  Children().Delete(index);
  Renumber();
  maxIndex_ = ChildCount() - 1;
  CountChanged();
  Changed(this);
  SetModified(true);
}

// OnMove is called even for a move to the same place, which changes and records nothing.
void tZolItemArray::MoveItem(int from, int to) {
  if (OnMove) OnMove(from, to);
  if (from == to) return;
  RecordChange(zc_MoveTo, IntToStr(to));
  RecordChange(zc_MoveFrom, IntToStr(from));
  Children().Move(from, to);
  Renumber();
  SetModified(true);
}

// An item's index text is its position, which MatchesName compares when a file is read.
void tZolItemArray::Renumber() {
  for (int i = 0; i < ChildCount(); ++i) Child(i)->SetIndex(IntToStr(i));
}

// Deletes from the end down to n + 1 items, then appends up to that count: n = 2 with five items
// deletes items 4 and 3; n = -1 deletes all and appends none.
void tZolItemArray::ResizeTo(int n) {
  while (ChildCount() > 0 && ChildCount() - 1 > n) DeleteItem(ChildCount() - 1);
  if (n >= 0)
    while (ChildCount() <= n) AddItem();
  maxIndex_ = ChildCount() - 1;
  SetModified(true);
}

// With clearEmpties_ the array shrinks to no items; otherwise every item up to maxIndex_ keeps its
// place and gets its own initial value.
void tZolItemArray::Clear() {
  if (clearEmpties_) {
    SetMaxIndex(-1);
    return;
  }
  for (int i = 0; i <= maxIndex_ && i < ChildCount(); ++i) Child(i)->Clear();
}

// Takes "Max" and "Active Child" lines in any order until the first other or unparsable line,
// leaving lineIndex on it.
tZolItemArray::tLeadingLines tZolItemArray::ReadLeadingLines(const StringList& lines, int& lineIndex,
                                                             const std::function<void(int max, int line)>& onMax) {
  tLeadingLines leading;
  tParsedLine parts;
  while (lineIndex < static_cast<int>(lines.size())) {
    const String& line = lines[static_cast<size_t>(lineIndex)];
    if (!zol_lines::MayLeadBlock(line) || !ParseLine(line, parts)) break;
    if (SameText(parts.Name, u"Max")) {
      leading.SawMax = true;
      leading.Max = zol_lines::LineInteger(parts.Value, lineIndex);
      // lineIndex is advanced first, so onMax is given the index of the "Max" line itself.
      ++lineIndex;
      onMax(leading.Max, lineIndex - 1);
    } else if (SameText(parts.Name, u"Active Child")) {
      leading.SawActive = true;
      leading.Active = zol_lines::LineInteger(parts.Value, lineIndex);
      ++lineIndex;
    } else {
      break;
    }
  }
  return leading;
}

// A property that is not stored writes no header and no "Max" line.
void tZolItemArray::WriteHeaderLines(StringList& lines, int indent) {
  if (!Stored()) return;
  tZolCompoundProperty::WriteHeaderLines(lines, indent);
  // The "Max" line comes straight after the header, where ReadLeadingLines looks for it.
  lines.push_back(zol_lines::Indent(indent + 2) + u"Max = " + IntToStr(maxIndex_));
}

// Children past maxIndex_ are kept but not written.
void tZolItemArray::WriteBody(StringList& lines, bool shortFormat, int indent) {
  for (int i = 0; i <= maxIndex_ && i < ChildCount(); ++i) Child(i)->Write(lines, shortFormat, indent);
}

// Applies an item record; answers through the caller's Undoing state.
void tZolItemArray::ApplyRecord(int code, const String& text) {
  switch (code) {
    case zc_ItemAppended:
    case zc_ItemInserted:
      DeleteItem(StrToInt(text));
      break;
    case zc_ItemDeleted:
      InsertItem(StrToInt(text));
      break;
    case zc_ActiveChild:
      SetActiveChild(StrToInt(text));
      break;
    case zc_MoveTo:
    case zc_MoveFrom:
      break;
    default:
      return tZolCompoundProperty::Redo(code, text);
  }
}

// With Undoing set, the records DeleteItem and InsertItem make go to RecordRedo.
void tZolItemArray::Undo(int code, const String& text) {
  tUndoingScope undoing(*this);
  ApplyRecord(code, text);
}

// Without Undoing the same mapping runs, and the records it makes go to RecordUndo.
void tZolItemArray::Redo(int code, const String& text) { ApplyRecord(code, text); }
