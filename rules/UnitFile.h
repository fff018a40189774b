// UnitFile: the rule set (one rule file in memory), its sections and rules, the section stack
// that the section actions drive, and the configuration file that names the rule file.
//
// Every object of the rule set except the stack entries is a property (persistence/ZolFile.h),
// so the whole rule set is read and written as one property file:
//
//   tBeautifierFile "Beautifier File"                     the rule set
//     tBeautifierRuleBlockArray "Rule Blocks"             sections; item 0 is the global section
//       tBeautifierRuleBlock "Item"( n )                  Name, Unit Indent, Include Section,
//                                                         Then Section (references, written only
//                                                         when set), Rules
//         tBeautifierRuleList "Rules"
//           tBeautifierRule "Item"( n )                   Rule Type, Rule Value, Rule Action,
//                                                         Rule Action Parm, Stop if successful,
//                                                         Rule Block (a reference to a section),
//                                                         then the optional second-edition fields
//     tMemoProperty "Capitalisation", tMemoProperty "Comments"
//     tRuleLanguage "Rule Language"                       1 (no line) or 2
//
// The second edition of the rule language (docs/rule-file-format.md, "The rule file") adds
// properties that are written only when set: a rule file that uses none of them is read and
// written exactly as before, and a program that does not know them refuses such a file.
//
// The rule editor works with one rule set at a time, the current rule set (CurrentRuleSet). The
// configuration (tBeautifierCfgFile) creates it and opens the rule file into it whenever its
// "Rule File" value is set. Sections and rules are owned by their arrays; a rule's section
// reference and the entries of a run's section stack (tSectionStack) own nothing. A run only
// reads its rule set, so several runs may share one.
//
// The apply-rules driver reads rules for every token: the getters it uses (GetRuleType,
// GetAction, GetParm, GetStop, Matches, RuleTypes, HasConditions and the condition getters)
// answer from values that the rule keeps up
// to date whenever one of its properties changes, with the same results and the same errors as
// reading the properties afresh.
// Implemented in UnitFileRuleSet.cpp, UnitFileSection.cpp, UnitFileRule.cpp, UnitFileStack.cpp
// and UnitFileCfg.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "persistence/ZolFile.h"
#include "platform/Strings.h"
#include "rules/RuleMatch.h"
#include "tokenizer/UnitSplitString.h"

/// What a rule does to the token it matches. One byte; the values are fixed (rule files store
/// their identifiers).
enum tRuleActionType : uint8_t {
  ra_None = 0,
  ra_Space_Before = 1,  ///< ra_Space_Before to ra_Tabstop_After take the parm as argument
  ra_Space_After = 2,
  ra_Line_Before = 3,
  ra_Line_After = 4,
  ra_Change_Indent_Before = 5,
  ra_Change_Indent_After = 6,
  ra_New_Indent_Before = 7,
  ra_New_Indent_After = 8,
  ra_Tabstop_Before = 9,
  ra_Tabstop_After = 10,
  ra_Change_Section = 11,     ///< these three name a section through "Rule Block"
  ra_Enter_Subsection = 12,
  ra_Change_Subsection = 13,
  ra_Exit_Subsection = 14,    ///< the parm: levels to leave (0 or less counts as 1)
  // The second edition of the rule language.
  ra_Exit_While_Section = 15,    ///< leaves entries while the top one is the "Rule Block" section
  ra_Exit_Through_Section = 16,  ///< leaves entries up to and including that section's nearest
  ra_Save_Sections = 17,         ///< keeps a copy of the stack and the indent
  ra_Restore_Sections = 18,      ///< goes back to the copy kept last
  ra_Drop_Sections = 19,         ///< forgets the copy kept last
  ra_Align_After = 20,           ///< later lines start at the column after the token plus the parm
  ra_Align_End_Before = 21,      ///< ends the alignment begun last
  ra_Join_Before = 22,           ///< the token joins the previous text token's line
  ra_Max_Blank_Lines = 23,       ///< on a line end: at most parm blank lines follow
  ra_Break_Before = 24,          ///< ra_Line_Before, leaving a trailing comment where it is
  ra_Case = 25,                  ///< the parm: 0 list, 1 as written, 2 upper, 3 lower case
};
inline constexpr int kRuleActionTypeCount = 26;

