#include "rules/RuleFileCheck.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "persistence/ZolParse.h"
#include "platform/Error.h"
#include "rules/RuleActions.h"
#include "rules/UnitFile.h"

bool tRuleFileProblem::IsWarning() const { return StartsWithText(Message, u"Warning"); }

namespace {

using tProblems = std::vector<tRuleFileProblem>;

/// A rule file read with an error list attached.
struct tLoadedRuleFile {
  std::unique_ptr<tBeautifierFile> RuleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  tErrorList Errors;
  StringList Lines;       // the file's lines, when its header was accepted
  bool Accepted = false;  // the header named a rule file and the body was read
};

void Load(const String& path, tLoadedRuleFile& file) {
  file.RuleSet->SetErrors(&file.Errors);
  file.RuleSet->OnAfterLoad = [&file](tZolFileProperty& ruleSet, bool&, const String&) {
    file.Accepted = true;
    if (ruleSet.LineBuffer()) file.Lines = *ruleSet.LineBuffer();
  };
  file.RuleSet->Open(path);
}

// The reader reports a line index from 0 for the line at fault, except for its "Unexpected"
// records and the missing-size warning, which carry the index of the line after it: counted
// from 1, that is the line at fault (or the last line, at the end of the file).
int LineOfReaderError(const tError& error) {
  const bool next = StartsWithText(error.Message, u"Unexpected") ||
                    StartsWithText(error.Message, u"Warning - array size not specified");
  return std::max(1, next ? error.LineIndex : error.LineIndex + 1);
}

bool OpensBlock(const String& name, String& endText) {
  for (StringView word : {u"Object", u"Memo", u"Array", u"File"}) {
    if (StartsWithText(name, String(word) + u" ")) {
      endText = u"End " + String(word);
      return true;
    }
  }
  return false;
}

// The line (from 0) that last gave property its value inside the block of compound, whose header
// is at headerLine; -1 when no line did. Follows the reader: the block's lines are matched to
// its children, and nested blocks are skipped up to their end lines.
int LineOfChild(const StringList& lines, const tZolCompoundProperty& compound, int headerLine,
                const tZolBaseProperty& property) {
  if (headerLine < 0) return -1;
  StringList ends;  // end texts of the nested blocks open at this line
  int found = -1;
  for (int i = headerLine + 1; i < static_cast<int>(lines.size()); ++i) {
    tParsedLine parts;
    if (!ParseLine(lines[static_cast<size_t>(i)], parts)) continue;
    String endText;
    if (!ends.empty()) {
      if (SameText(parts.Name, ends.back()))
        ends.pop_back();
      else if (!SameText(ends.back(), u"End Memo") && OpensBlock(parts.Name, endText))
        ends.push_back(endText);
      continue;
    }
    if (SameText(parts.Name, compound.EndText())) break;
    const tZolBaseProperty* child = nullptr;
    for (int c = 0; c < compound.ChildCount() && !child; ++c)
      if (compound.Child(c)->MatchesName(parts.Name, parts.Index)) child = compound.Child(c);
    if (child == &property) found = i;
    if (child && !child->EndText().empty())
      ends.push_back(child->EndText());
    else if (!child && OpensBlock(parts.Name, endText))
      ends.push_back(endText);
  }
  return found;
}

constexpr int64_t kLayoutLimit = tSplitList::kLayoutLimit;

bool BeyondLayout(int64_t value) { return value > kLayoutLimit || value < -kLayoutLimit; }

String LayoutLimitText() { return u"the layout limit of " + IntToStr(tSplitList::kLayoutLimit); }

// The actions that read the parm: the layout actions take it as a count or a value, the exit
// takes it as the levels to leave, ra_Case as the form. The others ignore it.
bool UsesParm(int action) {
  return (action >= ra_Space_Before && action <= ra_Tabstop_After) || action == ra_Exit_Subsection ||
         action == ra_Align_After || (action >= ra_Join_Before && action <= ra_Case);
}

// The actions whose indent is parm times the section's unit indent.
bool MultipliesParm(int action) { return action >= ra_Change_Indent_Before && action <= ra_New_Indent_After; }

// What a run would reject or do otherwise than the file says is an error; what it reads in a
// way the writer may not have meant is a warning.
class tTreeChecker {
 public:
  tTreeChecker(const StringList& lines, tProblems& problems) : lines_(lines), problems_(problems) {}

  /// The sections that take in each section's rules ("Include Section", "Then Section", through
  /// chains too):
  /// their unit indents are those the rules' indent actions count in there.
  void FindIncluders(const tBeautifierRuleBlockArray& sections) {
    for (int s = 0; s < sections.SectionCount(); ++s) {
      const tBeautifierRuleBlock& section = sections.GetSection(s);
      for (const tBeautifierRuleBlock* included : section.TakenIn()) includers_[included].push_back(&section);
    }
  }

