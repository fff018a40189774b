// Formatting a few lines of text with a rule set read from rule-file text, for the driver tests.
#pragma once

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
