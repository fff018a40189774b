#include "editor/RuleHistory.h"

#include <algorithm>
#include <utility>

#include "persistence/ZolFile.h"
#include "rules/UnitFile.h"

namespace {

/// The history's own record: a section reference's target, as its path ("" for none).
constexpr int kReferenceRecord = 100;

String PathText(const std::vector<int>& path) {
  String text;
  for (int position : path) text += (text.empty() ? u"" : u",") + IntToStr(position);
  return text;
}

std::vector<int> PathFromText(const String& text) {
  std::vector<int> path;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u',', start);
    if (end == String::npos) end = text.size();
    path.push_back(StrToInt(text.substr(start, end - start)));
    start = end + 1;
  }
  return path;
}

/// Whether a change of the property is typed, key by key (a text or a number), so that one
/// word typed makes one step; a flag or a choice from a list is one step each time.
bool IsTyped(const tZolBaseProperty& property) {
  return !dynamic_cast<const tZolBooleanProperty*>(&property) &&
         !dynamic_cast<const tZolBaseEnumProperty*>(&property) && !dynamic_cast<const tZolPointer*>(&property);
}

bool IsSelectionOnly(const std::vector<tRuleHistory::tRecord>& step) {
  return std::all_of(step.begin(), step.end(),
                     [](const tRuleHistory::tRecord& r) { return r.Code == zc_SelStart || r.Code == zc_SelLength; });
}

}  // namespace

tRuleHistory::tRuleHistory(tBeautifierFile& ruleSet) : ruleSet_(ruleSet) {
  ruleSet_.OnUndoRecord = [this](tZolBaseProperty& property, int code, const String& text) { Take(property, code, text); };
  ruleSet_.OnRedoRecord = [this](tZolBaseProperty& property, int code, const String& text) { Take(property, code, text); };
}

tRuleHistory::~tRuleHistory() {
  if (!attached_) return;
  ruleSet_.OnUndoRecord = nullptr;
  ruleSet_.OnRedoRecord = nullptr;
}

std::vector<int> tRuleHistory::PathOf(const tZolBaseProperty& property) {
  std::vector<int> path;
  for (const tZolBaseProperty* p = &property; p->Owner(); p = p->Owner()) {
    const tZolCompoundProperty& owner = *p->Owner();
    int position = 0;
    while (position < owner.ChildCount() && owner.Child(position) != p) ++position;
    path.insert(path.begin(), position);
  }
  return path;
}

tZolBaseProperty* tRuleHistory::Resolve(tZolBaseProperty& root, const std::vector<int>& path) {
  tZolBaseProperty* property = &root;
  for (int position : path) {
    auto* compound = dynamic_cast<tZolCompoundProperty*>(property);
    if (!compound || position < 0 || position >= compound->ChildCount()) return nullptr;
    property = compound->Child(position);
  }
  return property;
}

void tRuleHistory::Clear() {
  undo_.clear();
  redo_.clear();
  joinNext_ = false;
  mergeable_ = false;
}

void tRuleHistory::ForgetSince(int count) {
  if (count >= 0 && count < int(undo_.size())) undo_.resize(size_t(count));
  joinNext_ = false;
  mergeable_ = false;
  if (OnChange) OnChange();
}

void tRuleHistory::RecordSectionReference(tZolPointer& reference) {
  const tZolBaseProperty* target = reference.Target();
  Take(reference, kReferenceRecord, target ? PathText(PathOf(*target)) : String());
}

void tRuleHistory::Take(tZolBaseProperty& property, int code, const String& text) {
  if (muted_) return;
  if (code == zc_HistoryReset) {
    if (mode_ == tMode::Recording) Clear();
    if (OnChange) OnChange();
    return;
  }
  if (code == zc_ArraySize || code == zc_ActiveChild) return;
  tRecord record{PathOf(property), code, text, nullptr};
  // An insert puts its new item in place by a move of its own: undoing the insert removes the
  // item, and the move must not be undone as well.
  const bool insertsMove = (code == zc_MoveTo || code == zc_MoveFrom) && insertMoves_ > 0 && record.Path == insertPath_;
  insertMoves_ = insertsMove ? insertMoves_ - 1 : 0;
  if (insertsMove) return;
  if (code == zc_ItemInserted) {
    insertMoves_ = 2;
    insertPath_ = record.Path;
  }
  if (code == zc_ItemDeleted)
    if (const auto* rules = dynamic_cast<const tBeautifierRuleList*>(&property)) {
      record.Removed = tZolBaseProperty::MakeRoot<tBeautifierRule>(String(u"Item"), nullptr);
      record.Removed->CopyRule(rules->GetRule(StrToInt(text)));
    }
  if (mode_ == tMode::Recording)
    Add(std::move(record), code == zc_Value && IsTyped(property));
  else
    applied_.push_back(std::move(record));
  if (OnChange) OnChange();
}