  void CheckSection(const tBeautifierRuleBlock& section) {
    try {
      const int indent = section.GetUnitIndent();
      if (section.UnitIndent->GetValue().empty())
        Add(section, section.SourceLine(), *section.UnitIndent, u"Warning - Unit Indent is empty: it reads as 0");
      if (BeyondLayout(indent))
        Add(section, section.SourceLine(), *section.UnitIndent,
            u"Unit Indent " + IntToStr(indent) + u" is beyond " + LayoutLimitText());
    } catch (const TalvexError& e) {
      Add(section, section.SourceLine(), *section.UnitIndent, u"Unit Indent: " + e.Message());
    }
    CheckInclude(section);
    for (int r = 0; r < section.Rules->RuleCount(); ++r) CheckRule(section.Rules->GetRule(r), section);
  }

 private:
  // "Include Section" and "Then Section" must name a section, and no way through them may come
  // back to the section.
  void CheckInclude(const tBeautifierRuleBlock& section) {
    bool missing = false;
    for (const tBeautifierRuleBlockPointer* property : {section.IncludeSection, section.ThenSection}) {
      const String reference = property->GetValue();
      if (reference.empty() || property->Target()) continue;
      Add(section, section.SourceLine(), *property, property->Name() + u" \"" + reference + u"\" names no section");
      missing = true;
    }
    if (missing) return;
    bool cycle = false;
    std::vector<const tBeautifierRuleBlock*> way;
    section.TakenIn(&cycle, &way);
    if (!cycle) return;
    // Reported at the property the way starts with.
    const bool throughInclude = way.empty() ? section.IncludedSection() == &section
                                            : section.IncludedSection() == way.front();
    const tBeautifierRuleBlockPointer& property = throughInclude ? *section.IncludeSection : *section.ThenSection;
    String message = property.Name() + u" \"" + property.GetValue() + u"\": section \"" + section.GetName() +
                     (throughInclude && IncludesOnly(section, way) ? u"\" includes itself" : u"\" takes itself in");
    for (size_t i = 0; i < way.size(); ++i)
      message += (i == 0 ? u" through \"" : u", \"") + way[i]->GetName() + u"\"";
    Add(section, section.SourceLine(), property, message);
  }

  // Whether each step of the way from section round to it again is an "Include Section".
  static bool IncludesOnly(const tBeautifierRuleBlock& section, const std::vector<const tBeautifierRuleBlock*>& way) {
    const tBeautifierRuleBlock* from = &section;
    for (const tBeautifierRuleBlock* next : way) {
      if (from->IncludedSection() != next) return false;
      from = next;
    }
    return from->IncludedSection() == &section;
  }

  void CheckRule(const tBeautifierRule& rule, const tBeautifierRuleBlock& section) {
    const int header = rule.SourceLine();
    const String value = rule.GetRuleValue();
    for (const String& message : RuleValueEscapeProblems(value))
      Add(rule, header, *rule.RuleValue, u"Rule Value \"" + value + u"\": " + message);
    if (rule.GetRuleType() < 0)
      Add(rule, header, *rule.RuleType, u"Rule Type \"" + rule.RuleType->GetValue() + u"\" names no token type");
    if (rule.GetAction() < 0)
      Add(rule, header, *rule.RuleAction, u"Rule Action \"" + rule.RuleAction->GetValue() + u"\" names no action");
    CheckParm(rule, section);
    const String reference = rule.RuleBlock->GetValue();
    if (!reference.empty() && !rule.RuleBlock->Target())
      Add(rule, header, *rule.RuleBlock, u"Rule Block \"" + reference + u"\" names no section");
    CheckConditions(rule);
    CheckSecondEditionAction(rule);
  }

