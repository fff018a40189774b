// UnitMain: the command-line run. Reformats one source file: its lines are read, a backup
// "<file>.bak" is written before anything else, the configuration beside the program and the
// rule file it names are loaded (or the rule file given with --rules), the beautifier run
// rebuilds the lines, and the result replaces the file (or goes to standard output).
// Failures are thrown as TalvexError; nothing here exits.
#pragma once

#include "platform/Strings.h"

struct tCommandLine {
  String File;         ///< the source file; "-" reads standard input
  String RuleFile;     ///< --rules: use this rule file instead of the configured one
  bool ToStdout = false;  ///< --stdout: write the result to standard output, keep the file
  bool Trace = false;     ///< --trace: report every rule that acts on standard error
};

/// Reformats the file the command line names.
void RunCommandLine(const tCommandLine& command);

/// Reformats the file at `path` in place, keeping the text as read in `path` + ".bak".
inline void RunCommandLine(const String& path) {
  tCommandLine command;
  command.File = path;
  RunCommandLine(command);
}