/// The identifiers of the actions, indexed by value: the one table that readers, writers and
/// lists of action names use.
inline constexpr const char16_t* kRuleActionTypeNames[kRuleActionTypeCount] = {
    u"ra_None",           u"ra_Space_Before",         u"ra_Space_After",         u"ra_Line_Before",
    u"ra_Line_After",     u"ra_Change_Indent_Before", u"ra_Change_Indent_After", u"ra_New_Indent_Before",
    u"ra_New_Indent_After", u"ra_Tabstop_Before",     u"ra_Tabstop_After",       u"ra_Change_Section",
    u"ra_Enter_Subsection", u"ra_Change_Subsection",  u"ra_Exit_Subsection",     u"ra_Exit_While_Section",
    u"ra_Exit_Through_Section", u"ra_Save_Sections",  u"ra_Restore_Sections",    u"ra_Drop_Sections",
    u"ra_Align_After",    u"ra_Align_End_Before",     u"ra_Join_Before",         u"ra_Max_Blank_Lines",
    u"ra_Break_Before",   u"ra_Case"};

/// The actions that act on the section stack through the section named by "Rule Block".
constexpr bool IsSectionAction(int action) {
  return (action >= ra_Change_Section && action <= ra_Exit_Through_Section) || action == ra_Restore_Sections;
}
/// The actions that need a section in "Rule Block".
constexpr bool NeedsSection(int action) {
  return action >= ra_Change_Section && action <= ra_Exit_Through_Section && action != ra_Exit_Subsection;
}
/// The actions that put a marker in front of the token (which "Before Comments" can move in
/// front of the comments leading up to it).
constexpr bool PutsMarkerBefore(int action) {
  return action == ra_Change_Indent_Before || action == ra_New_Indent_Before || action == ra_Tabstop_Before ||
         action == ra_Change_Section || (action >= ra_Change_Subsection && action <= ra_Exit_Through_Section) ||
         action == ra_Restore_Sections || action == ra_Align_End_Before;
}

/// Where on its line a token stands, as a rule's "Line Position" asks it.
enum tLinePosition : uint8_t { lp_Any, lp_First, lp_Not_First, lp_Last, lp_Not_Last };
inline constexpr const char16_t* kLinePositionNames[] = {u"lp_Any", u"lp_First", u"lp_Not_First", u"lp_Last",
                                                         u"lp_Not_Last"};

/// Whether the neighbours stand on the token's line, as a rule's "Same Line" asks it.
enum tSameLine : uint8_t { sl_Any, sl_Previous, sl_Next, sl_Both, sl_Not_Previous, sl_Not_Next };
inline constexpr const char16_t* kSameLineNames[] = {u"sl_Any",  u"sl_Previous",     u"sl_Next",
                                                     u"sl_Both", u"sl_Not_Previous", u"sl_Not_Next"};

namespace unitfile_detail {
template <class T, size_t N>
constexpr std::array<tZolEnumMember<T>, N> EnumMembers(const char16_t* const (&names)[N]) {
  std::array<tZolEnumMember<T>, N> members{};
  for (size_t i = 0; i < N; ++i) members[i] = {static_cast<T>(i), names[i]};
  return members;
}
}  // namespace unitfile_detail

template <>
struct tZolEnumInfo<tExpressionType> {
  static constexpr auto Members = unitfile_detail::EnumMembers<tExpressionType>(kExpressionTypeNames);
};

template <>
struct tZolEnumInfo<tRuleActionType> {
  static constexpr auto Members = unitfile_detail::EnumMembers<tRuleActionType>(kRuleActionTypeNames);
};

