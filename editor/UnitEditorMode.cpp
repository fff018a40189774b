/*
 * Runs the rule editor as a modal window on a configuration made here, which also makes the
 * current rule set. OK saves through SaveModified, and both roots are released when the window
 * closes.
 */
#include "editor/UnitEditorMode.h"

#include <memory>

#include "editor/UnitProperties.h"
#include "platform/Paths.h"
#include "rules/UnitFile.h"

String ConfigurationBesideProgram() { return paths::ExtractFilePath(paths::ProgramPath()) + u"talvex.cfg"; }

bool SaveModified(TFormProperties& window, tBeautifierCfgFile& configuration) {
  tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  // Save As names the new file in the configuration, so the configuration is saved after it. A
  // cancelled Save As returns false, which keeps the window open.
  if (ruleSet.Modified() && ruleSet.FileName().empty() && !window.SaveRuleFileAs()) return false;
  if (configuration.Modified()) configuration.Save();
  if (ruleSet.Modified()) ruleSet.Save();
  return true;
}

int RunEditorMode(const String& configurationPath) {
  auto configuration = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(configurationPath);
  int result = QDialog::Rejected;
  {
    // The window sees the first read of the rule file; it goes before the configuration.
    TFormProperties window(*configuration);
    window.OnAccept = [&] { return SaveModified(window, *configuration); };
    window.OpenConfiguration();
    result = window.exec();
  }
  // The window's scope has ended by now, so it no longer refers to the configuration being
  // released.
  configuration.reset();
  SetCurrentRuleSet(nullptr);
  return result;
}
