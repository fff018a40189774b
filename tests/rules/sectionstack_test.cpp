// The section stack behind the section actions: sequences of operations on a rule set with the
// sections "Global", "Begin", "Case" and "Else", each step with its result, depth, top and base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <memory>

#include "RuleSetTest.h"
#include "platform/Error.h"

namespace {

// Each value names the tSectionStack call that Run makes for a step, and decides which Step fields
// that call reads.
enum Op { kChange, kEnter, kChangeSub, kExit, kClear, kExitWhile, kExitThrough, kSave, kRestore, kDrop };

// One call and the stack state expected right after it. Fields that the call does not use are left
// 0 or nullptr.
struct Step {
  Op op;
  const char16_t* name;  // the section name passed (kChange, kEnter, kChangeSub, kExitWhile, kExitThrough)
  int indent;            // kEnter, kSave: the current indent passed
  // Run leaves result at 0 for kEnter, kClear, kSave and kDrop, so steps with those ops must
  // expect 0 here.
  int result;            // kChange, kChangeSub, kExit: the indent answered; kExitWhile, kExitThrough,
                         // kRestore: the same, or -1 for none
  int depth;
  // In the sequences, a depth of 1 always expects no top. Only entries above the bottom one report
  // a top section; the bottom entry is the base.
  const char16_t* top;   // nullptr: none
  // Also nullptr when the bottom entry's name found no section, as with "Nowhere".
  const char16_t* base;  // nullptr: none
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// Turns a section into its name for failure messages, and null into "(none)", so a wrong section
// reads as a name rather than an address.
std::string Describe(const tBeautifierRuleBlock* section) {
  return section ? ToUtf8(section->GetName()) : "(none)";
}

class SectionStack : public RuleSetTest {
 protected:
  // The three sections are added before the stack is built. The sequences expect lower-case names
  // such as "begin" or "else" to find them too.
  void SetUp() override {
    RuleSetTest::SetUp();
    ruleSet_ = NewRuleSet();
    for (const char16_t* name : {u"Begin", u"Case", u"Else"}) AddSection(*ruleSet_, name);
    // The stack is given the rule set's block list to resolve names against, so it must not
    // outlive ruleSet_.
    stack_ = std::make_unique<tSectionStack>(*ruleSet_->RuleBlocks);
  }

  // Every step is checked, not only the last one, so a wrong intermediate state is reported with
  // its sequence name and its 1-based step number.
  void Run(const Sequence& sequence) {
    // Each sequence starts on an empty stack, whatever the previous sequence left behind.
    stack_->Clear();
    int n = 0;
    for (const Step& step : sequence.steps) {
      const std::string where = std::string(sequence.name) + ", step " + std::to_string(++n);
      int result = 0;
      switch (step.op) {
        case kChange: result = stack_->ChangeSection(step.name); break;
        case kEnter: stack_->EnterSubsection(step.name, step.indent); break;
        case kChangeSub: result = stack_->ChangeSubsection(step.name); break;
        case kExit: result = stack_->ExitSubsection(); break;
        case kClear: stack_->Clear(); break;
        // An empty optional becomes -1 so that it can be compared with the int in Step. For
        // example, ExitWhile on a name that is not on top answers none, and the step expects -1.
        case kExitWhile: result = stack_->ExitWhile(step.name).value_or(-1); break;
        case kExitThrough: result = stack_->ExitThrough(step.name).value_or(-1); break;
        case kSave: stack_->SaveCopy(step.indent); break;
        case kRestore: result = stack_->RestoreCopy().value_or(-1); break;
        case kDrop: stack_->DropCopy(); break;
      }
      EXPECT_EQ(result, step.result) << where;
      EXPECT_EQ(stack_->Depth(), step.depth) << where;
      // Names are compared first so that a mismatch prints readable names. The pointer checks
      // below then catch a different section that has the same name.
      EXPECT_EQ(Describe(stack_->TopSection()), Describe(Section(step.top))) << where;
      EXPECT_EQ(Describe(stack_->BaseSection()), Describe(Section(step.base))) << where;
      EXPECT_EQ(stack_->TopSection(), Section(step.top)) << where;
      EXPECT_EQ(stack_->BaseSection(), Section(step.base)) << where;
    }
  }

  // nullptr maps straight to no section; any other name is resolved through FindSection.
  tBeautifierRuleBlock* Section(const char16_t* name) const { return name ? ruleSet_->FindSection(name) : nullptr; }