template <>
struct tZolEnumInfo<tLinePosition> {
  static constexpr auto Members = unitfile_detail::EnumMembers<tLinePosition>(kLinePositionNames);
};

template <>
struct tZolEnumInfo<tSameLine> {
  static constexpr auto Members = unitfile_detail::EnumMembers<tSameLine>(kSameLineNames);
};

/// The rule file the configuration names when it has none of its own.
inline constexpr StringView kDefaultRuleFileName = u"TalvexBeautifier.tvx";

class tBeautifierFile;
class tBeautifierRuleBlock;
class tBeautifierRuleBlockArray;

// ---------------------------------------------------------------------------------------------
/// A rule's token type. Every change records the new type in the RuleTypes of the section that
/// owns the rule (et_None and texts that name no type are not recorded).
class tRuleType : public tZolEnum<tExpressionType> {
 public:
  void Changed(tZolBaseProperty* changedBy) override;

 protected:
  using tZolEnum<tExpressionType>::tZolEnum;
  /// section: the section above the owner, when the owner knows it already.
  tRuleType(StringView name, tZolCompoundProperty* owner, tBeautifierRuleBlock* section)
      : tZolEnum<tExpressionType>(name, owner), section_(section) {}

 private:
  /// The nearest owner that is a section; none when there is none.
  tBeautifierRuleBlock* Section();

  tBeautifierRuleBlock* section_ = nullptr;  // once found: owners never change
};

/// A rule's action.
class tRuleAction : public tZolEnum<tRuleActionType> {
 protected:
  using tZolEnum<tRuleActionType>::tZolEnum;
};

/// A rule's reference to a section of its rule set, written as "Item( n )".
class tBeautifierRuleBlockPointer : public tZolPointer {
 protected:
  using tZolPointer::tZolPointer;
};

/// A property of the second edition of the rule language: written only when it is set (a text
/// that is not empty, TRUE, an enumerator other than the first), so that a rule file that never
/// sets it is written exactly as before.
template <class Base>
class tWrittenWhenSet : public Base {
 public:
  bool IsSet() const {
    if constexpr (std::is_base_of_v<tZolBooleanProperty, Base>)
      return this->GetAsBoolean();
    else if constexpr (std::is_base_of_v<tZolBaseEnumProperty, Base>)
      return !this->GetValue().empty() && this->GetAsInteger() != this->EnumType().Low();
    else
      return !this->GetValue().empty();
  }
  void Write(StringList& lines, bool shortFormat, int indent) override {
    if (IsSet())
      Base::Write(lines, shortFormat, indent);
    else
      this->SetModified(false);
  }

 protected:
  using Base::Base;
};

using tOptionalText = tWrittenWhenSet<tZolTextProperty>;
using tOptionalFlag = tWrittenWhenSet<tZolBooleanProperty>;
using tOptionalTokenType = tWrittenWhenSet<tZolEnum<tExpressionType>>;
using tOptionalLinePosition = tWrittenWhenSet<tZolEnum<tLinePosition>>;
using tOptionalSameLine = tWrittenWhenSet<tZolEnum<tSameLine>>;

/// The rule set's "Rule Language": 1 (every earlier rule file; written as no line) or 2.
class tRuleLanguage : public tZolIntegerProperty {
 public:
  void Clear() override { SetAsInteger(1); }
  void Write(StringList& lines, bool shortFormat, int indent) override;

 protected:
  using tZolIntegerProperty::tZolIntegerProperty;
};

// ---------------------------------------------------------------------------------------------
/// What the section array and the rule lists share. Their items are all of the item class, so
/// GetSection and GetRule need no checks: a line inside the array that names no item is
/// dropped when read (reported as "Unexpected ..."), and items read beyond the array's "Max"
/// line are counted in (reported as a warning). Items are numbered by position when written.
class tBeautifierItemArray : public tZolObjectArray {
 public:
  tZolBaseProperty* CreateNamedChild(const String& name, const String& index, const String& value,
                                     const String& comment, tErrorList* errors) override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;
  void Write(StringList& lines, bool shortFormat, int indent) override;

