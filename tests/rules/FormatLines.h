// Formatting a few lines of text with a rule set read from rule-file text, for the driver tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

using Lines = std::vector<std::string>;

inline StringList ToStrings(const Lines& lines) {
  StringList out;
  for (const std::string& line : lines) out.push_back(FromUtf8(line));
  return out;
}

inline Lines FromStrings(const StringList& lines) {
  Lines out;
  for (const String& line : lines) out.push_back(ToUtf8(line));
  return out;
}

inline Lines Format(const tBeautifierFile& ruleSet, const Lines& input, const tRunContext& context = {}) {
  StringList lines = ToStrings(input);
  BeautifyLines(ruleSet, lines, lines, context);
  return FromStrings(lines);
}

// Formats input and expects the result, and the result again (a second run changes nothing).
inline void ExpectFormatsStably(const tBeautifierFile& ruleSet, const Lines& input, const Lines& expected) {
  EXPECT_EQ(Format(ruleSet, input), expected);
  EXPECT_EQ(Format(ruleSet, expected), expected) << "not stable";
}

// The rules that acted on input, in order, each as "TEXT SECTION POSITION".
inline Lines RulesThatActed(const tBeautifierFile& ruleSet, const Lines& input) {
  Lines acted;
  tRunContext context;
  context.Trace = [&acted](const tTraceEvent& event) {
    acted.push_back(ToUtf8(event.Text) + " " + ToUtf8(event.Section->GetName()) + " " +
                    std::to_string(event.RulePosition));
  };
  Format(ruleSet, input, context);
  return acted;
}
