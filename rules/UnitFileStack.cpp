// The section stack of a run: the sections entered, each with the indent to go back to.
#include "platform/Error.h"
#include "rules/RuleTable.h"
#include "rules/UnitFile.h"

template <class SectionsT, class SectionT>
auto tBasicSectionStack<SectionsT, SectionT>::PushSection(const SectionT* section, int savedIndent)
    -> const tPushBlock& {
  stack_.emplace_back(section, savedIndent);
  return stack_.back();
}

template <class SectionsT, class SectionT>
auto tBasicSectionStack<SectionsT, SectionT>::PopSection() -> tPushBlock {
  if (stack_.empty()) throw TalvexError(u"List index out of bounds (-1)");
  tPushBlock top = stack_.back();
  stack_.pop_back();
  return top;
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ReplaceTop(const SectionT* section) {
  const int saved = stack_.empty() ? 0 : PopSection().SavedIndent;
  PushSection(section, saved);
  return saved;
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ChangeSection(const SectionT* section) {
  while (stack_.size() > 1) stack_.pop_back();
  return ReplaceTop(section);
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ChangeSubsection(const SectionT* section) {
  if (stack_.size() >= 2) return ReplaceTop(section);
  PushSection(section, 0);
  return 0;
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ExitSubsection() {
  return PopSection().SavedIndent;
}

template class tBasicSectionStack<tBeautifierRuleBlockArray, tBeautifierRuleBlock>;
template class tBasicSectionStack<tRuleTable, tTableSection>;
