// The section stack of a run: the sections entered, each with the indent to go back to.
#include "platform/Error.h"
#include "rules/RuleTable.h"
#include "rules/UnitFile.h"

// Appends an entry pairing the section with the indent to restore when it is left, and returns
// that new top entry.
template <class SectionsT, class SectionT>
auto tBasicSectionStack<SectionsT, SectionT>::PushSection(const SectionT* section, int savedIndent)
    -> const tPushBlock& {
  stack_.emplace_back(section, savedIndent);
  return stack_.back();
}

template <class SectionsT, class SectionT>
auto tBasicSectionStack<SectionsT, SectionT>::PopSection() -> tPushBlock {
  // The codebase test expects this exact text on standard error, after the rule file's path and
  // the line of the failing rule.
  if (stack_.empty()) throw TalvexError(u"List index out of bounds (-1)");
  tPushBlock top = stack_.back();
  stack_.pop_back();
  return top;
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ReplaceTop(const SectionT* section) {
  // The replacement inherits the replaced entry's saved indent, or 0 on an empty stack; for
  // example [(A,4)] with ReplaceTop(B) becomes [(B,4)] and returns 4.
  const int saved = stack_.empty() ? 0 : PopSection().SavedIndent;
  PushSection(section, saved);
  return saved;
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ChangeSection(const SectionT* section) {
  while (stack_.size() > 1) stack_.pop_back();
  // Pops down to the bottom entry and then replaces it, so [(G,0),(S,2),(T,6)] with
  // ChangeSection(U) becomes [(U,0)] and returns 0.
  return ReplaceTop(section);
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ChangeSubsection(const SectionT* section) {
  // With two or more entries the new subsection takes the top's place as a sibling; with none or
  // one it is pushed with saved indent 0.
  if (stack_.size() >= 2) return ReplaceTop(section);
  PushSection(section, 0);
  return 0;
}

template <class SectionsT, class SectionT>
int tBasicSectionStack<SectionsT, SectionT>::ExitSubsection() {
  // Throws through PopSection when the stack is empty.
  return PopSection().SavedIndent;
}

template <class SectionsT, class SectionT>
std::optional<int> tBasicSectionStack<SectionsT, SectionT>::ExitWhile(const SectionT* section) {
  // Pops every consecutive top entry for `section`; the result is the indent saved by the lowest
  // of them, or empty when nothing was popped or `section` is null.
  std::optional<int> indent;
  while (section && !stack_.empty() && stack_.back().Section() == section) indent = PopSection().SavedIndent;
  return indent;
}

template <class SectionsT, class SectionT>
std::optional<int> tBasicSectionStack<SectionsT, SectionT>::ExitThrough(const SectionT* section) {
  if (!section) return std::nullopt;
  // Searches down from the top for the nearest entry of `section`; with [(A,0),(B,2),(C,4)] and B,
  // n stops at 2, 2 is returned and only [(A,0)] remains.
  size_t n = stack_.size();
  while (n > 0 && stack_[n - 1].Section() != section) --n;
  if (n == 0) return std::nullopt;
  const int indent = stack_[n - 1].SavedIndent;
  // Only shrinks, since n - 1 is below the size, so front() is just the fill value resize needs
  // and is never copied in.
  stack_.resize(n - 1, stack_.front());
  return indent;
}

template <class SectionsT, class SectionT>
void tBasicSectionStack<SectionsT, SectionT>::SaveCopy(int indent) {
  // Copies nest: each saves the whole stack with an indent, and the latest one is restored first.
  copies_.push_back({stack_, indent});
}

template <class SectionsT, class SectionT>
std::optional<int> tBasicSectionStack<SectionsT, SectionT>::RestoreCopy() {
  if (copies_.empty()) return std::nullopt;
  // The copy is kept, so it can be restored again until DropCopy removes it.
  stack_ = copies_.back().stack;
  return copies_.back().indent;
}

template <class SectionsT, class SectionT>
void tBasicSectionStack<SectionsT, SectionT>::DropCopy() {
  if (!copies_.empty()) copies_.pop_back();
}

// The member definitions live only in this file, so these two pairings are the only ones that can
// be used.
template class tBasicSectionStack<tBeautifierRuleBlockArray, tBeautifierRuleBlock>;
template class tBasicSectionStack<tRuleTable, tTableSection>;