  std::unique_ptr<tBeautifierFile> ruleSet_;
  // Declared after ruleSet_, so it is destroyed first, while the block list it was built on still
  // exists.
  std::unique_ptr<tSectionStack> stack_;
};

TEST_F(SectionStack, Sequences) {
  // Traced through the second sequence: EnterSubsection on an empty stack makes Begin the base
  // with indent 6, and the ChangeSection that follows answers that 6 and leaves only Case at depth
  // 1. In the third sequence, ChangeSection from depth 3 answers 0, the bottom Begin entry's
  // indent, not the 2 or 4 of the entries above it.
  const Sequence sequences[] = {
      {"enter, change and exit a subsection",
       {{kClear, nullptr, 0, 0, 0, nullptr, nullptr},
        {kChange, u"begin", 0, 0, 1, nullptr, u"Begin"},
        {kEnter, u"Case", 4, 0, 2, u"Case", u"Begin"},
        {kChangeSub, u"Else", 0, 4, 2, u"Else", u"Begin"},
        {kExit, nullptr, 0, 4, 1, nullptr, u"Begin"},
        {kChangeSub, u"Case", 0, 0, 2, u"Case", u"Begin"}}},
      {"entered on an empty stack, a section becomes the base",
       {{kEnter, u"Begin", 6, 0, 1, nullptr, u"Begin"}, {kChange, u"Case", 0, 6, 1, nullptr, u"Case"}}},
      {"change section from depth 3 keeps only the bottom entry's indent",
       {{kChange, u"Begin", 0, 0, 1, nullptr, u"Begin"},
        {kEnter, u"Case", 2, 0, 2, u"Case", u"Begin"},
        {kEnter, u"Else", 4, 0, 3, u"Else", u"Begin"},
        {kChange, u"Else", 0, 0, 1, nullptr, u"Else"}}},
      {"a name that no section has still pushes an entry",
       {{kEnter, u"Case", 3, 0, 1, nullptr, u"Case"},
        {kChange, u"Nowhere", 0, 3, 1, nullptr, nullptr},
        {kExit, nullptr, 0, 3, 0, nullptr, nullptr}}},
      {"an empty name finds no section",
       {{kChangeSub, u"", 0, 0, 1, nullptr, nullptr}, {kChangeSub, u"Else", 0, 0, 2, u"Else", nullptr}}},
      {"the global section can be the base section too",
       {{kChange, u"GLOBAL", 0, 0, 1, nullptr, u"Global"}}},
      {"change subsection on an empty stack makes the base section",
       {{kChangeSub, u"Case", 0, 0, 1, nullptr, u"Case"},
        {kChangeSub, u"Else", 0, 0, 2, u"Else", u"Case"},
        {kEnter, u"Begin", 8, 0, 3, u"Begin", u"Case"},
        {kChangeSub, u"Case", 0, 8, 3, u"Case", u"Case"},
        {kExit, nullptr, 0, 8, 2, u"Else", u"Case"},
        {kClear, nullptr, 0, 0, 0, nullptr, nullptr}}},
  };
  // One test runs all the sequences, and Run clears the stack between them.
  for (const Sequence& sequence : sequences) Run(sequence);
}

TEST_F(SectionStack, ExitsUpToASectionAndCopiesOfTheStack) {
  // With Begin(0), Else(2), Case(4) and Case(6) on the stack, ExitWhile("case") pops both Case
  // entries and answers 4, the lower entry's indent. ExitWhile on a name that is not on top, or on
  // an empty stack, answers -1 and pops nothing. ExitThrough("Else") on Begin, Case, Else(4),
  // Case(6) pops Case and Else, answers 4 and leaves depth 2.
  const Sequence sequences[] = {
      {"exit while leaves the run of entries of one section on top",
       {{kChange, u"Begin", 0, 0, 1, nullptr, u"Begin"},
        {kEnter, u"Else", 2, 0, 2, u"Else", u"Begin"},
        {kEnter, u"Case", 4, 0, 3, u"Case", u"Begin"},
        {kEnter, u"Case", 6, 0, 4, u"Case", u"Begin"},
        {kExitWhile, u"Else", 0, -1, 4, u"Case", u"Begin"},
        {kExitWhile, u"case", 0, 4, 2, u"Else", u"Begin"},
        {kExitWhile, u"Else", 0, 2, 1, nullptr, u"Begin"},
        {kExitWhile, u"Begin", 0, 0, 0, nullptr, nullptr},
        {kExitWhile, u"Begin", 0, -1, 0, nullptr, nullptr}}},
      {"exit through leaves up to and including the nearest entry of the section",
       {{kChange, u"Begin", 0, 0, 1, nullptr, u"Begin"},
        {kEnter, u"Case", 2, 0, 2, u"Case", u"Begin"},
        {kEnter, u"Else", 4, 0, 3, u"Else", u"Begin"},
        {kEnter, u"Case", 6, 0, 4, u"Case", u"Begin"},
        {kExitThrough, u"Nowhere", 0, -1, 4, u"Case", u"Begin"},
        {kExitThrough, u"Else", 0, 4, 2, u"Case", u"Begin"},
        {kExitThrough, u"Else", 0, -1, 2, u"Case", u"Begin"},
        {kExitThrough, u"Begin", 0, 0, 0, nullptr, nullptr}}},
      {"a copy restored stays kept until dropped; copies nest",
       {{kRestore, nullptr, 0, -1, 0, nullptr, nullptr},
        {kChange, u"Begin", 0, 0, 1, nullptr, u"Begin"},
        {kSave, nullptr, 2, 0, 1, nullptr, u"Begin"},
        {kEnter, u"Case", 2, 0, 2, u"Case", u"Begin"},
        {kRestore, nullptr, 0, 2, 1, nullptr, u"Begin"},
        {kEnter, u"Else", 2, 0, 2, u"Else", u"Begin"},
        {kSave, nullptr, 4, 0, 2, u"Else", u"Begin"},
        {kEnter, u"Case", 4, 0, 3, u"Case", u"Begin"},
        {kRestore, nullptr, 0, 4, 2, u"Else", u"Begin"},
        {kDrop, nullptr, 0, 0, 2, u"Else", u"Begin"},
        {kExit, nullptr, 0, 2, 1, nullptr, u"Begin"},
        {kRestore, nullptr, 0, 2, 1, nullptr, u"Begin"},
        {kDrop, nullptr, 0, 0, 1, nullptr, u"Begin"},
        {kDrop, nullptr, 0, 0, 1, nullptr, u"Begin"},
        {kRestore, nullptr, 0, -1, 1, nullptr, u"Begin"}}},
  };
  // In the copy sequence, RestoreCopy after SaveCopy(2) at depth 1 and an Enter to depth 2 brings
  // the stack back to depth 1 and answers 2. A copy saved later at depth 2 nests inside the first
  // one. After DropCopy removes the inner copy, the outer one still answers 2; a second DropCopy
  // with no copy left changes nothing, and the next RestoreCopy answers -1.
  for (const Sequence& sequence : sequences) Run(sequence);
}

// After Begin and Case(5), two exits answer 5 and 0 and empty the stack. The third exit throws, so
// results keeps only the first two answers and depth stays 0.
TEST_F(SectionStack, LeavingMoreLevelsThanThereAreRaisesTheIndexError) {
  stack_->ChangeSection(u"Begin");
  stack_->EnterSubsection(u"Case", 5);
  // An exit with parm 3, as the driver carries it out: the levels that exist are left first.
  std::vector<int> results;
  try {
    // ExitSubsection is called one level at a time, so the levels that exist are left before the
    // error is raised.
    for (int level = 0; level < 3; ++level) results.push_back(stack_->ExitSubsection());
    ADD_FAILURE() << "no error";
  } catch (const TalvexError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }
  EXPECT_EQ(results, (std::vector<int>{5, 0}));
  EXPECT_EQ(stack_->Depth(), 0);
}

// ReplaceTop keeps the indent of the entry it replaces. PushSection stores 7 with Else, ReplaceTop
// to Begin answers 7, and popping Begin still gives SavedIndent 7.
TEST_F(SectionStack, PushPopAndReplaceTop) {
  tSectionStack& sections = *stack_;
  EXPECT_EQ(sections.ReplaceTop(u"Case"), 0);  // an empty stack: a push with 0
  EXPECT_EQ(stack_->BaseSection(), ruleSet_->FindSection(u"Case"));
  EXPECT_EQ(sections.PushSection(u"else", 7).Section(), ruleSet_->FindSection(u"Else"));
  EXPECT_EQ(sections.ReplaceTop(u"Begin"), 7);
  EXPECT_EQ(stack_->TopSection(), ruleSet_->FindSection(u"Begin"));
  // The popped block is held by value, so its section can still be read after the pop.
  const tBeautifierPushBlock top = sections.PopSection();
  EXPECT_EQ(top.Section(), ruleSet_->FindSection(u"Begin"));
  EXPECT_EQ(top.SavedIndent, 7);
  sections.PopSection();
  EXPECT_EQ(stack_->BaseSection(), nullptr);
  // A pop on an empty stack raises the same index error as an exit past the bottom.
  try {
    sections.PopSection();
    ADD_FAILURE() << "no error";
  } catch (const TalvexError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }
}

}  // namespace
