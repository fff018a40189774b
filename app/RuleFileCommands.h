// The two commands on rule files: "--lint-rules FILE" lists every problem of a rule file as
// "FILE:LINE: message" on standard output, and "--canonical-rules FILE" prints the rule file as
// the program saves it. Both answer the program's exit code; errors are thrown as TalvexError.
#pragma once

#include <string>

/// 0 when the file has nothing worse than warnings, 1 otherwise.
int RunLintRules(const std::string& file);

/// Writes the rule set read from file to standard output, in full format with CR LF. Throws
/// when the file cannot be read as a rule file.
int RunCanonicalRules(const std::string& file);