 protected:
  tBeautifierItemArray(StringView name, tZolItemClass itemClass, tZolCompoundProperty* owner);
  virtual bool IsItem(const tZolBaseProperty& child) const = 0;
  /// The line (from 0) an item was last read from; -1 when none.
  virtual int ItemSourceLine(const tZolBaseProperty& item) const = 0;

 private:
  /// After a read: drops the children that are not items and makes MaxIndex count the items.
  void Settle(tErrorList* errors);

  int* readingLine_ = nullptr;  // the reader's line index while the array reads its body
  tErrorList strays_;           // the lines that named no item, as "Unexpected" messages
};

// ---------------------------------------------------------------------------------------------
/// The bits of a number that a rule keeps as its type or action (SetRuleType, SetAction), and
/// that the driver reads of its action.
inline constexpr int kRuleOrdinalMask = 0x7F;

/// One rule: when a token of its type matches its value, its action is carried out.
class tBeautifierRule : public tZolCompoundProperty {
 public:
  // The children, in the order in which they are written.
  tRuleType* RuleType = nullptr;                      // "Rule Type"
  tZolTextProperty* RuleValue = nullptr;              // "Rule Value": the pattern
  tRuleAction* RuleAction = nullptr;                  // "Rule Action"
  tZolIntegerProperty* RuleActionParm = nullptr;      // "Rule Action Parm"
  tZolBooleanProperty* StopIfSuccessful = nullptr;    // "Stop if successful"
  tBeautifierRuleBlockPointer* RuleBlock = nullptr;   // "Rule Block"
  // The second edition's fields, written only when set.
  tOptionalTokenType* PreviousType = nullptr;         // "Previous Type"
  tOptionalText* PreviousValue = nullptr;             // "Previous Value": patterns, maybe "not "
  tOptionalTokenType* NextType = nullptr;             // "Next Type"
  tOptionalText* NextValue = nullptr;                 // "Next Value"
  tOptionalLinePosition* LinePosition = nullptr;      // "Line Position"
  tOptionalSameLine* SameLine = nullptr;              // "Same Line"
  tOptionalFlag* DispatchAgain = nullptr;             // "Dispatch Again"
  tOptionalFlag* BeforeComments = nullptr;            // "Before Comments"

  /// The ordinal of the token type; -1 when the stored text names no type.
  int GetRuleType() const { return type_; }
  /// Stores the identifier of ordinal (masked to its low 7 bits).
  void SetRuleType(int ordinal);
  String GetRuleTypeText() const;
  const String& GetRuleValue() const { return value_; }
  void SetRuleValue(const String& text);
  /// The ordinal of the action; -1 when the stored text names no action.
  int GetAction() const { return action_; }
  void SetAction(int ordinal);
  String GetActionText() const;
  /// The parm; an empty text reads as 0. Throws the conversion error for a text that is no
  /// integer.
  int GetParm() const { return parmValid_ ? parm_ : ParmFromText(); }
  void SetParm(int parm);
  bool GetStop() const { return stop_; }
  void SetStop(bool stop);
  /// The name of the referenced section; empty when the reference is unset.
  String GetSectionName() const;
  /// Points "Rule Block" at the first section with that name (ignoring case); an empty name or
  /// one that no section has leaves the reference unset.
  void SetSectionByName(const String& name);
  /// Whether a token text matches the rule value. Throws the matcher's error when the match
  /// reaches a malformed backslash.
  bool Matches(StringView text) const { return pattern_.Matches(text); }
  const tCompiledPattern& Pattern() const { return pattern_; }

