// UnitApplyRules: one beautifier run. BeautifyLines splits lines into tokens, walks the token list
// once from the first token to the last, lets the rules of up to three sections act on each token
// (the top and the bottom of the run's section stack, then the global section) and rebuilds the
// lines. A rule that changes the section stack with "Dispatch Again" sends the token round the
// sections once more. Under "Rule Language = 2" a name takes its capitalisation after the rules
// instead of before them, unless an ra_Case rule cased it.
//
// A run is a value of its own: it owns its token list, its capitalisation list and its section
// stack, and only reads the rule set, so several runs may share one rule set (or one tRuleTable)
// on several threads. A run writes no file: one that succeeds hands the private list file that a
// "private" pragma has set up to its context's KeepPrivateList, when there is one; a failed run
// hands over none. Failures are thrown as TalvexError and leave the output lines untouched; a
// failure that a rule caused starts with where that rule stands: "RULEFILE:LINE: " (the line of
// its "Object Item" header), or, for a rule set that was not read from a file or has changed
// since, "section "NAME", rule N: ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "capitalise/ListFiles.h"
#include "platform/Strings.h"
#include "rules/RuleTable.h"
#include "tokenizer/UnitSplitString.h"

class tBeautifierFile;

/// One rule acting on one token, as --trace reports it.
struct tTraceEvent {
  int Line = 0;    ///< source line of the token, from 1; 0 when it is not from the source
  int Column = 0;  ///< source column of the token, from 1; 0 when unknown
  StringView Text;  ///< the text the rule matched
  /// The section the rule is written in and its position there, from 1 (also for a rule that
  /// the section at hand takes in from another: "Include Section").
  const tTableSection* Section = nullptr;
  int RulePosition = 0;
  const tTableRule* Rule = nullptr;
  int Again = 0;  ///< how often "Dispatch Again" had sent the token round before the rule acted
};
using tTraceSink = std::function<void(const tTraceEvent&)>;

/// What a run is told of the text it formats.
struct tRunContext {
  /// The folder of the source file, with its trailing separator ("./" for the current folder):
  /// where pragmas find list files and keep the private list. Empty when the text has no file
  /// (the editor's sample, standard input without a path): then pragmas find only the lists
  /// beside the program and keep no private list.
  String SourceFolder;
  /// The source's file name: what a "private" pragma without a name stands for.
  String SourceFileName;
  /// Reports every rule that acts; none when empty.
  tTraceSink Trace;
  /// Receives the run's warnings (about list files); empty: they go to standard error.
  std::function<void(const String& message)> Warn;
  /// Receives the private list file that a run that succeeded would keep, for the caller to
  /// write (tPrivateListFile::Write) once its own result is safe. Only a caller that writes its
  /// results to files sets it: without it no list file is written, as fits a run that promises
  /// to change no file (printing its result, a check, a diff, the editor's test).
  std::function<void(capitalise::tPrivateListFile list)> KeepPrivateList;
  /// BeautifyText: how many tokens the rules pass between handing over the lines they can no
  /// longer change; 0: a number that suits large texts. Tests make it small.
  size_t WriteEvery = 0;
};

/// A run over the given rule set. `input` and `output` may be the same list; `output` is
/// replaced only when the run succeeds.
void BeautifyLines(const tBeautifierFile& ruleSet, const StringList& input, StringList& output,
                   const tRunContext& context = {});
/// The same over a rule table the caller holds, for callers that map trace events back to it.
void BeautifyLines(const tRuleTable& rules, const StringList& input, StringList& output, const tRunContext& context);

/// A run over a whole text (lines ended by CR LF, CR or LF), handing each written line to
/// `output` as it is made. A large text's first lines are handed over while the rules still run
/// on the rest: a failing run may have handed over some lines, which the caller then drops (a
/// small text's failing run hands over nothing). Gives the same lines as BeautifyLines on the
/// text's lines, without holding the text as separate lines.
void BeautifyText(const tRuleTable& rules, StringView input, const std::function<void(StringView line)>& output,
                  const tRunContext& context = {});
/// The same, the lines encoded into `output` as they are made.
void BeautifyText(const tRuleTable& rules, StringView input, textfile::LineEncoder& output,
                  const tRunContext& context = {});

/// A run that keeps inserting tokens ends with this error once it has inserted more than this
/// many tokens plus ten per token the text was split into.
inline constexpr size_t kRunInsertionAllowance = 1000000;

/// A token that "Dispatch Again" sends round more often than this ends the run with a "rule
/// loop" error.
inline constexpr int kMaxDispatchAgain = 64;
