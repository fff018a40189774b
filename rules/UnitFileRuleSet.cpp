// The rule set and the one current rule set of the program.
#include "rules/UnitFile.h"

tBeautifierFile::tBeautifierFile(StringView name, tZolCompoundProperty* owner)
    : tZolFileProperty(name, owner),
      RuleBlocks(Make<tBeautifierRuleBlockArray>(u"Rule Blocks", this)),
      Capitalisation(Make<tMemoProperty>(u"Capitalisation", this)),
      Comments(Make<tMemoProperty>(u"Comments", this)),
      RuleLanguage(Make<tRuleLanguage>(u"Rule Language", this)) {}

// Every earlier rule file is of the first edition: that one is written as no line.
void tRuleLanguage::Write(StringList& lines, bool shortFormat, int indent) {
  if (GetValue() == u"1")
    SetModified(false);
  else
    tZolIntegerProperty::Write(lines, shortFormat, indent);
}

namespace {

std::unique_ptr<tBeautifierFile>& CurrentRuleSetSlot() {
  static std::unique_ptr<tBeautifierFile> current;
  return current;
}

}  // namespace

tBeautifierFile* CurrentRuleSet() { return CurrentRuleSetSlot().get(); }

tBeautifierFile& EnsureCurrentRuleSet() {
  auto& current = CurrentRuleSetSlot();
  if (!current) current = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  return *current;
}

void SetCurrentRuleSet(std::unique_ptr<tBeautifierFile> ruleSet) { CurrentRuleSetSlot() = std::move(ruleSet); }