  /// Whether any condition on the neighbours or the line is set: a rule without one costs the
  /// driver nothing more.
  bool HasConditions() const { return hasConditions_; }
  /// The neighbour's token type a condition asks for; et_None when there is no such condition
  /// (-1 for a text that names no type: the condition never holds).
  int PreviousTypeWanted() const { return previousType_; }
  int NextTypeWanted() const { return nextType_; }
  const tPatternList& PreviousValues() const { return previousValues_; }
  const tPatternList& NextValues() const { return nextValues_; }
  /// lp_Any and sl_Any when unset; -1 for a text that names no enumerator.
  int GetLinePosition() const { return linePosition_; }
  int GetSameLine() const { return sameLine_; }
  bool GetDispatchAgain() const { return dispatchAgain_; }
  bool GetBeforeComments() const { return beforeComments_; }

  /// Copies type, value, action, parm, stop flag, the very section source refers to, and the
  /// second edition's fields.
  void CopyRule(const tBeautifierRule& source);
  /// The rule set that owns the rule; none for a rule outside one.
  tBeautifierFile* RuleSet() const;
  /// The line (from 0) of the rule's "Object Item" header in the file it was last read from;
  /// -1 when it was not read from a file.
  int SourceLine() const { return sourceLine_; }

  /// The defaults: type et_None, empty value, action ra_None, parm 0, no section, stop TRUE.
  void Clear() override;
  void Changed(tZolBaseProperty* changedBy) override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;

 protected:
  tBeautifierRule(StringView name, tZolCompoundProperty* owner);

 private:
  /// Takes the new value of the child that changed (every child when changedBy is another).
  void Refresh(const tZolBaseProperty* changedBy);
  bool IsSecondEditionField(const tZolBaseProperty* property) const;
  void RefreshSecondEdition(const tZolBaseProperty* only);
  int ParmFromText() const;

  tBeautifierRuleBlockArray* sections_ = nullptr;  // where "Rule Block" finds its sections
  int type_ = -1;
  int action_ = -1;
  int parm_ = 0;
  bool parmValid_ = true;
  bool stop_ = false;
  String value_;
  tCompiledPattern pattern_{StringView()};  // always that of value_
  int sourceLine_ = -1;
  int previousType_ = 0;
  int nextType_ = 0;
  int linePosition_ = lp_Any;
  int sameLine_ = sl_Any;
  tPatternList previousValues_;
  tPatternList nextValues_;
  bool dispatchAgain_ = false;
  bool beforeComments_ = false;
  bool hasConditions_ = false;
};

/// The rules of one section, in the order in which they are tried.
class tBeautifierRuleList : public tBeautifierItemArray {
 public:
  /// The section array above the list, where its rules find the sections they refer to; none
  /// for a list outside one.
  tBeautifierRuleBlockArray* Sections() const { return sections_; }
  /// The section above the list; none for a list outside one.
  tBeautifierRuleBlock* Section() const { return section_; }
  int RuleCount() const { return ChildCount(); }
  /// The rule at index; an index outside the list is the list error.
  tBeautifierRule& GetRule(int index) const { return static_cast<tBeautifierRule&>(*Child(index)); }
  /// A new rule at index (appended for -1) with a copy of rule.
  tBeautifierRule& InsertCopy(const tBeautifierRule& rule, int index);

 protected:
  tBeautifierRuleList(StringView name, tZolCompoundProperty* owner);
  bool IsItem(const tZolBaseProperty& child) const override;
  int ItemSourceLine(const tZolBaseProperty& item) const override;

 private:
  tBeautifierRuleBlockArray* sections_ = nullptr;
  tBeautifierRuleBlock* section_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
/// One section: a name, a unit indent, the sections whose rules it takes in, and its rules.
class tBeautifierRuleBlock : public tZolCompoundProperty {
 public:
  tZolTextProperty* SectionName = nullptr;   // "Name"
  tZolIntegerProperty* UnitIndent = nullptr; // "Unit Indent": 0 = the global section's applies
  /// "Include Section" (second edition, written only when set): the section whose rules come
  /// first, as if written at the head of this section's own.
  tBeautifierRuleBlockPointer* IncludeSection = nullptr;
  /// "Then Section" (second edition, written only when set): the section whose rules come
  /// after this section's own, as if written at their end.
  tBeautifierRuleBlockPointer* ThenSection = nullptr;
  tBeautifierRuleList* Rules = nullptr;      // "Rules"

