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
