// The rule-file bar: the configuration's rule file, shown in EditTVXfile, loaded and saved.
// Setting the configuration's "Rule File" value reads the rule set from that file (and the read
// rebuilds the Rules page through RuleSetLoaded).
#include "controls/ZolGuard.h"
#include "controls/ZolSaveDialog.h"
#include "controls/ZolStrings.h"
#include "editor/UnitProperties.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "rules/RuleFileCheck.h"
#include "rules/UnitFile.h"

namespace {

/// The first problem that keeps the rule file at path from loading, as "talvex --lint-rules"
/// prints it ("FILE:LINE: message"); empty when the file loads. Warnings do not count.
QString LoadProblem(const String& path) {
  const tRuleFileLoad load = LoadRuleFile(path);
  const tRuleFileProblem* problem = load.FirstError();
  return problem ? Q(ProblemText(path, *problem)) : QString();
}

}  // namespace

// A rule file that does not load would be read in part, or not at all, over the rules in memory,
// and a Save would then write that over the file the user may still mend: such a file is never
// read into the rule set.
void TFormProperties::OpenConfiguration() {
  tBeautifierFileName& ruleFile = *configuration_.RuleFile;
  ruleFile.OnBeforeOpen = [this](const String& path) {
    if (!paths::FileExists(path)) return true;
    const QString problem = LoadProblem(path);
    if (!problem.isEmpty()) ZolShowError(this, problem);
    return problem.isEmpty();
  };
  try {
    configuration_.Open(String());
  } catch (...) {
    ruleFile.OnBeforeOpen = nullptr;
    throw;
  }
  ruleFile.OnBeforeOpen = nullptr;
}

tZolFileDialogSettings TFormProperties::RuleFileDialog() const {
  tZolFileDialogSettings settings = ZolSaveDialogTVX->Dialog();
  const String ruleFile = configuration_.RuleFile->GetValue();
  const String path = configuration_.RuleFile->ResolvedPath(ruleFile);
  settings.InitialDir =
      Q(paths::ExtractFilePath(path).empty() ? configuration_.Folder() : paths::ExtractFilePath(path));
  settings.FileName = Q(paths::ExtractFileName(ruleFile));
  return settings;
}

// The configuration keeps a bare name for a rule file beside it, which is found there from
// wherever the program starts, and the whole path for one elsewhere, which a bare name would
// miss (reading the rule set from the wrong place).
void TFormProperties::SetRuleFile(const QString& path) {
  const String full = S(path);
  const bool besideConfiguration = paths::ExtractFilePath(full) == configuration_.Folder();
  configuration_.RuleFile->SetValue(besideConfiguration ? paths::ExtractFileName(full) : full);
}

// An open-file dialog, so that the user sees "Open" and chooses a file that is there.
void TFormProperties::SpeedButtonTVXLoadClick() {
  const QString path = ZolDialogs().GetOpenFileName(this, RuleFileDialog());
  if (path.isEmpty()) return;
  if (const QString problem = LoadProblem(S(path)); !problem.isEmpty()) throw TalvexError(S(problem));
  SetRuleFile(path);
}

void TFormProperties::SpeedButtonTVXSaveClick() {
  tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  // Without a file name a save would reach no disk while looking like success.
  if (configuration_.RuleFile->GetValue().empty() || ruleSet.FileName().empty())
    SaveRuleFileAs();
  else
    ruleSet.Save();
}

bool TFormProperties::SaveRuleFileAs() {
  ZolSaveDialogTVX->Dialog() = RuleFileDialog();
  // Rules read from no file (the configuration's was damaged) are not offered its name.
  if (EnsureCurrentRuleSet().FileName().empty()) ZolSaveDialogTVX->Dialog().FileName.clear();
  if (!ZolSaveDialogTVX->Execute()) return false;
  const QString path = ZolSaveDialogTVX->FileName();
  EnsureCurrentRuleSet().SaveAs(S(path));
  // Reads the rule set again, from the file just written.
  SetRuleFile(path);
  return true;
}