  const String& GetName() const { return name_; }
  void SetName(const String& name);
  /// Throws the conversion error for a stored text that is no integer.
  int GetUnitIndent() const { return UnitIndent->GetAsInteger(); }
  void SetUnitIndent(int indent);
  /// The own unit indent when it is not 0, else the global section's (which may be 0 too).
  int EffectiveUnitIndent() const;
  /// The token types of the section's rules, bit n for type n. Only ever grows, so it may
  /// also hold types that no rule has any more.
  uint16_t RuleTypes() const { return ruleTypes_; }
  bool HasRuleType(int type) const {
    return type >= 0 && type < kExpressionTypeSlots && (ruleTypes_ >> type & 1u) != 0;
  }
  /// The section named by "Include Section"; none when it is unset or names no section.
  tBeautifierRuleBlock* IncludedSection() const;
  /// Points "Include Section" at section; nullptr unsets it.
  void SetIncludedSection(tBeautifierRuleBlock* section);
  /// The sections whose rules this one takes in, nearest first, following "Include Section"
  /// from one to the next. Ends at a reference that names no section and before a section met
  /// already; `cycle` tells whether the chain comes back to this very section.
  std::vector<const tBeautifierRuleBlock*> IncludeChain(bool* cycle = nullptr) const;
  /// The section named by "Then Section"; none when it is unset or names no section.
  tBeautifierRuleBlock* ThenSectionTarget() const;
  /// Points "Then Section" at section; nullptr unsets it.
  void SetThenSection(tBeautifierRuleBlock* section);
  /// The sections whose rules this one takes in through "Include Section" and "Then Section",
  /// from one to the next, each once and not this one: found depth first, the included section
  /// before the one that follows. `cycle` tells whether a way through them comes back to this
  /// very section; `way` then holds the sections on it, in order.
  std::vector<const tBeautifierRuleBlock*> TakenIn(bool* cycle = nullptr,
                                                   std::vector<const tBeautifierRuleBlock*>* way = nullptr) const;
  /// The rule set that owns the section.
  tBeautifierFile* RuleSet() const;
  /// The line (from 0) of the section's header in the file it was last read from; -1 if none.
  int SourceLine() const { return sourceLine_; }

  void Clear() override;
  void Changed(tZolBaseProperty* changedBy) override;
  bool Read(const StringList& lines, int& lineIndex, tErrorList* errors) override;

 protected:
  tBeautifierRuleBlock(StringView name, tZolCompoundProperty* owner);

 private:
  friend class tRuleType;
  void AddRuleType(int type);

  tBeautifierRuleBlockArray* sections_ = nullptr;  // the array the section belongs to
  String name_;
  uint16_t ruleTypes_ = 0;
  int sourceLine_ = -1;
};

/// One entry of the section stack: the section pushed, and the indent to go back to when the
/// entry is left or replaced.
template <class SectionT>
class tBasicPushBlock {
 public:
  tBasicPushBlock(const SectionT* section, int savedIndent) : SavedIndent(savedIndent), section_(section) {}
  /// None when no section had the name pushed.
  const SectionT* Section() const { return section_; }
  int SavedIndent = 0;

 private:
  const SectionT* section_;
};
using tBeautifierPushBlock = tBasicPushBlock<tBeautifierRuleBlock>;

/// The sections of a rule set.
class tBeautifierRuleBlockArray : public tBeautifierItemArray {
 public:
  int SectionCount() const { return ChildCount(); }
  /// The section at index (0 is the global section); outside the array, the list error.
  tBeautifierRuleBlock& GetSection(int index) const {
    return static_cast<tBeautifierRuleBlock&>(*Child(index));
  }
  /// The first section whose name equals name ignoring case; none when there is none.
  tBeautifierRuleBlock* FindSection(StringView name) const;
  /// list := "<New>" (withNew only), then the names of sections 1 to the last.
  void GetSectionNames(StringList& list, bool withNew) const;
  /// One section remains (or is made): "Global" with unit indent 2, its rules cleared.
  void Clear() override;

