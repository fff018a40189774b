// Helpers for the rule set tests: a fixture that starts and ends without a current rule set,
// the builders of RuleSetBuilders.h, and the written form of a tree.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RuleSetBuilders.h"
#include "TempFolder.h"
#include "platform/TextFile.h"
#include "rules/UnitFile.h"

/// Every test starts without a current rule set and leaves none behind.
class RuleSetTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentRuleSet(nullptr); }
  void TearDown() override { SetCurrentRuleSet(nullptr); }
};

inline StringList WrittenLines(tZolBaseProperty& property) {
  StringList lines;
  property.Write(lines, false, 0);
  return lines;
}

inline String PathIn(const TempFolder& folder, const std::string& name) {
  return FromUtf8(folder.File(name).string());
}

/// The bytes of a fixture file of tests/rules/data.
inline std::string DataFile(const std::string& name) {
  return textfile::ReadBytes(FromUtf8(std::string(TALVEX_TEST_DATA) + "/" + name));
}

/// Bytes of a file written from lines, each followed by CR LF.
inline std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
