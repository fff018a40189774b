// The section stack of a run: the sections entered, each with the indent to go back to.
#include "platform/Error.h"
#include "rules/UnitFile.h"

const tBeautifierPushBlock& tSectionStack::PushSection(const String& name, int savedIndent) {
  stack_.emplace_back(sections_->FindSection(name), savedIndent);
  return stack_.back();
}

tBeautifierPushBlock tSectionStack::PopSection() {
  if (stack_.empty()) throw TalvexError(u"List index out of bounds (-1)");
  tBeautifierPushBlock top = stack_.back();
  stack_.pop_back();
  return top;
}

int tSectionStack::ReplaceTop(const String& name) {
  const int saved = stack_.empty() ? 0 : PopSection().SavedIndent;
  PushSection(name, saved);
  return saved;
}

int tSectionStack::ChangeSection(const String& name) {
  while (stack_.size() > 1) stack_.pop_back();
  return ReplaceTop(name);
}

void tSectionStack::EnterSubsection(const String& name, int indent) { PushSection(name, indent); }

int tSectionStack::ChangeSubsection(const String& name) {
  if (stack_.size() >= 2) return ReplaceTop(name);
  PushSection(name, 0);
  return 0;
}

int tSectionStack::ExitSubsection() { return PopSection().SavedIndent; }

std::optional<int> tSectionStack::ExitWhile(const String& name) {
  const tBeautifierRuleBlock* section = sections_->FindSection(name);
  std::optional<int> indent;
  while (section && !stack_.empty() && stack_.back().Section() == section) indent = PopSection().SavedIndent;
  return indent;
}

std::optional<int> tSectionStack::ExitThrough(const String& name) {
  const tBeautifierRuleBlock* section = sections_->FindSection(name);
  if (!section) return std::nullopt;
  size_t n = stack_.size();
  while (n > 0 && stack_[n - 1].Section() != section) --n;
  if (n == 0) return std::nullopt;
  const int indent = stack_[n - 1].SavedIndent;
  stack_.resize(n - 1, stack_.front());
  return indent;
}

void tSectionStack::SaveCopy(int indent) { copies_.push_back({stack_, indent}); }

std::optional<int> tSectionStack::RestoreCopy() {
  if (copies_.empty()) return std::nullopt;
  stack_ = copies_.back().stack;
  return copies_.back().indent;
}

void tSectionStack::DropCopy() {
  if (!copies_.empty()) copies_.pop_back();
}