 protected:
  tBeautifierRuleBlockArray(StringView name, tZolCompoundProperty* owner);
  bool IsItem(const tZolBaseProperty& child) const override;
  int ItemSourceLine(const tZolBaseProperty& item) const override;
};

/// The section stack that the section actions drive during a run: the sections entered, each
/// with the indent to go back to. A run owns its stack, which starts empty; the sections stay
/// the rule set's, which no run changes. Sections are found by name in a rule set's section
/// array (tSectionStack) or in a rule table (tRuleTable), whichever FindSection answers.
template <class SectionsT, class SectionT>
class tBasicSectionStack {
 public:
  using tPushBlock = tBasicPushBlock<SectionT>;
  explicit tBasicSectionStack(const SectionsT& sections) : sections_(&sections) {}

  /// Pushes an entry for FindSection(name); the first entry's section becomes the base section.
  /// Each operation that takes a name also takes the section FindSection found for it.
  const tPushBlock& PushSection(const String& name, int savedIndent) {
    return PushSection(sections_->FindSection(name), savedIndent);
  }
  const tPushBlock& PushSection(const SectionT* section, int savedIndent);
  /// Takes the top entry off. Throws "List index out of bounds (-1)" on an empty stack.
  tPushBlock PopSection();
  /// Replaces the top entry (if any) by one for name, passing its saved indent on; answers it
  /// (0 on an empty stack).
  int ReplaceTop(const String& name) { return ReplaceTop(sections_->FindSection(name)); }
  int ReplaceTop(const SectionT* section);
  /// Leaves every entry but the bottom one and replaces that: answers its saved indent.
  int ChangeSection(const String& name) { return ChangeSection(sections_->FindSection(name)); }
  int ChangeSection(const SectionT* section);
  /// Pushes name with the current indent.
  void EnterSubsection(const String& name, int indent) { EnterSubsection(sections_->FindSection(name), indent); }
  void EnterSubsection(const SectionT* section, int indent) { PushSection(section, indent); }
  /// Replaces the top entry at depth 2 or more (answering its saved indent); else pushes name
  /// with 0 and answers 0.
  int ChangeSubsection(const String& name) { return ChangeSubsection(sections_->FindSection(name)); }
  int ChangeSubsection(const SectionT* section);
  /// Leaves the top entry: answers its saved indent. Throws on an empty stack, like PopSection.
  int ExitSubsection();
  /// Leaves entries while the top one's section is FindSection(name): answers the saved indent
  /// of the last one left, or nothing when the top is another section (or the stack is empty).
  std::optional<int> ExitWhile(const String& name) { return ExitWhile(sections_->FindSection(name)); }
  std::optional<int> ExitWhile(const SectionT* section);
  /// Leaves entries up to and including the nearest one whose section is FindSection(name):
  /// answers its saved indent, or nothing (leaving no entry) when no entry has that section.
  std::optional<int> ExitThrough(const String& name) { return ExitThrough(sections_->FindSection(name)); }
  std::optional<int> ExitThrough(const SectionT* section);
  /// Keeps a copy of the stack and the indent; copies nest.
  void SaveCopy(int indent);
  /// Goes back to the copy kept last, which stays kept: answers its indent, or nothing when no
  /// copy is kept.
  std::optional<int> RestoreCopy();
  /// Forgets the copy kept last, if any.
  void DropCopy();
  void Clear() {
    stack_.clear();
    copies_.clear();
  }
  /// The top entry's section at depth 2 or more; none otherwise.
  const SectionT* TopSection() const {
    return stack_.size() >= 2 ? stack_.back().Section() : nullptr;
  }
  /// The bottom entry's section; none on an empty stack.
  const SectionT* BaseSection() const { return stack_.empty() ? nullptr : stack_.front().Section(); }
  int Depth() const { return static_cast<int>(stack_.size()); }