  void CheckParm(const tBeautifierRule& rule, const tBeautifierRuleBlock& section) {
    const int header = rule.SourceLine();
    const tZolBaseProperty& parmProperty = *rule.RuleActionParm;
    int parm = 0;
    try {
      parm = rule.GetParm();
    } catch (const TalvexError& e) {
      Add(rule, header, parmProperty, u"Rule Action Parm: " + e.Message());
      return;
    }
    const int action = rule.GetAction();
    if (!UsesParm(action)) return;
    if (parmProperty.GetValue().empty()) {
      Add(rule, header, parmProperty, u"Warning - Rule Action Parm is empty: it reads as 0");
      return;
    }
    if (BeyondLayout(parm)) {
      Add(rule, header, parmProperty, u"Rule Action Parm " + IntToStr(parm) + u" is beyond " + LayoutLimitText());
      return;
    }
    if (!MultipliesParm(action)) return;
    // The unit of the rule's own section, and of every section that takes the rule in.
    std::vector<const tBeautifierRuleBlock*> counting = {&section};
    if (const auto found = includers_.find(&section); found != includers_.end())
      counting.insert(counting.end(), found->second.begin(), found->second.end());
    for (const tBeautifierRuleBlock* in : counting) {
      int unit = 0;
      try {
        unit = in->EffectiveUnitIndent();
      } catch (const TalvexError&) {
        continue;  // told at the unit indent
      }
      const int64_t columns = int64_t{parm} * unit;
      if (BeyondLayout(unit) || !BeyondLayout(columns)) continue;
      Add(rule, header, parmProperty,
          u"Rule Action Parm " + IntToStr(parm) + u" times the Unit Indent " + IntToStr(unit) +
              (in == &section ? String() : u" of section \"" + in->GetName() + u"\", which includes it,") + u" is " +
              IntToStr(columns) + u" columns, beyond " + LayoutLimitText());
      return;
    }
  }

  // The second edition's conditions: names of enumerators, and the escapes of each pattern.
  void CheckConditions(const tBeautifierRule& rule) {
    CheckNeighbourType(rule, *rule.PreviousType, u"Previous Type");
    CheckNeighbourType(rule, *rule.NextType, u"Next Type");
    CheckValues(rule, *rule.PreviousValue, u"Previous Value");
    CheckValues(rule, *rule.NextValue, u"Next Value");
    if (rule.GetLinePosition() < 0)
      Add(rule, rule.SourceLine(), *rule.LinePosition,
          u"Line Position \"" + rule.LinePosition->GetValue() + u"\" names no line position");
    if (rule.GetSameLine() < 0)
      Add(rule, rule.SourceLine(), *rule.SameLine,
          u"Same Line \"" + rule.SameLine->GetValue() + u"\" names no same-line condition");
  }

  void CheckNeighbourType(const tBeautifierRule& rule, const tZolBaseEnumProperty& field, const String& name) {
    if (field.GetValue().empty()) return;
    const int type = field.GetAsInteger();
    if (type < 0)
      Add(rule, rule.SourceLine(), field, name + u" \"" + field.GetValue() + u"\" names no token type");
    else if (type != et_None && !IsTextTokenType(type))
      Add(rule, rule.SourceLine(), field,
          u"Warning - " + name + u" \"" + field.GetValue() + u"\" is no text token: the condition never holds");
  }

  void CheckValues(const tBeautifierRule& rule, const tZolTextProperty& field, const String& name) {
    bool negated = false;
    const String value = field.GetValue();
    for (StringView pattern : tPatternList::Alternatives(value, negated))
      for (const String& message : RuleValueEscapeProblems(pattern))
        Add(rule, rule.SourceLine(), field, name + u" \"" + String(pattern) + u"\": " + message);
  }

  void CheckSecondEditionAction(const tBeautifierRule& rule) {
    const int action = rule.GetAction();
    const String actionName = rule.RuleAction->GetValue();
    if ((action == ra_Exit_While_Section || action == ra_Exit_Through_Section) && rule.RuleBlock->GetValue().empty())
      Add(rule, rule.SourceLine(), *rule.RuleAction, actionName + u" needs a section in Rule Block");
    if (rule.GetDispatchAgain() && action >= 0 && !IsSectionAction(action))
      Add(rule, rule.SourceLine(), *rule.DispatchAgain,
          u"Warning - Dispatch Again does nothing on " + actionName + u": only section actions dispatch again");
    if (rule.GetBeforeComments() && action >= 0 && !PutsMarkerBefore(action))
      Add(rule, rule.SourceLine(), *rule.BeforeComments,
          u"Warning - Before Comments does nothing on " + actionName + u": it puts no marker before the token");
    int parm = 0;
    if (!TryStrToInt(rule.RuleActionParm->GetValue(), parm)) return;  // reported above
    if (action == ra_Case && (parm < 0 || parm > 3))
      Add(rule, rule.SourceLine(), *rule.RuleActionParm,
          u"Rule Action Parm " + IntToStr(parm) + u": ra_Case takes 0 (the list), 1 (as written), 2 (upper case) "
          u"or 3 (lower case)");
  }

 public:
  void CheckRuleSet(const tBeautifierFile& ruleSet) {
    const String language = ruleSet.RuleLanguage->GetValue();
    if (language != u"1" && language != u"2")
      Add(ruleSet, 0, *ruleSet.RuleLanguage, u"Rule Language \"" + language + u"\" is neither 1 nor 2");
  }

 private:

