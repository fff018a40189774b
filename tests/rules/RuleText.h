// Writes small rule files in the rule file format from a compact description, so that driver
// tests read their rules through the real reader:
//
//   RuleText({{"Global", 2, {{"Other", ";", "Line_After", 1}}}})
//
// A rule is {type without "et_", value, action without "ra_", parm, stop (default true),
// section name for the section actions (default none)}.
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
  std::string type;
  std::string value;
  std::string action;
  int parm;
  bool stop;
  std::string section;
};

struct TestSection {
  std::string name;
  int unitIndent = 0;
  std::vector<TestRule> rules;
};

inline std::string RuleText(const std::vector<TestSection>& sections,
                            const std::vector<std::string>& capitalisation = {}) {
  std::string t = "File Beautifier File\r\n  ObjectArray Rule Blocks\r\n";
  t += "    Max = " + std::to_string(sections.size() - 1) + "\r\n";
  for (size_t i = 0; i < sections.size(); ++i) {
    const TestSection& s = sections[i];
    t += "    Object Item( " + std::to_string(i) + " )\r\n";
    t += "      Name = " + s.name + "\r\n";
    t += "      Unit Indent = " + std::to_string(s.unitIndent) + "\r\n";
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
      t += "        End Object\r\n";
    }
    t += "      End ObjectArray\r\n    End Object\r\n";
  }
  t += "  End ObjectArray\r\n  Memo Capitalisation\r\n";
  for (const std::string& word : capitalisation) t += "    // " + word + "\r\n";
  t += "  End Memo\r\n  Memo Comments\r\n  End Memo\r\nEnd File\r\n";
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
