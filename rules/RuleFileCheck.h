// Checking a rule file, and showing it as the program understands it: the two services behind
// "talvex --lint-rules" and "talvex --canonical-rules".
//
// CheckRuleFile reports what the reader finds (syntax, unexpected lines, a wrong header, ...)
// and then what the reader lets pass but a run or the editor would trip over: rule values with
// a malformed backslash, types and actions that name no enumerator, parms and unit indents that
// are no integers, and section references that name no section.
#pragma once

#include <vector>

#include "platform/Strings.h"

/// One problem of a rule file.
struct tRuleFileProblem {
  int Line = 0;     ///< from 1; 0 when the problem concerns the file as a whole
  String Message;

  /// Messages that start with "Warning" do not make a file bad.
  bool IsWarning() const;
};

/// The problems of the rule file at path, in the order of the file where lines are known. A
/// file that cannot be read gives one problem without a line, carrying the platform's message.
std::vector<tRuleFileProblem> CheckRuleFile(const String& path);

/// The messages of the malformed backslashes in a rule value (the matcher's two messages), one
/// per fault, wherever it stands in the value.
StringList RuleValueEscapeProblems(StringView value);

/// The rule file at path as the writer saves it (full format). Throws TalvexError when the file
/// cannot be read or is no rule file.
StringList CanonicalRuleFile(const String& path);