  // The problem goes to the line of the property, or else of its block, when they are known.
  void Add(const tZolCompoundProperty& block, int header, const tZolBaseProperty& property, String message) {
    int line = LineOfChild(lines_, block, header, property);
    if (line < 0) line = header;
    problems_.push_back({line + 1, std::move(message)});
  }

  const StringList& lines_;
  tProblems& problems_;
  std::map<const tBeautifierRuleBlock*, std::vector<const tBeautifierRuleBlock*>> includers_;
};

// A rule set without sections has no global section, which every run needs.
void CheckHasSections(const tBeautifierFile& ruleSet, const StringList& lines, tProblems& problems) {
  if (ruleSet.RuleBlocks->SectionCount() > 0) return;
  const int line = LineOfChild(lines, ruleSet, 0, *ruleSet.RuleBlocks);
  problems.push_back({line + 1, u"Rule Blocks holds no section: the global section (item 0) is missing"});
}

}  // namespace

StringList RuleValueEscapeProblems(StringView value) {
  StringList problems;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\') continue;
    if (i + 1 == value.size()) {
      problems.emplace_back(rulematch::kMissingFollowingValue);
    } else {
      const char16_t next = value[i + 1];
      if (next != u'\\' && next != u'*' && next != u'?') problems.emplace_back(rulematch::kMustBeFollowedBy);
      ++i;
    }
  }
  return problems;
}

String ProblemText(const String& path, const tRuleFileProblem& problem) {
  if (problem.Line > 0) return path + u":" + IntToStr(problem.Line) + u": " + problem.Message;
  return path + u": " + problem.Message;
}

tRuleFileLoad::tRuleFileLoad() = default;
tRuleFileLoad::tRuleFileLoad(tRuleFileLoad&&) noexcept = default;
tRuleFileLoad& tRuleFileLoad::operator=(tRuleFileLoad&&) noexcept = default;
tRuleFileLoad::~tRuleFileLoad() = default;

const tRuleFileProblem* tRuleFileLoad::FirstError() const {
  for (const tRuleFileProblem& problem : Problems)
    if (!problem.IsWarning()) return &problem;
  return nullptr;
}

tRuleFileLoad LoadRuleFile(const String& path) {
  tRuleFileLoad result;
  tProblems& problems = result.Problems;
  tLoadedRuleFile file;
  std::optional<tRuleFileProblem> failure;  // what ended the load early
  try {
    Load(path, file);
  } catch (const tZolReadError& e) {
    failure = tRuleFileProblem{e.LineIndex() + 1, e.Message()};
  } catch (const TalvexError& e) {
    failure = tRuleFileProblem{0, e.Message()};
  }
  const bool loaded = !failure;
  result.RuleSet = std::move(file.RuleSet);
  if (!result.RuleSet->ReadFailure().empty()) {
    result.Status = tRuleFileLoad::tStatus::Unreadable;
    problems = {{0, result.RuleSet->ReadFailure()}};
    return result;
  }
  for (const tError& error : file.Errors) problems.push_back({LineOfReaderError(error), error.Message});
  if (failure) problems.push_back(*failure);
  if (loaded && file.Accepted) {
    tTreeChecker checker(file.Lines, problems);
    const tBeautifierRuleBlockArray& sections = *result.RuleSet->RuleBlocks;
    checker.FindIncluders(sections);
    for (int s = 0; s < sections.SectionCount(); ++s) checker.CheckSection(sections.GetSection(s));
    checker.CheckRuleSet(*result.RuleSet);
    CheckHasSections(*result.RuleSet, file.Lines, problems);
  }
  std::stable_sort(problems.begin(), problems.end(),
                   [](const tRuleFileProblem& a, const tRuleFileProblem& b) { return a.Line < b.Line; });
  // One fault can be found twice (two equal escapes in one value, the end of a file that
  // several blocks reach): it is told once.
  std::set<std::pair<int, String>> seen;
  std::erase_if(problems, [&](const tRuleFileProblem& p) { return !seen.emplace(p.Line, p.Message).second; });
  if (loaded && !file.Accepted)
    result.Status = tRuleFileLoad::tStatus::NotRuleFile;
  else if (result.FirstError())
    result.Status = tRuleFileLoad::tStatus::Damaged;
  return result;
}

std::vector<tRuleFileProblem> CheckRuleFile(const String& path) { return LoadRuleFile(path).Problems; }

StringList CanonicalRuleFile(const String& path) {
  tLoadedRuleFile file;
  Load(path, file);
  if (!file.Accepted) {
    if (!file.RuleSet->ReadFailure().empty()) throw TalvexError(file.RuleSet->ReadFailure());
    throw TalvexError(file.Errors.empty() ? String(u"Not a rule file") : file.Errors.back().Message);
  }
  StringList lines;
  file.RuleSet->Write(lines, false, 0);
  return lines;
}