void tRuleHistory::Add(tRecord record, bool typed) {
  redo_.clear();
  const bool selection = record.Code == zc_SelStart || record.Code == zc_SelLength;
  const bool continues = open_ > 0 ? stepStarted_ : joinNext_;
  if (open_ > 0) stepStarted_ = true;
  joinNext_ = open_ == 0 && selection;
  // A value typed into the property that the step before typed into last: that step already
  // holds an older value to go back to, so the typing goes on in it.
  const auto typedBefore = [&](const tStepRecords& step) {
    return typed && mergeable_ && !step.empty() && step.back().Code == zc_Value && step.back().Path == record.Path;
  };
  if (!continues) {
    if (typedBefore(undo_.empty() ? tStepRecords() : undo_.back())) return;
    undo_.emplace_back();
  } else if (undo_.size() >= 2 && IsSelectionOnly(undo_.back()) && typedBefore(undo_[undo_.size() - 2])) {
    undo_.pop_back();  // the memo's selection as it was is in the step before as well
    return;
  }
  undo_.back().push_back(std::move(record));
  if (!selection) mergeable_ = typed;
}

void tRuleHistory::Undo() { Apply(undo_, redo_, tMode::Undoing); }
void tRuleHistory::Redo() { Apply(redo_, undo_, tMode::Redoing); }

void tRuleHistory::Apply(std::vector<tStepRecords>& from, std::vector<tStepRecords>& to, tMode mode) {
  if (from.empty()) return;
  const tStepRecords step = std::move(from.back());
  from.pop_back();
  applied_.clear();
  mode_ = mode;
  int moveFrom = -1;
  try {
    for (auto record = step.rbegin(); record != step.rend(); ++record) ApplyRecord(*record, mode, moveFrom);
  } catch (...) {
    mode_ = tMode::Recording;
    muted_ = false;
    Clear();  // a step that went half-way leaves nothing that could be applied safely
    throw;
  }
  mode_ = tMode::Recording;
  lastPath_ = step.front().Path;
  if (!applied_.empty()) to.push_back(std::move(applied_));
  applied_.clear();
  joinNext_ = false;
  mergeable_ = false;
}

void tRuleHistory::ApplyRecord(const tRecord& record, tMode mode, int& moveFrom) {
  tZolBaseProperty* property = Resolve(ruleSet_, record.Path);
  if (!property) return;
  auto* items = dynamic_cast<tZolItemArray*>(property);
  switch (record.Code) {
    case zc_ItemAppended:
    case zc_ItemInserted:
    case zc_ItemDeleted: {
      if (!items) return;
      if (mode == tMode::Undoing)
        items->Undo(record.Code, record.Text);
      else
        items->Redo(record.Code, record.Text);
      if (record.Code == zc_ItemDeleted && record.Removed)
        if (auto* rule = dynamic_cast<tBeautifierRule*>(items->Item(StrToInt(record.Text)))) {
          muted_ = true;
          rule->CopyRule(*record.Removed);
          muted_ = false;
        }
      return;
    }
    case zc_MoveFrom:  // met first, going backwards: where the item goes back to
      moveFrom = StrToInt(record.Text);
      return;
    case zc_MoveTo:
      if (items && moveFrom >= 0) items->MoveItem(StrToInt(record.Text), moveFrom);
      moveFrom = -1;
      return;
    case kReferenceRecord:
      if (auto* reference = dynamic_cast<tZolPointer*>(property)) {
        RecordSectionReference(*reference);
        reference->SetTarget(record.Text.empty() ? nullptr : Resolve(ruleSet_, PathFromText(record.Text)));
      }
      return;
    default:
      if (mode == tMode::Undoing)
        property->Undo(record.Code, record.Text);
      else
        property->Redo(record.Code, record.Text);
  }
}

tRuleHistory::tStep::tStep(tRuleHistory& history) : history_(history) {
  if (history_.open_++ == 0) history_.stepStarted_ = false;
}

tRuleHistory::tStep::~tStep() {
  if (--history_.open_ == 0) history_.stepStarted_ = false;
}
