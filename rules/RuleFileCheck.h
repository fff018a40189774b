// Loading a rule file for a run, checking it, and showing it as the program understands it: the
// services behind formatting, "talvex --lint-rules" and "talvex --canonical-rules".
//
// CheckRuleFile reports what the reader finds (syntax, unexpected lines, a wrong header, items
// or values given twice, ...) and then what the reader lets pass but a run or the editor would
// trip over: rule values with a malformed backslash, types and actions that name no enumerator,
// parms and unit indents that are no integers or beyond the layout limit, indent actions whose
// parm times unit indent (their own section's, or that of a section that includes it) is beyond
// it, section references that name no section, an "Include Section" or "Then Section" that
// names no section or through which a way comes back to its own section, and a rule set
// without a section. Whatever a run would refuse is an error; what a run reads in a way the
// writer may not have meant (an empty parm, a value given twice) is a warning.
// For the second edition of the rule language it checks the conditions (enumerators, the escapes
// of every pattern), the section that ra_Exit_While_Section and ra_Exit_Through_Section need,
// ra_Case's parm, "Rule Language", and (as warnings) flags that do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Strings.h"

class tBeautifierFile;

/// One problem of a rule file.
struct tRuleFileProblem {
  int Line = 0;     ///< from 1; 0 when the problem concerns the file as a whole
  String Message;

  /// Messages that start with "Warning" do not make a file bad.
  bool IsWarning() const;
};

/// "PATH:LINE: message", or "PATH: message" for a problem without a line: as lint prints it.
String ProblemText(const String& path, const tRuleFileProblem& problem);

/// A rule file read into a rule set of its own, with everything reading and checking it found.
struct tRuleFileLoad {
  enum class tStatus : uint8_t {
    Loaded,       ///< read, with warnings at most
    Unreadable,   ///< no such file, a folder, no permission: one problem without a line
    NotRuleFile,  ///< the file is no rule file (another header, empty)
    Damaged,      ///< a rule file with a problem worse than a warning
  };
  tStatus Status = tStatus::Loaded;
  std::unique_ptr<tBeautifierFile> RuleSet;  ///< what was read, also on failure; never null
  std::vector<tRuleFileProblem> Problems;    ///< in the order of the file, where lines are known

  tRuleFileLoad();
  tRuleFileLoad(tRuleFileLoad&&) noexcept;
  tRuleFileLoad& operator=(tRuleFileLoad&&) noexcept;
  ~tRuleFileLoad();

  bool Loaded() const { return Status == tStatus::Loaded; }
  /// The first problem worse than a warning; none for a loaded file.
  const tRuleFileProblem* FirstError() const;
};

/// Reads and checks the rule file at path. A run may use the rule set only when it Loaded().
tRuleFileLoad LoadRuleFile(const String& path);

/// The problems of the rule file at path (LoadRuleFile's).
std::vector<tRuleFileProblem> CheckRuleFile(const String& path);

/// The messages of the malformed backslashes in a rule value (the matcher's two messages), one
/// per fault, wherever it stands in the value.
StringList RuleValueEscapeProblems(StringView value);

/// The rule file at path as the writer saves it (full format). Throws TalvexError when the file
/// cannot be read or is no rule file.
StringList CanonicalRuleFile(const String& path);
