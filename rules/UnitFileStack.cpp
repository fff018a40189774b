// The section stack: the sections entered during a run, each with the indent to go back to.
#include "platform/Error.h"
#include "rules/UnitFile.h"

tBeautifierPushBlock::tBeautifierPushBlock(tBeautifierRuleBlock* section, int savedIndent)
    : SavedIndent(savedIndent), section_(section) {
  if (section) alive_ = section->LifeToken();
}

const tBeautifierPushBlock& tBeautifierRuleBlockArray::PushSection(const String& name, int savedIndent) {
  stack_.emplace_back(FindSection(name), savedIndent);
  return stack_.back();
}

tBeautifierPushBlock tBeautifierRuleBlockArray::PopSection() {
  if (stack_.empty()) throw TalvexError(u"List index out of bounds (-1)");
  tBeautifierPushBlock top = stack_.back();
  stack_.pop_back();
  return top;
}

int tBeautifierRuleBlockArray::ReplaceTop(const String& name) {
  const int saved = stack_.empty() ? 0 : PopSection().SavedIndent;
  PushSection(name, saved);
  return saved;
}

int tBeautifierRuleBlockArray::ChangeSection(const String& name) {
  while (stack_.size() > 1) stack_.pop_back();
  return ReplaceTop(name);
}

void tBeautifierRuleBlockArray::EnterSubsection(const String& name, int indent) { PushSection(name, indent); }

int tBeautifierRuleBlockArray::ChangeSubsection(const String& name) {
  if (stack_.size() >= 2) return ReplaceTop(name);
  PushSection(name, 0);
  return 0;
}

int tBeautifierRuleBlockArray::ExitSubsection() { return PopSection().SavedIndent; }
