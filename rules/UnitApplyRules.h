// UnitApplyRules: one beautifier run. BeautifyLines splits lines into tokens, walks the token list
// once from the first token to the last, lets the rules of up to three sections act on each token
// (the top and the bottom of the section stack, then the global section) and rebuilds the lines.
//
// A run owns its token list and its capitalisation list; the capitalisation list is the current
// word list for the run's duration and is released (writing the private list file) also when
// the run fails. Failures are thrown as TalvexError and leave the output lines untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/Strings.h"
#include "tokenizer/UnitSplitString.h"

class tBeautifierFile;
class tBeautifierRule;
class tBeautifierRuleBlock;

/// The state one run shares between all its ApplySection calls.
struct tRunState {
  size_t Index = 0;    ///< the token being processed; "before" actions advance it
  int32_t Indent = 0;  ///< the running indent in columns, carried from token to token
  bool Stop = false;   ///< a rule with "Stop if successful" has applied to this token
};

/// One rule acting on one token, as --trace reports it.
struct tTraceEvent {
  int Line = 0;    ///< source line of the token, from 1; 0 when it is not from the source
  int Column = 0;  ///< source column of the token, from 1; 0 when unknown
  StringView Text;  ///< the text the rule matched
  const tBeautifierRuleBlock* Section = nullptr;
  int RulePosition = 0;  ///< the rule's position in its section, from 1
  const tBeautifierRule* Rule = nullptr;
};
using tTraceSink = std::function<void(const tTraceEvent&)>;

/// A run over the current rule set. `input` and `output` may be the same list; `output` is
/// replaced only when the run succeeds.
void BeautifyLines(const StringList& input, StringList& output, const tTraceSink& trace = {});
/// A run over the given rule set.
void BeautifyLines(tBeautifierFile& ruleSet, const StringList& input, StringList& output,
                   const tTraceSink& trace = {});

/// A run over a whole text (lines ended by CR LF, CR or LF), handing each written line to
/// `output` as it is made, after the rules have run: a failing run hands over nothing. Gives the
/// same lines as BeautifyLines on the text's lines, without holding the text as separate lines.
void BeautifyText(tBeautifierFile& ruleSet, StringView input,
                  const std::function<void(StringView line)>& output, const tTraceSink& trace = {});

/// Tries one section's rules on the token at state.Index, carrying out the action of every rule
/// that applies, until one with "Stop if successful" does.
void ApplySection(tBeautifierRuleBlock& section, tSplitList& tokens, tRunState& state);

/// A run that keeps inserting tokens ends with this error once it has inserted more than this
/// many tokens plus ten per token the text was split into.
inline constexpr size_t kRunInsertionAllowance = 1000000;
