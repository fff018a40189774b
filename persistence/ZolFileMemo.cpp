// tMemoProperty: multi-line text.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "persistence/ZolParse.h"
#include "platform/TextFile.h"

String tMemoProperty::HeaderText() const { return TypeWord() + u" " + Name(); }

// at() throws std::out_of_range for an index outside the lines.
const String& tMemoProperty::TextLine(int i) const { return lines_.at(static_cast<size_t>(i)); }

void tMemoProperty::SetLines(const StringList& lines) {
  // The lines are compared as one joined text, so a call that leaves the text unchanged records
  // and notifies nothing.
  if (JoinLines(lines) == Text()) return;
  const String old = Text();
  // While undoing, the text being replaced becomes a redo record; during construction nothing is
  // recorded.
  if (Undoing()) {
    RecordRedo(this, zc_Value, old);
  } else if (!IsConstructing()) {
    NotifyBeforeChange(this, zc_Value, old);
    if (memo_) {
      // A bound memo's selection is recorded along with the old text, so undoing can restore the
      // selection too.
      RecordUndo(this, zc_SelLength, IntToStr(memo_->SelLength()));
      RecordUndo(this, zc_SelStart, IntToStr(memo_->SelStart()));
    }
    RecordUndo(this, zc_Value, old);
  }
  lines_ = lines;
  SetModified(true);
  Changed(this);
  if (!Undoing() && !IsConstructing()) NotifyAfterChange(this, zc_Value, Text());
}

void tMemoProperty::LoadInto(tZolMemoControl& memo) {
  // suppressFeedback_ is set only while the memo receives the lines, and it is reset when that
  // throws as well.
  suppressFeedback_ = true;
  try {
    memo.SetLines(lines_);
  } catch (...) {
    suppressFeedback_ = false;
    throw;
  }
  suppressFeedback_ = false;
}

void tMemoProperty::Clear() {
  SetValue(String());
  lines_.clear();
  if (memo_) LoadInto(*memo_);
  SetModified(true);
}

bool tMemoProperty::Read(const StringList& lines, int& lineIndex, tErrorList* errors) {
  SetModified(false);
  // Reading starts a fresh undo history.
  RecordUndo(this, zc_HistoryReset, String());
  lines_.clear();
  bool ok = true;
  const String endText = EndText();
  const zol_lines::tLineParts held;
  tParsedLine& parts = *held;
  while (lineIndex < static_cast<int>(lines.size())) {
    if (!ParseLine(lines[static_cast<size_t>(lineIndex)], parts)) {
      ok = false;
      AddLineError(errors, lineIndex, u"Syntax error");
      ++lineIndex;
      continue;
    }
    ++lineIndex;
    // The block ends at the line named by EndText; a line that fails to parse is reported and
    // skipped.
    if (SameText(parts.Name, endText)) {
      if (memo_) LoadInto(*memo_);
      CallChainedOnChange();
      return ok;
    }
    // Each body line's text is kept from its comment part, which Write produces by putting "// "
    // before it.
    lines_.push_back(parts.Comment);
  }
  // Running out of lines before the end line makes the read fail.
  AddLineError(errors, lineIndex, u"Unexpected end of file");
  return false;
}

void tMemoProperty::Write(StringList& lines, bool shortFormat, int indent) {
  // An unstored memo writes nothing and keeps its modified flag.
  if (!Stored()) return;
  lines.push_back(zol_lines::BlockHeader(*this, shortFormat, indent));
  const String bodyIndent = zol_lines::Indent(indent + 2);
  for (const String& line : lines_) lines.push_back(bodyIndent + u"// " + line);
  lines.push_back(zol_lines::Indent(indent) + EndText());
  SetModified(false);
}

// A value record applied to the memo: through a bound memo (whose change handler brings the
// text back into the property) or straight into the lines.
void tMemoProperty::ApplyText(int code, const String& text) {
  switch (code) {
    case zc_Value:
      if (memo_) {
        // The selection is recorded before the memo's text is replaced.
        RecordChange(zc_SelStart, IntToStr(memo_->SelStart()));
        RecordChange(zc_SelLength, IntToStr(memo_->SelLength()));
        memo_->SetText(text);
      } else {
        // Without a memo, SetLines does the undo and redo bookkeeping itself.
        SetLines(textfile::SplitLines(text));
      }
      break;
    case zc_SelStart:
      if (memo_) memo_->SetSelStart(StrToInt(text));
      break;
    case zc_SelLength:
      if (memo_) memo_->SetSelLength(StrToInt(text));
      break;
    default:
      break;
  }
}

void tMemoProperty::Undo(int code, const String& text) {
  // Marks the property as undoing for the scope, so SetLines records a redo record instead of an
  // undo record.
  tUndoingScope undoing(*this);
  ApplyText(code, text);
}

void tMemoProperty::Redo(int code, const String& text) { ApplyText(code, text); }
