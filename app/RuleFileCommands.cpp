/*
 * Runs the two rule-file commands, printing to standard output and flushing it before returning
 * the exit code. --lint-rules prints each problem with its line number when it has one, and
 * --canonical-rules writes the re-encoded rule file.
 */
#include "app/RuleFileCommands.h"

#include <cstdio>

#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "rules/RuleFileCheck.h"

int RunLintRules(const std::string& file) {
  bool bad = false;
  for (const tRuleFileProblem& problem : CheckRuleFile(FromUtf8(file))) {
    const std::string message = ToUtf8(problem.Message);
    if (problem.Line > 0)
      std::printf("%s:%d: %s\n", file.c_str(), problem.Line, message.c_str());
    else
      std::printf("%s: %s\n", file.c_str(), message.c_str());
    // Only a problem that is not a warning makes the exit code 1.
    if (!problem.IsWarning()) bad = true;
  }
  std::fflush(stdout);
  return bad ? 1 : 0;
}

int RunCanonicalRules(const std::string& file) {
  const std::string bytes = textfile::EncodeLines(CanonicalRuleFile(FromUtf8(file)));
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  return 0;
}