 private:
  struct tCopy {
    std::vector<tPushBlock> stack;
    int indent = 0;
  };

  const SectionsT* sections_;
  std::vector<tPushBlock> stack_;  // bottom first
  std::vector<tCopy> copies_;      // kept last at the back
};
using tSectionStack = tBasicSectionStack<tBeautifierRuleBlockArray, tBeautifierRuleBlock>;

// ---------------------------------------------------------------------------------------------
/// The rule set: the root of a rule file.
class tBeautifierFile : public tZolFileProperty {
 public:
  tBeautifierRuleBlockArray* RuleBlocks;  // "Rule Blocks"
  tMemoProperty* Capitalisation;          // "Capitalisation": one word per line
  tMemoProperty* Comments;                // "Comments": the user's notes
  tRuleLanguage* RuleLanguage;            // "Rule Language": 1 or 2

  /// Whether the rule set asks for the second edition's spacing, capitalisation order and line
  /// ends ("Rule Language = 2").
  bool SecondEdition() const { return RuleLanguage->GetValue() == u"2"; }
  tBeautifierRuleBlock& GetSection(int index) const { return RuleBlocks->GetSection(index); }
  tBeautifierRuleBlock& GlobalSection() const { return RuleBlocks->GetSection(0); }
  tBeautifierRuleBlock* FindSection(StringView name) const { return RuleBlocks->FindSection(name); }

 protected:
  explicit tBeautifierFile(StringView name = u"Beautifier File", tZolCompoundProperty* owner = nullptr);
};

/// The current rule set; none until the configuration (or a caller) creates one.
tBeautifierFile* CurrentRuleSet();
/// The current rule set, made with the default content when there is none.
tBeautifierFile& EnsureCurrentRuleSet();
/// Makes ruleSet the current rule set, freeing the one before; nullptr just frees it.
void SetCurrentRuleSet(std::unique_ptr<tBeautifierFile> ruleSet);

// ---------------------------------------------------------------------------------------------
/// The configuration's "Rule File" value. Setting it opens the current rule set (creating it
/// first when there is none) from that path, every time, also when the text is unchanged; a
/// bare file name is taken in the configuration file's folder.
class tBeautifierFileName : public tZolTextProperty {
 public:
  void SetValue(const String& text) override;
  /// The path the text stands for: a bare file name joined to the configuration's folder.
  String ResolvedPath(const String& text) const;
  /// Asked with the path before the rule set is opened from it; answering false leaves the rule
  /// set as it is (the text is kept all the same). The rule editor refuses damaged files so.
  tZolEvent<std::function<bool(const String& path)>> OnBeforeOpen;

 protected:
  using tZolTextProperty::tZolTextProperty;
};

/// The configuration: the rule file to use and the rule editor's sample text. Its file is the
/// program's path with ".cfg" unless a location is given.
class tBeautifierCfgFile : public tZolCfgFile {
 public:
  tBeautifierFileName* RuleFile = nullptr;  // "Rule File"
  tMemoProperty* TestFile = nullptr;        // "Test File"
  /// Whether setting "Rule File" opens the current rule set (the editor's way). The command
  /// line only asks which file the configuration names, and loads it itself.
  bool OpensRuleSet = true;

  /// Opens fileName, or the configuration's location when it is empty (a missing file there is
  /// no error). When no file exists at the resulting FileName, "Rule File" becomes the
  /// configuration's folder with "TalvexBeautifier.tvx", which leaves the configuration
  /// modified.
  bool Open(const String& fileName) override;
  /// Where the configuration is read from and saved to when no other name is given.
  const String& Location() const { return location_; }
  /// The folder of FileName (of Location while FileName is empty), with its separator.
  String Folder() const;

 protected:
  explicit tBeautifierCfgFile(String location = tZolCfgFile::DefaultLocation());

 private:
  String location_;
};
