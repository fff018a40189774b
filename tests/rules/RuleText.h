// Writes small rule files in the rule file format from a compact description, so that driver
// tests read their rules through the real reader:
//
//   RuleText({{"Global", 2, {{"Other", ";", "Line_After", 1}}}})
//
// A rule is {type without "et_", value, action without "ra_", parm, stop (default true),
// section name for the section actions (default none)}; the second edition's fields follow as
// calls, each written only when given:
//
//   TestRule("Maths_Symbol", "-", "Space_After", 0).Previous("", ":= ( ,").Position("First")
//
// A rule set of the second edition passes its language: RuleText(sections, {}, 2). A section
// that takes in another's rules names it last: {"Body", 0, {...}, "Context"}, and the section whose
// rules come after its own after that: {"Body", 0, {...}, "", "Tail"}.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "rules/UnitFile.h"
#include "tests/TempFolder.h"

struct TestRule {
  TestRule(std::string type, std::string value, std::string action, int parm = 0, bool stop = true,
           std::string section = {})
      : type(std::move(type)), value(std::move(value)), action(std::move(action)), parm(parm), stop(stop),
        section(std::move(section)) {}
  /// Conditions on the previous and the next text token: a type without "et_" (empty: none)
  /// and value patterns (empty: none).
  TestRule& Previous(std::string type, std::string value = {}) {
    previousType = std::move(type);
    previousValue = std::move(value);
    return *this;
  }
  TestRule& Next(std::string type, std::string value = {}) {
    nextType = std::move(type);
    nextValue = std::move(value);
    return *this;
  }
  /// "First", "Not_First", "Last", "Not_Last".
  TestRule& Position(std::string position) {
    linePosition = std::move(position);
    return *this;
  }
  /// "Previous", "Next", "Both", "Not_Previous", "Not_Next".
  TestRule& Same(std::string line) {
    sameLine = std::move(line);
    return *this;
  }
  TestRule& Again() {
    dispatchAgain = true;
    return *this;
  }
  TestRule& BeforeComments() {
    beforeComments = true;
    return *this;
  }

  std::string type;
  std::string value;
  std::string action;
  int parm;
  bool stop;
  std::string section;
  std::string previousType, previousValue, nextType, nextValue, linePosition, sameLine;
  bool dispatchAgain = false;
  bool beforeComments = false;
};

struct TestSection {
  std::string name;
  int unitIndent = 0;
  std::vector<TestRule> rules;
  /// The section whose rules come first ("Include Section"), by name; none when empty.
  std::string include = {};
  /// The section whose rules come after the own ones ("Then Section"), by name; none when empty.
  std::string then = {};
};

inline std::string RuleText(const std::vector<TestSection>& sections,
                            const std::vector<std::string>& capitalisation = {}, int ruleLanguage = 1) {
  std::string t = "File Beautifier File\r\n  ObjectArray Rule Blocks\r\n";
  t += "    Max = " + std::to_string(sections.size() - 1) + "\r\n";
  for (size_t i = 0; i < sections.size(); ++i) {
    const TestSection& s = sections[i];
    t += "    Object Item( " + std::to_string(i) + " )\r\n";
    t += "      Name = " + s.name + "\r\n";
    t += "      Unit Indent = " + std::to_string(s.unitIndent) + "\r\n";
    for (size_t k = 0; k < sections.size() && !s.include.empty(); ++k)
      if (sections[k].name == s.include) t += "      Include Section = Item( " + std::to_string(k) + " )\r\n";
    for (size_t k = 0; k < sections.size() && !s.then.empty(); ++k)
      if (sections[k].name == s.then) t += "      Then Section = Item( " + std::to_string(k) + " )\r\n";
    t += "      ObjectArray Rules\r\n";
    t += "        Max = " + std::to_string(static_cast<int>(s.rules.size()) - 1) + "\r\n";
    for (size_t j = 0; j < s.rules.size(); ++j) {
      const TestRule& r = s.rules[j];
      t += "        Object Item( " + std::to_string(j) + " )\r\n";
      t += "          Rule Type = et_" + r.type + "\r\n";
      t += "          Rule Value = " + r.value + "\r\n";
      t += "          Rule Action = ra_" + r.action + "\r\n";
      t += "          Rule Action Parm = " + std::to_string(r.parm) + "\r\n";
      t += std::string("          Stop if successful = ") + (r.stop ? "TRUE" : "FALSE") + "\r\n";
      if (!r.section.empty()) {
        for (size_t k = 0; k < sections.size(); ++k)
          if (sections[k].name == r.section)
            t += "          Rule Block = Item( " + std::to_string(k) + " )\r\n";
      }
      const auto line = [&t](const char* name, const std::string& prefix, const std::string& value) {
        if (!value.empty()) t += std::string("          ") + name + " = " + prefix + value + "\r\n";
      };
      line("Previous Type", "et_", r.previousType);
      line("Previous Value", "", r.previousValue);
      line("Next Type", "et_", r.nextType);
      line("Next Value", "", r.nextValue);
      line("Line Position", "lp_", r.linePosition);
      line("Same Line", "sl_", r.sameLine);
      if (r.dispatchAgain) t += "          Dispatch Again = TRUE\r\n";
      if (r.beforeComments) t += "          Before Comments = TRUE\r\n";
      t += "        End Object\r\n";
    }
    t += "      End ObjectArray\r\n    End Object\r\n";
  }
  t += "  End ObjectArray\r\n  Memo Capitalisation\r\n";
  for (const std::string& word : capitalisation) t += "    // " + word + "\r\n";
  t += "  End Memo\r\n  Memo Comments\r\n  End Memo\r\n";
  if (ruleLanguage != 1) t += "  Rule Language = " + std::to_string(ruleLanguage) + "\r\n";
  t += "End File\r\n";
  return t;
}

/// A rule set read from rule file text through a temporary file.
inline std::unique_ptr<tBeautifierFile> LoadRuleSet(const std::string& text) {
  TempFolder dir;
  dir.Write("rules.tvx", text);
  auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  ruleSet->Open(FromUtf8(dir.File("rules.tvx").string()));
  return ruleSet;
}
