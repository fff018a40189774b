// SampleRun: one run of the rules in memory over the Test page's sample, with what the editor
// shows beside the result: which lines the rules changed, which rules acted on which token (the
// events that "talvex --trace" prints), and how often each rule acted. No Qt: the window turns
// the result into its preview, its list of rules for a token and the Rules page's counts.
//
// Rules are named by position (section index, rule index), never by address, so that a result
// stays safe to read after the rules were edited; a name may then point at another rule, or at
// none (check before use).
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/Strings.h"

class tBeautifierFile;

/// A rule by its place: the section's index in the rule set (0 is the global section) and the
/// rule's index in its section, both from 0.
using tRulePlace = std::pair<int, int>;

/// One rule acting on one token of the sample.
struct tRuleActed {
  int Line = 0;    ///< the token's line in the sample, from 1
  int Column = 0;  ///< the token's column in the sample, from 1
  tRulePlace Rule;
  String Section;  ///< the section's name
  String Action;   ///< the action's identifier, as the rule file holds it
  String Parm;     ///< the parm's text
  String Text;     ///< the token's text as the rule matched it
};

/// A token of a text that is no white space or line end, by its place: line and column from 0,
/// and its length on that line.
struct tTokenPlace {
  int Line = 0;
  int Column = 0;
  int Length = 0;
};

struct tSampleRun {
  StringList Output;  ///< the formatted sample; the sample itself when the run failed
  String Error;       ///< the run's message when it failed; empty when it ran
  /// Per line of Output: whether it is not one of the sample's lines (an edit script's insert).
  std::vector<bool> Changed;
  std::vector<tRuleActed> Acted;  ///< every rule that acted, in the order they acted
  std::map<tRulePlace, int> Fired;  ///< how often each rule acted; absent: never

  /// The rules that acted on the token at line and column (from 0) of Output; none when no
  /// token is there.
  std::vector<tRuleActed> RulesAt(int line, int column) const;

  StringList Sample;                 ///< the text the run formatted
  std::vector<tTokenPlace> SampleTokens;  ///< the sample's tokens, in order
  std::vector<tTokenPlace> OutputTokens;  ///< Output's tokens: the same tokens, laid out anew
};

/// Formats sample with the rule set as it is in memory.
tSampleRun RunSample(const tBeautifierFile& ruleSet, const StringList& sample);

/// The tokens of a text that are no white space or line end, in order, as the splitter cuts them.
std::vector<tTokenPlace> TokenPlaces(const StringList& lines);

/// Per line of newLines: whether it is not matched in oldLines by a longest common subsequence
/// of lines (texts too large for that compare each line with the set of old lines).
std::vector<bool> ChangedLines(const StringList& oldLines, const StringList& newLines);
