// The configuration file and its "Rule File" value, which opens the current rule set.
#include "platform/Paths.h"
#include "rules/UnitFile.h"

// Setting the rule file name ----------------------------------------------------------------------

void tBeautifierFileName::SetValue(const String& text) {
  tZolTextProperty::SetValue(text);
  const auto* cfg = dynamic_cast<const tBeautifierCfgFile*>(OwningFile());
  if (cfg && !cfg->OpensRuleSet) return;
  tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  if (text.empty() && IsConstructing()) return;
  const String path = ResolvedPath(text);
  if (OnBeforeOpen && !OnBeforeOpen(path)) return;
  ruleSet.Open(path);
}

// A bare name is looked for beside the configuration, so the program finds its rules from
// whichever folder it is started in.
String tBeautifierFileName::ResolvedPath(const String& text) const {
  if (text.empty() || !paths::ExtractFilePath(text).empty()) return text;
  const auto* cfg = dynamic_cast<const tBeautifierCfgFile*>(OwningFile());
  return cfg ? cfg->Folder() + text : text;
}

// The configuration -------------------------------------------------------------------------------

tBeautifierCfgFile::tBeautifierCfgFile(String location) : location_(std::move(location)) {
  RuleFile = Make<tBeautifierFileName>(u"Rule File", this);
  TestFile = Make<tMemoProperty>(u"Test File", this);
}

String tBeautifierCfgFile::Folder() const { return paths::ExtractFilePath(FileName().empty() ? location_ : FileName()); }

bool tBeautifierCfgFile::Open(const String& fileName) {
  bool success = true;
  if (!fileName.empty())
    success = tZolFileProperty::Open(fileName);
  else if (paths::FileExists(location_))
    success = tZolFileProperty::Open(location_);
  else
    SetFileName(location_);
  SetModified(false);
  if (!paths::FileExists(FileName())) RuleFile->SetValue(Folder() + String(kDefaultRuleFileName));
  return success;
}
