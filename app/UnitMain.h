// UnitMain: the command-line run. Gathers the files that the paths name, chooses and loads each
// file's rule file once, formats the files on worker threads (FormatFile), and prints each
// file's messages and results in the order of the files, then a summary. Answers the exit code;
// nothing here exits, and a file that fails does not stop the others.
#pragma once

#include "app/Options.h"

class tRuleLibrary;

/// Formats the files the options name; answers the exit code (see Options.h).
int RunFormat(const tOptions& options);
/// The same, loading the rule files into library, which the caller keeps: the program keeps it
/// to its end, when the system takes its memory back faster than freeing its tables would.
int RunFormat(const tOptions& options, tRuleLibrary& library);

/// --which-rules: prints the rule file a path would be formatted with, and why.
int RunWhichRules(const tOptions& options);
