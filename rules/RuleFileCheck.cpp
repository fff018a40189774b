#include "rules/RuleFileCheck.h"

#include <algorithm>
#include <memory>

#include "persistence/Zolparse.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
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
  return std::max(1, next ? error.Line : error.Line + 1);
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

class tTreeChecker {
 public:
  tTreeChecker(const StringList& lines, tProblems& problems) : lines_(lines), problems_(problems) {}

  void CheckSection(const tBeautifierRuleBlock& section) {
    try {
      (void)section.GetUnitIndent();
    } catch (const TalvexError& e) {
      Add(section, section.SourceLine(), *section.UnitIndent, u"Unit Indent: " + e.Message());
    }
    for (int r = 0; r < section.Rules->RuleCount(); ++r) CheckRule(section.Rules->GetRule(r));
  }

 private:
  void CheckRule(const tBeautifierRule& rule) {
    const int header = rule.SourceLine();
    const String value = rule.GetRuleValue();
    for (const String& message : RuleValueEscapeProblems(value))
      Add(rule, header, *rule.RuleValue, u"Rule Value \"" + value + u"\": " + message);
    if (rule.GetRuleType() < 0)
      Add(rule, header, *rule.RuleType, u"Rule Type \"" + rule.RuleType->GetValue() + u"\" names no token type");
    if (rule.GetAction() < 0)
      Add(rule, header, *rule.RuleAction, u"Rule Action \"" + rule.RuleAction->GetValue() + u"\" names no action");
    try {
      (void)rule.GetParm();
    } catch (const TalvexError& e) {
      Add(rule, header, *rule.RuleActionParm, u"Rule Action Parm: " + e.Message());
    }
    const String reference = rule.RuleBlock->GetValue();
    if (!reference.empty() && !rule.RuleBlock->Target())
      Add(rule, header, *rule.RuleBlock, u"Rule Block \"" + reference + u"\" names no section");
  }

  // The problem goes to the line of the property, or else of its block, when they are known.
  void Add(const tZolCompoundProperty& block, int header, const tZolBaseProperty& property, String message) {
    int line = LineOfChild(lines_, block, header, property);
    if (line < 0) line = header;
    problems_.push_back({line + 1, std::move(message)});
  }

  const StringList& lines_;
  tProblems& problems_;
};

// A load that raised an error (an "Active Child" or "Max" value that is no integer): the line is
// found again in the file.
int LineOfLoadFailure(const String& path) {
  StringList lines;
  try {
    lines = textfile::ReadLines(path);
  } catch (const TalvexError&) {
    return 0;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    tParsedLine parts;
    int32_t ignored = 0;
    if (ParseLine(lines[i], parts) && (SameText(parts.Name, u"Max") || SameText(parts.Name, u"Active Child")) &&
        !TryStrToInt(parts.Value, ignored))
      return static_cast<int>(i) + 1;
  }
  return 0;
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
  bool loaded = true;
  try {
    Load(path, file);
  } catch (const TalvexError& e) {
    problems.push_back({LineOfLoadFailure(path), e.Message()});
    loaded = false;
  }
  result.RuleSet = std::move(file.RuleSet);
  if (!result.RuleSet->ReadFailure().empty()) {
    result.Status = tRuleFileLoad::tStatus::Unreadable;
    problems = {{0, result.RuleSet->ReadFailure()}};
    return result;
  }
  for (const tError& error : file.Errors) problems.push_back({LineOfReaderError(error), error.Message});
  if (loaded && file.Accepted) {
    tTreeChecker checker(file.Lines, problems);
    const tBeautifierRuleBlockArray& sections = *result.RuleSet->RuleBlocks;
    for (int s = 0; s < sections.SectionCount(); ++s) checker.CheckSection(sections.GetSection(s));
  }
  std::stable_sort(problems.begin(), problems.end(),
                   [](const tRuleFileProblem& a, const tRuleFileProblem& b) { return a.Line < b.Line; });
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
